/*
 * Changes what the player wears and owns, then brings the cached stats up to date and notifies the
 * observers. Worn items are stored as keys, with 0 for no weapon or armour, and a key is accepted
 * only if the player owns a matching record. Stats follow these changes only through the CacheStat
 * refresh calls, so an edit to a slot or key has no effect on them until one has run.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/transform.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/core/player/player_feedback.hpp"
#include "game/core/screens/monster_get_announcer.hpp"
#include "game/data/costume_info.hpp"
#include "game/monsters/scriptable_monster.hpp"

// Wearing weapons, armour and costumes and putting monster cards into their slots.

namespace game {

using player_detail::ShowText;

// An unowned costume counts as level 1, the same fallback InitializeFromCostume uses for its
// skills.
int32_t Player::GetCostumeLevel(int32_t key) {
    const CostumeSlot* slot = GetCostumeSlot(key);
    return slot ? slot->Level : 1;
}

// A null item takes the weapon off. An item of another type, or one not owned, leaves the worn
// weapon as it is. Passing refresh as false lets a caller make several changes and recompute once.
void Player::AttachEquipment(const EquipInfo* item, EquipType type, bool refresh) {
    if (!item)
        AttachEquipIndex = 0;
    else if (type == EquipType::weapon && GetEquipmentSlot(item->intKey))
        AttachEquipIndex = item->intKey;
    if (refresh) CacheStatWeaponRefresh();
    if (isLocalPlayer()) ObserverManager::Instance().Notify(AttachEquipmentMessage());
}

void Player::AttachArmor(const EquipInfo* item, EquipType type, bool refresh) {
    if (!item)
        AttachArmorIndex = 0;
    else if (type == EquipType::armor && GetArmorSlot(item->intKey))
        AttachArmorIndex = item->intKey;
    if (refresh) CacheStatArmorRefresh();
    if (isLocalPlayer()) ObserverManager::Instance().Notify(AttachArmorMessage());
}

// Wearing takes effect through the refresh, where ResetCachedCostumeStat also swaps skills and
// looks. With refresh false only the key changes.
void Player::AttachCostume(const CostumeInfo& costume, bool refresh) {
    if (GetCostumeSlot(costume.intKey)) AttachCostumeIndex = costume.intKey;
    if (refresh) CacheStatCostumeRefresh();
}

namespace {

// Puts the monster's card into the slot (0: the first, else the second) or, without a monster, empties it.
template <typename Slot>
bool SetCardSlot(Player& player, Slot* slot, int32_t cardSlot, const MonsterInfo* monster) {
    if (!slot) {
        ShowText("UIConst_CommonError_1");
        return false;
    }
    int32_t& target = cardSlot == 0 ? slot->CardSlot1 : slot->CardSlot2;
    int32_t value = 0;
    if (monster) {
        // An occupied slot must be emptied first, so a card is never overwritten by another.
        if (target != 0) {
            ShowText("UIConst_EquipPopup_24");
            return false;
        }
        const SummonSlot* owned = player.FindSummonSlot(monster->intKey);
        if (!owned || owned->itemAmount < 1) {
            ShowText("UIConst_Common_1");
            return false;
        }
        // One card is used up only after every check has passed, so a refusal costs nothing.
        // Emptying a slot skips this block and leaves the card count alone.
        player.AddMonsterCard(monster->intKey, -1, false);
        value = monster->intKey;
    }
    target = value;
    return true;
}

}  // namespace

void Player::AttachWeaponMonsterCard(int32_t cardSlot, const EquipInfo& weapon, const MonsterInfo* monster) {
    if (!SetCardSlot(*this, GetEquipmentSlot(weapon.intKey), cardSlot, monster)) return;
    CacheStatWeaponRefresh();
    ObserverManager::Instance().Notify(MonsterCardMessage());
}

void Player::AttachArmorMonsterCard(int32_t cardSlot, const EquipInfo& armor, const MonsterInfo* monster) {
    if (!SetCardSlot(*this, GetArmorSlot(armor.intKey), cardSlot, monster)) return;
    CacheStatArmorRefresh();
    ObserverManager::Instance().Notify(MonsterCardMessage());
}

// Adds the costume without wearing it or charging for it. Refusing duplicates keeps one record per
// key, which the lookups by key rely on.
bool Player::BuyCostume(const CostumeInfo& costume) {
    if (GetCostumeSlot(costume.intKey)) return false;
    CostumeSlot slot;
    slot.Index = costume.intKey;
    slot.Level = 1;
    slot.Amount = 1;
    // Growing the vector can move its elements, so pointers obtained earlier from GetCostumeSlot
    // must not be used after this.
    costumes.push_back(slot);
    // Needed even though the costume is not worn, because owning it already adds stats.
    CacheStatCostumeRefresh();
    if (isLocalPlayer()) {
        ObserverManager::Instance().Notify(CostumeBuyMessage());
        if (MonsterGetAnnouncer* announcer = MonsterGetAnnouncer::Installed()) announcer->Open(costume);
    }
    return true;
}

std::vector<const MonsterInfo*> Player::GetHasSummonMonsterList_OrderByInvenSort() const {
    std::vector<std::pair<const SummonSlot*, const MonsterInfo*>> owned;
    for (const SummonSlot& slot : summons)
        if (const MonsterInfo* info = ScriptableMonster::Instance().FindMonsterInfo(slot.intKey))
            owned.emplace_back(&slot, info);
    // Highest level first, then lowest invenSortOrder; full ties keep their order in summons.
    // Given as level/order, 3/2, 5/9 and 3/1 become 5/9, 3/1, 3/2.
    std::stable_sort(owned.begin(), owned.end(), [](const auto& a, const auto& b) {
        if (a.first->level != b.first->level) return a.first->level > b.first->level;
        return a.second->invenSortOrder < b.second->invenSortOrder;
    });
    std::vector<const MonsterInfo*> list;
    for (const auto& entry : owned) list.push_back(entry.second);
    return list;
}

}  // namespace game
