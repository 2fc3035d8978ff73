/*
 * Spends a player's items, rubies and enchant stones on crafting, mixing and equipment levels.
 * Conditions are checked before balances or slots are touched, so a refused check costs nothing,
 * while a craft that loses its roll has already been paid for. Level changes refresh the cached
 * stats of their kind before observers are notified, so listeners that read stats in response see
 * the new ones.
 */
#include <algorithm>
#include <limits>

#include "engine/core/random.hpp"
#include "engine/log/log.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/core/player/player_feedback.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/crafting/mix_rules.hpp"
#include "game/data/content_info.hpp"
#include "game/data/costume_info.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/monsters/scriptable_monster.hpp"

// Crafting content items, mixing monsters, combining equipment and raising and resetting its level.

namespace game {

using player_detail::ShowText;

// Makes a single attempt. The cost is paid before the roll, so a failed attempt uses up the
// ingredients too, and the caller must already have checked that they are there.
bool Player::CraftMonsterItem(const ItemInfo& item, const RecipeContentInfo& recipe) {
    PayRecipeCost(recipe);
    // A roll equal to prob still succeeds: with prob 0.3, a roll of 0.3 passes and 0.31 fails.
    if (engine::Random::value() > recipe.prob) return false;
    AddItem(&item, std::max(1, recipe.amount), false, false);
    return true;
}

// The return value says whether the attempts were made, not whether one succeeded: five failed
// rolls give true with successCount at 0.
bool Player::TryCraftMonsterItems(ItemType type, int32_t key, int32_t count, int32_t& successCount) {
    successCount = 0;
    if (BackEndServerManager* backend = BackEndServerManager::instance(); backend && backend->GetEventCraftOff()) {
        ShowText("ServerEvent_LockMessage_02");
        return false;
    }
    if (count < 1) return false;
    const ItemInfoPtr info = GameUtil::GetItemInfo(type, key);
    const auto* item = dynamic_cast<const BaseContentItem*>(info.get());
    if (!item) return false;
    if (!item->isCraft) {
        ShowText("UIConst_CraftPopup_14");
        return false;
    }
    // The whole count is checked up front because the loop below pays attempt by attempt without
    // checking again.
    if (!HasRecipeItems(item->recipeInfos, count)) {
        ShowText("UIConst_CraftPopup_12");
        return false;
    }
    for (int32_t i = 0; i < count; ++i)
        if (CraftMonsterItem(*item, item->recipeInfos)) ++successCount;
    // Uses the same minimum of one item per success as CraftMonsterItem, so the reward shown
    // matches what was added: 3 successes with a recipe amount of 2 show 6.
    if (successCount > 0 && isLocalPlayer())
        if (GameScreens* screens = GameScreens::Installed())
            screens->AddRewardInfo(item, successCount * std::max(1, item->recipeInfos.amount));
    return true;
}

// Both arguments may be the same record. The two removals then fall on one monster, which is why
// MixMaxAmount halves its copies: 7 copies allow 3 mixes, and those take 6.
const MonsterInfo* Player::MixMonster(const SummonSlot& first, const SummonSlot& second, int32_t count) {
    const int32_t most = MixMaxAmount(first, second);
    if (count < 1 || count > most) {
        ShowText("UIConst_CraftPopup_12");
        return nullptr;
    }
    const ScriptableMonster& table = ScriptableMonster::Instance();
    const MonsterInfo* a = table.GetMonsterInfo(first.intKey);
    const MonsterInfo* b = table.GetMonsterInfo(second.intKey);
    const MonsterInfo* result = a && b ? table.GetMixResult(*a, *b) : nullptr;
    if (!result) {
        ShowText("UIConst_MixPopup_14");
        return nullptr;
    }
    // A result exists only if both a and b were found, so both can be dereferenced from here on.
    // The count is widened first so that the product is computed in 64 bits.
    const int64_t price = static_cast<int64_t>(count) * ScriptableMonster::GetMixRubyCost(*a, *b);
    if (ruby < price) {
        ShowText("UIConst_CraftPopup_12");
        return nullptr;
    }
    AddSummonItem(*result, count, false, mixMonsterPopupDelay, false);
    AddSummonItem(*a, -count, false, 0, false);
    AddSummonItem(*b, -count, false, 0, false);
    AddRuby(-price, false);
    // One list message covers the added result and both removals.
    if (isLocalPlayer()) ObserverManager::Instance().Notify(SummonListMessage());
    return result;
}

bool Player::MixEquipment(const EquipInfo* source, const EquipInfo* target, EquipType kind, int32_t count,
                          bool notify) {
    if (!source || !target || !source->enableMix) return false;
    BaseEquipSlot* slot = nullptr;
    if (kind == EquipType::weapon)
        slot = GetEquipmentSlot(source->intKey);
    else if (kind == EquipType::armor)
        slot = GetArmorSlot(source->intKey);
    if (!slot) return false;
    constexpr int32_t ratio = ScriptableEquip::mixAmount;
    // The largest int32 stands for as many as possible. With fewer than ratio copies the division
    // gives 0, which the next check refuses.
    if (count == std::numeric_limits<int32_t>::max()) count = slot->Amount / ratio;
    // The product is taken in 64 bits, so a huge count cannot wrap round and pass the comparison.
    if (count <= 0 || static_cast<int64_t>(slot->Amount) < static_cast<int64_t>(ratio) * count) return false;
    if (!AddEquipItem(source, -ratio * count, false, false)) return false;
    if (!AddEquipItem(target, count, false, false)) {
        engine::Log::Error("아이템 조합 에러");
        return false;
    }
    if (notify && isLocalPlayer()) ObserverManager::Instance().Notify(EquipmentListMessage());
    return true;
}

namespace {

// Every kind other than weapon is priced as armor, so costumes have to be handled before calling
// this.
int64_t LevelPrice(const EquipInfo& item, EquipType kind, int32_t level) {
    if (kind == EquipType::weapon) return ScriptableWeapon::GetLevelUpPrice(item.grade, item.tier, level);
    return ScriptableArmor::GetLevelUpPrice(item.grade, item.tier, level);
}

}  // namespace

// Adds up what the levels cost, since LevelUpEquipment charges the price of the level being left:
// level 4 returns the prices of levels 1, 2 and 3, and level 1 returns 0.
int64_t Player::GetEnchantRefund(const EquipInfo& item, EquipType kind, int32_t level) {
    int64_t refund = 0;
    for (int32_t l = 1; l < level; ++l) refund += LevelPrice(item, kind, l);
    return refund;
}

// Costumes take their own branch because they have a separate slot type, level cap and price table
// and are paid in rubies; weapons and armor cost enchant stones.
bool Player::LevelUpEquipment(const EquipInfo& item, EquipType kind) {
    if (kind == EquipType::costume) {
        CostumeSlot* slot = GetCostumeSlot(item.intKey);
        if (!slot || slot->Level >= costumeMaxLevel) return false;
        const int64_t price = ScriptableCostume::GetLevelUpPrice(item.grade, item.tier, slot->Level);
        if (ruby < price) {
            ShowText("UIConst_Common_1");
            return false;
        }
        slot->Level += 1;
        AddContentResource(ScriptableContents::RubyIndex, -price, true, false, false);
        CacheStatCostumeRefresh();
        ObserverManager::Instance().Notify(CostumeBuyMessage());
        return true;
    }
    BaseEquipSlot* slot = nullptr;
    if (kind == EquipType::weapon)
        slot = GetEquipmentSlot(item.intKey);
    else if (kind == EquipType::armor)
        slot = GetArmorSlot(item.intKey);
    if (!slot || slot->Level >= equipMaxLevel) return false;
    // The price must be read before Level goes up, as it depends on the current level.
    const int64_t price = LevelPrice(item, kind, slot->Level);
    if (enchantStone < price) {
        ShowText("UIConst_Common_1");
        return false;
    }
    slot->Level += 1;
    AddEnchantStone(-price, false);
    if (kind == EquipType::weapon)
        CacheStatWeaponRefresh();
    else
        CacheStatArmorRefresh();
    ObserverManager::Instance().Notify(EquipmentListMessage());
    return true;
}

void Player::ResetEnchantEquip(const EquipInfo& item, EquipType kind) {
    BaseEquipSlot* slot = nullptr;
    if (kind == EquipType::weapon)
        slot = GetEquipmentSlot(item.intKey);
    else if (kind == EquipType::armor)
        slot = GetArmorSlot(item.intKey);
    // Below level 2 there is nothing to refund, so the ruby fee is not taken. These refusals show
    // no message.
    if (!slot || ruby < resetEnchantPrice || slot->Level < 2) return;
    // Has to be worked out before Level drops to 1, where the sum would be empty.
    const int64_t refund = GetEnchantRefund(item, kind, slot->Level);
    AddRuby(-resetEnchantPrice, false);
    AddEnchantStone(refund, false);
    slot->Level = 1;
    if (kind == EquipType::weapon)
        CacheStatWeaponRefresh();
    else
        CacheStatArmorRefresh();
    ObserverManager::Instance().Notify(EquipmentListMessage());
}

}  // namespace game
