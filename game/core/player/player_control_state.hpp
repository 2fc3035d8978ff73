#pragma once

#include "engine/core/math.hpp"

namespace game {

// The local player's auto-mode and movement flags: the on-screen controller sets them, and the player's movement,
// fighting and the chat sync read them. Shared by the whole game; they keep their values across scenes.
struct PlayerControlState {
    static inline bool IsSkillAuto = false;
    static inline engine::Vector3 AutoCenter{};
    static inline bool AttackFlag = false;
    static inline bool Chat_UserMoveFlag = false;
    static inline bool IsAutoLock = false;

    static void CancelAutoMode() { IsSkillAuto = IsAutoLock = false; }
    static bool IsAutoMove(bool force) { return force || !IsAutoLock; }
    static void ResetStaticMember() {
        AutoCenter = {};
        IsSkillAuto = IsAutoLock = false;
    }
    // Every static back to its start value.
    static void ResetForTests() {
        ResetStaticMember();
        AttackFlag = Chat_UserMoveFlag = false;
    }
};

}  // namespace game
