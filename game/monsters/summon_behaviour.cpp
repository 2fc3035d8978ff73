/*
 * Decides what an owned monster does on each update. Each handler tests its exits from top to
 * bottom and returns at the first that applies, so the order of the tests is their priority: death
 * comes first, and warping to a distant owner comes before following, chasing and casting. The
 * idle handler picks a skill into currentSkill and stays idle, leaving a later update to chase or
 * cast. Walk orders also start there, and isForcedMoving carries them into the moving handler.
 */
#include <cmath>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/player/player.hpp"
#include "game/core/player/player_feedback.hpp"
#include "game/data/game_util.hpp"
#include "game/monsters/summon.hpp"

namespace game {

// Measured in two dimensions, so a difference in z does not count. Without an owner the answer is
// false, which is why callers may use ownerPlayer unchecked once this returns true.
bool Summon::EventOwnerTooFarToFollow() const {
    if (!ownerPlayer) return false;
    return engine::Vector2::Distance(engine::Vector2(ownerPlayer->transform()->position()),
                                     engine::Vector2(transform()->position())) > followDistance;
}

bool Summon::EventOwnerTooFarToWarp() const {
    if (!ownerPlayer) return false;
    return engine::Vector2::Distance(engine::Vector2(ownerPlayer->transform()->position()),
                                     engine::Vector2(transform()->position())) > maxFollowDistance;
}

EntityState Summon::UpdateState() {
    return UpdateStateWith(&Summon::UpdateStateIdle, &Summon::UpdateStateMoving, &Summon::UpdateStateCasting);
}

EntityState Summon::UpdateStateIdle() {
    if (auto next = DiedExit(false)) return *next;
    // A stunned or sleeping summon returns before the order below is read, so a pending walk stays
    // pending until it wakes.
    if (EventStunOrSleepState()) return EntityState::IDLE;
    // The order is used up even when the move speed is zero; in that case no walk starts and the
    // target is kept for now.
    if (hasPendingForcedMove) {
        isForcedMoving = true;
        hasPendingForcedMove = false;
        if (MoveSpeed() <= 0) return EntityState::IDLE;
        if (agent) agent->SetDestination(forcedMoveDestination);
        CmdClearTarget();
        SetBattleMode(BattleModeType::None, true);
        return EntityState::MOVING;
    }
    // Getting here with the flag still up means the ordered walk is over, so normal behaviour
    // resumes from this update on.
    if (isForcedMoving) {
        SetBattleMode(BattleModeType::None, true);
        isForcedMoving = false;
    }
    if (EventTargetDied()) {
        CmdClearTarget();
        currentSkill = -1;
        return EntityState::IDLE;
    }
    // Has to come before the follow test, which is also true beyond 18 units and would make the
    // summon walk the whole way. At 10 units only the follow test holds.
    if (EventOwnerTooFarToWarp()) {
        WarpToOwner();
        if (battleModeType == BattleModeType::AllSkill) SetBattleMode(BattleModeType::None, true);
        return EntityState::IDLE;
    }
    if (!EventSkillRequest() && EventOwnerTooFarToFollow() && !CheckEnableTarget(target())) {
        if (MoveSpeed() <= 0) return EntityState::IDLE;
        const engine::Vector2 offset = GameUtil::GetRandomOffset(1, 2);
        followOffset = {offset.x, offset.y, 0};
        GoTo(engine::Vector2(ownerPlayer->transform()->position()) + offset, 1);
        return EntityState::MOVING;
    }
    if (EventTargetTooFar()) {
        if (MoveSpeed() <= 0) return EntityState::IDLE;
        castMoveAngle = GetCastMoveAngle(*target());
        // Aims for 80 percent of the cast range, leaving a margin if the target shifts: with a
        // range of 5 it asks for a spot at distance 4.
        GoTo(GetCastMovePosition(*target(), GetCurrentSkillCastRange() * 0.8f, castMoveAngle), 0);
        return EntityState::MOVING;
    }
    if (EventSkillRequest()) return CastCompanionSkillRequest();
    // In ForcedSkillOnly mode a skill is chosen even without a living target. Returning here also
    // keeps a fighting summon from strolling off.
    if (EventTargetAlive() || battleModeType == BattleModeType::ForcedSkillOnly) {
        if (HasSkills()) currentSkill = ChooseSkill(false);
        return EntityState::IDLE;
    }
    if (engine::Random::value() <= engine::Time::deltaTime() * moveProbability && MoveSpeed() > 0 && ownerPlayer) {
        GoTo(GetRandomOwnerAroundPosition(ownerPlayer->transform()->position()), 0);
        return EntityState::MOVING;
    }
    return EntityState::IDLE;
}

EntityState Summon::UpdateStateMoving() {
    if (auto next = DiedExit(true)) return *next;
    if (auto next = MovingStopExit()) return *next;
    if (auto next = TargetDiedExit()) return *next;
    if (EventOwnerTooFarToWarp()) {
        WarpToOwner();
        if (battleModeType == BattleModeType::AllSkill) SetBattleMode(BattleModeType::None, true);
        return EntityState::IDLE;
    }
    // An ordered walk skips following and chasing, but the death, stop, dead target and warp exits
    // above still end it.
    if (isForcedMoving) return EntityState::MOVING;
    if (!EventSkillRequest() && EventOwnerTooFarToFollow() && !CheckEnableTarget(target())) {
        // The goal is worked out again from where the owner is now: an owner at (10, 5) with an
        // offset of (1, -1) gives (11, 4).
        GoTo(engine::Vector2(ownerPlayer->transform()->position()) + engine::Vector2(followOffset), 1);
        return EntityState::MOVING;
    }
    return UpdateCompanionChase(0.8f);
}

EntityState Summon::UpdateStateCasting() {
    if (auto next = DiedExit(false)) return *next;
    return UpdateCompanionCasting();
}

int32_t Summon::ChooseSkill(bool onlyInRange) {
    return ChooseReadySkill(onlyInRange, battleModeType == BattleModeType::ForcedSkillOnly);
}

}  // namespace game
