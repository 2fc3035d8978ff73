/*
 * Turns one update's pointer, axis and key input into agent orders and skill calls. UpdateControl
 * runs the steps in a fixed order: tap, axis, skill keys, then the queued skill, so a movement
 * accepted early in the update has already cleared queuedSkillIndex by the time the queue is
 * looked at. During a cast, movement is not carried out but stored in the pending fields, and
 * ApplyPendingAction later turns them into a single order. Stun, sleep and bind refuse movement
 * through CanMoveByInput, which both movement paths share.
 */
#include <string>

#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "game/core/game_utils.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/options/option_settings.hpp"
#include "game/core/player/player.hpp"
#include "game/core/player/player_control_state.hpp"
#include "game/core/player/player_feedback.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/data/game_util.hpp"
#include "game/monsters/monster.hpp"
#include "game/stage/spawners/special_monster_spawner.hpp"

// The local player's input: tap and joystick movement, the skill keys, the skill queued until the player is in
// range, and what a refused action leaves for the end of the running cast.

namespace game {
namespace {

using player_detail::Now;
using player_detail::ShowTextWith;

bool KeyboardLocked() {
    GameScreens* screens = GameScreens::Installed();
    return screens && screens->IsKeyboardLocked();
}

// Under a popup that takes every tap on the play area, the movement keys leave the tamer where it is as well.
bool PlayAreaCovered() {
    GameScreens* screens = GameScreens::Installed();
    return screens && screens->IsPlayAreaCovered();
}

// Where the agent can get on the way to a point.
engine::Vector2 GetReachablePoint(const NavMeshAgent2D* agent, engine::Vector2 point) {
    // Without an agent there is no path to limit the point, so it comes back unchanged.
    return agent ? GameUtils::ReachableDestination(*agent, point) : point;
}

}  // namespace

void Player::UpdateControl() {
    if (!isLocalPlayer() || _state == EntityState::DEAD) return;
    const bool stunned = EventStunOrSleepState();
    UpdateClickMoveInput(stunned);
    UpdateAxisMoveInput(stunned);
    UpdateSkillKeyInput();
    // The queued skill gets one decision per update. It stays queued only while UseSkillOrApproach
    // reports it unused and an agent exists to close the distance. A used skill, a bad index, a
    // target that cannot be attacked or a running click move each clear it.
    if ((_state == EntityState::IDLE || _state == EntityState::MOVING) && !stunned && queuedSkillIndex != -1) {
        const bool valid = queuedSkillIndex >= 0 && queuedSkillIndex < static_cast<int32_t>(skills.size());
        // Still approaching: the skill stays queued.
        if (valid && CanAttack(target()) && !(_state == EntityState::MOVING && isClickMove()) &&
            !UseSkillOrApproach(queuedSkillIndex) && agent)
            return;
        queuedSkillIndex = -1;
    }
    if (_state == EntityState::CASTING) StopAgent();
}

// Tells whether movement input may act now. Both refusals share nextBindEscapeTime, so holding a
// direction key shows the message at most once per refusedMovementMessageInterval and not on each
// update.
bool Player::CanMoveByInput(bool stunned) {
    const double now = Now();
    if (stunned) {
        if (now > nextBindEscapeTime) {
            // Sleep is looked up before stun, so with both active the message names the sleep. The
            // index is checked again because stunned may be true with neither buff in the list.
            int32_t held = FindSleepBuffIndex();
            if (held < 0) held = FindStunBuffIndex();
            if (held >= 0) ShowTextWith("UIConst_PlayerController_27", buffs[static_cast<size_t>(held)].SkillName());
            nextBindEscapeTime = now + refusedMovementMessageInterval;
        }
        return false;
    }
    const int32_t bind = GetBuffIndexByIntKey(BindSkillIntKey);
    if (bind < 0) return true;
    if (now > nextBindEscapeTime) {
        ShowTextWith("UIConst_PlayerController_27", buffs[static_cast<size_t>(bind)].SkillName());
        nextBindEscapeTime = now + refusedMovementMessageInterval;
    }
    return false;
}

void Player::UpdateClickMoveInput(bool stunned) {
    // Acts on the press only, not on a held button. Presses over the UI and touches with more than
    // one finger are not taken as a destination.
    if (!engine::Input::GetMouseButtonDown(0) || GameUtil::IsPointerOverUI() || engine::Input::touchCount() > 1) return;
    if (!CanMoveByInput(stunned) || PlayerControlState::IsAutoLock) return;
    queuedSkillIndex = -1;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // The camera looks straight down the z axis, so the ray through the pointer meets z = 0 under it.
    const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Input::mousePosition());
    const engine::Vector2 point = GetReachablePoint(agent.get(), engine::Vector2(world.x, world.y));
    // A cast keeps running: the tap is only remembered, and a later tap in the same cast
    // overwrites the earlier point.
    if (_state == EntityState::CASTING) {
        pendingDestination = point;
        hasPendingDestination = true;
        pendingMoveSetsClickMove = true;
        return;
    }
    if (OptionSettings::moveIndex != 0 && OptionSettings::moveIndex != 1) return;
    if (agent) {
        // Zero makes the agent go to the point itself, whatever stopping distance an earlier order
        // left behind.
        agent->SetStoppingDistance(0);
        agent->SetDestination(point);
    }
    _isClickMove = true;
    if (isLocalPlayer())
        if (SpecialMonsterSpawner* spawner = SpecialMonsterSpawner::Instance()) spawner->RefreshLastClickMoveTime();
    // With automatic skills on, the tapped point becomes the new centre, so automatic play does
    // not keep to the old spot.
    if (PlayerControlState::IsSkillAuto) PlayerControlState::AutoCenter = engine::Vector3(point.x, point.y, 0);
}

void Player::UpdateAxisMoveInput(bool stunned) {
    if (KeyboardLocked()) return;
    // The flag swallows one update of axis input. It is read after the keyboard lock, so it is not
    // used up while the keyboard is locked.
    if (skipNextMoveInput) {
        skipNextMoveInput = false;
        return;
    }
    // The joystick wins: the axes are read only when it rests at exactly zero, and a covered play
    // area holds back the axes alone.
    engine::Vector2 direction = JoyStickMoveDirection;
    if (direction == engine::Vector2{}) {
        direction = engine::Vector2(engine::Input::GetAxis("Horizontal"), engine::Input::GetAxis("Vertical"));
        if (direction == engine::Vector2{} || PlayAreaCovered()) return;
        // Caps diagonal speed: (1, 1) has length 1.41 and becomes about (0.71, 0.71), while a
        // half-pressed (0.5, 0) is left as it is and moves at half speed.
        if (direction.magnitude() > 1) direction = direction.normalized();
    }
    if (!CanMoveByInput(stunned) || PlayerControlState::IsAutoLock) return;
    // The stop comes before SetVelocity; the other way round it could undo the velocity just
    // given.
    StopAgent();
    const engine::Vector3 velocity(direction.x * MoveSpeed(), direction.y * MoveSpeed(), 0);
    if (_state == EntityState::CASTING) {
        pendingVelocity = velocity;
        hasPendingVelocity = true;
        pendingMoveSetsClickMove = true;
    } else {
        if (agent) agent->SetVelocity(engine::Vector2(velocity));
        _isClickMove = true;
    }
    if (PlayerControlState::IsSkillAuto) PlayerControlState::AutoCenter = transform()->position();
    queuedSkillIndex = -1;
}

void Player::UpdateSkillKeyInput() {
    if (KeyboardLocked() || OptionSettings::ShowKeyPad == 0) return;
    GameScreens* screens = GameScreens::Installed();
    const bool propMode = screens && screens->UsesAttackProp();
    auto key = [](size_t j) { return "skill_" + std::to_string(j); };
    // In attack prop mode the keys leave the click move flag and AttackFlag as they are.
    auto takeFlags = [&] {
        if (propMode) return;
        _isClickMove = false;
        PlayerControlState::AttackFlag = true;
    };
    bool anyPressed = false;
    for (size_t j = 0; j < autoSkillSlotIndexes.size(); ++j)
        anyPressed = anyPressed || engine::Input::GetActionDown(key(j));
    // Fresh presses take the whole update. Even when none of the pressed slots could be used, held
    // keys are not tried until a later update.
    if (anyPressed) {
        takeFlags();
        for (size_t j = 0; j < autoSkillSlotIndexes.size(); ++j) {
            if (!engine::Input::GetActionDown(key(j))) continue;
            // In prop mode the slots from index 3 on press the attack prop. propMode is true only
            // when screens is set, so the pointer needs no check here.
            if (j >= 3 && propMode) {
                screens->PressAttack();
                return;
            }
            if (TryUseAutoSkill(autoSkillSlotIndexes[j], true)) return;
        }
        return;
    }
    bool anyHeld = false;
    for (size_t j = 0; j < autoSkillSlotIndexes.size(); ++j) anyHeld = anyHeld || engine::Input::GetAction(key(j));
    if (!anyHeld) return;
    takeFlags();
    for (size_t j = 0; j < autoSkillSlotIndexes.size(); ++j) {
        // Held keys from index 3 on are skipped in prop mode, so holding one does not repeat
        // PressAttack.
        if (!engine::Input::GetAction(key(j)) || (j >= 3 && propMode)) continue;
        if (TryUseAutoSkill(autoSkillSlotIndexes[j], false)) return;
    }
}

engine::Vector3 Player::GetAutoCenter() const { return PlayerControlState::AutoCenter; }

// Carries out one remembered action, a destination before a velocity before a skill, and then
// clears all of them, so a skill stored beside a movement is dropped.
void Player::ApplyPendingAction() {
    const bool moved = hasPendingDestination || hasPendingVelocity;
    if (hasPendingDestination) {
        if (agent) {
            agent->SetStoppingDistance(0);
            agent->SetDestination(pendingDestination);
        }
    } else if (hasPendingVelocity) {
        if (agent) agent->SetVelocity(engine::Vector2(pendingVelocity));
    } else if (pendingSkillIndex != -1) {
        const int32_t pending = pendingSkillIndex;
        // Cleared before the call, so TryUseSkill does not run with this skill still marked as
        // pending.
        pendingSkillIndex = -1;
        TryUseSkill(pending, true, true);
    }
    if (moved && pendingMoveSetsClickMove) _isClickMove = true;
    hasPendingDestination = hasPendingVelocity = pendingMoveSetsClickMove = false;
    pendingSkillIndex = -1;
}

// Unlike a tap, a follow request does not mark the movement as a click move, neither at once nor
// through the pending fields.
void Player::TargetFollowRequest(engine::Vector2 point) {
    if (_state != EntityState::CASTING) {
        if (agent) {
            agent->SetStoppingDistance(0);
            agent->SetDestination(point);
        }
    } else {
        pendingDestination = point;
        hasPendingDestination = true;
    }
}

}  // namespace game
