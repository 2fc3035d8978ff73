/*
 * Grants season pass steps and the daily reward, and keeps the records that stop either from being
 * claimed too early or twice. A season pass slot counts the claimed steps of its free and paid
 * tracks, and the daily pass also gathers progress from monster kills. The daily reward stores its
 * state in a dungeon record instead, and reads its days from the reward screens. The two use
 * different day numbers, ServerUtcDay for the pass and ServerRewardDay for the reward, which must
 * not be mixed.
 */
#include <algorithm>

#include "engine/log/log.hpp"
#include "engine/text/format.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/player/player.hpp"
#include "game/core/player/player_feedback.hpp"
#include "game/core/screens/reward_screens.hpp"
#include "game/data/game_util.hpp"
#include "game/shop/rewards/scriptable_rewards.hpp"
#include "game/shop/scriptable_shop.hpp"

namespace game {

// A slot stores the pass's shop key, not its type, so the type is read from the shop row. A slot
// whose key has no season pass row is passed over.
SeasonPassSlot* Player::GetSeasonPassSlot(SeasonPassType type) {
    for (SeasonPassSlot& slot : seasonPassList) {
        const auto* pass = ScriptableShop::Instance().Find<ShopSeasonPassInfo>(slot.IntKey);
        if (pass && pass->PassType == type) return &slot;
    }
    return nullptr;
}

void Player::AddSeasonPassSlot(SeasonPassType type) {
    const auto index = static_cast<size_t>(type);
    // The type's numeric value is the position in seasonPassIntKeys, so the order of that list
    // must follow the enum.
    if (GetSeasonPassSlot(type) || index >= seasonPassIntKeys.size()) return;
    const int32_t key = seasonPassIntKeys[index];
    // A record whose pass row is missing from the shop is not found above; it is still not added twice.
    for (const SeasonPassSlot& slot : seasonPassList)
        if (slot.IntKey == key) return;
    SeasonPassSlot slot;
    slot.IntKey = key;
    seasonPassList.push_back(slot);
}

void Player::GetSeasonPassReward(const ShopSeasonPassInfo* pass, bool isBMPass) {
    if (!pass) return;
    SeasonPassSlot* slot = GetSeasonPassSlot(pass->PassType);
    if (!slot) return;
    if (isBMPass && slot->State != 1) return;
    // The daily pass is measured by its own progress, any other type by the player's level.
    const int32_t progress = pass->PassType == SeasonPassType::Daily ? slot->Progress : level;
    const SeasonPassInfo* step = nullptr;
    if (isBMPass) {
        const int32_t next = slot->BMPassCount;
        // A paid step opens once the free step of the same number is claimed. With FreePassCount
        // at 2, paid steps 0 and 1 can be claimed and step 2 is refused.
        if (next < 0 || static_cast<size_t>(next) >= pass->BMPass.size() || next >= slot->FreePassCount) return;
        step = &pass->BMPass[static_cast<size_t>(next)];
        ++slot->BMPassCount;
    } else {
        const int32_t next = slot->FreePassCount;
        if (next < 0 || static_cast<size_t>(next) >= pass->FreePass.size()) return;
        step = &pass->FreePass[static_cast<size_t>(next)];
        if (progress < step->GoalValue) return;
        ++slot->FreePassCount;
        // Clearing the progress and storing the day work together: SeasonPass_MonsterKill sees the
        // day as claimed and counts no kills until the next one.
        slot->Progress = 0;
        // The season pass counts its days by the plain UTC calendar, unlike the daily reward's day that starts at
        // 03:00; a day already claimed later (on a clock since moved back) is kept.
        const int32_t today = BackEndServerManager::ServerUtcDay();
        slot->DayNo = std::max(GameUtil::ReadStoredDay(slot->DayNo, today), today);
    }
    if (ItemInfoPtr item = step->ItemData.itemInfo()) {
        AddItem(item.get(), step->ItemData.amount, false, true);
        ShowSystemMessage(
            engine::Format(GameUtil::GetLocalizedText("UIConst_GotItem"), item->GetName(), step->ItemData.amount));
    }
    if (isLocalPlayer())
        ObserverManager::Instance().Notify(SeasonPassSlotMessage(static_cast<int32_t>(pass->PassType)));
}

bool Player::SeasonPass_MonsterKill(int32_t kills) {
    SeasonPassSlot* slot = GetSeasonPassSlot(SeasonPassType::Daily);
    if (!slot) return false;
    const int32_t today = BackEndServerManager::ServerUtcDay();
    // Once today's step is claimed, progress is held at zero, so kills made afterwards do not
    // count towards tomorrow.
    if (GameUtil::ReadStoredDay(slot->DayNo, today) >= today) {
        slot->Progress = 0;
        return false;
    }
    const int64_t sum = static_cast<int64_t>(slot->Progress) + kills;
    // The 64-bit sum cannot overflow, and the clamp keeps progress between 0 and the goal value;
    // kills beyond the goal are dropped.
    slot->Progress = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, SeaonPass_Daily_MonsterGoalValue));
    if (isLocalPlayer()) ObserverManager::Instance().Notify(SeasonPassStageMessage());
    return true;
}

namespace {

// No record means never claimed. A stored day later than today also counts as claimed, so a clock
// moved back does not open the reward again.
bool ClaimedBy(const DungeonSlot* record, int32_t today) {
    return record && GameUtil::ReadStoredDay(record->DayNo, today) >= today;
}

}  // namespace

bool Player::IsDailyRewardClaimed() const {
    return ClaimedBy(GetDungeonSlot(dailyRewardIndex), BackEndServerManager::ServerRewardDay());
}

// The record under dailyRewardIndex holds the day of the last claim in DayNo and the position of
// the next reward in PlayCount. It is written after the item is given, so each early return leaves
// the day unclaimed.
bool Player::ReceiveDailyReward() {
    const int32_t today = BackEndServerManager::ServerRewardDay();
    const DungeonSlot* record = GetDungeonSlot(dailyRewardIndex);
    if (ClaimedBy(record, today)) return false;
    const std::vector<DailyRewardInfo>* days = RewardScreens::GetDailyRewardInfos();
    if (!days) return false;
    if (days->empty()) {
        engine::Log::Error("The daily reward has no days to give.");
        return false;
    }
    int32_t index = record ? record->PlayCount : 0;
    // A position outside the list, for instance after the cycle was made shorter, starts again at
    // the first day.
    if (index < 0 || static_cast<size_t>(index) >= days->size()) index = 0;
    const DailyRewardInfo& day = (*days)[static_cast<size_t>(index)];
    // The item is found before anything changes: a day naming no item gives nothing and keeps the record.
    ItemInfoPtr item = GameUtil::GetItemInfo(day.itemType, day.itemIntKey);
    if (!item) {
        engine::Log::Error("Daily reward day {} names no item ({} {}); nothing was given.", index + 1,
                           ItemTypeName(day.itemType), day.itemIntKey);
        return false;
    }
    AddItem(item.get(), day.amount, false, false);
    ShowSystemMessage(
        engine::Format(GameUtil::GetLocalizedText("UIConst_DailyRewrad_05"), item->GetName(), day.amount));
    DungeonSlot* slot = GetDungeonSlot(dailyRewardIndex);
    // A first claim has no record yet, so one is appended and then filled in below like an
    // existing one.
    if (!slot) {
        dungeons.push_back({dailyRewardIndex, 0, 0, 0});
        slot = &dungeons.back();
    }
    slot->DayNo = today;
    // The cycle wraps after its last day. With seven days, index 2 stores 3 and index 6 stores 0.
    slot->PlayCount = static_cast<size_t>(index) + 1 >= days->size() ? 0 : index + 1;
    return true;
}

}  // namespace game
