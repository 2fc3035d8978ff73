#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/events.hpp"
#include "engine/core/fields.hpp"

namespace engine {

// Field values recorded in visit order from one object and replayed onto another of the same type: the copy half
// of Instantiate. References found in `remap` are redirected on replay (inside the copied tree), others kept.
class FieldTape {
public:
    struct RefValue {
        Object* target;
    };
    struct ListSize {
        size_t size;
    };
    using Value = std::variant<bool, int32_t, int64_t, float, double, std::string, Vector2, Vector3, Color, RefValue,
                               std::vector<PersistentCall>, ListSize>;

    void Record(Component& source);
    // False (logged) when the target's fields do not line up with the recording.
    bool Replay(Component& target, const std::unordered_map<const Object*, Object*>& remap) const;
    void Clear() { values_.clear(); }

    std::vector<Value>& values() { return values_; }

private:
    std::vector<Value> values_;
};

}  // namespace engine
