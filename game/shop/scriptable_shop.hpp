#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/data/equip_info.hpp"
#include "game/data/item_info.hpp"

namespace game {

class ContentProblems;
template <typename Row>
class RecordDescriptor;

// The products sold for real money; the store knows each by its store product name.
enum class ShopCashProductID : int32_t {
    none = 0,
    package_01,
    package_02,
    package_03,
    package_04,
    package_05,
    package_06,
    package_07,
    package_08,
    package_09,
    package_10,
    package_11,
    package_12,
    package_13,
    package_14,
    package_15,
    package_16,
    season_pass_level,
    season_pass_daily,
    gem_100,
    gem_250,
    gem_520,
    gem_1550,
    gem_2700,
    gem_5000,
};
inline constexpr size_t kShopCashProductIDCount = 25;
// The constant's own name ("gem_100"), for logs.
std::string_view ShopCashProductIDName(ShopCashProductID id);
// The store product name of a constant; empty for `none` and values outside the table.
std::string_view ShopCashProductStoreName(ShopCashProductID id);
// The constant of a store product name; `none` for any name outside the table.
ShopCashProductID ShopCashProductFromStoreName(std::string_view name);

enum class SeasonPassType : int32_t { Level = 0, Daily = 1 };

// Every shop record answers `shop` as its item kind.
class ShopBaseInfo : public ItemInfo {
public:
    int32_t shopPrice = 0;

    ItemType GetItemType() const override { return ItemType::shop; }
};

// A product sold through the store for real money.
class ShopCashInfo : public ShopBaseInfo {
public:
    ShopCashProductID productID = ShopCashProductID::none;

    // Text of "ShopCachPrice_" + itemName: prices shown come from the texts, not from the store.
    std::string GetPriceText() const;
};

class ShopGemInfo : public ShopCashInfo {
public:
    int32_t gemAmount = 0;  // bonus included
    int32_t plusGemDesc = 0;
};

class ShopPackageInfo : public ShopCashInfo {
public:
    bool IsShowShop = true;
    std::vector<ScriptableItemAndAmount> packageSlotItemInfos;
    int32_t level = 0;
    int32_t cooldownTime = 0;
    int64_t totalPayValue = 0;
    int32_t prob = 0;
    int32_t priority = 0;
    bool showSaleDesc = false;

    // Text of "SaleDesc_" + itemName.
    std::string GetSaleDescText() const;
};

// One reward step of a season pass track.
struct SeasonPassInfo {
    ScriptableItemAndAmount ItemData;
    int32_t GoalValue = 0;
};

class ShopSeasonPassInfo : public ShopPackageInfo {
public:
    static constexpr int32_t levelIntKey = 2001;
    static constexpr int32_t dailyIntKey = 2002;

    SeasonPassType PassType = SeasonPassType::Level;
    std::vector<SeasonPassInfo> FreePass;
    std::vector<SeasonPassInfo> BMPass;
    SpriteRef packageIconImage;

    // Text of "SeasonPass_goalName_" + itemName, formatted with the goal.
    std::string GetGoalText(int32_t goal) const;
};

// Random equipment sold for gems.
class ShopGachaInfo : public ShopBaseInfo {
public:
    float salePercent = 1.0f;
    EquipType gachaType = EquipType::weapon;
    int32_t gachaAmount = 0;

    // Text of "UIConst_Shop_14" formatted with gachaAmount.
    std::string GetAmountText() const;
};

// An item sold for an in-game currency (content 1 gold, 2 ruby, 3 gem).
class ShopEtcInfo : public ShopBaseInfo {
public:
    int32_t priceType = 1;
    ScriptableItemAndAmount itemInfo;
};

// The shop catalogue: every record of the five lists, also by key across all of them.
class ScriptableShop : public ScriptableItem {
public:
    static constexpr std::string_view DataName = "ScriptableShop";

    std::vector<std::shared_ptr<const ShopGemInfo>> shopGemInfos;
    std::vector<std::shared_ptr<const ShopGachaInfo>> shopGachaInfos;
    std::vector<std::shared_ptr<const ShopPackageInfo>> shopPackageInfos;
    std::vector<std::shared_ptr<const ShopSeasonPassInfo>> shopSeasonPassInfos;
    std::vector<std::shared_ptr<const ShopEtcInfo>> shopEtcInfos;
    std::unordered_map<int32_t, std::shared_ptr<const ShopBaseInfo>> dict;
    // The records of `dict` in the order they were indexed: gems, gacha, packages, passes, etc.
    std::vector<std::shared_ptr<const ShopBaseInfo>> dictOrder;

    static ScriptableShop& Instance();
    // Null when no record has the key.
    const ShopBaseInfo* FindShopInfo(int32_t key) const;
    std::shared_ptr<const ShopBaseInfo> GetShopInfoShared(int32_t key) const;
    // The record of the key when it is of kind T, else null.
    template <typename T>
    const T* Find(int32_t key) const {
        return dynamic_cast<const T*>(FindShopInfo(key));
    }

    // Indexes the five lists; false (reported) at a key that is already taken.
    bool BuildIndex(ContentProblems* problems, const std::string& file);

    static std::unique_ptr<ScriptableShop> Load(ContentProblems& problems);
    static std::unique_ptr<ScriptableShop> FromJson(const nlohmann::json& doc, const std::string& file,
                                                    ContentProblems& problems);
    static void SetInstanceForTests(std::unique_ptr<ScriptableShop> table);
    static void ResetForTests();
};

}  // namespace game
