/*
 * Reads the shop catalogue from JSON and serves its records by key. The descriptors tell the
 * reader which fields each kind of row has and what limits apply, and the JsonField
 * specialisations let enum fields be written as names. FromJson fills five lists of shared,
 * constant records, and BuildIndex then joins them into one dictionary, so a key must be unique
 * across all five. Instance loads the table on first use and keeps it. The file also converts
 * between product ids, their names in the data and their store names.
 */
#include "game/shop/scriptable_shop.hpp"

#include <nlohmann/json.hpp>

#include "engine/text/format.hpp"
#include "game/data/content_descriptors.hpp"
#include "game/data/content_problems.hpp"
#include "game/data/game_util.hpp"
#include "game/data/json_field.hpp"
#include "game/data/record_descriptor.hpp"
#include "game/data/table_reading.hpp"

namespace game {

namespace {

// Store product names by value of ShopCashProductID; the first, `none`, has none.
constexpr std::string_view kStoreNames[kShopCashProductIDCount] = {
    "",
    "보석 100개 할인",
    "보석 250개 할인",
    "보석 520개 할인",
    "보석 1550개 할인",
    "보석 2700개 할인",
    "보석 5000개 할인",
    "루비 보따리",
    "강화석 보따리",
    "봉인석 보따리",
    "보석 보따리",
    "성장 패키지",
    "장비 소환 패키지",
    "장비 강화 패키지",
    "도적 강화 패키지",
    "고급 포획 패키지",
    "특별 할인 패키지",
    "성장 패스",
    "일일 패스",
    "100 보석",
    "250 보석",
    "520 보석",
    "1550 보석",
    "2700 보석",
    "5000 보석",
};

// A name's position is the numeric value of its ShopCashProductID, here and in kStoreNames. A new
// product therefore needs its entry at the same place in both arrays and in the enum; one put in
// the middle of a single array would shift the meaning of all that follow.
constexpr std::string_view kProductConstants[kShopCashProductIDCount] = {
    "none",       "package_01", "package_02", "package_03",        "package_04",        "package_05", "package_06",
    "package_07", "package_08", "package_09", "package_10",        "package_11",        "package_12", "package_13",
    "package_14", "package_15", "package_16", "season_pass_level", "season_pass_daily", "gem_100",    "gem_250",
    "gem_520",    "gem_1550",   "gem_2700",   "gem_5000"};
// The position of each name is the value of the enum it stands for, and the sizes must agree with
// the counts given to the JsonField specialisations below.
constexpr std::string_view kEquipTypeNames[3] = {"weapon", "armor", "costume"};
constexpr std::string_view kSeasonPassTypeNames[2] = {"Level", "Daily"};

std::unique_ptr<ScriptableShop>& Slot() {
    static std::unique_ptr<ScriptableShop> instance;
    return instance;
}

}  // namespace

// These specialisations must stand ahead of the descriptors: C++ requires an explicit
// specialisation to be declared before the first use that would instantiate the general template.
template <>
struct JsonField<ShopCashProductID> : JsonEnumField<ShopCashProductID, kProductConstants, kShopCashProductIDCount> {
    static std::string TypeName() { return "ShopCashProductID"; }
};
template <>
struct JsonField<EquipType> : JsonEnumField<EquipType, kEquipTypeNames, 3> {
    static std::string TypeName() { return "EquipType"; }
};
template <>
struct JsonField<SeasonPassType> : JsonEnumField<SeasonPassType, kSeasonPassTypeNames, 2> {
    static std::string TypeName() { return "SeasonPassType"; }
};

std::string_view ShopCashProductIDName(ShopCashProductID id) {
    const auto i = static_cast<size_t>(id);
    // An id outside the enum gives an empty view instead of reading past the array. A negative
    // value becomes a very large size_t and fails the same test.
    return i < kShopCashProductIDCount ? kProductConstants[i] : std::string_view{};
}

std::string_view ShopCashProductStoreName(ShopCashProductID id) {
    const auto i = static_cast<size_t>(id);
    return i < kShopCashProductIDCount ? kStoreNames[i] : std::string_view{};
}

// The result is none both for an empty name and for one that is not in the list, so the caller
// cannot tell the two apart. The comparison is exact, including spaces.
ShopCashProductID ShopCashProductFromStoreName(std::string_view name) {
    if (name.empty()) return ShopCashProductID::none;
    // The search starts at 1 because entry 0 belongs to none and has no store name.
    for (size_t i = 1; i < kShopCashProductIDCount; ++i)
        if (kStoreNames[i] == name) return static_cast<ShopCashProductID>(i);
    return ShopCashProductID::none;
}

// The displayed price is a localized term looked up by itemName, not built from shopPrice.
// Changing shopPrice in the data leaves this text as it was.
std::string ShopCashInfo::GetPriceText() const { return GameUtil::GetLocalizedText("ShopCachPrice_" + itemName); }

std::string ShopPackageInfo::GetSaleDescText() const { return GameUtil::GetLocalizedText("SaleDesc_" + itemName); }

// The term is looked up by the pass's itemName, and the goal is then put into its placeholder.
std::string ShopSeasonPassInfo::GetGoalText(int32_t goal) const {
    return engine::Format(GameUtil::GetLocalizedText("SeasonPass_goalName_" + itemName), goal);
}

std::string ShopGachaInfo::GetAmountText() const {
    return engine::Format(GameUtil::GetLocalizedText("UIConst_Shop_14"), gachaAmount);
}

namespace {

// The field helpers build on each other: package fields include cash fields, which include these.
// They are templates because each descriptor is typed by its own row, while a pointer to a base
// class member converts to one of the derived row, so the common fields are written once.
template <typename Row>
void ShopBaseFields(RecordDescriptor<Row>& d) {
    // Required because BuildIndex files each record under this key.
    d.Field("intKey", &ItemInfo::intKey, "index of the record, unique across the whole catalogue").Required();
    // The name must not be empty because the text getters above append it to a prefix to form
    // their term keys.
    d.Field("itemName", &ItemInfo::itemName, "name key of the record's terms").Required().NotEmpty();
    d.Field("image", &ItemInfo::image, "the record's icon");
    d.Field("subImage", &ItemInfo::subImage, "a second, small icon");
    d.Field("shopPrice", &ShopBaseInfo::shopPrice,
            "price: money counted into TotalPayValue, gems per gacha purchase, or one etc unit's currency")
        .Min(0);
}

template <typename Row>
void ShopCashFields(RecordDescriptor<Row>& d) {
    ShopBaseFields(d);
    d.Field("productID", &ShopCashInfo::productID, "the store product that sells it");
}

template <typename Row>
void ShopPackageFields(RecordDescriptor<Row>& d) {
    ShopCashFields(d);
    d.Field("IsShowShop", &ShopPackageInfo::IsShowShop, "may be put into the daily offer");
    // The order of this list is kept as the order of granting, so it matters in the data.
    d.StructList("packageSlotItemInfos", &ShopPackageInfo::packageSlotItemInfos, ItemAndAmountDescriptor(),
                 "what one purchase grants, in order");
    d.Field("level", &ShopPackageInfo::level, "lowest player level at which it is offered").Min(0);
    d.Field("cooldownTime", &ShopPackageInfo::cooldownTime, "days before it is offered again").Min(0);
    d.Field("totalPayValue", &ShopPackageInfo::totalPayValue, "lowest TotalPayValue at which it is offered").Min(0);
    d.Field("prob", &ShopPackageInfo::prob, "weight in the daily offer among its priority").Min(0);
    d.Field("priority", &ShopPackageInfo::priority, "tier of the daily offer; the highest tier is drawn from");
    d.Field("showSaleDesc", &ShopPackageInfo::showSaleDesc, "the views show its sale text");
}

const RecordDescriptor<ShopGemInfo>& ShopGemInfoDescriptor() {
    // The descriptor is built by the lambda on the first call and kept in a static, so later calls
    // return the same object. The other descriptor functions work the same way.
    static const auto d = [] {
        RecordDescriptor<ShopGemInfo> d("ShopGemInfo", "gems sold for money");
        ShopCashFields(d);
        // The bonus is already part of this amount. A row with gemAmount 120 and plusGemDesc 20
        // grants 120 gems, not 140.
        d.Field("gemAmount", &ShopGemInfo::gemAmount, "gems one purchase grants, bonus included").Min(1);
        d.Field("plusGemDesc", &ShopGemInfo::plusGemDesc, "the bonus part, shown apart when 1 or more");
        return d;
    }();
    return d;
}

const RecordDescriptor<ShopPackageInfo>& ShopPackageInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ShopPackageInfo> d("ShopPackageInfo", "a package sold for money");
        ShopPackageFields(d);
        return d;
    }();
    return d;
}

// Both tracks of a pass use this one step format. GetSeasonPassReward tests GoalValue for free
// steps; a paid step depends on the free step of the same number instead.
const RecordDescriptor<SeasonPassInfo>& SeasonPassInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<SeasonPassInfo> d("SeasonPassInfo", "one reward step of a pass");
        d.Struct("ItemData", &SeasonPassInfo::ItemData, ItemAndAmountDescriptor(), "the reward");
        d.Field("GoalValue", &SeasonPassInfo::GoalValue, "level or daily progress the step needs").Min(0);
        return d;
    }();
    return d;
}

const RecordDescriptor<ShopSeasonPassInfo>& ShopSeasonPassInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ShopSeasonPassInfo> d("ShopSeasonPassInfo", "a season pass sold as a package");
        // A season pass takes all package fields first, so it can also carry items that are
        // granted on purchase, apart from the steps of its tracks.
        ShopPackageFields(d);
        d.Field("PassType", &ShopSeasonPassInfo::PassType, "which pass");
        d.StructList("FreePass", &ShopSeasonPassInfo::FreePass, SeasonPassInfoDescriptor(), "free track steps");
        d.StructList("BMPass", &ShopSeasonPassInfo::BMPass, SeasonPassInfoDescriptor(), "paid track steps");
        d.Field("packageIconImage", &ShopSeasonPassInfo::packageIconImage, "icon in the package detail view");
        return d;
    }();
    return d;
}

const RecordDescriptor<ShopGachaInfo>& ShopGachaInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ShopGachaInfo> d("ShopGachaInfo", "random equipment draws sold for gems");
        // Draws are paid in gems, so they take the base fields without a store product. The same
        // holds for the etc items below.
        ShopBaseFields(d);
        // This factor is for display; OnClickGacha charges shopPrice as it stands and does not
        // multiply by it.
        d.Field("salePercent", &ShopGachaInfo::salePercent, "display factor; below 1 a sale is shown").Min(0.0f);
        d.Field("gachaType", &ShopGachaInfo::gachaType, "what is drawn");
        // At least one draw per purchase, so that UseGacha's loop does not end with nothing drawn
        // after a price was asked.
        d.Field("gachaAmount", &ShopGachaInfo::gachaAmount, "draws per purchase").Min(1);
        return d;
    }();
    return d;
}

const RecordDescriptor<ShopEtcInfo>& ShopEtcInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ShopEtcInfo> d("ShopEtcInfo", "an item sold for gold, rubies or gems");
        ShopBaseFields(d);
        d.Field("priceType", &ShopEtcInfo::priceType, "currency: 1 gold, 2 ruby, 3 gem").Range(1, 3);
        // A unit can hold more than one item: BuyNPCShopItem multiplies this amount by the number
        // of units bought.
        d.Struct("itemInfo", &ShopEtcInfo::itemInfo, ItemAndAmountDescriptor(), "what one unit grants");
        return d;
    }();
    return d;
}

// Each row is moved into a shared, constant record. The list, the dictionary and any caller that
// took a shared pointer then own the same object, and none of them can change it through that
// pointer.
template <typename Row>
void ReadList(const nlohmann::json& doc, const std::string& file, const char* list, const RecordDescriptor<Row>& d,
              ContentProblems& problems, std::vector<std::shared_ptr<const Row>>& out) {
    for (Row& row : ReadRows(doc, file, list, d, "intKey", problems))
        out.push_back(std::make_shared<const Row>(std::move(row)));
}

}  // namespace

// If loading fails, an empty shop is kept in the slot, so lookups find nothing but the reference
// is valid and the file is not read again on each call. The problems are reported once, on the
// call that loaded.
ScriptableShop& ScriptableShop::Instance() {
    auto& slot = Slot();
    if (!slot) {
        ContentProblems problems;
        std::unique_ptr<ScriptableShop> loaded = Load(problems);
        slot = loaded ? std::move(loaded) : std::make_unique<ScriptableShop>();
        ReportContentProblems(DataName, problems);
    }
    return *slot;
}

// The shared pointer made here ends with the call, so the raw pointer lives only as long as the
// table still holds the record. Code that keeps a record beyond that should take
// GetShopInfoShared.
const ShopBaseInfo* ScriptableShop::FindShopInfo(int32_t key) const { return GetShopInfoShared(key).get(); }

std::shared_ptr<const ShopBaseInfo> ScriptableShop::GetShopInfoShared(int32_t key) const {
    auto it = dict.find(key);
    // An unknown key gives null rather than adding an entry, which a lookup with square brackets
    // would do.
    return it == dict.end() ? nullptr : it->second;
}

// Builds the dictionary and the ordered list from the five typed lists and returns false if any
// key was used twice. The first record with a key wins, in the order of the add calls: if a gem
// row and an etc row both have key 7, the gem row is found under 7 and the etc row is reported.
// The refused row stays in its own list. Passing null for problems skips the reports but not the
// result.
bool ScriptableShop::BuildIndex(ContentProblems* problems, const std::string& file) {
    // Both containers are emptied first, so the index can be built again after the lists have
    // changed without leaving old records behind.
    dict.clear();
    dictOrder.clear();
    bool ok = true;
    auto add = [&](const auto& list, const char* name) {
        for (size_t i = 0; i < list.size(); ++i) {
            // Converting to the base type shares ownership with the list, so no record is copied.
            std::shared_ptr<const ShopBaseInfo> record = list[i];
            if (!dict.emplace(record->intKey, record).second) {
                if (problems)
                    problems->Add(file, std::string(name) + "[" + std::to_string(i) + "]", "intKey",
                                  "key " + std::to_string(record->intKey) + " is already used by another record");
                ok = false;
                // A refused record is also left out of dictOrder, which keeps dictOrder and the
                // dictionary holding the same records.
                continue;
            }
            dictOrder.push_back(record);
        }
    };
    add(shopGemInfos, "shopGemInfos");
    add(shopGachaInfos, "shopGachaInfos");
    add(shopPackageInfos, "shopPackageInfos");
    add(shopSeasonPassInfos, "shopSeasonPassInfos");
    add(shopEtcInfos, "shopEtcInfos");
    return ok;
}

std::unique_ptr<ScriptableShop> ScriptableShop::Load(ContentProblems& problems) {
    const std::string file = TablePath(DataName);
    auto doc = ReadContentJson(file, problems);
    // Null here means that no document could be had; Instance then falls back to an empty shop.
    if (!doc) return nullptr;
    return FromJson(*doc, file, problems);
}

std::unique_ptr<ScriptableShop> ScriptableShop::FromJson(const nlohmann::json& doc, const std::string& file,
                                                         ContentProblems& problems) {
    if (!doc.is_object()) {
        problems.Add(file, "", "", "must be an object");
        return nullptr;
    }
    // These names must match the ones read below. A new list needs its name here, a ReadList call
    // and an add call in BuildIndex; without the last, its records could not be found by key.
    CheckTableKeys(doc, file,
                   {"shopGemInfos", "shopGachaInfos", "shopPackageInfos", "shopSeasonPassInfos", "shopEtcInfos"},
                   problems);
    auto table = std::make_unique<ScriptableShop>();
    table->assetName = std::string(DataName);
    ReadList(doc, file, "shopGemInfos", ShopGemInfoDescriptor(), problems, table->shopGemInfos);
    ReadList(doc, file, "shopGachaInfos", ShopGachaInfoDescriptor(), problems, table->shopGachaInfos);
    ReadList(doc, file, "shopPackageInfos", ShopPackageInfoDescriptor(), problems, table->shopPackageInfos);
    ReadList(doc, file, "shopSeasonPassInfos", ShopSeasonPassInfoDescriptor(), problems, table->shopSeasonPassInfos);
    ReadList(doc, file, "shopEtcInfos", ShopEtcInfoDescriptor(), problems, table->shopEtcInfos);
    // The index is built last because it reads all five lists. Its result is not needed: repeated
    // keys are already in problems, and the table stays usable with the first record of each key.
    table->BuildIndex(&problems, file);
    return table;
}

// Passing null empties the slot, so the next call to Instance loads from the file, just as after
// ResetForTests.
void ScriptableShop::SetInstanceForTests(std::unique_ptr<ScriptableShop> table) { Slot() = std::move(table); }

// References and raw pointers taken from the old table must not be used after this; records held
// through shared pointers live on.
void ScriptableShop::ResetForTests() { Slot().reset(); }

}  // namespace game
