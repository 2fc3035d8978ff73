/*
 * Gives buffs either to one recipient or to the caster's side within a circle. The single kind
 * picks its recipient from TargetCast, while the area kind queries colliders, keeps live allies
 * and then buffs or dispels each. Neither kind asks the caster to move first.
 */
#include "game/skills/kinds/buff_skills.hpp"

#include "game/core/entity/damage_effect_controller.hpp"
#include "game/core/entity/entity.hpp"
#include "game/skills/kinds/area_query.hpp"

namespace game {

bool TargetBuffSkill::CheckTarget(const Entity* caster) const {
    if (!caster) return false;
    // Only the target's health is asked here; ApplySkill checks the caster's own.
    if (TargetCast) return caster->target() && caster->target()->Health > 0;
    return caster->Health > 0;
}

bool TargetBuffSkill::CheckDistance(const Entity* caster, int32_t, engine::Vector2& destination) const {
    return area_query::OwnPositionInReach(caster, destination);
}

void TargetBuffSkill::ApplySkill(Entity* caster, int32_t level, Entity*) const {
    if (!caster || caster->Health <= 0) return;
    Entity* recipient = TargetCast ? caster->target() : caster;
    if (!recipient) return;
    recipient->AddOrRefreshBuff(Buff(*this, TargetCast, level), false);
}

bool AreaBuffSkill::CheckDistance(const Entity* caster, int32_t, engine::Vector2& destination) const {
    return area_query::OwnPositionInReach(caster, destination);
}

void AreaBuffSkill::ApplySkill(Entity* caster, int32_t level, Entity*) const {
    if (!caster) return;
    // The buffer belongs to the skill, not the caster, so every cast through this object
    // overwrites the last results. Only the first n slots are current.
    area_query::EnsureBuffer(colliders_Apply, kBufferSize);
    // Debuffs and cancels search the opposing side's layer, while the side filter below keeps the caster's own side.
    const bool ownSide = !(TargetCast || CancleBuff);
    const int n = area_query::Overlap(area_query::PositionOf(caster), castRange, colliders_Apply,
                                      Entity::SkillLayer(caster, ownSide));
    for (int i = 0; i < n; ++i) {
        Entity* e = area_query::OwnerOf(colliders_Apply[static_cast<size_t>(i)]);
        if (!area_query::IsLiveAlly(e, caster)) continue;
        // Dispel replaces the buff rather than adding to it, and an ally for whom the call returns
        // false shows no hit animation.
        const bool changed = Dispel ? e->RemoveDeBuff() : e->AddOrRefreshBuff(Buff(*this, TargetCast, level), false);
        if (changed) DamageEffectController::ShowHitEffect(caster, e, this);
    }
}

void AreaBuffSkill::Read(SkillDefinitionReader& r) {
    BuffSkill::Read(r);
    r.Field("CancleBuff", CancleBuff);
    r.Field("CancleBuffProb", CancleBuffProb);
    r.Field("Dispel", Dispel);
}

}  // namespace game
