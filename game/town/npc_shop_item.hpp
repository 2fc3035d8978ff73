#pragma once

#include <cstdint>

#include "game/data/item_info.hpp"

namespace game {

// One line of goods in the NPC shop window: the item, the units left (the int maximum means unlimited and shows no
// count), the price of one unit and the content key of its currency (1 gold, 2 ruby, 3 gem).
struct NpcShopItem {
    static constexpr int32_t UnlimitedStock = 2147483647;

    ItemInfoPtr itemInfo;
    int32_t stock = 0;
    double price = 0;
    int32_t currencyIndex = 0;

    bool IsUnlimited() const { return stock == UnlimitedStock; }
};

}  // namespace game
