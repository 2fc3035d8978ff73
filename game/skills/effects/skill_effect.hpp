#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Transform;
}

namespace game {

class Entity;

// The common part of the effect objects that carry a skill's damage through the world.
class SkillEffect : public engine::Component {
public:
    engine::Ref<Entity> target;
    // The entity credited with the damage (a summon's owning player).
    engine::Ref<Entity> ownerCaster;
    engine::Ref<Entity> caster;
    int32_t HitDiv = 1;

    // The caster is present and no farther than `reach` from this object, both measured in world space.
    bool CasterWithin(float reach) const;
    void VisitFields(engine::FieldVisitor& v) override;
};

// Spins a part of an effect about the view axis: once at random when created, or by a fixed step every frame.
class SkillEffectRotaion : public engine::Component {
public:
    bool isRandomRotate = false;
    engine::Ref<engine::Transform> RotateObject;
    // Degrees per rendered frame, not per second.
    float RotaionSpeed = 0;

    void Awake() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
