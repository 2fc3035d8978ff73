/*
 * Carries mission items from acceptance through progress to completion and reward, working on the
 * progressMissions list, where one fixed slot belongs to the main line. Reaching the goal leads to
 * the completion attempt, which waits for a talk, opens an end dialogue or completes directly.
 * Completion then either reuses the slot for a following item or closes the mission, and observers
 * are notified along the way. Finished sub missions are kept as bits per chapter, which also
 * decide the relics earned. Slot pointers point into a vector, so they must not be used after a
 * slot is added or erased.
 */
#include <algorithm>

#include "engine/log/log.hpp"
#include "engine/text/format.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/options/option_settings.hpp"
#include "game/core/player/mission_reward.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/core/screens/monster_get_announcer.hpp"
#include "game/core/screens/system_messages.hpp"
#include "game/core/screens/term_message.hpp"
#include "game/data/dialogue_request.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_dialogue.hpp"
#include "game/missions/tables/scriptable_mission.hpp"
#include "game/missions/tables/scriptable_mission_item.hpp"
#include "game/missions/tables/scriptable_mission_relic.hpp"

// The player's mission progress: accepting, advancing, completing and cancelling mission items, the main line and
// the finished sub missions.

namespace game {

namespace {

void OpenSuccessPopup(const std::string& name) {
    if (GameScreens* screens = GameScreens::Installed()) screens->OpenMissionSuccess(name);
}

}  // namespace

const BaseMissionItemInfo* ProgressMissionSlot::MissionItemInfo() const {
    // The item is looked up on first use and then kept; a failed lookup stays null and is tried
    // again next time. Whoever changes IntKey must call ResetCache, or the slot goes on answering
    // with the old item.
    if (!cachedMissionItemInfo) cachedMissionItemInfo = ScriptableMissionItem::Instance().Find(IntKey);
    return cachedMissionItemInfo;
}

// The result is never null. An empty list is first filled with the opening main mission, so even a
// plain query can accept a mission and notify observers.
ProgressMissionSlot* Player::GetMainMissionSlot() {
    if (!progressMissions.empty()) return &progressMissions[mainMissionSlotIndex];
    const BaseMissionInfo* first = ScriptableMission::Instance().Find(startMainMissionKey);
    if (first && !first->missionIntKeys.empty()) {
        const int32_t key = first->missionIntKeys.front();
        progressMissions.push_back({key, 0});
        ObserverManager::Instance().Notify(MissionAcceptMessage(key));
    } else {
        engine::Log::Error("메인 미션 최초 수락 오류");
        // The placeholder with key -1 occupies the main slot, so a sub mission accepted later
        // cannot land there. CheckEnabledMainMission treats a negative key as no main mission.
        progressMissions.push_back({-1, 0});
    }
    // The address is taken only after the notification, as an observer that adds a mission could
    // move the vector's storage. The list may hold a single slot here, so mainMissionSlotIndex has
    // to be 0.
    return &progressMissions[mainMissionSlotIndex];
}

ProgressMissionSlot* Player::GetProgressMissionSlot(int32_t missionItemKey) {
    for (ProgressMissionSlot& slot : progressMissions)
        if (slot.IntKey == missionItemKey) return &slot;
    return nullptr;
}

const ProgressMissionSlot* Player::GetProgressMissionSlot(int32_t missionItemKey) const {
    return const_cast<Player*>(this)->GetProgressMissionSlot(missionItemKey);
}

// This matches on the resolved table item, not on the slot's own key. A slot it returns therefore
// has an item, and callers such as MissionExcute and MissionCancel use that item without a null
// test.
ProgressMissionSlot* Player::FindProgressMissionSlotByItem(int32_t missionItemKey) {
    for (ProgressMissionSlot& slot : progressMissions) {
        const BaseMissionItemInfo* item = slot.MissionItemInfo();
        if (item && item->intKey == missionItemKey) return &slot;
    }
    return nullptr;
}

// Without a target a new slot is appended; with one, that slot is overwritten. All refusals come
// before the first write, so a failed accept leaves both the list and the target as they were.
bool Player::MissionAccept(int32_t missionItemKey, ProgressMissionSlot* target) {
    const BaseMissionItemInfo* item = ScriptableMissionItem::Instance().Find(missionItemKey);
    if (!item) {
        ShowTermMessage("UIConst_CommonError_1");
        return false;
    }
    // The limit applies only to appending, since overwriting a slot does not lengthen the list.
    if (!target && progressMissions.size() >= maxProgressMissionCount) {
        ShowTermMessage("UIConst_Mission_03");
        return false;
    }
    if (GetProgressMissionSlot(missionItemKey)) {
        ShowTermMessage("UIConst_Mission_01");
        return false;
    }
    if (IsSubMissionCompleted(item->missionIntKey)) {
        ShowTermMessage("UIConst_Mission_02");
        return false;
    }
    if (!target) {
        progressMissions.push_back({});
        // The pointer is taken after push_back, which may have moved the whole vector.
        target = &progressMissions.back();
    }
    target->IntKey = missionItemKey;
    target->Progress = 0;
    // Without this the slot would still return the item cached for its former key, and the marker
    // refresh on the next line would read it.
    target->ResetCache();
    RefreshProgressMissionObject_moveMission();
    ShowSystemMessage(engine::Format(GameUtil::GetLocalizedText("UIConst_AcceptMission"), item->GetName()));
    ObserverManager::Instance().Notify(MissionAcceptMessage(missionItemKey));
    return true;
}

// The result tells whether the progress was counted: false means no such slot or a goal already
// reached.
bool Player::MissionExcute(int32_t missionItemKey, int32_t amount, bool showPopup) {
    ProgressMissionSlot* slot = FindProgressMissionSlotByItem(missionItemKey);
    if (!slot) return false;
    const BaseMissionItemInfo* item = slot->MissionItemInfo();
    if (slot->Progress >= item->goal) return false;
    // Summed in 64 bits: a large amount cannot wrap the progress below the goal.
    const int64_t sum = static_cast<int64_t>(slot->Progress) + amount;
    // Progress stops at the goal: 8 plus 5 with a goal of 10 gives a sum of 13 and stores 10. It
    // must be stored before the completion attempt, because MissionComplete checks it again.
    slot->Progress = static_cast<int32_t>(std::min<int64_t>(sum, item->goal));
    if (sum >= item->goal) TryMissionComplete(slot->IntKey, showPopup);
    // The slot may have been erased or given another item by now, so only the key from the call is
    // used.
    ObserverManager::Instance().Notify(MissionExecuteMessage(missionItemKey));
    return true;
}

// Decides how a finished item is closed. A slot already flagged as waiting for its talk is left
// alone, so the completion notice and the popup are not repeated.
void Player::TryMissionComplete(int32_t missionItemKey, bool showPopup) {
    ProgressMissionSlot* slot = GetProgressMissionSlot(missionItemKey);
    if (!slot || slot->checkTalkCompleteMission) return;
    const BaseMissionItemInfo* item = slot->MissionItemInfo();
    if (!item) return;
    if (item->results.empty()) {
        engine::Log::Error("baseMissionItemInfo.results is Null: {}", missionItemKey);
        return;
    }
    // An item closed by a talk keeps its slot and is only flagged. From then on MissionComplete
    // accepts it only with force.
    if (item->talkCompleted) {
        slot->checkTalkCompleteMission = true;
        ObserverManager::Instance().Notify(MissionCompleteMessage(missionItemKey));
        if (showPopup) OpenSuccessPopup(item->GetName());
        return;
    }
    GameScreens* screens = GameScreens::Installed();
    // The end dialogue is used only if its key is set, the table has it and the screens can show
    // it. Otherwise the item completes at once with reward 0, so a missing dialogue does not block
    // the mission.
    if (item->endDialogue != 0 && ScriptableDialogue::Instance().Contains(item->endDialogue) && screens &&
        screens->HasDialogue()) {
        engine::Ref<Player> self(this);
        DialogueRequest request;
        DialogueEntry entry;
        entry.dialogueKey = item->endDialogue;
        // The callback keeps the key and a Ref, not the slot pointer, because the list may change
        // while the dialogue is open. Event startSelectIndex + 1 picks reward 1; a lower event
        // than startSelectIndex gives a negative index, which MissionComplete rejects.
        entry.onEvent = [self, missionItemKey](int32_t eventIndex) {
            if (self) self->MissionComplete(missionItemKey, eventIndex - DialogueRequest::startSelectIndex, false);
        };
        entry.onDetail = [missionItemKey](int32_t eventIndex) {
            if (GameScreens* shown = GameScreens::Installed())
                shown->OpenDialogueDetailMission(missionItemKey, eventIndex - DialogueRequest::startSelectIndex);
        };
        request.entries.push_back(std::move(entry));
        screens->OpenDialogue(std::move(request), false);
        return;
    }
    MissionComplete(missionItemKey, 0, false);
}

// Everything is looked up and checked again from the key, since the call may arrive late from a
// dialogue. With force, a slot flagged as waiting for its talk is let through; the goal must be
// reached either way.
void Player::MissionComplete(int32_t missionItemKey, int32_t rewardIndex, bool force) {
    const BaseMissionItemInfo* item = ScriptableMissionItem::Instance().Find(missionItemKey);
    if (!item) {
        ShowTermMessage("UIConst_CommonError_1");
        return;
    }
    ProgressMissionSlot* slot = GetProgressMissionSlot(item->intKey);
    if (!slot || (!force && slot->checkTalkCompleteMission)) return;
    if (IsSubMissionCompleted(item->missionIntKey)) {
        ShowTermMessage("UIConst_Mission_02");
        return;
    }
    const BaseMissionInfo* mission = item->GetMissionInfo();
    if (slot->Progress < item->goal || !mission) return;
    // With two results only 0 and 1 are valid; any other index is logged and changes nothing.
    if (rewardIndex < 0 || static_cast<size_t>(rewardIndex) >= item->results.size()) {
        engine::Log::Error("SelectRewardIndexError- selectReward:{}, selectCount:{}", rewardIndex,
                           item->results.size());
        return;
    }
    const MissionResultInfo& result = item->results[static_cast<size_t>(rewardIndex)];
    const std::string name = item->GetName();
    // A result with a following item continues the same mission in the same slot. Nothing is
    // recorded as completed, and the reward at the end of this method is not paid on this path.
    if (result.nextIntKey >= 1) {
        ObserverManager::Instance().Notify(MissionClearMessage(missionItemKey));
        MissionAccept(result.nextIntKey, slot);
        OpenSuccessPopup(name);
        return;
    }
    if (item->talkCompleted && !force) {
        slot->checkTalkCompleteMission = true;
        return;
    }
    if (mission->missionType == MissionType::Sub) {
        const auto* sub = dynamic_cast<const SubMissionInfo*>(mission);
        auto it = std::find_if(progressMissions.begin(), progressMissions.end(),
                               [&](const ProgressMissionSlot& s) { return s.IntKey == missionItemKey; });
        if (!sub || it == progressMissions.end()) {
            ShowTermMessage("UIConst_Mission_04");
            return;
        }
        // From here on slot and it are invalid. The item, mission and result come from the tables,
        // not from the erased slot, and stay usable.
        progressMissions.erase(it);
        const ScriptableMissionRelic& relics = ScriptableMissionRelic::Instance();
        // The count has to be taken before the completed bit is set, or there would be nothing to
        // compare. Going from 2 relics to 3 opens the one at index 2, as the relic index starts at
        // 0.
        const int32_t before =
            relics.GetEarnedRelicCount(sub->chapterIndex, GetCompletedMissionCount(sub->chapterIndex));
        AddCompletedMission(sub->chapterIndex, sub->bitIndex);
        const int32_t after =
            relics.GetEarnedRelicCount(sub->chapterIndex, GetCompletedMissionCount(sub->chapterIndex));
        // The relic level just earned gets the fanfare.
        if (after != before && after > 0) {
            const MissionRelicInfo* relic = relics.GetRelicInfo(sub->chapterIndex, after - 1);
            MonsterGetAnnouncer* announcer = MonsterGetAnnouncer::Installed();
            if (relic && announcer) announcer->Open(*relic);
        }
        // Observers are told after the bit is set, so a query from them already sees the mission
        // as completed.
        ObserverManager::Instance().Notify(MissionClearMessage(missionItemKey));
    } else if (mission->missionType == MissionType::Main) {
        const MainMissionInfo* next = MainMissionInfo::GetNextMainMission(mission->intKey);
        if (!next || next->missionIntKeys.empty()) {
            ShowTermMessage("UIConst_Mission_04");
            return;
        }
        ObserverManager::Instance().Notify(MissionClearMessage(missionItemKey));
        const int32_t nextItem = next->missionIntKeys.front();
        // The main slot is overwritten in place, so the main line keeps its position in the list.
        if (!MissionAccept(nextItem, slot)) {
            ShowTermMessage("UIConst_Mission_04");
            return;
        }
        const ScriptableMission& table = ScriptableMission::Instance();
        const int32_t pos = table.GetMainMissionIndex(next->intKey);
        const std::vector<int32_t>& indexes = GetMainMissionItemIndexes();
        GameScreens* screens = GameScreens::Installed();
        // Entry i of the indexes belongs to entry i of mainMissionItemInfos, and the loop stops at
        // the shorter of the two. With indexes {2, 5, 5} and pos 5, the icons of entries 1 and 2
        // are shown.
        for (size_t i = 0; screens && i < indexes.size() && i < table.mainMissionItemInfos.size(); ++i)
            if (indexes[i] == pos) screens->AddRewardInfo(table.mainMissionItemInfos[i].itemIcon, "1");
        // A choice already stored in usePotionIntKey is kept. If there is none, 12 is preferred
        // over 13, and with neither in stock the option stays unset.
        if (nextItem == autoPotionMissionItemKey && OptionSettings::usePotionIntKey < 1) {
            if (GetContentResourceAmount(12) > 0)
                OptionSettings::usePotionIntKey = 12;
            else if (GetContentResourceAmount(13) > 0)
                OptionSettings::usePotionIntKey = 13;
        }
    }
    // The failing branches above have returned by now, so a reward is paid only after the mission
    // list has been updated.
    GiveMissionReward(*this, result.reward);
    OpenSuccessPopup(name);
}

void GiveMissionReward(Player& player, const MissionRewardInfo& reward) {
    for (const ScriptableItemAndAmount& item : reward.items) {
        // Entries without a positive amount are skipped, as are items that do not resolve, and the
        // rest of the reward is still given.
        if (item.amount <= 0) continue;
        ItemInfoPtr info = item.itemInfo();
        if (info) player.AddItem(info.get(), item.amount, false, true);
    }
    if (reward.expRate > 0) {
        // The experience is a share of what expLevel needs: a rate of 0.1 with a need of 5000
        // gives 500. The float goes through SaturateToInt64 because a plain cast of a value
        // outside the integer range is undefined.
        const float exp = reward.expRate * static_cast<float>(GameUtil::GetNeedExperienceByLevel(reward.expLevel));
        player.GainExperience(engine::SaturateToInt64(exp), -1, false);
    }
}

void Player::MissionCancel(int32_t missionItemKey) {
    ProgressMissionSlot* slot = FindProgressMissionSlotByItem(missionItemKey);
    if (!slot) {
        ShowTermMessage("UIConst_MissionPopup_15");
        return;
    }
    const BaseMissionItemInfo* item = slot->MissionItemInfo();
    const BaseMissionInfo* mission = item->GetMissionInfo();
    // The main line cannot be cancelled, which also keeps its slot from being erased here.
    if (!mission || mission->missionType == MissionType::Main) {
        ShowTermMessage("UIConst_MissionPopup_14");
        return;
    }
    ShowSystemMessage(engine::Format(GameUtil::GetLocalizedText("UIConst_MissionPopup_16"), item->GetName()));
    // The distance from the start of the vector gives the index to erase: a pointer to the third
    // slot yields 2. The slot pointer is invalid afterwards, so the notification uses the key.
    progressMissions.erase(progressMissions.begin() + (slot - progressMissions.data()));
    ObserverManager::Instance().Notify(MissionCancelMessage(missionItemKey));
}

CompletedMissionSlot* Player::GetCompletedMissionSlot(int32_t chapter) {
    for (CompletedMissionSlot& slot : completedMissions)
        if (slot.Chapter == chapter) return &slot;
    return nullptr;
}

void Player::AddCompletedMission(int32_t chapter, int32_t bitIndex) {
    // Each chapter keeps one entry whose bits mark its finished missions. If bits 0 and 2 are set
    // (value 5), adding bit 1 gives 7; adding a bit twice changes nothing.
    if (CompletedMissionSlot* slot = GetCompletedMissionSlot(chapter))
        slot->BitValue = GameUtil::SetBit(slot->BitValue, bitIndex);
    else
        completedMissions.push_back({chapter, GameUtil::ToBit(bitIndex)});
    // The relic stats depend on the completed missions and feed the equipment sum, so they are
    // refreshed first; the other way round the sum would hold the old relics.
    ResetCachedMissionRelicStat();
    cachedAllEquipment = SumEquipmentStat();
}

bool Player::IsCompletedMission(int32_t chapter, int32_t bitIndex) const {
    for (const CompletedMissionSlot& slot : completedMissions) {
        if (slot.Chapter != chapter) continue;
        // A negative value stands for a whole finished chapter, so the single bit is not
        // consulted.
        return slot.BitValue < 0 || GameUtil::HasBit(slot.BitValue, bitIndex);
    }
    return false;
}

// Takes the key of a mission, not of a mission item. Main missions and unknown keys give false,
// which lets MissionAccept use the test for both kinds.
bool Player::IsSubMissionCompleted(int32_t missionKey) const {
    const auto* sub = dynamic_cast<const SubMissionInfo*>(ScriptableMission::Instance().Find(missionKey));
    if (!sub || sub->missionType != MissionType::Sub) return false;
    for (const CompletedMissionSlot& slot : completedMissions)
        if (slot.Chapter == sub->chapterIndex) return GameUtil::HasBit(slot.BitValue, sub->bitIndex);
    return false;
}

int32_t Player::GetCompletedMissionCount(int32_t chapter) const {
    // A value of 7 counts as three missions. A slot holding -1 is passed over and does not have
    // its bits counted.
    for (const CompletedMissionSlot& slot : completedMissions)
        if (slot.Chapter == chapter && slot.BitValue != -1) return GameUtil::CountBits(slot.BitValue);
    return 0;
}

const std::vector<int32_t>& Player::GetMainMissionItemIndexes() {
    // An empty cache means not built yet. The positions follow mainMissionKeys, and
    // MissionComplete relies on that when it picks reward icons.
    if (cachedMainMissionItemIndexes.empty()) {
        for (int32_t key : mainMissionKeys)
            cachedMainMissionItemIndexes.push_back(ScriptableMission::Instance().GetMainMissionIndex(key));
    }
    return cachedMainMissionItemIndexes;
}

bool Player::CheckEnabledMainMission() {
    // The list is read directly because GetMainMissionSlot would accept the first mission on an
    // empty list, which a mere query must not do.
    if (progressMissions.empty() || progressMissions[mainMissionSlotIndex].IntKey < 0) return false;
    const BaseMissionItemInfo* item = progressMissions[mainMissionSlotIndex].MissionItemInfo();
    if (!item) return false;
    const auto* guide = dynamic_cast<const GuideMissionItemInfo*>(item);
    return !(guide && guide->guideType == GuideMissionItemInfo::LastMission);
}

// The relics the player holds add their stats to the equipment.
void Player::ResetCachedMissionRelicStat() {
    cachedMissionRelicStat.Clear();
    cachedMissionRelicStat = ScriptableMissionRelic::Instance().GetTotalRelicStat(*this, missionRelicCount);
}

// The main mission slot's item at start-up; when the table no longer has it, the item it led to is accepted in its
// place, so a removed item neither skips missions nor strands the player.
const BaseMissionItemInfo* Player::ResumeMainMission(ProgressMissionSlot& main) {
    ScriptableMissionItem& items = ScriptableMissionItem::Instance();
    const BaseMissionItemInfo* item = items.Find(main.IntKey);
    if (!item) {
        // Without a follower the slot stays unchanged and null is returned. Otherwise the accept
        // is given this slot, so the main line keeps its place and the slot limit does not apply.
        const int32_t next = ScriptableMission::Instance().MainLineItemAfterMissing(main.IntKey, items);
        if (next > 0) {
            MissionAccept(next, &main);
            item = items.Find(next);
        }
    }
    return item;
}

// Sub missions whose items the table no longer has are dropped (the main slot stays).
void Player::DropUnknownSubMissions() {
    ScriptableMissionItem& items = ScriptableMissionItem::Instance();
    // Walking backwards means an erase moves only slots already checked. With four slots i takes
    // 3, 2 and 1 and never 0, the main slot; an empty list ends the loop at once.
    for (size_t i = progressMissions.size(); i-- > 1;) {
        if (i < progressMissions.size() && !items.Find(progressMissions[i].IntKey))
            progressMissions.erase(progressMissions.begin() + static_cast<long>(i));
    }
}

}  // namespace game
