/*
 * Turns player commands to summons into castable skills. Each class decides whether the cast may
 * go ahead, then forwards to one method of the player, which holds the actual behaviour. The two
 * commands aimed at a target share the attack and range checks, while the other two need no target
 * and can be cast from anywhere.
 */
#include "game/skills/kinds/summon_command_skills.hpp"

#include "engine/core/transform.hpp"
#include "game/core/player/player.hpp"

namespace game {
namespace {

// True when the caster's target lies within the skill's cast range; the destination is the target (or the
// caster itself without one).
bool TargetInRange(const ScriptableSkill& skill, const Entity* caster, engine::Vector2& destination) {
    if (!caster) return false;
    const Entity* t = caster->target();
    // The destination is still filled in when the check fails, so the caller gets a usable point
    // unless the caster is null.
    if (!t) {
        destination = engine::Vector2(caster->transform()->position());
        return false;
    }
    destination = engine::Vector2(t->transform()->position());
    return engine::Vector2::Distance(engine::Vector2(caster->transform()->position()), destination) <=
           skill.EffectiveCastRange(caster, t);
}

bool CanAttackTarget(const Entity* caster) { return caster && caster->target() && caster->CanAttack(caster->target()); }

// Leaves the destination untouched for a null caster, yet still returns true.
bool AtOwnPosition(const Entity* caster, engine::Vector2& destination) {
    if (caster) destination = engine::Vector2(caster->transform()->position());
    return true;
}

}  // namespace

bool ForcedSummonTargetSkill::CheckTarget(const Entity* caster) const { return CanAttackTarget(caster); }

bool ForcedSummonTargetSkill::CheckDistance(const Entity* caster, int32_t, engine::Vector2& destination) const {
    return TargetInRange(*this, caster, destination);
}

void ForcedSummonTargetSkill::ApplySkill(Entity* caster, int32_t, Entity*) const {
    // The cast gives null for a null caster or one that is not a player, so the command then does
    // nothing. The other commands below rely on the same test.
    if (auto* player = dynamic_cast<Player*>(caster)) player->SetSummonTarget();
}

bool ForcedSummonDefence::CheckDistance(const Entity* caster, int32_t, engine::Vector2& destination) const {
    return AtOwnPosition(caster, destination);
}

void ForcedSummonDefence::ApplySkill(Entity* caster, int32_t, Entity*) const {
    if (auto* player = dynamic_cast<Player*>(caster)) player->SetDefenceSummon();
}

bool SummonForcedSkillOnly::CheckDistance(const Entity* caster, int32_t, engine::Vector2& destination) const {
    return AtOwnPosition(caster, destination);
}

void SummonForcedSkillOnly::ApplySkill(Entity* caster, int32_t, Entity*) const {
    if (auto* player = dynamic_cast<Player*>(caster)) player->SetSummonTryUseBuff();
}

// Passes only for the player registered as the local one. The chosen stone index must be at least
// 1 before it is used to look up the amount held, and at least one stone must be left. The usual
// skill checks come last.
bool SummonStoneSkill::CheckSelf(const Entity* caster, int32_t level) const {
    const auto* player = dynamic_cast<const Player*>(caster);
    if (!player || !player->IsLocalPlayer() || Player::localPlayer.get() != player) return false;
    if (player->selectMonsterItemStoneIndex < 1) return false;
    if (player->GetContentResourceAmount(player->selectMonsterItemStoneIndex) < 1) return false;
    return ScriptableSkill::CheckSelf(caster, level);
}

bool SummonStoneSkill::CheckTarget(const Entity* caster) const { return CanAttackTarget(caster); }

bool SummonStoneSkill::CheckDistance(const Entity* caster, int32_t, engine::Vector2& destination) const {
    return TargetInRange(*this, caster, destination);
}

// Whether a stone is chosen and held was settled in CheckSelf; here only the player type is
// tested.
void SummonStoneSkill::ApplySkill(Entity* caster, int32_t, Entity*) const {
    if (auto* player = dynamic_cast<Player*>(caster)) player->UseSummonStoneSkill();
}

}  // namespace game
