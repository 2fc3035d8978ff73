#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Transform;
}

namespace game {

class Buff;
class Entity;

// The visual of a buff: it follows the buffed entity while the buff lasts, and at most two minutes.
class BuffSkillEffect : public engine::Component {
public:
    static constexpr float safeDestroySeconds = 120.0f;

    engine::Ref<Entity> target;
    // Offset from the target's position.
    engine::Vector3 targetPivot;
    int32_t buffIntKey = 0;
    std::string buffName;
    engine::Ref<engine::Transform> ownTransform;
    float _safeDestory = safeDestroySeconds;

    // The target's first buff with this effect's key, or null.
    const Buff* FindOwnBuff() const;

    void Awake() override;
    void Update() override;

private:
    bool destroyRequested_ = false;
};

}  // namespace game
