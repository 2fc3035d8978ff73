/*
 * Strikes a single victim once, or several times in a row when isOverlabTargetDamage is set, with
 * linked skills following every hit.
 */
#include "game/skills/kinds/target_damage_skill.hpp"

#include <cmath>

#include "engine/core/transform.hpp"
#include "game/core/entity/entity.hpp"

namespace game {
namespace {

engine::Vector2 Pos(const Entity* e) { return engine::Vector2(e->transform()->position()); }

}  // namespace

bool TargetDamageSkill::CheckTarget(const Entity* caster) const { return HasAttackableTarget(caster); }

bool TargetDamageSkill::CheckDistance(const Entity* caster, int32_t, engine::Vector2& destination) const {
    return TargetWithinReach(caster, destination);
}

void TargetDamageSkill::ApplySkill(Entity* caster, int32_t level, Entity* hitTarget) const {
    if (!caster || !caster->target()) return;
    Entity* t = caster->target();
    // Tested again because the target may have died or changed since the cast began. The test
    // concerns the caster's current target even when hitTarget names another victim.
    if (t->Health <= 0 || !caster->CanAttack(t)) return;
    Entity* victim = hitTarget ? hitTarget : t;
    double amount = caster->Damage() * static_cast<double>(damage.GetValue(level));
    engine::Vector2 from = Pos(caster), to = Pos(victim);
    // Direction of the blow in degrees, from -180 to 180: a victim 3 right and 3 up gives 45.
    float angle = std::atan2(to.y - from.y, to.x - from.x) * 57.29578f;
    if (!isOverlabTargetDamage) {
        DealTargetDamage(caster, victim, level, amount, angle);
        return;
    }
    // Every repeat deals the full amount, so a count of 3 triples the damage, and a count of 0
    // deals none.
    for (int32_t i = 0; i < overlabTargetDamageCount; ++i) DealTargetDamage(caster, victim, level, amount, angle);
}

void TargetDamageSkill::DealTargetDamage(Entity* caster, Entity* victim, int32_t level, double amount,
                                         float angle) const {
    caster->DealDamageAt(victim, caster, _intKey, amount, HitDiv, angle);
    ApplyLinkSkills(caster, victim, level);
}

void TargetDamageSkill::Read(SkillDefinitionReader& r) {
    DamageSkill::Read(r);
    r.Field("isOverlabTargetDamage", isOverlabTargetDamage);
    r.Field("overlabTargetDamageCount", overlabTargetDamageCount);
}

}  // namespace game
