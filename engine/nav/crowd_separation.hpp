#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

// Keeps a crowd of round bodies from standing on one point. Each step pushes every moving body out of the bodies
// it overlaps; two moving bodies share the push, a body standing still only makes the other give way. A sorted
// grid keeps the neighbour search local, so the cost grows with the bodies, not with their pairs.
class CrowdSeparation {
public:
    struct Body {
        Vector2 position;
        float radius = 0.5f;
        bool moving = false;
    };

    std::vector<Body> bodies;

    void Clear() { bodies.clear(); }
    size_t Add(Vector2 position, float radius, bool moving) {
        bodies.push_back({position, radius, moving});
        return bodies.size() - 1;
    }
    // Pushes overlapping bodies apart, a few passes; positions change in place.
    void Resolve(int passes = 2);

private:
    struct Entry {
        int64_t cell;
        uint32_t index;
    };
    int64_t CellOf(Vector2 p) const;
    void BuildGrid();
    void PushApart(size_t i, size_t j);

    float cellSize_ = 1.0f;
    std::vector<Entry> grid_;
};

}  // namespace engine
