#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "game/data/item_info.hpp"

namespace game {

// A shop entry: every kind answers `shop`.
class ShopBaseInfo : public ItemInfo {
public:
    int32_t shopPrice = 0;

    ItemType GetItemType() const override { return ItemType::shop; }
};

// The shop table: entries by key.
class ScriptableShop : public ScriptableItem {
public:
    std::unordered_map<int32_t, std::shared_ptr<const ShopBaseInfo>> dict;

    static ScriptableShop& Instance();
    // Null when no entry has the key.
    const ShopBaseInfo* GetShopInfo(int32_t key) const;
    std::shared_ptr<const ShopBaseInfo> GetShopInfoShared(int32_t key) const;

    static void ResetForTests();
};

}  // namespace game
