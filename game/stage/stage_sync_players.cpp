/*
 * Builds a snapshot of the local player as a ChattSyncInfo and hands other players' snapshots to
 * the stage. The snapshot is read afresh at each call from the player, the stage and the static
 * control flags. The two calls that change the stage do nothing while there is no StageManager.
 */
#include <cmath>

#include "engine/core/transform.hpp"
#include "game/backend/sync_server_manager.hpp"
#include "game/core/options/camera_off_state.hpp"
#include "game/core/player/player.hpp"
#include "game/core/player/player_control_state.hpp"
#include "game/stage/stage_manager.hpp"

namespace game {

namespace rt = protocol::realtime;

// The presence link's side on the stage: what the stage shows of the local player, and the other players it shows.
std::optional<rt::ChattSyncInfo> SyncServerManager::GetPlayerChattJsonInfo() const {
    Player* p = Player::localPlayer.get();
    if (!p) return std::nullopt;
    rt::ChattSyncInfo s;
    s.CostumeIndex = p->AttachCostumeIndex;
    s.CostumeLevel = p->GetCostumeLevel(p->AttachCostumeIndex);
    const StageManager& stage = StageManager::Instance();
    const bool fighting =
        PlayerControlState::IsSkillAuto || CameraOffState::CameraOff || PlayerControlState::AttackFlag;
    // The first case that holds wins: with chat players switched off the value is 4 whatever the
    // player does, and a warp position during an auto skill gives 2, not 1 or 3.
    if (!stage.EnableUseChatPlayer())
        s.BattleType = 4;
    else if (p->isWarpPosition)
        s.BattleType = 2;
    else if (fighting)
        s.BattleType = PlayerControlState::Chat_UserMoveFlag ? 3 : 1;
    else
        s.BattleType = 0;
    const engine::Vector3 at = p->transform()->position();
    // In the default rounding mode halves go to the even number, so 2.5 becomes 2 and 3.5 becomes
    // 4.
    s.PositionX = std::nearbyint(at.x);
    s.PositionY = std::nearbyint(at.y);
    s.AdvanceArea = p->Advance;
    s.LocationArea = stage.stageIndex;
    for (int32_t slot = 0; slot < 2; ++slot) {
        const AttachSummonSlot* attach = p->GetAttachSummonSlot_SlotIndex(slot);
        // A missing slot or a value of 0 or less becomes key -1 with level 1, so GetSummonLevel is
        // asked only about positive keys.
        const int32_t intKey = attach && attach->Value > 0 ? attach->Value : -1;
        (slot == 0 ? s.MonsterSlot1_IntKey : s.MonsterSlot2_IntKey) = intKey;
        (slot == 0 ? s.MonsterSlot1_Level : s.MonsterSlot2_Level) = intKey > 0 ? p->GetSummonLevel(intKey) : 1;
    }
    s.Damage = p->Damage();
    s.Level = p->level;
    s.Speed = p->MoveSpeed_NonBuff();
    return s;
}

void SyncServerManager::ClearStageChatPlayers() {
    if (StageManager::IsInstance()) StageManager::Instance().ClearChatPlayer();
}

void SyncServerManager::ShowStageChatPlayer(const std::string& userName, const rt::ChattSyncInfo& state) {
    if (StageManager::IsInstance()) StageManager::Instance().AddChatPlayer(userName, state);
}

}  // namespace game
