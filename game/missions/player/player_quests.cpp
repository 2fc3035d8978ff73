/*
 * Keeps a slot per quest in the player's quests list and takes it through accepting, progress and
 * completion. TryInitQuestAccept creates the slots, QuestExcute and QuestExuteLevel set Progress,
 * and QuestComplete pays the reward and calls QuestAccept, which moves the slot on. Completed
 * decides which step may act: progress and completion skip a slot at 1, while re-accepting needs a
 * 1. The ladder takes its goal from the table entry at Index; loop quests are paid from entry 0
 * and use Index to count cycles.
 */
#include <algorithm>

#include "engine/log/log.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/term_message.hpp"
#include "game/data/scriptable_quest.hpp"

// The player's three standing quests: the achievement ladder and the kill and gacha loop quests.

namespace game {

namespace {

// The operators' switch that holds quest rewards back; off without the server link.
bool IsQuestEventLock() {
    const BackEndServerManager* link = BackEndServerManager::instance();
    return link && link->GetEventQuestLock();
}

}  // namespace

const ScriptableQuestBase* Player::GetQuestData(QuestKind kind) {
    switch (kind) {
        case QuestKind::AchieveQuest:
            return ScriptableArchiveQuest::GetArchiveQuest();
        case QuestKind::LoopQuestKill:
            return ScriptableLoopQuest::GetLoopQuestKill();
        case QuestKind::LoopQuestGacha:
            return ScriptableLoopQuest::GetLoopQuestGacha();
    }
    return nullptr;
}

QuestSlot* Player::GetQuestSlot(int32_t questKey) {
    for (QuestSlot& slot : quests)
        if (slot.QuestIntKey == questKey) return &slot;
    return nullptr;
}

const QuestSlot* Player::GetQuestSlot(int32_t questKey) const {
    return const_cast<Player*>(this)->GetQuestSlot(questKey);
}

void Player::TryInitQuestAccept() {
    // A second pass would not be harmless: QuestAccept moves a slot that stands at Completed == 1
    // on to its next step.
    if (initQuestsAccepted) return;
    QuestAccept(QuestKind::AchieveQuest, 1);
    QuestAccept(QuestKind::LoopQuestKill, 1);
    QuestAccept(QuestKind::LoopQuestGacha, 1);
    initQuestsAccepted = true;
}

// The first accept creates a zeroed slot and ignores count. Later accepts act only on a completed
// slot, so accepting a running quest changes nothing.
void Player::QuestAccept(QuestKind kind, int32_t count) {
    const ScriptableQuestBase* table = GetQuestData(kind);
    if (!table) return;
    QuestSlot* slot = GetQuestSlot(table->_intKey);
    if (!slot) {
        quests.push_back({table->_intKey, 0, 0, 0});
        return;
    }
    if (slot->Completed != 1) return;
    if (kind == QuestKind::AchieveQuest)
        AdvanceAchieveQuest(*slot, *table);
    else
        ReacceptLoopQuest(*slot, *table, count);
}

void Player::AdvanceAchieveQuest(QuestSlot& slot, const ScriptableQuestBase& table) {
    // On the last entry the slot keeps Completed at 1, which ends the ladder: progress and
    // completion then pass it by. Should the table gain an entry, the next QuestAccept moves on to
    // it.
    if (!table.IsValidIndex(slot.Index) || !table.IsValidIndex(slot.Index + 1)) return;
    slot.Index += 1;
    slot.Progress = 0;
    slot.Completed = 0;
}

void Player::ReacceptLoopQuest(QuestSlot& slot, const ScriptableQuestBase& table, int32_t count) {
    if (slot.Index <= 100) slot.Index = ScriptableLoopQuest::indexStartValue;
    // At the cap Completed stays 1 and the quest stops. The step that first reaches indexMaxCount
    // still clears Completed below, so one more completion can follow.
    if (slot.Index > ScriptableLoopQuest::indexMaxCount - 1) return;
    if (!table.GetData(0)) return;
    slot.Index = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(slot.Index) + count, ScriptableLoopQuest::indexMaxCount));
    slot.Completed = 0;
    if (slot.Progress < 0) slot.Progress = 0;
}

// The amount counts only if goal matches the entry's type. Ladder progress stops at the goal,
// while loop progress may run past it up to progressMaxCount, because the surplus pays for several
// cycles at once.
void Player::QuestExcute(QuestKind kind, QuestType goal, int32_t amount) {
    const ScriptableQuestBase* table = GetQuestData(kind);
    if (!table) return;
    QuestSlot* slot = GetQuestSlot(table->_intKey);
    if (!slot || slot->Completed == 1) return;
    if (kind == QuestKind::AchieveQuest) {
        const SimpleQuestDataInfo* entry = table->GetData(slot->Index);
        if (!entry || entry->QuestType != goal) return;
        slot->Progress =
            static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(slot->Progress) + amount, entry->GoalAmount));
        return;
    }
    const SimpleQuestDataInfo* entry = table->GetData(0);
    if (!entry || entry->QuestType != goal) return;
    const int64_t sum = static_cast<int64_t>(slot->Progress) + amount;
    slot->Progress = sum > ScriptableLoopQuest::progressMaxCount ? ScriptableLoopQuest::progressMaxCount
                                                                 : static_cast<int32_t>(std::max<int64_t>(sum, 0));
}

// Sets Progress from the player's present state instead of adding to it, so repeated calls do not
// count twice and a smaller summons count lowers it again.
void Player::QuestExuteLevel(QuestKind kind) {
    const ScriptableQuestBase* table = GetQuestData(kind);
    if (!table) return;
    QuestSlot* slot = GetQuestSlot(table->_intKey);
    if (!slot || slot->Completed == 1) return;
    const SimpleQuestDataInfo* entry = table->GetData(slot->Index);
    if (!entry) return;
    int32_t value = 0;
    switch (entry->QuestType) {
        case QuestType::archivePlayerLevel:
            value = level;
            break;
        case QuestType::archiveMonsterCount:
            value = static_cast<int32_t>(summons.size());
            break;
        case QuestType::archiveGachaLevel:
            // gachaLevel counts from 0 here: a stored 4 is measured against the goal as 5.
            value = gachaLevel + 1;
            break;
        case QuestType::archiveRelicCount:
            value = missionRelicCount;
            break;
        default:
            return;
    }
    if (value != 0) slot->Progress = std::min(value, entry->GoalAmount);
}

void Player::QuestComplete(QuestKind kind) {
    // Checked before the slot is touched, so a held-back reward keeps its progress and can be
    // claimed once the lock is off.
    if (IsQuestEventLock()) {
        ShowTermMessage("ServerEvent_LockMessage_02");
        return;
    }
    const ScriptableQuestBase* table = GetQuestData(kind);
    if (!table) return;
    QuestSlot* slot = GetQuestSlot(table->_intKey);
    if (!slot || slot->Completed == 1) return;
    if (kind == QuestKind::AchieveQuest)
        CompleteAchieveQuest(kind, *slot, *table);
    else
        CompleteLoopQuest(kind, *slot, *table);
}

void Player::CompleteAchieveQuest(QuestKind kind, QuestSlot& slot, const ScriptableQuestBase& table) {
    const SimpleQuestDataInfo* entry = table.GetData(slot.Index);
    if (!entry || slot.Progress < entry->GoalAmount) return;
    // Must be set before QuestAccept below, which ignores a slot that is not completed. A reward
    // with no amount or no item gives nothing, but the ladder still moves on.
    slot.Completed = 1;
    slot.Progress = 0;
    if (entry->RewardItem.amount > 0)
        if (ItemInfoPtr item = entry->RewardItem.itemInfo()) AddItem(item.get(), entry->RewardItem.amount, false, true);
    QuestAccept(kind, 1);
}

void Player::CompleteLoopQuest(QuestKind kind, QuestSlot& slot, const ScriptableQuestBase& table) {
    if (slot.Index <= 100) slot.Index = ScriptableLoopQuest::indexStartValue;
    const SimpleQuestDataInfo* entry = table.GetData(0);
    if (!entry) return;
    const int32_t goal = entry->GoalAmount;
    // A goal below 1 would never end the count of cycles: such a quest cannot be completed.
    if (goal < 1) {
        static bool logged = false;
        if (!logged) engine::Log::Error("Loop quest {} has a goal below 1 and cannot be completed", table._intKey);
        logged = true;
        return;
    }
    if (slot.Progress < goal) return;
    slot.Completed = 1;
    // Pays for each full goal reached and keeps the rest. With goal 10, progress 37 and a reward
    // of 5, cycles is 3, progress drops to 7, 15 items are added and Index rises by 3 unless
    // capped.
    const int32_t cycles = slot.Progress / goal;
    slot.Progress -= cycles * goal;
    const int64_t amount = static_cast<int64_t>(cycles) * entry->RewardItem.amount;
    if (entry->RewardItem.amount > 0)
        if (ItemInfoPtr item = entry->RewardItem.itemInfo())
            AddItem(item.get(), static_cast<int32_t>(std::min<int64_t>(amount, INT32_MAX)), false, true);
    QuestAccept(kind, cycles);
}

}  // namespace game
