/*
 * Changes and reads what a player holds: gold, ruby, gems, enchant stones, stacked content and
 * equipment, and works out and pays recipe costs from them. AddItemByType resolves a type and key
 * to a record, AddItem routes the record by its class, and the method it reaches changes a balance
 * or slot before any observer or reward popup hears of it. Spending takes the same path with a
 * negative amount. The currency methods check no balance, so HasRecipeItems has to answer true
 * before PayRecipeCost is called.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/data/content_info.hpp"
#include "game/data/costume_info.hpp"
#include "game/data/equip_info.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/save/local_database.hpp"

namespace game {
namespace {

// The popup takes 32 bits while balances are 64-bit or double, so a gain of 3,000,000,000 shows as
// 2,147,483,647 instead of wrapping to a negative number.
int32_t ToRewardAmount(double amount) { return engine::SaturateToInt32(amount); }

// The reward popup line of a change, for the local player only; removals show nothing.
void RewardStep(const Player& player, const ItemInfo* item, double amount) {
    if (!player.isLocalPlayer() || !item) return;
    if (GameScreens* screens = GameScreens::Installed()) screens->AddRewardInfo(item, ToRewardAmount(amount));
}

// Adds a signed change to a slot's amount under the cap. With a cap of 100, 90 + 20 gives 100 and
// 5 - 8 gives -3: there is no floor at zero, so the caller decides what an amount below one means.
int64_t ClampSlotAmount(int64_t old, int64_t change) {
    // Saturating so that a huge change cannot wrap before the cap applies.
    if (change > 0 && old > std::numeric_limits<int64_t>::max() - change) return Player::contentResourceMaxAmount;
    // The mirror case for a huge removal. Subtracting the negative change raises the minimum, so
    // the test itself cannot overflow, as computing old + change first could.
    if (change < 0 && old < std::numeric_limits<int64_t>::min() - change) return std::numeric_limits<int64_t>::min();
    return std::min(Player::contentResourceMaxAmount, old + change);
}

// Grade 5 counts from tier 2 and higher grades count at any tier: grade 5 tier 1 is not logged,
// grade 5 tier 2 and grade 6 tier 1 are.
bool IsLoggedUnlock(const EquipInfo& item) { return item.grade > 5 || (item.grade == 5 && item.tier >= 2); }

}  // namespace

// A negative amount spends, and nothing here stops the balance from going below zero. The balance
// changes for any player, but messages and popups are for the local one, and the message carries
// the total after the change, so the addition comes first.
void Player::AddGold(double amount, bool showReward) {
    gold += amount;
    if (!isLocalPlayer()) return;
    ObserverManager::Instance().Notify(GoldMessage(gold, amount));
    if (showReward) RewardStep(*this, ScriptableContents::GetContentInfo(ScriptableContents::GoldIndex), amount);
}

void Player::AddRuby(int64_t amount, bool showReward) {
    ruby += amount;
    if (!isLocalPlayer()) return;
    ObserverManager::Instance().Notify(RubyMessage(ruby, amount, false, {}));
    if (showReward)
        RewardStep(*this, ScriptableContents::GetContentInfo(ScriptableContents::RubyIndex),
                   static_cast<double>(amount));
}

void Player::AddEnchantStone(int64_t amount, bool showReward) {
    enchantStone += amount;
    if (!isLocalPlayer()) return;
    ObserverManager::Instance().Notify(EnchantStoneMessage(enchantStone, amount));
    if (showReward)
        RewardStep(*this, ScriptableContents::GetContentInfo(ScriptableContents::EnchantStoneIndex),
                   static_cast<double>(amount));
}

// The paidGem flag chooses the balance for a gain only; a removal ignores it and draws on both
// balances. An amount of zero takes the removal branch with m = 0 and changes nothing, though the
// local player's observers are still told.
void Player::AddGem(int64_t amount, bool paidGem, bool showReward) {
    if (amount >= 1) {
        (paidGem ? _bmGem : _freeGem) += amount;
    } else {
        // Paid gems are always spent before free ones.
        const int64_t m = amount == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -amount;
        if (_bmGem >= m) {
            _bmGem -= m;
        } else {
            // Paid gems do not cover the price, so the rest comes from the free ones: 30 paid and
            // 100 free less 50 leaves 30 + 100 - 50 = 80 free. The paid balance is cleared only
            // afterwards because the sum still needs it.
            _freeGem = _bmGem + _freeGem - m;
            _bmGem = 0;
        }
    }
    if (!isLocalPlayer()) return;
    ObserverManager::Instance().Notify(GemMessage(gem(), amount, false, {}));
    if (showReward)
        RewardStep(*this, ScriptableContents::GetContentInfo(ScriptableContents::GemIndex),
                   static_cast<double>(amount));
}

// The four currencies have balances of their own and are handed on before any slot is searched.
// Other content lives in one of two lists, chosen by the record's isNotSave flag, and an index
// without a record is ignored.
void Player::AddContentResource(int32_t index, int64_t amount, bool removeWhenEmpty, bool paidGem, bool showReward) {
    switch (index) {
        case ScriptableContents::GoldIndex:
            AddGold(static_cast<double>(amount), showReward);
            return;
        case ScriptableContents::RubyIndex:
            AddRuby(amount, showReward);
            return;
        case ScriptableContents::GemIndex:
            AddGem(amount, paidGem, showReward);
            return;
        case ScriptableContents::EnchantStoneIndex:
            AddEnchantStone(amount, showReward);
            return;
        default:
            break;
    }
    const ContentInfo* info = ScriptableContents::GetContentInfo(index);
    if (!info) return;
    std::vector<ContentResourceSlot>& list = info->isNotSave ? notSaveContentResources : ContentResources;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].Index != index) continue;
        const int64_t next = ClampSlotAmount(list[i].Amount, amount);
        // With removeWhenEmpty a used-up slot disappears; without it the slot stays with whatever
        // amount is left, until RemoveAllAomountZeroContentResource clears it from the saved list.
        // The return below ends the loop right after the erase, so the shifted indices are never
        // used.
        if (removeWhenEmpty && next < 1)
            list.erase(list.begin() + static_cast<long>(i));
        else
            list[i].Amount = next;
        if (!info->isNotSave && showReward) RewardStep(*this, info, static_cast<double>(amount));
        return;
    }
    // No slot exists yet, so only a gain creates one; removing content the player does not hold
    // adds no negative slot.
    if (amount >= 1) list.push_back({index, std::min(contentResourceMaxAmount, amount)});
    if (showReward) RewardStep(*this, info, static_cast<double>(amount));
}

// Reads zero for an index that has no record or no slot, so callers cannot tell the two apart.
// Gold is kept as a double and is saturated into the 64-bit result.
int64_t Player::GetContentResourceAmount(int32_t index) const {
    const ContentInfo* info = ScriptableContents::GetContentInfo(index);
    if (!info) return 0;
    const std::vector<ContentResourceSlot>* list = &ContentResources;
    if (info->isNotSave) {
        list = &notSaveContentResources;
    } else {
        switch (index) {
            case ScriptableContents::GoldIndex:
                return engine::SaturateToInt64(gold);
            case ScriptableContents::RubyIndex:
                return ruby;
            case ScriptableContents::GemIndex:
                return gem();
            case ScriptableContents::EnchantStoneIndex:
                return enchantStone;
            default:
                break;
        }
    }
    for (const ContentResourceSlot& slot : *list)
        if (slot.Index == index) return slot.Amount;
    return 0;
}

void Player::RemoveAllAomountZeroContentResource() {
    // Runs from the back so that an erase shifts only slots already visited; going forward would
    // skip the neighbour of each erased slot.
    for (size_t i = ContentResources.size(); i-- > 0;)
        if (ContentResources[i].Amount < 1) ContentResources.erase(ContentResources.begin() + static_cast<long>(i));
}

// The record's class decides where it goes, and a record of no class listed here is dropped
// without a sign to the caller. A negative amount removes, and content slots that fall below one
// are erased because removeWhenEmpty is passed as true.
void Player::AddItem(const ItemInfo* item, int32_t amount, bool paidGem, bool showReward) {
    if (!item) return;
    if (auto* content = dynamic_cast<const ContentInfo*>(item)) {
        AddContentResource(content->intKey, amount, true, paidGem, showReward);
    } else if (auto* equip = dynamic_cast<const EquipInfo*>(item)) {
        // A costume is held once.
        if (dynamic_cast<const CostumeInfo*>(equip) && GetCostumeSlot(equip->intKey)) return;
        AddEquipItem(equip, amount, true, showReward);
    } else if (dynamic_cast<const MonsterItemInfo*>(item)) {
        if (const MonsterInfo* monster = ScriptableMonster::Instance().GetMonsterInfo(item->intKey))
            AddSummonItem(*monster, amount, true, 0, showReward);
    } else if (dynamic_cast<const MonsterCardItemInfo*>(item)) {
        AddMonsterCard(item->intKey, amount, showReward);
    } else if (dynamic_cast<const MonsterPortalItemInfo*>(item)) {
        AddMonsterPortal(item->intKey, amount, showReward);
    }
}

void Player::AddItemByType(ItemType type, int32_t key, int32_t amount, bool paidGem, bool showReward) {
    ItemInfoPtr info = GameUtil::GetItemInfo(type, key);
    // The handle stays in a local for the whole call because AddItem receives only the raw
    // pointer. A lookup that finds nothing passes null, which AddItem ignores.
    AddItem(info.get(), amount, paidGem, showReward);
}

// The lambda serves the lists whose slots name their fields Index and Amount; summons name them
// intKey and amount and need their own loop. An item not held and a type not handled both read as
// zero.
int64_t Player::GetItemAmount(ItemType type, int32_t key) const {
    auto amountOf = [key](const auto& list) -> int64_t {
        for (const auto& slot : list)
            if (slot.Index == key) return slot.Amount;
        return 0;
    };
    switch (type) {
        case ItemType::content:
            return GetContentResourceAmount(key);
        case ItemType::weapon:
            return amountOf(equipments);
        case ItemType::armor:
            return amountOf(armors);
        case ItemType::costume:
            return amountOf(costumes);
        case ItemType::monster:
            for (const SummonSlot& s : summons)
                if (s.intKey == key) return s.amount;
            return 0;
        case ItemType::monsterCard:
            return GetMonsterCardAmount(key);
        case ItemType::monsterPortal:
            return GetMonsterPortalAmount(key);
        default:
            return 0;
    }
}

// The pointer leads into the player's own list. Adding a slot may move that list's elements, so
// look the slot up again afterwards instead of keeping the pointer.
BaseEquipSlot* Player::GetEquipSlot(const EquipInfo* item) {
    if (!item) return nullptr;
    if (dynamic_cast<const WeaponInfo*>(item)) return GetEquipmentSlot(item->intKey);
    if (dynamic_cast<const ArmorInfo*>(item)) return GetArmorSlot(item->intKey);
    if (dynamic_cast<const CostumeInfo*>(item)) return GetCostumeSlot(item->intKey);
    return nullptr;
}

// Answers whether the change was applied. Passing notify as false also suppresses the popup,
// whatever showReward says.
bool Player::AddEquipItem(const EquipInfo* item, int32_t amount, bool notify, bool showReward) {
    if (!item) return false;
    if (BaseEquipSlot* slot = GetEquipSlot(item)) {
        // A removal is all or nothing: with 3 held, -5 is refused and the slot keeps its 3, while
        // -3 leaves the slot at 0 with its level intact. The sum is made in 64 bits so that it
        // cannot overflow before the test.
        if (static_cast<int64_t>(slot->Amount) + amount < 0) return false;
        slot->Amount = engine::SaturateToInt32(static_cast<double>(slot->Amount) + amount);
        const bool weaponOrArmor = dynamic_cast<const WeaponInfo*>(item) || dynamic_cast<const ArmorInfo*>(item);
        if (amount > 0 && weaponOrArmor && IsLoggedUnlock(*item))
            LocalDatabase::AddServerLog("UnlockEquip", fmt::format("{0} : {1}", item->GetName(), amount));
    } else {
        // A first copy needs an amount of at least one. CreateEquipSlot writes the unlock log
        // itself, so this branch adds none and the gain is logged once.
        if (amount < 1 || !CreateEquipSlot(item, amount)) return false;
    }
    if (!notify) return true;
    if (isLocalPlayer()) {
        if (dynamic_cast<const CostumeInfo*>(item))
            ObserverManager::Instance().Notify(CostumeBuyMessage());
        else
            ObserverManager::Instance().Notify(EquipmentListMessage());
        if (showReward) RewardStep(*this, item, amount);
    }
    return true;
}

// Adds a level 1 slot without looking for an existing one, so callers must check GetEquipSlot
// first or the item ends up with two slots. Zero is accepted here and gives an empty slot; a
// negative amount or another class of equipment gives null.
BaseEquipSlot* Player::CreateEquipSlot(const EquipInfo* item, int32_t amount) {
    if (!item || amount < 0) return nullptr;
    BaseEquipSlot* created = nullptr;
    if (dynamic_cast<const WeaponInfo*>(item)) {
        EquipmentSlot slot;
        slot.Index = item->intKey;
        slot.Amount = amount;
        slot.Level = 1;
        equipments.push_back(slot);
        if (IsLoggedUnlock(*item))
            LocalDatabase::AddServerLog("UnlockEquip", fmt::format("{0} : {1}", item->GetName(), amount));
        if (isLocalPlayer()) ObserverManager::Instance().Notify(NewEquipmentMessage());
        ResetCachedWeaponStat();
        created = &equipments.back();
    } else if (dynamic_cast<const ArmorInfo*>(item)) {
        ArmorSlot slot;
        slot.Index = item->intKey;
        slot.Amount = amount;
        slot.Level = 1;
        armors.push_back(slot);
        if (IsLoggedUnlock(*item)) LocalDatabase::AddServerLog("UnlockEquip", GetName() + " : " + item->GetName());
        if (isLocalPlayer()) ObserverManager::Instance().Notify(NewEquipmentMessage());
        ResetCachedArmorStat();
        created = &armors.back();
    } else if (dynamic_cast<const CostumeInfo*>(item)) {
        CostumeSlot slot;
        slot.Index = item->intKey;
        slot.Amount = amount;
        slot.Level = 1;
        costumes.push_back(slot);
        ResetCachedCostumeStat();
        created = &costumes.back();
    } else {
        return nullptr;
    }
    // Summed only once the new slot is in its list and the cache of its kind has been reset, so
    // that the total takes the new slot into account.
    cachedAllEquipment = SumEquipmentStat();
    return created;
}

// Tells whether the balances cover the recipe count times over. It changes nothing, and a count
// below one is never affordable.
bool Player::HasRecipeItems(const RecipeContentInfo& recipe, int32_t count) const {
    if (count < 1) return false;
    // Products in 64 bits (gold in double): large balances or counts never wrap into a false "enough".
    const int64_t n = count;
    if (gold < static_cast<double>(n) * recipe.gold) return false;
    if (ruby < n * recipe.ruby) return false;
    if (gem() < n * recipe.gem) return false;
    for (const RecipeContentItemInfo& info : recipe.infos)
        if (GetItemAmount(info.GetItemType(), info.itemIntKey) < n * info.amount) return false;
    return true;
}

// The scarcest cost sets the result, each quotient rounding down: 1000 gold at 300 allows 3, 50
// ruby at 20 allows 2, 7 items at 4 allow 1, so the answer is 1. Costs below one are skipped,
// which also avoids dividing by zero, and a recipe without costs answers the 32-bit maximum.
int32_t Player::GetMaxCraftRecipeAmount(const RecipeContentInfo& recipe) const {
    // Quotients in 64 bits, saturated into the 32-bit result: a huge balance reads as the largest count.
    int64_t count = std::numeric_limits<int32_t>::max();
    if (recipe.gold >= 1) count = std::min(count, engine::TruncToInt64(gold / recipe.gold));
    if (recipe.ruby >= 1) count = std::min(count, ruby / recipe.ruby);
    if (recipe.gem >= 1) count = std::min(count, gem() / recipe.gem);
    for (const RecipeContentItemInfo& info : recipe.infos) {
        if (info.amount <= 0) continue;
        count = std::min(count, GetItemAmount(info.GetItemType(), info.itemIntKey) / info.amount);
        if (count < 1) break;
    }
    return static_cast<int32_t>(std::max<int64_t>(count, 0));
}

// Pays for a single craft and checks nothing, so the balances must be known to suffice. Amounts
// are negated into the Add methods with popups off; the false for paidGem has no effect, since a
// removal uses paid gems first anyway.
void Player::PayRecipeCost(const RecipeContentInfo& recipe) {
    if (recipe.gold > 0) AddGold(-static_cast<double>(recipe.gold), false);
    if (recipe.ruby > 0) AddRuby(-static_cast<int64_t>(recipe.ruby), false);
    if (recipe.gem > 0) AddGem(-static_cast<int64_t>(recipe.gem), false, false);
    for (const RecipeContentItemInfo& info : recipe.infos)
        AddItemByType(info.GetItemType(), info.itemIntKey, -info.amount, false, false);
}

}  // namespace game
