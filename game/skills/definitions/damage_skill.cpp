/*
 * Holds the targeting, linked buff and loading code shared by damage skills, plus the loading of
 * heal skills.
 */
#include "game/skills/definitions/damage_skill.hpp"

#include "engine/core/transform.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/player/player.hpp"
#include "game/core/skills/buff.hpp"
#include "game/skills/kinds/buff_skills.hpp"

namespace game {

bool DamageSkill::HasAttackableTarget(const Entity* caster) {
    return caster && caster->target() && caster->CanAttack(caster->target());
}

// Writes the target's position even when it is out of reach, so a caller can still use it. Without
// a target it writes the caster's own position, and without a caster it writes nothing.
bool DamageSkill::TargetWithinReach(const Entity* caster, engine::Vector2& destination) const {
    if (!caster) return false;
    const engine::Vector2 from(caster->transform()->position());
    Entity* target = caster->target();
    if (!target) {
        destination = from;
        return false;
    }
    destination = engine::Vector2(target->transform()->position());
    return engine::Vector2::Distance(from, destination) <= EffectiveCastRange(caster, target);
}

// A summon's hits count for the player who owns it; any other caster, null included, is returned
// as is.
Entity* DamageSkill::CreditedCaster(Entity* caster) {
    if (caster && caster->Kind() == EntityKind::Summon) return caster->OwningPlayer();
    return caster;
}

void DamageSkill::ApplyLinkSkills(Entity* caster, Entity* target, int32_t level) const {
    // A caster with no health left passes on no buffs.
    if (linkSkills.empty() || !caster || caster->Health <= 0) return;
    for (const ScriptableSkill* link : linkSkills) {
        if (!link) continue;
        // A target buff kind rides on the hit whatever its flag; other buffs only when they are debuffs.
        auto* buff = dynamic_cast<const BuffSkill*>(link);
        if (buff && (buff->TargetCast || dynamic_cast<const TargetBuffSkill*>(buff))) {
            // Links that are not buffs fall through unused, and the buff takes the level given for
            // the hit.
            if (target) target->AddOrRefreshBuff(Buff(*buff, buff->TargetCast, level), false);
        }
    }
}

void DamageSkill::Read(SkillDefinitionReader& r) {
    ScriptableSkill::Read(r);
    r.Field("damage", damage);
    r.Field("HitDiv", HitDiv);
    r.Field("CriticalOverHitCount", CriticalOverHitCount);
    // Only reports the problem; the value read stays in place.
    if (HitDiv < 1) r.Problem("HitDiv", "must be 1 or more");
}

void DamageSkill::Link(SkillDefinitionReader& r) {
    ScriptableSkill::Link(r);
    r.RefList("linkSkills", linkSkills);
}

void HealSkill::Read(SkillDefinitionReader& r) {
    ScriptableSkill::Read(r);
    r.Field("healsHealth", healsHealth);
    r.Field("effectPath", effectPath);
    r.Field("HitDiv", HitDiv);
}

}  // namespace game
