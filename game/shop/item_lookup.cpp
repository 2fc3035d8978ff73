/*
 * Maps an item kind and an index to a shared item record by handing the index to the table that
 * holds that kind. The same index can name different records under different kinds, so callers
 * keep the pair together.
 */
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/shop/scriptable_shop.hpp"

namespace game {

// The one lookup over every item table; it stands with the shop, the highest of the tables it reads.
ItemInfoPtr GameUtil::GetItemInfo(ItemType kind, int32_t index) {
    switch (kind) {
        case ItemType::content:
            return ScriptableContents::GetContentInfoShared(index);
        case ItemType::weapon:
            return ScriptableWeapon::Instance().GetWeaponInfoShared(index);
        case ItemType::armor:
            return ScriptableArmor::Instance().GetArmorInfoShared(index);
        case ItemType::costume:
            return ScriptableCostume::Instance().GetCostumeInfoShared(index);
        case ItemType::monster:
            // Monsters and monster cards come from the same table through different methods, so
            // the kind decides which of the two items an index gives.
            return ScriptableMonster::Instance().GetMonsterItemInfo(index);
        case ItemType::shop:
            return ScriptableShop::Instance().GetShopInfoShared(index);
        case ItemType::monsterCard:
            return ScriptableMonster::Instance().GetMonsterCardItemInfo(index);
        case ItemType::monsterPortal:
            return ScriptableCustomMonster::Instance().GetMonsterPortalItemInfo(index);
        default:
            // A kind without a case above gives null, so callers test the result, as
            // ReceiveDailyReward does before it gives anything.
            return nullptr;
    }
}

}  // namespace game
