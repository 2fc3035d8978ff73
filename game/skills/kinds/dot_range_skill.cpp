/*
 * Sends out one or more damage areas per cast. ApplySkill works out the starting point, the fan
 * and the damage once, then makes a copy of the template for each slot of the fan and fills it in.
 * The copies differ only in their fan angle, and each keeps a link to this skill and its level.
 */
#include "game/skills/kinds/dot_range_skill.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "game/core/entity/entity.hpp"
#include "game/skills/effects/dot_range_skill_effect.hpp"
#include "game/skills/effects/skill_components.hpp"
#include "game/skills/kinds/projectile_spawn.hpp"

namespace game {

const DotRangeSkillEffect* DotRangeSkill::DotSkillEffect() const {
    return LoadSkillTemplate<DotRangeSkillEffect>(dotSkillEffectPath);
}

bool DotRangeSkill::CheckTarget(const Entity* caster) const { return HasAttackableTarget(caster); }

bool DotRangeSkill::CheckDistance(const Entity* caster, int32_t, engine::Vector2& destination) const {
    return TargetWithinReach(caster, destination);
}

void DotRangeSkill::ApplySkill(Entity* caster, int32_t level, Entity* hitTarget) const {
    // The caster needs a current target even when a hit target is given, because each area below
    // receives that target.
    if (!caster || !caster->target()) return;
    const DotRangeSkillEffect* tmpl = DotSkillEffect();
    if (!tmpl) {
        engine::Log::Warning(name + ": missing dot Effect");
        return;
    }
    // A hit target makes the areas start where it stands; otherwise they start at the shot's spawn
    // point for this caster.
    const engine::Vector3 at = hitTarget ? hitTarget->transform()->position() : ShotSpawnPoint(*this, caster);
    const ShotFan fan = ShotFan::Of(projectileCount, Angle);
    // Each area carries the full amount, not a share: with 100 here, a fan of three holds 100
    // three times.
    const double amount = caster->Damage() * static_cast<double>(damage.GetValue(level));
    for (int32_t i = 0; i < fan.count; ++i) {
        // As a child of the caster the area is carried along when the caster moves; with no parent
        // it stands free of it.
        engine::Transform* parent = isFollowCaster ? caster->cachedTransform() : nullptr;
        engine::GameObject* go = engine::Instantiate(tmpl->gameObject(), at, parent);
        // A failed copy ends the cast, while areas made in earlier rounds stay.
        if (!go) return;
        go->transform()->SetEulerAngles(caster->EffectSpawnRotation());
        auto* area = go->GetComponent<DotRangeSkillEffect>();
        if (!area) continue;
        area->ownerCaster = CreditedCaster(caster);
        area->caster = caster;
        area->target = caster->target();
        area->damage = amount;
        area->DotLife = DotLife;
        area->DotRange = DotRange;
        area->DotTick = DotTick;
        area->RotationAngle = RotationAngle;
        area->HitDiv = HitDiv;
        area->fixedEffectAngle = fixedEffectAngle;
        area->skillIntKey = _intKey;
        // The one value that depends on the loop index, which is what spreads the areas apart.
        area->angleDist = fan.OffsetRadians(i);
        area->CastRange = castRange;
        area->dotRangeSkill = this;
        area->skillLevel = level;
    }
}

void DotRangeSkill::Read(SkillDefinitionReader& r) {
    DamageSkill::Read(r);
    r.Field("dotSkillEffectPath", dotSkillEffectPath);
    r.Field("DotTick", DotTick);
    r.Field("DotRange", DotRange);
    r.Field("DotLife", DotLife);
    r.Field("IsFixedSkillTime", IsFixedSkillTime);
    r.Field("fixedEffectAngle", fixedEffectAngle);
    r.Field("projectileCount", projectileCount);
    r.Field("Angle", Angle);
    r.Field("RotationAngle", RotationAngle);
    r.Field("isFollowCaster", isFollowCaster);
}

}  // namespace game
