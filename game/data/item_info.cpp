/*
 * Builds the display texts of items from localisation terms and resolves item references through
 * GameUtil. Names and descriptions are looked up afresh on each call, so returned text isn't kept
 * here. The one thing kept is an asset's name, which the ScriptableItem texts use as the tail of
 * their terms.
 */
#include "game/data/item_info.hpp"

#include <algorithm>
#include <cctype>

#include "engine/text/format.hpp"
#include "game/data/game_util.hpp"

namespace game {

std::string ItemInfo::GetName() const { return GameUtil::GetLocalizedText(GetNameTerm()); }
std::string ItemInfo::GetDescription() const { return GameUtil::GetLocalizedText("Item_Desc_" + itemName); }
std::string ItemInfo::GetNameTerm() const { return "Item_Name_" + itemName; }

// Two lookups: the monster's own name first, then the card pattern that the name is put into.
std::string MonsterCardItemInfo::GetName() const {
    std::string monsterName = GameUtil::GetLocalizedText("Monster_Name_" + itemName);
    return engine::Format(GameUtil::GetLocalizedText("Item_Name_MonsterCard"), monsterName);
}
std::string MonsterCardItemInfo::GetDescription() const { return GameUtil::GetLocalizedText("Item_Desc_MonsterCard"); }

std::string MonsterPortalItemInfo::GetName() const {
    return engine::Format(GameUtil::GetLocalizedText("UIConst_MonsterPortal_01"), itemName);
}
std::string MonsterPortalItemInfo::GetDescription() const {
    return GameUtil::GetLocalizedText("Item_Desc_MonsterCard");
}

const std::string& ScriptableObjectNonAlloc::name() const {
    // all_of is true for an empty range, so this one test covers both a never-filled and an
    // all-space cache. A later change of assetName stays unseen while the cache holds text.
    bool blank = std::all_of(cachedName.begin(), cachedName.end(),
                             [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
    if (blank) cachedName = assetName;
    return cachedName;
}

std::string ScriptableItem::GetName() const { return GameUtil::GetLocalizedText("Item_Name_" + name()); }
std::string ScriptableItem::GetDescription() const { return GameUtil::GetLocalizedText("Item_Desc_" + name()); }

ItemInfoPtr ScriptableItemAndAmount::itemInfo() const { return GameUtil::GetItemInfo(itemType, itemIntKey); }

}  // namespace game
