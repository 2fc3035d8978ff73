/*
 * Keeps the player's monsters in three linked lists: summons holds what is owned, attachSummons
 * says which owned key sits in which slot, and spawnSummons holds the live objects by slot number.
 * A monster is first owned, then attached, then spawned, and SpawnSummon refuses when either
 * earlier step has not been done. Orders to live summons go through spawnSummons, while monster
 * cards are counted on the owned slot and portals in a list of their own. Changes that screens
 * must show are sent through ObserverManager.
 */
#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/text/format.hpp"
#include "game/core/map/stage_link.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/options/option_settings.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/core/screens/monster_get_announcer.hpp"
#include "game/core/screens/system_messages.hpp"
#include "game/data/game_util.hpp"
#include "game/data/item_drop_data.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/monsters/summon.hpp"

namespace game {
namespace {

void ShowTerm(const char* term) { ShowSystemMessage(GameUtil::GetLocalizedText(term)); }

}  // namespace

// The result points into summons, so it must not be kept across a call that adds a slot, since
// growth can move the elements.
const SummonSlot* Player::FindSummonSlot(int32_t intKey) const {
    for (const SummonSlot& s : summons)
        if (s.intKey == intKey) return &s;
    return nullptr;
}

int32_t Player::FindSummonSlotIndex(int32_t intKey) const {
    for (size_t i = 0; i < summons.size(); ++i)
        if (summons[i].intKey == intKey) return static_cast<int32_t>(i);
    return -1;
}

// A monster that is not owned counts as level 1.
int32_t Player::GetSummonLevel(int32_t intKey) const {
    const SummonSlot* s = FindSummonSlot(intKey);
    return s ? s->level : 1;
}

bool Player::AddSummonItem(const MonsterInfo& info, int32_t count, bool notify, float popupDelay, bool showReward) {
    bool isNew = false;
    return AddSummonItem(info, count, notify, popupDelay, isNew, showReward);
}

// Adds to an owned slot or creates one, and returns false with nothing changed when the change is
// refused. Reaching maxSummonAmount is no refusal: the surplus is dropped and the call still
// returns true. isNew is true only when a slot was created.
bool Player::AddSummonItem(const MonsterInfo& info, int32_t count, bool notify, float popupDelay, bool& isNew,
                           bool showReward) {
    isNew = false;
    if (!info.enableSummon) return false;
    if (SummonSlot* owned = FindSummonSlot(info.intKey)) {
        // The 64-bit sum cannot overflow, and a negative count takes monsters away: 3 with -3
        // leaves 0, while 3 with -5 gives -2 and is refused.
        const int64_t next = static_cast<int64_t>(owned->amount) + count;
        if (next < 0) return false;
        owned->amount = static_cast<int32_t>(std::min<int64_t>(next, maxSummonAmount));
    } else {
        if (count < 1) return false;
        if (!CreateSummonSlot(info, count, popupDelay)) return false;
        isNew = true;
    }
    // For other players only the data changes; messages, the save and the reward display belong to
    // the local player.
    if (!isLocalPlayer()) return true;
    ObserverManager& hub = ObserverManager::Instance();
    // A new monster is announced by CreateSummonSlot, so the card reward is shown only for one
    // already owned.
    if (isNew) {
        hub.Notify(NewSummonItemMessage());
        PlayerLocalSave(SaveTiming::Second_1);
    } else if (showReward) {
        if (auto card = ScriptableMonster::Instance().GetMonsterCardItemInfo(info.intKey))
            if (GameScreens* screens = GameScreens::Installed()) screens->AddRewardInfo(card.get(), count);
    }
    if (notify) hub.Notify(SummonListMessage());
    return true;
}

SummonSlot* Player::CreateSummonSlot(const MonsterInfo& info, int32_t count, float popupDelay) {
    if (count < 0) return nullptr;
    SummonSlot slot(info);
    // The first monster is the slot itself and amount counts the extras: a count of 3 stores 2,
    // and a single capture stores 0.
    slot.amount = count - 1;
    summons.push_back(slot);
    if (MonsterGetAnnouncer* announcer = MonsterGetAnnouncer::Installed()) announcer->DelayOpen(&info, popupDelay);
    return &summons.back();
}

AttachSummonSlot* Player::GetAttachSummonSlot_SlotIndex(int32_t slotIndex) {
    const int32_t i = GetAttachSummonSlot_SlotIndexToIndex(slotIndex);
    return i < 0 ? nullptr : &attachSummons[static_cast<size_t>(i)];
}

// Turns a slot number into a position in attachSummons; the two can differ because rows are
// appended in the order they are first set. The search runs from the back, so the latest row wins
// if a slot has two.
int32_t Player::GetAttachSummonSlot_SlotIndexToIndex(int32_t slotIndex) const {
    for (size_t i = attachSummons.size(); i-- > 0;)
        if (attachSummons[i].SlotIndex == slotIndex) return static_cast<int32_t>(i);
    return -1;
}

AttachSummonSlot* Player::GetAttachSummon_IntKey(int32_t intKey) {
    for (AttachSummonSlot& a : attachSummons)
        if (a.Value == intKey) return &a;
    return nullptr;
}

int32_t Player::GetAttachSummon_IntKeyToSlotIndex(int32_t intKey) const {
    for (const AttachSummonSlot& a : attachSummons)
        if (a.Value == intKey) return a.SlotIndex;
    return -1;
}

bool Player::HasAttachSummonSlot(int32_t intKey) const { return GetAttachSummon_IntKeyToSlotIndex(intKey) >= 0; }

// Returns the lowest slot that has no row or whose Value is negative, or -1 when all are taken.
// With 7 in slot 0 and -1 in slot 1 the answer is 1.
int32_t Player::GetAttachEmptySummon_IntKeyToSlotIndex() const {
    for (int32_t slot = 0; slot < attachSummonMaxCount; ++slot) {
        const int32_t i = GetAttachSummonSlot_SlotIndexToIndex(slot);
        if (i < 0 || attachSummons[static_cast<size_t>(i)].Value < 0) return slot;
    }
    return -1;
}

// Writes the row directly, without the range check, reattach delay, swap or notification of
// SetAttachSummonSlot.
void Player::SetAttachSummonSlotItemSetting(int32_t slotIndex, int32_t value) {
    if (AttachSummonSlot* r = GetAttachSummonSlot_SlotIndex(slotIndex)) {
        r->Value = value;
        return;
    }
    attachSummons.push_back({slotIndex, value, 0});
}

// Puts monster k into slot s; a negative k empties the slot and is exempt from the reattach delay.
// A monster already in another slot trades places with the one here: with 5 in slot 0 and 8 in
// slot 1, setting slot 0 to 8 leaves 8 in slot 0 and 5 in slot 1.
void Player::SetAttachSummonSlot(int32_t s, int32_t k) {
    if (s < 0 || s >= attachSummonMaxCount) return;
    const double now = GameUtil::GetElapsedSeconds();
    if (k >= 0 && IsLocalPlayer()) {
        double& until = attachSummonReattachTimes[static_cast<size_t>(s)];
        if (until > now) {
            ShowTerm("UIConst_Common_6");
            return;
        }
        // The delay starts with the accepted request, even if the slot already holds k.
        until = now + reattachDelayTime;
    }
    const int32_t ri = GetAttachSummonSlot_SlotIndexToIndex(s);
    int32_t previous = -1;
    // Stays -1 when the slot has no row or already holds k, as then nothing is displaced.
    if (ri >= 0)
        previous =
            attachSummons[static_cast<size_t>(ri)].Value == k ? -1 : attachSummons[static_cast<size_t>(ri)].Value;
    bool moved = false;
    if (k >= 1) {
        for (size_t i = attachSummons.size(); i-- > 0;) {
            if (attachSummons[i].SlotIndex != s && attachSummons[i].Value == k) {
                // When nothing is displaced this writes -1, so the monster's former slot becomes
                // empty and k is not attached twice.
                attachSummons[i].Value = previous;
                moved = true;
                break;
            }
        }
    }
    // Must run before the row is overwritten, because ClearSummon finds the spawn slot by looking
    // up the old key in attachSummons. After a trade the displaced monster is still attached, so
    // it is not cleared.
    if (!moved && previous >= 1) ClearSummon(previous);
    if (ri < 0)
        attachSummons.push_back({s, k, 0});
    else if (attachSummons[static_cast<size_t>(ri)].Value != k)
        attachSummons[static_cast<size_t>(ri)].Value = k;
    if (isLocalPlayer()) ObserverManager::Instance().Notify(AttachSummonMessage());
}

// Creates the live summon for an attached slot, taking its level from the owned slot and its other
// data from the given definition. Each failure returns false and leaves a summon already standing
// in the slot untouched.
bool Player::SpawnSummon(int32_t slotIndex, const MonsterInfo& definition) {
    const MonsterInfo* info = &definition;
    const int32_t ri = GetAttachSummonSlot_SlotIndexToIndex(slotIndex);
    if (ri < 0 || slotIndex < 0 || slotIndex >= static_cast<int32_t>(spawnSummons.size())) return false;
    const SummonSlot* owned = FindSummonSlot(attachSummons[static_cast<size_t>(ri)].Value);
    if (!owned) return false;
    engine::GameObject* go = ScriptableMonster::Instance().InstantiateSummon();
    Summon* summon = go ? go->GetComponent<Summon>() : nullptr;
    if (!summon) {
        // An object without a Summon component is destroyed here, or it would stay behind with
        // nothing referring to it.
        if (go) engine::Object::Destroy(go);
        return false;
    }
    go->name = info->monsterName;
    summon->InitializeSummon(this, *info, owned->level, Summon::GetSpawnPosition(*this, slotIndex));
    // The old summon goes only after the new one is initialized, and without a cooldown because it
    // is being replaced.
    if (spawnSummons[static_cast<size_t>(slotIndex)]) DespawnSummon(slotIndex, false);
    spawnSummons[static_cast<size_t>(slotIndex)] = summon;
    return true;
}

void Player::DespawnSummon(int32_t slotIndex, bool startCooldown) {
    if (slotIndex < 0 || slotIndex >= static_cast<int32_t>(spawnSummons.size())) return;
    engine::Ref<Summon>& place = spawnSummons[static_cast<size_t>(slotIndex)];
    if (!place) return;
    Summon* summon = place.get();
    // The slot is emptied before the object is destroyed, so a nested call for the same slot stops
    // at the check above instead of destroying it twice.
    place = nullptr;
    summon->DestroyObject();
    if (!startCooldown) return;
    // The cooldown is kept on the attach row, so it outlives the summon; without a row none is
    // recorded. At 50 elapsed seconds it ends at 60, or at 1050 in an auto-mode stage.
    if (AttachSummonSlot* r = GetAttachSummonSlot_SlotIndex(slotIndex))
        r->CooldownEnd = GameUtil::GetElapsedSeconds() + (StageLink::Current().IsAutoModeStage() ? 1000.0 : 10.0);
}

void Player::DespawnSummon(Summon* summon, bool startCooldown) {
    if (!summon) return;
    for (size_t i = 0; i < spawnSummons.size(); ++i)
        if (spawnSummons[i].get() == summon) return DespawnSummon(static_cast<int32_t>(i), startCooldown);
}

// Empty or out-of-range slots are skipped inside DespawnSummon, and no cooldown starts.
void Player::ClearSummon() {
    for (int32_t slot = 0; slot < attachSummonMaxCount; ++slot) DespawnSummon(slot, false);
}

// Reaches the live summon through its attach row, so a monster that is not owned or not attached
// is left alone.
void Player::ClearSummon(int32_t intKey) {
    const SummonSlot* owned = FindSummonSlot(intKey);
    if (intKey < 1 || !owned || !owned->GetMonsterInfo()) return;
    const AttachSummonSlot* a = GetAttachSummon_IntKey(intKey);
    if (a && a->SlotIndex >= 0 && a->SlotIndex < static_cast<int32_t>(spawnSummons.size()))
        DespawnSummon(a->SlotIndex, false);
}

Summon* Player::GetSpawnSummonEntity(int32_t intKey) const {
    for (const auto& s : spawnSummons)
        if (s && s->GetIntKey() == intKey) return s.get();
    return nullptr;
}

// Answers for slots 0 and 1; another index gives -1, the same as an empty slot.
int32_t Player::GetSpawnSummonIntKey(int32_t slotIndex) const {
    if (slotIndex < 0 || slotIndex > 1) return -1;
    const auto& s = spawnSummons[static_cast<size_t>(slotIndex)];
    return s ? s->GetIntKey() : -1;
}

int32_t Player::GetAliveSummonCount() const {
    int32_t n = 0;
    for (const auto& s : spawnSummons)
        if (s && s->state() != EntityState::DEAD) ++n;
    return n;
}

Summon* Player::GetFirstAliveSummon() const {
    for (const auto& s : spawnSummons)
        if (s && s->state() != EntityState::DEAD) return s.get();
    return nullptr;
}

// Judges by Health, whereas GetAliveSummonCount and GetFirstAliveSummon judge by state. Empty
// slots do not count as living, so without summons the player's own health decides.
bool Player::IsAllDeath_Health() const {
    if (Health > 0) return false;
    for (const auto& s : spawnSummons)
        if (s && s->Health > 0) return false;
    return true;
}

// Sends each spawned summon at the player's current target. Like the two orders below, it skips
// empty slots and shows the message only when no summon is out.
void Player::SetSummonTarget() {
    bool any = false;
    for (auto& s : spawnSummons) {
        if (!s) continue;
        any = true;
        s->CmdSetTarget(target());
        s->SetBattleMode(BattleModeType::AllSkill, true);
    }
    if (!any) ShowTerm("UIConst_PlayerController_24");
}

void Player::SetSummonTryUseBuff() {
    bool any = false;
    for (auto& s : spawnSummons) {
        if (!s) continue;
        any = true;
        // Undoes the ForcedSkillOnly mode that SetSummonTryUseBuff may have set.
        s->CmdClearTarget();
        s->SetBattleMode(BattleModeType::ForcedSkillOnly, true);
    }
    if (!any) ShowTerm("UIConst_PlayerController_24");
}

void Player::SetDefenceSummon() {
    bool any = false;
    for (auto& s : spawnSummons) {
        if (!s) continue;
        any = true;
        s->ForcedMoveRandomOwnerAroundPosition();
    }
    if (!any) ShowTerm("UIConst_PlayerController_24");
}

// Cards live on the owned slot, so a monster that is not owned cannot receive any. The total has
// no lower limit here: a caller that takes cards checks the balance first, as DivisionMonsterCard
// does.
void Player::AddMonsterCard(int32_t monsterKey, int32_t amount, bool showReward) {
    SummonSlot* owned = FindSummonSlot(monsterKey);
    if (!owned) {
        ShowTerm("UIConst_CommonError_1");
        return;
    }
    owned->itemAmount += amount;
    if (showReward) {
        if (auto card = ScriptableMonster::Instance().GetMonsterCardItemInfo(monsterKey))
            if (GameScreens* screens = GameScreens::Installed()) screens->AddRewardInfo(card.get(), amount);
    }
}

int32_t Player::GetMonsterCardAmount(int32_t monsterKey) const {
    const SummonSlot* owned = FindSummonSlot(monsterKey);
    return owned ? owned->itemAmount : 0;
}

void Player::DivisionMonsterCard(const MonsterInfo* monster) {
    // A positive count also proves that the monster is owned, so AddMonsterCard below cannot
    // refuse.
    if (!monster || GetMonsterCardAmount(monster->intKey) <= 0) return;
    // The box is found before the card goes, so a grade without a box loses nothing.
    const CardBoxContentItem* box = ScriptableMonster::GetCardBoxByGrade(*monster);
    if (!box) {
        engine::Log::Error("No card box for the grade of monster " + std::to_string(monster->intKey));
        return;
    }
    AddMonsterCard(monster->intKey, -1, false);
    AddContentResource(box->intKey, 1, false, false, false);
    ObserverManager::Instance().Notify(MonsterCardMessage());
}

bool Player::UseCardBox(const CardBoxContentItem& box, const MonsterInfo& monster, int32_t count) {
    if (!box.ContainsGrade(monster.grade)) {
        ShowTerm("UIConst_CommonError_1");
        return false;
    }
    // Checked before payment because AddMonsterCard refuses monsters that are not owned, and the
    // boxes would already be gone.
    if (!FindSummonSlot(monster.intKey)) {
        ShowTerm("UIConst_CraftPopup_10");
        return false;
    }
    // Multiplied in 64 bits so a large count cannot overflow; 3 cards at a price of 2 cost 6
    // boxes.
    const int64_t cost = static_cast<int64_t>(count) * box.GetCardPrice(monster.grade);
    if (GetItemAmount(ItemType::content, box.intKey) < cost) {
        ShowTerm("UIConst_Common_1");
        return false;
    }
    AddContentResource(box.intKey, -cost, true, false, false);
    AddMonsterCard(monster.intKey, count, false);
    ShowSystemMessage(
        engine::Format(GameUtil::GetLocalizedText("UIConst_CardBoxDetailPopup_04"), monster.GetCardName(), count));
    ObserverManager::Instance().Notify(MonsterCardMessage());
    return true;
}

// Changes the first row with this key. A negative amount can bring a row to zero or below; the row
// stays in the list and GetMonsterPortalAmount passes over it. Without a row, a negative or zero
// amount does nothing.
void Player::AddMonsterPortal(int32_t customMonsterKey, int32_t amount, bool showReward) {
    bool found = false;
    for (ContentResourceSlot& slot : monsterPortalResources) {
        if (slot.Index != customMonsterKey) continue;
        slot.Amount += amount;
        found = true;
        break;
    }
    if (!found && amount >= 1) monsterPortalResources.push_back({customMonsterKey, amount});
    if (amount > 0 && showReward) {
        if (ItemInfoPtr portal = GameUtil::GetItemInfo(ItemType::monsterPortal, customMonsterKey))
            if (GameScreens* screens = GameScreens::Installed()) screens->AddRewardInfo(portal.get(), amount);
    }
}

int64_t Player::GetMonsterPortalAmount(int32_t customMonsterKey) const {
    for (const ContentResourceSlot& slot : monsterPortalResources)
        if (slot.Index == customMonsterKey && slot.Amount > 0) return slot.Amount;
    return 0;
}

}  // namespace game
