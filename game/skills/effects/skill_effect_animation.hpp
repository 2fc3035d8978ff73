#pragma once

#include "engine/core/ref.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/skills/animation/base_skill_animation.hpp"

namespace engine {
class Transform;
}

namespace game {

class Entity;

// A skill animation that adds nothing to the base.
class SkillAnimation : public BaseSkillAnimation {};

// A skill animation placed on an entity: cast animations, hit animations and one-time effects.
class SkillEffectAnimation : public BaseSkillAnimation {
public:
    // Where on a hit entity the animation is placed.
    SpawnPivot effectAnimationPivot = SpawnPivot::Center;
    // The entity that caused the hit, for particles inside the animation.
    engine::Ref<engine::Transform> casterTrans;
    // Keep the turn of the parent entity's effect mount every frame.
    bool followParentDirect = false;
    engine::Ref<Entity> parentEntity;

    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
