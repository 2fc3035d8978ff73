#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/log/log.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/options/camera_off_state.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/reward_screens.hpp"
#include "game/data/game_util.hpp"
#include "game/save/local_database.hpp"

// The player's saves and the offline reward, which is written with its minute stamp at once.

namespace game {

bool Player::PlayerLocalSave(SaveTiming delay) {
    if (delay == SaveTiming::Force) {
        CameraOffState::AutoSaveLevel = SaveTiming::None;
        return LocalDatabase::LocalSave(*this);
    }
    CameraOffState::SetPlayerSave(delay);
    return true;
}

void Player::PlayerServerSave() { LocalDatabase::ServerSave(*this); }

void Player::TryGetOfflineReward() {
    if (const BackEndServerManager* link = BackEndServerManager::instance(); link && link->GetEventOfflineRewardOff())
        return;
    // The clock check comes first: a session it ends has nothing granted or saved.
    if (!BackEndServerManager::CheckTime()) return;
    // A character that was never stamped has no absence to measure.
    if (LastUptMin <= 0) return;
    // On the service's clock, so a device clock moved ahead of it finds no absence.
    const int32_t now = BackEndServerManager::ServerMinutesSince2021();
    const int64_t elapsed = static_cast<int64_t>(now) - LastUptMin;
    if (elapsed <= offlineMinMinutes) return;
    LastUptMin = now;
    const int32_t minutes = static_cast<int32_t>(std::min<int64_t>(elapsed, offlineMaxMinutes));
    const int64_t gained = engine::SaturateToInt64(
        std::floor(static_cast<float>(level) * static_cast<float>(offlineExpRate) * static_cast<float>(minutes)));
    const int32_t stones = engine::SaturateToInt32(
        std::floor(static_cast<float>(minutes) * static_cast<float>(offlineEnchantStonePerMinute)));
    if (gained > 0) GainExperience(gained, -1, false);
    if (stones > 0) AddEnchantStone(stones, true);
    // The grant and the minute stamp that marks it paid are written in one transaction at once, so a crash can
    // neither lose the stamp of a kept reward nor keep the stamp of a lost one.
    if (LocalDatabase::connection && !LocalDatabase::RunInTransaction([this] { LocalDatabase::SaveCharacter(*this); }))
        engine::Log::Error("The offline reward of {} could not be saved with the character.", gameObject()->name);
    RewardScreens::ShowOfflineReward(minutes, gained, stones);
}

}  // namespace game
