/*
 * Runs the base animation's update each frame and then, while following is switched on and the
 * parent entity still exists, turns the object to match that entity's effect mount. Only the
 * rotation follows; the position stays untouched here.
 */
#include "game/skills/effects/skill_effect_animation.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/transform.hpp"
#include "game/core/entity/entity.hpp"

namespace game {

void SkillEffectAnimation::Update() {
    BaseSkillAnimation::Update();
    // A parent that is gone leaves the last turn in place.
    if (followParentDirect && parentEntity) transform()->SetEulerAngles(parentEntity->EffectSpawnRotation());
}

void SkillEffectAnimation::VisitFields(engine::FieldVisitor& v) {
    BaseSkillAnimation::VisitFields(v);
    v.Field("effectAnimationPivot", effectAnimationPivot);
    v.Field("casterTrans", casterTrans);
    v.Field("followParentDirect", followParentDirect);
    v.Field("parentEntity", parentEntity);
}

}  // namespace game
