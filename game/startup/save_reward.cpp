#include "game/startup/save_reward.hpp"

#include <algorithm>
#include <chrono>

#include "engine/core/clock.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/backend/server_table_util.hpp"
#include "game/core/player/player.hpp"
#include "game/data/content_info.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/save/save_reward_ledger.hpp"
#include "game/stage/stage_manager.hpp"

namespace game {

int32_t SaveReward::RewardHours(int64_t p) {
    if (p < 10000) return 24;
    if (p < 100000) return 12;
    if (p < 500000) return 8;
    if (p < 1000000) return 4;
    if (p < 4000000) return 3;
    return 2;
}

bool SaveReward::IsDue(const Player& player) {
    if (!StageManager::Instance().IsDefaultMode()) return false;
    if (const BackEndServerManager* link = BackEndServerManager::instance(); link && link->GetEventAutoServerSaveOff())
        return false;
    const int32_t required = RewardHours(player.TotalPayValue);
    // The last backup's time is kept as a point in time, so the nine hours the server's clock runs ahead cancel.
    // A payment this device saved whose backup never reached the server counts as well.
    const ServerTableUtil::Time last = std::max(ServerTableUtil::saveStateTime, SaveRewardLedger::LastPaid());
    const auto elapsed = std::chrono::duration_cast<std::chrono::hours>(engine::Clock::UtcNow() - last);
    return elapsed.count() >= required && player.level > minLevel;
}

void SaveReward::Pay(Player& player, const std::vector<ScriptableItemAndAmount>& items) {
    const ServerTableUtil::Time now = engine::Clock::UtcNow();
    ServerTableUtil::saveStateTime = now;
    for (const ScriptableItemAndAmount& entry : items) {
        ItemInfoPtr item = entry.itemInfo();
        if (!item || !dynamic_cast<const ContentInfo*>(item.get())) continue;
        switch (item->intKey) {
            case ScriptableContents::GoldIndex:
                player.AddGold(entry.amount, true);
                break;
            case ScriptableContents::RubyIndex:
                player.AddRuby(entry.amount, true);
                break;
            case ScriptableContents::GemIndex:
                player.AddGem(entry.amount, false, true);
                break;
            case ScriptableContents::EnchantStoneIndex:
                player.AddEnchantStone(entry.amount, true);
                break;
            default:
                break;
        }
    }
    // The payment is saved with its time before the backup is asked for, so a crash in between neither loses it
    // nor pays it again, and the backup holds it.
    SaveRewardLedger::RecordPayment(player, now);
    player.PlayerLocalSave(SaveTiming::Second_5);
    // A refused backup shows its own message; the reward and its time stand.
    ServerTableUtil::SaveAccountToServer(0);
}

}  // namespace game
