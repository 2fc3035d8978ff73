/*
 * Decides what an NPC does next, with one method for each of the states idle, moving and casting;
 * the returned state picks the method of the next update. An NPC with skills picks one against its
 * target, walks into range, casts it and waits out the attack; one without skills only wanders.
 * The checks run in order of priority, death first, and the first that applies ends the update.
 * currentSkill is the chosen index and attackingSkill the one whose attack is running, both -1 for
 * none.
 */
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/data/game_util.hpp"
#include "game/town/npc.hpp"

namespace game {

// The chosen skill goes together with the target, so that a choice made against the old target is
// not cast at the next one.
void Npc::ClearTarget() {
    CmdClearTarget();
    currentSkill = -1;
}

// Measures from home to the target, not from the NPC. Squares are compared to save the root: the
// limit is 13 * 13 = 169, so a target at offset (12, 5) is still followed and one at (12, 6), with
// 180, is not.
bool Npc::IsTargetTooFarFromHome() const {
    const Entity* t = target();
    if (!t) return false;
    const engine::Vector2 d = engine::Vector2(t->transform()->position()) - homePosition;
    return d.sqrMagnitude() > followDistance * followDistance;
}

EntityState Npc::UpdateState() { return UpdateStateWith(&Npc::UpdateIdle, &Npc::UpdateMoving, &Npc::UpdateCasting); }

EntityState Npc::UpdateIdle() {
    if (auto next = DiedExit(false)) return *next;
    if (EventStunOrSleepState()) return EntityState::IDLE;
    if (HasSkills()) {
        if (EventTargetDied()) {
            ClearTarget();
            return EntityState::IDLE;
        }
        // Comes before the range check below, otherwise the NPC would go on chasing a target that
        // has left its area.
        if (IsTargetTooFarFromHome()) {
            ClearTarget();
            if (MoveSpeed() <= 0) return EntityState::IDLE;
            GoTo(homePosition, 0);
            return EntityState::MOVING;
        }
        if (EventTargetTooFar()) {
            if (MoveSpeed() <= 0) return EntityState::IDLE;
            // Aims for 0.8 of the cast range, 4 units for a range of 5, so that a small step of
            // the target does not put it out of reach again.
            GoTo(engine::Vector2(target()->transform()->position()), 0.8f * GetCurrentSkillCastRange());
            return EntityState::MOVING;
        }
        if (EventSkillRequest()) {
            SkillSlot& slot = skills[static_cast<size_t>(currentSkill)];
            // A failed check of the caster drops only the skill and keeps the target; a failed
            // check of the target drops both.
            if (!CastCheckSelf(slot, true)) {
                currentSkill = -1;
                return EntityState::IDLE;
            }
            if (!CastCheckTarget(slot)) {
                ClearTarget();
                return EntityState::IDLE;
            }
            StartCastSkill(slot, currentSkill);
            return EntityState::CASTING;
        }
        if (EventTargetAlive()) {
            // Only chooses; the cast starts on a later update through the skill request above. A
            // result of -1 leaves the NPC idle, and it asks again next time.
            currentSkill = ChooseSkill(false);
            return EntityState::IDLE;
        }
    }
    // Scaling by the frame time makes the rate a chance per second: a rate of 0.1 with frames of
    // 0.02 seconds gives 0.002 per update, about one walk in ten seconds of idling.
    if (engine::Random::value() <= wanderRate * engine::Time::deltaTime() && MoveSpeed() > 0) {
        GoTo(GetWanderPoint(), 0);
        return EntityState::MOVING;
    }
    return EntityState::IDLE;
}

EntityState Npc::UpdateMoving() {
    if (auto next = DiedExit(true)) return *next;
    if (auto next = MovingStopExit()) return *next;
    if (!HasSkills()) return EntityState::MOVING;
    if (auto next = TargetDiedExit()) return *next;
    if (IsTargetTooFarFromHome()) {
        ClearTarget();
        GoTo(homePosition, 0);
        return EntityState::MOVING;
    }
    if (EventTargetTooFar()) {
        // Another skill may already reach the target, which saves the rest of the walk. If none
        // does, the path is set again because the target may have moved.
        const int32_t chosen = ChooseSkill(true);
        if (chosen >= 0) {
            currentSkill = chosen;
            StopAgent();
            return EntityState::IDLE;
        }
        GoTo(engine::Vector2(target()->transform()->position()), 0.8f * GetCurrentSkillCastRange());
        return EntityState::MOVING;
    }
    if (EventSkillRequest()) {
        SkillSlot& slot = skills[static_cast<size_t>(currentSkill)];
        engine::Vector2 destination;
        // When one of these checks fails, control falls through to the choice of a new skill
        // below.
        if (CastCheckSelf(slot, true) && CastCheckTarget(slot) && CastCheckDistance(slot, destination)) {
            StopAgent();
            StartCastSkill(slot, currentSkill);
            return EntityState::CASTING;
        }
    }
    if (EventTargetAlive()) {
        currentSkill = ChooseSkill(false);
        StopAgent();
        return EntityState::IDLE;
    }
    return EntityState::MOVING;
}

// Casting has two phases. While attackingSkill is -1 the cast time runs; then the skill takes
// effect and attackingSkill holds its index until the attack time is over.
EntityState Npc::UpdateCasting() {
    if (auto next = DiedExit(false)) return *next;
    if (!HasSkills()) return EntityState::IDLE;
    if (EventTargetMissing() || EventTargetDied()) {
        currentSkill = -1;
        attackingSkill = -1;
        cancelSkill = true;
        CmdClearTarget();
        return EntityState::IDLE;
    }
    if (attackingSkill != -1) {
        if (!EventSkillRequest() || EventAttackTimeElapsed()) {
            currentSkill = -1;
            attackingSkill = -1;
            return EntityState::IDLE;
        }
        return EntityState::CASTING;
    }
    if (EventSkillRequest() && !EventCastTimeElapsed()) return EntityState::CASTING;
    // The skill was withdrawn during the cast, so the cast is cancelled and the target dropped.
    if (currentSkill == -1) {
        attackingSkill = -1;
        cancelSkill = true;
        CmdClearTarget();
        return EntityState::IDLE;
    }
    if (!EventSkillRequest()) {
        // A skill index left over from a rebuilt skill list.
        currentSkill = -1;
        return EntityState::IDLE;
    }
    FinishCastSkill(skills[static_cast<size_t>(currentSkill)]);
    // A target that this skill has just killed ends the cast without the attack phase.
    if (EventTargetDied()) {
        ClearTarget();
        return EntityState::IDLE;
    }
    attackingSkill = currentSkill;
    return EntityState::CASTING;
}

// Picks at random among the skills that are off cooldown and reach the target. If none reaches it,
// any skill off cooldown will do, so that the NPC has a range to walk to; onlyInRange rules this
// second pass out. Returns -1 during the pause after a cast or when nothing is ready.
int32_t Npc::ChooseSkill(bool onlyInRange) {
    const double now = GameUtil::GetElapsedSeconds();
    if (now < nextActionTime) return -1;
    std::vector<int32_t> candidates;
    for (size_t i = 0; i < skills.size(); ++i) {
        engine::Vector2 destination;
        if (skills[i].cooldownEnd < now && skills[i].CheckDistance(this, destination))
            candidates.push_back(static_cast<int32_t>(i));
    }
    if (!candidates.empty())
        return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    if (onlyInRange || skills.empty()) return -1;
    for (size_t i = 0; i < skills.size(); ++i)
        if (skills[i].cooldownEnd < now) candidates.push_back(static_cast<int32_t>(i));
    if (candidates.empty()) return -1;
    return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

}  // namespace game
