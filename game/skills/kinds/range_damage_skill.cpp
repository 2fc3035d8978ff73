/*
 * Damages enemies in a circle, in one of two ways. ApplySkill picks the centre, fills the shared
 * collider buffer and then either walks it in order up to the target limit or hands it to
 * DealRandomOverlapHits. Both ways end in DealDamageToCollider, which tests the victim again,
 * applies the crowd rise and triggers the linked skills. Limits and hits are counted per collider,
 * not per entity.
 */
#include "game/skills/kinds/range_damage_skill.hpp"

#include <limits>

#include "engine/core/random.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/options/option_settings.hpp"
#include "game/data/game_util.hpp"
#include "game/skills/effects/one_time_target_skill_effect.hpp"
#include "game/skills/effects/skill_components.hpp"
#include "game/skills/kinds/area_query.hpp"

namespace game {

using area_query::OwnerOf;
using area_query::PositionOf;

const OneTimeTargetSkillEffect* RangeDamageSkill::effect() const {
    return LoadSkillTemplate<OneTimeTargetSkillEffect>(effectPath);
}

bool RangeDamageSkill::CheckTarget(const Entity* caster) const {
    if (!caster) return false;
    return IsFollow || caster->target();
}

// Having no target passes here, because CheckTarget has already refused that case unless IsFollow
// is set. With a target the range applies even to an IsFollow skill.
bool RangeDamageSkill::CheckDistance(const Entity* caster, int32_t, engine::Vector2& destination) const {
    if (!caster) return false;
    const Entity* target = caster->target();
    if (!target) {
        destination = PositionOf(caster) + caster->lookDirection;
        return true;
    }
    destination = PositionOf(target);
    return GameUtil::GetDistance(caster, target) <= EffectiveCastRange(caster, target);
}

void RangeDamageSkill::ApplySkill(Entity* caster, int32_t level, Entity*) const {
    if (!caster) return;
    // castTargetSelft takes precedence over IsFollow, which passes no effect target at all. The
    // option below hides the effect only; the damage goes on either way.
    Entity* effectTarget = castTargetSelft ? caster : IsFollow ? nullptr : caster->target();
    if (effect() && OptionSettings::ShowSkillEffect == 1) caster->TargetSpawnEffect(_intKey, IsFollow, effectTarget);

    // The later assignments override the earlier ones: the caster is the fallback, a target
    // replaces it unless IsFollow is set, and castTargetSelft puts the centre back on the caster.
    engine::Vector2 centre = PositionOf(caster);
    if (!IsFollow && caster->target()) centre = PositionOf(caster->target());
    if (castTargetSelft) centre = PositionOf(caster);

    area_query::EnsureBuffer(colliders_Apply, kBufferSize);
    const int n = area_query::Overlap(centre, hitRange, colliders_Apply, Entity::SkillLayer(caster, false));
    if (n < 1) return;
    if (isOverlabRandomTarget) {
        DealRandomOverlapHits(colliders_Apply, n, caster, level);
        return;
    }
    // A maxTarget of 0 means no limit.
    const int32_t limit = maxTarget == 0 ? std::numeric_limits<int32_t>::max() : maxTarget;
    int32_t overlap = 0;
    if (overlapTargetAddDamageRate != 0) {
        // The crowd is counted before the first hit, so deaths during the strike do not lower the
        // rise for later victims. The count is capped at maxTarget: 5 live enemies with a limit of
        // 3 count as 3.
        for (int i = 0; i < n; ++i)
            if (IsLiveEnemyCollider(colliders_Apply[static_cast<size_t>(i)], caster)) ++overlap;
        if (maxTarget != 0 && overlap > maxTarget) overlap = maxTarget;
    }
    int32_t hits = 0;
    // Colliders that are refused, such as those of dead entities, do not use up the limit.
    for (int i = 0; i < n && hits < limit; ++i)
        if (DealDamageToCollider(colliders_Apply[static_cast<size_t>(i)], caster, level, overlap)) ++hits;
}

bool RangeDamageSkill::DealDamageToCollider(const engine::Collider2D* collider, Entity* caster, int32_t level,
                                            int32_t overlapCount) const {
    if (!IsLiveEnemyCollider(collider, caster)) return false;
    Entity* victim = OwnerOf(collider);
    double amount = caster->Damage() * static_cast<double>(damage.GetValue(level));
    if (overlapCount >= 2 && overlapTargetAddDamageRate != 0) {
        // The first enemy adds nothing. With a rate of 0.1 and a crowd of 3 the factor is 0.2, so
        // 100 becomes 120. A negative rate can push the amount below zero, hence the clamp.
        const float factor = overlapTargetAddDamageRate * static_cast<float>(overlapCount - 1);
        amount = amount + amount * static_cast<double>(factor);
        if (amount < 0) amount = 0;
    }
    caster->DealDamageAt(victim, caster, _intKey, amount, HitDiv, 0);
    ApplyLinkSkills(caster, victim, level);
    return true;
}

void RangeDamageSkill::DealRandomOverlapHits(const std::vector<engine::Collider2D*>& colliders, int32_t count,
                                             Entity* caster, int32_t level) const {
    const int32_t limit = maxTarget == 0 ? std::numeric_limits<int32_t>::max() : maxTarget;
    std::vector<const engine::Collider2D*> pool;
    // With fewer colliders than the limit the pool takes them all. Otherwise it draws limit of
    // them without repeats, erasing each drawn index. Nothing is filtered yet, so a hit drawn on a
    // dead entity is lost.
    if (limit > count) {
        pool.assign(colliders.begin(), colliders.begin() + count);
    } else {
        std::vector<int32_t> indices;
        for (int32_t i = 0; i < count; ++i) indices.push_back(i);
        for (int32_t k = 0; k < limit; ++k) {
            const int pick = engine::Random::Range(0, static_cast<int>(indices.size()));
            pool.push_back(colliders[static_cast<size_t>(indices[static_cast<size_t>(pick)])]);
            indices.erase(indices.begin() + pick);
        }
    }
    if (overlabRandomTargetCount < 1 || pool.empty()) return;
    // Throws the hits at random into as many counters, so the counters always add up to the hit
    // count; 5 hits might fall as 2, 0, 1, 0, 2. Each counter then draws one collider, and several
    // may draw the same one.
    std::vector<int32_t> counters(static_cast<size_t>(overlabRandomTargetCount), 0);
    for (int32_t i = 0; i < overlabRandomTargetCount; ++i)
        ++counters[static_cast<size_t>(engine::Random::Range(0, overlabRandomTargetCount))];
    for (int32_t hitsOnOne : counters) {
        const engine::Collider2D* chosen =
            pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
        // An overlap count of 1 keeps the crowd rise out of random hits.
        for (int32_t h = 0; h < hitsOnOne; ++h) DealDamageToCollider(chosen, caster, level, 1);
    }
}

// Enemies are told apart by whether each side belongs to the local player's team, so two entities
// both outside it never count as enemies.
bool RangeDamageSkill::IsLiveEnemyCollider(const engine::Collider2D* collider, const Entity* caster) {
    const Entity* e = OwnerOf(collider);
    return e && caster && e->Health > 0 && e->IsLocalPlayerTeam() != caster->IsLocalPlayerTeam();
}

void RangeDamageSkill::Read(SkillDefinitionReader& r) {
    DamageSkill::Read(r);
    r.Field("effectPath", effectPath);
    r.Field("IsFollow", IsFollow);
    r.Field("castTargetSelft", castTargetSelft);
    r.Field("hitRange", hitRange);
    r.Field("maxTarget", maxTarget);
    r.Field("isOverlabRandomTarget", isOverlabRandomTarget);
    r.Field("overlabRandomTargetCount", overlabRandomTargetCount);
    r.Field("overlapTargetAddDamageRate", overlapTargetAddDamageRate);
    // Only 0 lifts the limit; a negative value would let no hit through.
    if (maxTarget < 0) r.Problem("maxTarget", "must be 0 or more");
    // Each random hit keeps a counter, so the count is bounded.
    if (overlabRandomTargetCount < 0 || overlabRandomTargetCount > kMaxOverlapRandomHits)
        r.Problem("overlabRandomTargetCount", "must be from 0 to " + std::to_string(kMaxOverlapRandomHits));
}

}  // namespace game
