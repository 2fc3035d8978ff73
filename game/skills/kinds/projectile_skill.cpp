/*
 * Launches the shots of a targeted cast. ApplySkill takes the spread from ShotFan and the start
 * from ShotSpawnPoint, then creates one object per shot and copies into it what it needs to fly
 * and strike.
 */
#include "game/skills/kinds/projectile_skill.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "game/core/entity/entity.hpp"
#include "game/skills/effects/projectile_skill_effect.hpp"
#include "game/skills/effects/skill_components.hpp"
#include "game/skills/kinds/projectile_spawn.hpp"

namespace game {

const ProjectileSkillEffect* TargetProjectileSkill::projectile() const {
    return LoadSkillTemplate<ProjectileSkillEffect>(projectilePath);
}

bool TargetProjectileSkill::CheckTarget(const Entity* caster) const { return HasAttackableTarget(caster); }

bool TargetProjectileSkill::CheckDistance(const Entity* caster, int32_t, engine::Vector2& destination) const {
    return TargetWithinReach(caster, destination);
}

void TargetProjectileSkill::ApplySkill(Entity* caster, int32_t level, Entity*) const {
    if (!caster || !caster->target()) return;
    const ProjectileSkillEffect* tmpl = projectile();
    if (!tmpl) {
        engine::Log::Warning(name + ": missing projectile");
        return;
    }
    const ShotFan fan = ShotFan::Of(projectileCount, Angle);
    if (fan.count == 0) return;
    const engine::Vector3 at = ShotSpawnPoint(*this, caster);
    // Worked out once before the loop, so every shot of the fan carries the same damage.
    const double amount = caster->Damage() * static_cast<double>(damage.GetValue(level));
    for (int32_t i = 0; i < fan.count; ++i) {
        engine::GameObject* go = engine::Instantiate(tmpl->gameObject(), at);
        // A failed creation ends the volley, while an object lacking the effect component is
        // merely skipped.
        if (!go) return;
        go->transform()->SetEulerAngles(caster->EffectSpawnRotation());
        auto* shot = go->GetComponent<ProjectileSkillEffect>();
        if (!shot) continue;
        shot->target = caster->target();
        shot->ownerCaster = CreditedCaster(caster);
        shot->caster = caster;
        shot->damage = amount;
        shot->HitDiv = HitDiv;
        shot->skillIntKey = _intKey;
        // The shot gets one and a half times the cast range: 6 becomes 9.
        shot->CastRange = castRange * 1.5f;
        shot->angleDist = fan.OffsetRadians(i);
        shot->HitRange = HitRange;
        shot->ColliderRange = ColliderRange;
        // The shot keeps a plain pointer to this definition, which must therefore outlive it.
        shot->projectileSkill = this;
        shot->skillLevel = level;
    }
}

// A projectileCount of 0 or less is accepted here; ShotFan::Of turns it into an empty fan and
// ApplySkill then shoots nothing.
void TargetProjectileSkill::Read(SkillDefinitionReader& r) {
    DamageSkill::Read(r);
    r.Field("projectileCount", projectileCount);
    r.Field("Angle", Angle);
    r.Field("ColliderRange", ColliderRange);
    r.Field("HitRange", HitRange);
    r.Field("projectilePath", projectilePath);
}

}  // namespace game
