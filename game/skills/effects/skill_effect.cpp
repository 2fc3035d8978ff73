/*
 * Gives damage effects a distance test against their caster and turns parts of effects.
 * isRandomRotate chooses between one turn in Awake and a turn on each Update.
 */
#include "game/skills/effects/skill_effect.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "game/core/entity/entity.hpp"

namespace game {

bool SkillEffect::CasterWithin(float reach) const {
    // A missing caster counts as out of reach. Depth is ignored below, and a distance equal to
    // reach is still within.
    if (!caster) return false;
    const engine::Vector2 here(transform()->position());
    return engine::Vector2::Distance(here, engine::Vector2(caster->transform()->position())) <= reach;
}

void SkillEffect::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("HitDiv", HitDiv);
}

void SkillEffectRotaion::Awake() {
    if (isRandomRotate && RotateObject) RotateObject->Rotate({0, 0, engine::Random::Range(0.0f, 360.0f)});
}

void SkillEffectRotaion::Update() {
    // Not scaled by frame time: a value of 6 makes 360 degrees a second at 60 frames, but 180 at
    // 30.
    if (!isRandomRotate && RotateObject) RotateObject->Rotate({0, 0, RotaionSpeed});
}

void SkillEffectRotaion::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("isRandomRotate", isRandomRotate);
    v.Field("RotateObject", RotateObject);
    v.Field("RotaionSpeed", RotaionSpeed);
}

}  // namespace game
