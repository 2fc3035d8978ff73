/*
 * Drives the monster's state machine. UpdateState hands UpdateStateWith one handler for each
 * state, and the state a handler returns is the one to be in next. The idle, moving and casting
 * handlers begin with CheckDied, so a killed monster does nothing else in that step.
 * `currentSkill` carries the chosen skill from one step to the next and is -1 when there is none,
 * while `attackingSkill` splits casting into its two phases. `startPosition` is the fixed point
 * for strolls, for the follow limit and for the way home.
 */
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/map/stage_link.hpp"
#include "game/core/player/player_feedback.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/data/game_util.hpp"
#include "game/monsters/monster.hpp"

namespace game {

EntityState Monster::UpdateState() {
    return UpdateStateWith(&Monster::UpdateStateIdle, &Monster::UpdateStateMoving, &Monster::UpdateStateCasting,
                           &Monster::UpdateStateDead);
}

// A Damage_Race monster is turned away before StopAgent and OnDeath, so the caller carries on with
// the same step as for a living one.
bool Monster::CheckDied(bool stopAgent) {
    if (!EventDied()) return false;
    if (dungeonType == DungeonType::Damage_Race) {
        // The race boss never falls: the stage refills it with the health of the floor the race has reached.
        StageLink::Current().ReviveRaidMonster(this);
        return false;
    }
    if (stopAgent) StopAgent();
    OnDeath();
    return true;
}

// The distance runs from where the monster was placed to the target, not from the monster itself.
// A target 13 units from that point is still followed, one at 13.1 is not.
bool Monster::EventTargetTooFarToFollow() const {
    const Entity* t = target();
    if (!useFollowDistance || !t) return false;
    return engine::Vector2::Distance(startPosition, engine::Vector2(t->transform()->position())) > followDistance;
}

EntityState Monster::UpdateStateIdle() {
    if (CheckDied(false)) return EntityState::DEAD;
    if (EventStunOrSleepState()) return EntityState::IDLE;
    if (EventTargetDied()) {
        CmdClearTarget();
        currentSkill = -1;
        return EntityState::IDLE;
    }
    // Tested before the cast range, or a monster would set off after a target it has to give up.
    if (EventTargetTooFarToFollow()) {
        CmdClearTarget();
        currentSkill = -1;
        if (MoveSpeed() > 0) {
            GoTo(startPosition, 0);
            return EntityState::MOVING;
        }
        return EntityState::IDLE;
    }
    if (EventTargetTooFar()) {
        if (MoveSpeed() > 0) {
            // A cast range of 5 passes 4 here, so the walk aims a little inside the range rather
            // than at its edge; walks home pass 0.
            GoTo(engine::Vector2(target()->transform()->position()), GetCurrentSkillCastRange() * 0.8f);
            return EntityState::MOVING;
        }
        return EntityState::IDLE;
    }
    if (!EventSkillRequest()) {
        if (EventTargetAlive()) {
            // Only the choice is made now; the cast starts in a later step, once EventSkillRequest
            // accepts it.
            if (HasSkills()) currentSkill = ChooseSkill(false);
            return EntityState::IDLE;
        }
        // Scaling by the frame time makes this a chance per second: 0.1 at 0.02 s is 0.002 a step,
        // about one stroll in ten seconds at any frame rate.
        if (engine::Random::value() <= moveProbability * engine::Time::deltaTime() && MoveSpeed() > 0) {
            // Strolls are measured from the start position, so they cannot add up and carry the
            // monster away.
            GoTo(startPosition + engine::Random::insideUnitCircle() * moveDistance, 0);
            return EntityState::MOVING;
        }
        return EntityState::IDLE;
    }
    SkillSlot& slot = skills[static_cast<size_t>(currentSkill)];
    if (CastCheckSelf(slot, true)) {
        if (CastCheckTarget(slot)) {
            StartCastSkill(slot, currentSkill);
            return EntityState::CASTING;
        }
        CmdClearTarget();
    }
    // Reached when either check fails, so the next step chooses afresh. Only a failed target check
    // also drops the target.
    currentSkill = -1;
    return EntityState::IDLE;
}

EntityState Monster::UpdateStateMoving() {
    if (CheckDied(true)) return EntityState::DEAD;
    if (auto next = MovingStopExit()) return *next;
    if (auto next = TargetDiedExit()) return *next;
    if (EventTargetTooFarToFollow()) {
        CmdClearTarget();
        currentSkill = -1;
        GoTo(startPosition, 0);
        return EntityState::MOVING;
    }
    if (EventTargetTooFar()) {
        if (HasSkills()) {
            // The current skill does not reach, but another ready one may; switching to it ends
            // the chase at once.
            const int32_t c = ChooseSkill(true);
            if (c >= 0) {
                currentSkill = c;
                StopAgent();
                return EntityState::IDLE;
            }
        }
        GoTo(engine::Vector2(target()->transform()->position()), GetCurrentSkillCastRange() * 0.8f);
        return EntityState::MOVING;
    }
    if (TryCastCurrentSkillInReach()) return EntityState::CASTING;
    if (EventTargetAlive()) {
        if (HasSkills())
            currentSkill = ChooseSkill(false);
        else
            engine::Log::Error("{} has no skills to attack with.", gameObject()->name);
        StopAgent();
        return EntityState::IDLE;
    }
    return EntityState::MOVING;
}

EntityState Monster::UpdateStateCasting() {
    if (CheckDied(false)) return EntityState::DEAD;
    if (EventTargetMissing() || EventTargetDied()) {
        currentSkill = -1;
        attackingSkill = -1;
        cancelSkill = true;
        CmdClearTarget();
        return EntityState::IDLE;
    }
    // Second phase: the skill has been finished and the monster waits out its attack time before
    // it may act again.
    if (attackingSkill != -1) {
        if (EventAttackTimeElapsed()) {
            currentSkill = -1;
            attackingSkill = -1;
            return EntityState::IDLE;
        }
        return EntityState::CASTING;
    }
    if (!EventCastTimeElapsed()) {
        // A skill cleared during the cast time counts as an interruption and falls through to the
        // cancel below.
        if (currentSkill != -1) return EntityState::CASTING;
        attackingSkill = -1;
        cancelSkill = true;
        CmdClearTarget();
        return EntityState::IDLE;
    }
    FinishCastSkill(skills[static_cast<size_t>(currentSkill)]);
    // The skill may just have killed the target; then the wait of the second phase is skipped.
    if (target() && target()->Health <= 0) {
        CmdClearTarget();
        currentSkill = -1;
        return EntityState::IDLE;
    }
    attackingSkill = currentSkill;
    return EntityState::CASTING;
}

EntityState Monster::UpdateStateDead() {
    // Revive is tried only after the time has elapsed. When it returns false the monster stays
    // dead and asks again in the next step.
    if (EventRespawnTimeElapsed() && Revive()) return EntityState::IDLE;
    return EntityState::DEAD;
}

int32_t Monster::ChooseSkill(bool onlyInRange) { return ChooseReadySkill(onlyInRange, false); }

}  // namespace game
