#pragma once

#include <cstdint>

namespace engine {

class Transform;

// Told once, the next time a watched transform's world placement may change (see Transform::Watch), so that
// something at rest can stop checking every frame whether it moved.
class TransformWatcher {
public:
    virtual ~TransformWatcher() = default;
    virtual void OnTransformChanged(Transform& transform, uintptr_t tag) = 0;
};

}  // namespace engine
