/*
 * Heals allies around a chosen point. The target kind either heals just the caster or centres its
 * circle on the most wounded member of the caster's group, and the area kind centres on the
 * caster. Both then query the own side's layer, drop whoever is dead or of another side and heal
 * the rest through the caster, which also plays the effect.
 */
#include "game/skills/kinds/heal_skills.hpp"

#include "game/core/entity/entity.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/skills/kinds/area_query.hpp"

namespace game {

using area_query::PositionOf;

namespace {

// The caster's group, owner first and then its summons in their order; the caster alone when it belongs to no
// player.
std::vector<Entity*> HealGroup(Entity* caster) {
    Player* owner = dynamic_cast<Player*>(caster);
    if (!owner) {
        // Only a summon is traced back to a player; any other entity that is not a player forms a
        // group of one.
        if (caster && caster->Kind() == EntityKind::Summon) owner = caster->OwningPlayer();
        if (!owner) return {caster};
    }
    std::vector<Entity*> group{owner};
    // The player's header only names its summons' class, so each is taken as the actor it is.
    for (const auto& summon : owner->spawnSummons)
        if (auto* actor = dynamic_cast<Entity*>(summon.GetObject())) group.push_back(actor);
    return group;
}

}  // namespace

bool TargetHealSkill::CheckTarget(const Entity* caster) const { return caster && caster->Health > 0; }

bool TargetHealSkill::CheckDistance(const Entity* caster, int32_t, engine::Vector2& destination) const {
    return area_query::OwnPositionInReach(caster, destination);
}

void TargetHealSkill::ApplySkill(Entity* caster, int32_t, Entity*) const {
    if (!caster) return;
    if (isSelfOnly) {
        caster->AddHpAt(caster, _intKey, healsHealth, HitDiv);
        caster->TargetSpawnEffect(_intKey, false, caster);
        return;
    }
    engine::Vector2 centre = PositionOf(caster);
    // Starting at 1 means only a member below full health can move the centre; if none is, it
    // stays on the caster. With rates 0.8, 0.5 and 0.5 the second member wins, since a tie keeps
    // the earlier one.
    float best = 1.0f;
    for (Entity* candidate : HealGroup(caster)) {
        // The cast range limits who may become the centre. Who gets healed depends on the hit
        // range around that centre, so an ally beyond the cast range can still be reached.
        if (GameUtil::GetDistance(caster, candidate) > castRange) continue;
        const float rate = candidate->GetHealthRate();
        if (rate < best) {
            best = rate;
            centre = PositionOf(candidate);
        }
    }
    area_query::EnsureBuffer(colliders_Apply, kBufferSize);
    const int n = area_query::Overlap(centre, hitRange, colliders_Apply, Entity::SkillLayer(caster, true));
    for (int i = 0; i < n; ++i) {
        Entity* e = area_query::OwnerOf(colliders_Apply[static_cast<size_t>(i)]);
        if (!area_query::IsLiveAlly(e, caster)) continue;
        caster->AddHpAt(e, _intKey, healsHealth, HitDiv);
        // The effect plays on the caster, once for every ally healed.
        caster->TargetSpawnEffect(_intKey, false, caster);
    }
}

void TargetHealSkill::Read(SkillDefinitionReader& r) {
    HealSkill::Read(r);
    r.Field("hitRange", hitRange);
    r.Field("isSelfOnly", isSelfOnly);
}

bool AreaHealSkill::CheckTarget(const Entity* caster) const { return caster != nullptr; }

bool AreaHealSkill::CheckDistance(const Entity* caster, int32_t, engine::Vector2& destination) const {
    return area_query::OwnPositionInReach(caster, destination);
}

void AreaHealSkill::ApplySkill(Entity* caster, int32_t, Entity*) const {
    if (!caster) return;
    // Comes before the query, so the effect plays once per cast even if nobody is healed. With
    // IsFollow it is requested as full-screen and without a target.
    caster->TargetSpawnEffect(_intKey, IsFollow, IsFollow ? nullptr : caster);
    area_query::EnsureBuffer(colliders_Apply, kBufferSize);
    const int n = area_query::Overlap(PositionOf(caster), castRange, colliders_Apply, Entity::SkillLayer(caster, true));
    // Nobody is singled out: the caster is healed like any ally when the query finds its collider.
    for (int i = 0; i < n; ++i) {
        Entity* e = area_query::OwnerOf(colliders_Apply[static_cast<size_t>(i)]);
        if (area_query::IsLiveAlly(e, caster)) caster->AddHpAt(e, _intKey, healsHealth, HitDiv);
    }
}

void AreaHealSkill::Read(SkillDefinitionReader& r) {
    HealSkill::Read(r);
    r.Field("IsFollow", IsFollow);
}

}  // namespace game
