/*
 * Deals repeated damage to a single target through ownerCaster. Start loads the first delay into
 * tickTimer; Update then runs tickTimer and DotLife down together and calls DealDotAt whenever a
 * tick is due.
 */
#include "game/skills/effects/dot_target_skill_effect.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "game/core/entity/entity.hpp"
#include "game/skills/kinds/dot_target_skill.hpp"

namespace game {

void DotTargetSkillEffect::Start() { tickTimer = afterDotTime; }

void DotTargetSkillEffect::Update() {
    const float dt = engine::Time::deltaTime();
    if (destroyed() || RunDecayChecks(dt)) return;
    if (ownerCaster && target && target->Health > 0) {
        // A tick that falls due as the life runs out is still dealt.
        if (tickTimer <= 0) {
            tickTimer = DotTick;
            DealDotAt(engine::Vector2(transform()->position()));
        }
        // Zero still counts as alive. A life of 1 with frames of 0.4 seconds goes 0.6, 0.2, -0.2,
        // and the fourth update destroys the object.
        if (DotLife >= 0) {
            tickTimer -= dt;
            DotLife -= dt;
            return;
        }
    }
    DestroySelf();
}

// The position is ignored, so the blow lands wherever the effect stands. Link skills are applied
// with the owner as their source, while the damage call also names the caster.
void DotTargetSkillEffect::DealDotAt(engine::Vector2) {
    if (!target || target->Health <= 0 || !ownerCaster) return;
    ownerCaster->DealDamageAt(target.get(), caster.get(), skillIntKey, damage, HitDiv, 0.0f);
    if (dotTargetSkill) dotTargetSkill->ApplyLinkSkills(ownerCaster.get(), target.get(), skillLevel);
}

void DotTargetSkillEffect::VisitFields(engine::FieldVisitor& v) {
    DecayingSkillEffect::VisitFields(v);
    v.Field("damage", damage);
    v.Field("hitLimitCount", hitLimitCount);
    v.Field("DotLife", DotLife);
    v.Field("DotTick", DotTick);
    v.Field("skillIntKey", skillIntKey);
    v.Field("skillLevel", skillLevel);
    v.Field("afterDotTime", afterDotTime);
}

}  // namespace game
