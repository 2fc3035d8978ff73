#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/log/log.hpp"

namespace game {

// Stand-in for the camera shake until the camera lands: it keeps the strongest shake asked for.
class ShakeCamera : public engine::Component {
public:
    static engine::Ref<ShakeCamera>& instance() {
        static engine::Ref<ShakeCamera> one;
        return one;
    }
    // The shake component, or null (logged) when the camera has none.
    static ShakeCamera* Instance() {
        ShakeCamera* found = instance().get();
        if (!found) engine::Log::Info("ShakeCamera is Null");
        return found;
    }
    // Starts a shake of that strength unless a stronger one is under way.
    void SetShakeCamera(float strength) {
        if (strength < shakeStrength) return;
        shakeStrength = strength;
        ++shakes;
    }
    float shakeStrength = 0.0f;
    int shakes = 0;

    void Awake() override { instance() = this; }
};

}  // namespace game
