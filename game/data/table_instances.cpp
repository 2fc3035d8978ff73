/*
 * Owns the single instance of each data table and answers lookups by index. Each table sits in a
 * slot that loads it at the first Instance call, reports the load's problems and remembers which
 * missing indexes were already logged. Most lookups search the table, then pass a miss to the slot
 * and return null. Resetting a slot destroys its table, so raw pointers and references obtained
 * earlier must not be used afterwards.
 */
#include <set>

#include "engine/log/log.hpp"
#include "game/data/content_problems.hpp"
#include "game/data/scriptable_character_sprites.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/data/scriptable_dialogue.hpp"
#include "game/data/scriptable_equip.hpp"

namespace game {
namespace {

// Holds one loaded table. The first read loads it; a table that could not be loaded is kept empty, so a broken
// file is reported once rather than on every lookup.
template <typename Table>
class TableSlot {
public:
    // table_ is still null while Load runs, so a table's Load must not call its own Instance,
    // which would start loading again. The problems are reported only after the table is stored,
    // so a lookup made from there finds it.
    Table& Get() {
        if (!table_) {
            ContentProblems problems;
            std::unique_ptr<Table> loaded = Table::Load(problems);
            if (!loaded) loaded = std::make_unique<Table>();
            table_ = std::move(loaded);
            ReportContentProblems(Table::DataName, problems);
        }
        return *table_;
    }
    // Forgets the logged misses as well, so a freshly loaded table warns again.
    void Reset() {
        table_.reset();
        missing_.clear();
    }
    // Logs the first miss of each key.
    void Missing(int32_t key) {
        // insert reports whether the key is new, which limits the warning to one per key.
        if (missing_.insert(key).second) engine::Log::Warning("{}: no entry with index {}", Table::DataName, key);
    }

private:
    std::unique_ptr<Table> table_;
    std::set<int32_t> missing_;
};

// A function-local static is built at its first use, so a table may be asked for during static
// initialisation without depending on the order of source files.
TableSlot<ScriptableContents>& ContentsSlot() {
    static TableSlot<ScriptableContents> slot;
    return slot;
}
TableSlot<ScriptableWeapon>& WeaponSlot() {
    static TableSlot<ScriptableWeapon> slot;
    return slot;
}
TableSlot<ScriptableArmor>& ArmorSlot() {
    static TableSlot<ScriptableArmor> slot;
    return slot;
}
TableSlot<ScriptableCostume>& CostumeSlot() {
    static TableSlot<ScriptableCostume> slot;
    return slot;
}
TableSlot<ScriptableDialogue>& DialogueSlot() {
    static TableSlot<ScriptableDialogue> slot;
    return slot;
}

}  // namespace

ScriptableContents& ScriptableContents::Instance() { return ContentsSlot().Get(); }
void ScriptableContents::ResetForTests() { ContentsSlot().Reset(); }

std::shared_ptr<const ContentInfo> ScriptableContents::GetContentInfoShared(int32_t index) {
    ScriptableContents& t = Instance();
    auto it = t.dict.find(index);
    if (it != t.dict.end()) return it->second;
    ContentsSlot().Missing(index);
    return nullptr;
}

// The temporary shared pointer is gone on return; the raw pointer stays valid because dict still
// owns the entry.
const ContentInfo* ScriptableContents::GetContentInfo(int32_t index) { return GetContentInfoShared(index).get(); }

// Unlike GetContentInfo, a miss here is silent, and the search uses this object rather than the
// shared instance.
const ItemInfo* ScriptableContents::GetContentData(int32_t index) const {
    auto it = dataDict.find(index);
    return it == dataDict.end() ? nullptr : it->second.get();
}

const ScriptableContents::ShopItemLists& ScriptableContents::GetNpcShopItemInfos() {
    // The lists are built once and then reused, so later changes to the cached items or their
    // isSell flags do not show.
    if (npcShopItemInfos) return *npcShopItemInfos;
    npcShopItemInfos = std::make_unique<ShopItemLists>();
    auto add = [this](const BaseContentItem* item) {
        // The grade is used as an array index below, so items outside 0 to kShopGradeCount - 1 are
        // left out of the shop.
        if (item->isSell && item->grade >= 0 && item->grade < kShopGradeCount)
            (*npcShopItemInfos)[static_cast<size_t>(item->grade)].push_back(item);
    };
    // This order fixes the order within each grade: resources, then potions, then stones.
    for (const auto* r : cachedResourceItems) add(r);
    for (const auto* p : cachedPotionItems) add(p);
    for (const auto* s : cachedStoneItems) add(s);
    return *npcShopItemInfos;
}

ScriptableWeapon& ScriptableWeapon::Instance() { return WeaponSlot().Get(); }
void ScriptableWeapon::ResetForTests() { WeaponSlot().Reset(); }

void ScriptableWeapon::BuildDictionary() {
    dict.clear();
    // emplace does not overwrite, so the first weapon with a key is kept.
    for (const auto& w : weaponInfos) dict.emplace(w->intKey, w);
}

std::shared_ptr<const WeaponInfo> ScriptableWeapon::GetWeaponInfoShared(int32_t index) const {
    auto it = dict.find(index);
    if (it != dict.end()) return it->second;
    // The entry is sought in this object, but the miss is noted in the shared slot, so a
    // separately built table shares its once-per-index logging.
    WeaponSlot().Missing(index);
    return nullptr;
}

const WeaponInfo* ScriptableWeapon::GetWeaponInfo(int32_t index) const { return GetWeaponInfoShared(index).get(); }

ScriptableArmor& ScriptableArmor::Instance() { return ArmorSlot().Get(); }
void ScriptableArmor::ResetForTests() { ArmorSlot().Reset(); }

void ScriptableArmor::BuildDictionary() {
    dict.clear();
    for (const auto& a : armorInfos) dict.emplace(a->intKey, a);
}

std::shared_ptr<const ArmorInfo> ScriptableArmor::GetArmorInfoShared(int32_t index) const {
    auto it = dict.find(index);
    if (it != dict.end()) return it->second;
    ArmorSlot().Missing(index);
    return nullptr;
}

const ArmorInfo* ScriptableArmor::GetArmorInfo(int32_t index) const { return GetArmorInfoShared(index).get(); }

ScriptableCostume& ScriptableCostume::Instance() { return CostumeSlot().Get(); }
// Costumes and character sprites are reset together, so a test does not keep sprites from before
// the reset.
void ScriptableCostume::ResetForTests() {
    CostumeSlot().Reset();
    ScriptableCharacterSprites::ResetForTests();
}

std::shared_ptr<const CostumeInfo> ScriptableCostume::GetCostumeInfoShared(int32_t index) const {
    // There is no dict for costumes; the scan takes time in proportion to the list but needs no
    // rebuilding when costumeInfos changes.
    for (const auto& c : costumeInfos)
        if (c->intKey == index) return c;
    CostumeSlot().Missing(index);
    return nullptr;
}

const CostumeInfo* ScriptableCostume::GetCostumeInfo(int32_t index) const { return GetCostumeInfoShared(index).get(); }

// Loads the chosen table if needed. The vector is a fresh copy, but its pointers still belong to
// the table.
std::vector<const EquipInfo*> ScriptableEquip::GetEquipInfos(EquipType equipType) {
    std::vector<const EquipInfo*> out;
    switch (equipType) {
        case EquipType::weapon:
            for (const auto& w : ScriptableWeapon::Instance().weaponInfos) out.push_back(w.get());
            break;
        case EquipType::armor:
            for (const auto& a : ScriptableArmor::Instance().armorInfos) out.push_back(a.get());
            break;
        case EquipType::costume:
            for (const auto& c : ScriptableCostume::Instance().costumeInfos) out.push_back(c.get());
            break;
    }
    return out;
}

ScriptableDialogue& ScriptableDialogue::Instance() { return DialogueSlot().Get(); }
void ScriptableDialogue::ResetForTests() { DialogueSlot().Reset(); }

// A miss is not logged, so this suits probing for a key. dict holds plain pointers, so the records
// they point to must not move or be destroyed while it is in use.
const DialogueInfo* ScriptableDialogue::Find(int32_t key) const {
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : it->second;
}

}  // namespace game
