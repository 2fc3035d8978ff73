/*
 * Turns JSON tables and asset folders into the game's content, weapon, armor, costume and dialogue
 * tables, and collects faults in a ContentProblems list instead of stopping at the first one. A
 * loader reads a document, checks its top-level keys, reads rows through a descriptor, leaves out
 * rows it cannot accept, and then builds lookups over what remains. A returned table can therefore
 * be incomplete, and only the problems list tells whether it is. Some lookups hold raw pointers to
 * objects that the table owns, so they are rebuilt whenever their source is refilled.
 */
#include <functional>
#include <map>
#include <unordered_set>

#include "engine/assets/resources.hpp"
#include "engine/log/log.hpp"
#include "game/data/content_descriptors.hpp"
#include "game/data/content_problems.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/data/scriptable_dialogue.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/data/table_reading.hpp"

namespace game {
namespace {

// Reads one row of a folder of assets by its "kind" into a new asset of that kind.
template <typename Base>
using KindReader = std::function<std::unique_ptr<Base>(const nlohmann::json&, const RowPlace&)>;

// Pairs a descriptor's name with a reader, ready to be an entry of a kind map. The reader holds
// the descriptor by reference, so the descriptor must outlive the map; the maps in LoadContents
// are static and last until the program ends.
template <typename Kind, typename Base>
std::pair<std::string, KindReader<Base>> KindOf(const RecordDescriptor<Kind>& d) {
    return {d.name(), [&d](const nlohmann::json& row, const RowPlace& at) -> std::unique_ptr<Base> {
                auto asset = std::make_unique<Kind>();
                // A null asset tells ReadAssetFolder to leave the row out. The descriptor is
                // handed the row's place so that its reports can name it.
                if (!d.Read(row, *asset, at)) return nullptr;
                return asset;
            }};
}

// Keeps the origin of an asset beside it, so that checks made after reading, such as repeated keys
// across several files, can still name the file and row.
template <typename Base>
struct LoadedAsset {
    std::unique_ptr<Base> asset;
    std::string file;
    std::string row;
};

// Reads each file of a folder as a list of rows and picks the reader for a row by its "kind".
// Files that are not lists and rows that fail are skipped, so the result holds only non-null
// assets, in file order and then row order.
template <typename Base>
std::vector<LoadedAsset<Base>> ReadAssetFolder(std::string_view folder,
                                               const std::map<std::string, KindReader<Base>>& kinds,
                                               ContentProblems& problems) {
    std::vector<LoadedAsset<Base>> assets;
    auto files = ReadContentJsonFolder(folder, problems);
    // Files that do not parse are left out of the list, so a folder in which none parses is
    // reported here as well, after the parse reports.
    if (files.empty()) problems.Add(std::string(folder), "", "", "holds no table files");
    for (const auto& [file, doc] : files) {
        if (!doc.is_array()) {
            problems.Add(file, "", "", "must hold a list of rows");
            continue;
        }
        for (size_t i = 0; i < doc.size(); ++i) {
            const nlohmann::json& row = doc[i];
            // With an empty list name the row is called by its position, as in "row 3 (_intKey
            // 12)".
            RowPlace at{file, RowName("", i, row, "_intKey"), &problems};
            // The checks must come before the read: indexing a const object with an absent key is
            // undefined, and get throws on a value that is not a string. A row without a usable
            // kind ends up with an empty string and takes the unknown-kind path below.
            std::string kind = row.is_object() && row.contains("kind") && row["kind"].is_string()
                                   ? row["kind"].get<std::string>()
                                   : std::string();
            auto k = kinds.find(kind);
            if (k == kinds.end()) {
                std::string choices;
                for (const auto& [name, reader] : kinds) choices += (choices.empty() ? "" : ", ") + name;
                at.Problem("kind", "must be one of " + choices);
                continue;
            }
            // The file name is copied because the other rows of the file need it too.
            if (auto asset = k->second(row, at)) assets.push_back({std::move(asset), file, at.row});
        }
    }
    return assets;
}

// Keeps the first row of each key; later ones are reported and left out.
template <typename Row, typename KeyOf>
void DropRepeatedKeys(std::vector<Row>& rows, std::vector<std::string>& names, const std::string& file,
                      const char* keyField, KeyOf keyOf, ContentProblems& problems) {
    // Rows and names run in parallel, names[i] belonging to rows[i], so both are filtered in the
    // same pass. Keys 1, 2, 1 leave the first two rows and report the third under its own name.
    std::unordered_set<int32_t> seen;
    std::vector<Row> kept;
    std::vector<std::string> keptNames;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The insertion fails exactly when an earlier row already used the key, so one call both
        // tests and records it.
        if (!seen.insert(keyOf(rows[i])).second) {
            problems.Add(file, names[i], keyField, "repeats a key used by an earlier row");
            continue;
        }
        kept.push_back(std::move(rows[i]));
        keptNames.push_back(std::move(names[i]));
    }
    rows = std::move(kept);
    names = std::move(keptNames);
}

// Reads one list of a table into shared, immutable rows with unique keys. When rowNames is given
// it receives one name per returned row, in the same order; if the file cannot be read, it is left
// untouched and the result is empty.
template <typename Info>
std::vector<std::shared_ptr<const Info>> ReadEquipTable(std::string_view dataName, const char* list,
                                                        const RecordDescriptor<Info>& d, ContentProblems& problems,
                                                        std::vector<std::string>* rowNames = nullptr) {
    std::string file = TablePath(dataName);
    std::vector<std::shared_ptr<const Info>> out;
    auto doc = ReadContentJson(file, problems);
    if (!doc) return out;
    CheckTableKeys(*doc, file, {list}, problems);
    std::vector<std::string> names;
    // Names are added only for rows that were read without problems, which keeps the two lists
    // equally long for DropRepeatedKeys.
    std::vector<Info> rows = ReadRows(*doc, file, list, d, "intKey", problems, &names);
    DropRepeatedKeys(
        rows, names, file, "intKey", [](const Info& r) { return r.intKey; }, problems);
    for (auto& r : rows) out.push_back(std::make_shared<const Info>(std::move(r)));
    if (rowNames) *rowNames = std::move(names);
    return out;
}

}  // namespace

// Values outside the three named tools give an empty view. A negative value becomes a huge size_t
// in the cast, so the single comparison covers both ends of the range.
std::string_view CollectToolTypeName(ScriptableContents::CollectToolType type) {
    auto i = static_cast<size_t>(type);
    return i < 3 ? kCollectToolTypeNames[i] : std::string_view{};
}

// Returns null only when the table's JSON cannot be read. Other faults are reported and a table is
// still returned, with the contents of the item and data folders loaded as its last step.
std::unique_ptr<ScriptableContents> ScriptableContents::Load(ContentProblems& problems) {
    std::string file = TablePath(DataName);
    auto doc = ReadContentJson(file, problems);
    if (!doc) return nullptr;
    auto table = std::make_unique<ScriptableContents>();
    table->assetName = std::string(DataName);
    CheckTableKeys(*doc, file, {"collectToolInfos"}, problems);
    std::vector<std::string> names;
    // There is no key field here, so rows are named by position alone, as in
    // "collectToolInfos[1]".
    auto tools = ReadRows(*doc, file, "collectToolInfos", CollectToolInfoDescriptor(), nullptr, problems, &names);
    for (size_t i = 0; i < tools.size(); ++i) {
        // The tool type doubles as the index into the list, so entry i must have type i. At the
        // first mismatch the list is cut there: types 0, 2, 1 keep only entry 0. A row rejected
        // while reading moves the later ones forward, which also shows up as a mismatch.
        if (static_cast<size_t>(tools[i].collectToolType) != i) {
            problems.Add(file, names[i], "collectToolType", "must equal the entry's position " + std::to_string(i));
            tools.resize(i);
            break;
        }
    }
    // A list cut short above is reported again here, because its size is no longer 3.
    if (tools.size() != 3) problems.Add(file, "", "collectToolInfos", "must hold shovel, pickaxe and axe, in order");
    table->collectToolInfos = std::move(tools);
    table->LoadContents(problems);
    return table;
}

// Fills dict from the item folder and dataDict from the data folder, sorts the entries into lists
// by type, then checks that the indices used in code exist. Earlier contents are cleared first, so
// the method can run again on the same table.
void ScriptableContents::LoadContents(ContentProblems& problems) {
    // Built on the first call and shared by later ones. The map is keyed by descriptor name, so
    // two descriptors with the same name would leave only the first.
    static const std::map<std::string, KindReader<ScriptableContentItem>> itemKinds = {
        KindOf<ScriptableContentItem, ScriptableContentItem>(ScriptableContentItemDescriptor()),
        KindOf<ScriptableContentItem_ETC, ScriptableContentItem>(ScriptableContentItemEtcDescriptor()),
        KindOf<ScriptableContentItem_CardBox, ScriptableContentItem>(ScriptableContentItemCardBoxDescriptor()),
        KindOf<ScriptableContentItem_Potion, ScriptableContentItem>(ScriptableContentItemPotionDescriptor()),
        KindOf<ScriptableContentItem_SummonStone, ScriptableContentItem>(ScriptableContentItemSummonStoneDescriptor()),
        KindOf<ScriptableContentItem_Warp, ScriptableContentItem>(ScriptableContentItemWarpDescriptor()),
    };
    static const std::map<std::string, KindReader<ScriptableContentData>> dataKinds = {
        KindOf<ScriptableContentData, ScriptableContentData>(ScriptableContentDataDescriptor()),
        KindOf<ScriptableContentData_SkillItem, ScriptableContentData>(ScriptableContentDataSkillItemDescriptor()),
    };
    std::string itemFolder = "tables/" + std::string(cachedItemPath);
    std::string dataFolder = "tables/" + std::string(cachedDataPath);

    auto items = ReadAssetFolder(itemFolder, itemKinds, problems);
    // The cached lists point into objects owned by dict, so they have to be emptied along with it
    // or they could keep pointers to destroyed items.
    dict.clear();
    cachedResourceItems.clear();
    cachedPotionItems.clear();
    cachedStoneItems.clear();
    cachedCardBoxItem.clear();
    for (const auto& [asset, file, row] : items) {
        std::shared_ptr<const ContentInfo> info = asset->CreateContentInfo();
        // The grade range is checked before the key is taken, so a rejected box does not block a
        // later row with the same key.
        const auto* box = dynamic_cast<const CardBoxContentItem*>(info.get());
        if (box && box->minGrade > box->maxGrade) {
            problems.Add(file, row, "minGrade", "must be at most maxGrade");
            continue;
        }
        // On a repeated key the first item stays, and the new one is destroyed at the end of this
        // pass. Skipping the rest keeps its pointer out of the cached lists.
        if (!dict.emplace(asset->_intKey, info).second) {
            problems.Add(file, row, "_intKey", "repeats a content index used by an earlier row");
            continue;
        }
        // Other kinds of content stay reachable through dict but enter none of the typed lists.
        if (!dynamic_cast<const BaseContentItem*>(info.get())) continue;
        // An item goes into the first list whose type matches, so the order of these tests decides
        // for a type that would match more than one.
        if (const auto* r = dynamic_cast<const ContentResourceItem*>(info.get()))
            cachedResourceItems.push_back(r);
        else if (const auto* p = dynamic_cast<const PotionContentItem*>(info.get()))
            cachedPotionItems.push_back(p);
        else if (const auto* s = dynamic_cast<const StoneContentItem*>(info.get()))
            cachedStoneItems.push_back(s);
        else if (const auto* c = dynamic_cast<const CardBoxContentItem*>(info.get()))
            cachedCardBoxItem.push_back(c);
    }

    // Content data has its own dictionary, so an index may occur both here and among the items
    // without counting as a repeat.
    auto datas = ReadAssetFolder(dataFolder, dataKinds, problems);
    dataDict.clear();
    cachedSkillItemDatas.clear();
    for (const auto& [asset, file, row] : datas) {
        std::shared_ptr<const ItemInfo> info = asset->CreateItemInfo();
        if (!dataDict.emplace(asset->_intKey, info).second) {
            problems.Add(file, row, "_intKey", "repeats a content data index used by an earlier row");
            continue;
        }
        if (const auto* s = dynamic_cast<const SkillItemContentData*>(info.get())) cachedSkillItemDatas.push_back(s);
    }

    // Indices the game names in code.
    struct Fixed {
        int32_t index;
        const char* what;
        // Null accepts an item of whatever kind; otherwise the function decides, and kindText
        // completes the report "must be ...".
        bool (*kindOk)(const ContentInfo*);
        const char* kindText;
    };
    static const Fixed fixed[] = {
        {GoldIndex, "gold", nullptr, nullptr},
        {RubyIndex, "ruby", nullptr, nullptr},
        {GemIndex, "gem", nullptr, nullptr},
        {EnchantStoneIndex, "enchant stone", nullptr, nullptr},
        {CardRune_01Index, "first card rune",
         [](const ContentInfo* i) { return dynamic_cast<const CardBoxContentItem*>(i) != nullptr; }, "a card box"},
        {CardRune_02Index, "second card rune",
         [](const ContentInfo* i) { return dynamic_cast<const CardBoxContentItem*>(i) != nullptr; }, "a card box"},
        {CardRune_03Index, "third card rune",
         [](const ContentInfo* i) { return dynamic_cast<const CardBoxContentItem*>(i) != nullptr; }, "a card box"},
        {potion_1, "first potion",
         [](const ContentInfo* i) { return dynamic_cast<const PotionContentItem*>(i) != nullptr; }, "a potion"},
        {potion_2, "second potion",
         [](const ContentInfo* i) { return dynamic_cast<const PotionContentItem*>(i) != nullptr; }, "a potion"},
        {potion_3, "third potion",
         [](const ContentInfo* i) { return dynamic_cast<const PotionContentItem*>(i) != nullptr; }, "a potion"},
        {ContentItem_01Index, "content item 01", nullptr, nullptr},
        {ContentItem_02Index, "content item 02", nullptr, nullptr},
        {ContentItem_03Index, "content item 03", nullptr, nullptr},
        {ContentItem_04Index, "content item 04", nullptr, nullptr},
        {ContentItem_05Index, "content item 05", nullptr, nullptr},
        {ContentItem_11Index, "content item 11", nullptr, nullptr},
        {ContentItem_15Index, "content item 15", nullptr, nullptr},
        {ContentItem_18Index, "content item 18", nullptr, nullptr},
    };
    // This has to follow the loading above. A required row that was present but rejected counts as
    // missing here, so it can appear in the problems twice.
    for (const Fixed& f : fixed) {
        std::string row = "_intKey " + std::to_string(f.index);
        auto it = dict.find(f.index);
        if (it == dict.end()) {
            problems.Add(itemFolder, row, "_intKey", std::string("is missing: the ") + f.what + " must exist");
        } else if (f.kindOk && !f.kindOk(it->second.get())) {
            problems.Add(itemFolder, row, "kind", std::string("must be ") + f.kindText + " (the " + f.what + ")");
        }
    }
}

// The result is not null even when the file cannot be read: the table is then empty and the reason
// is in problems. The dictionary is built last, once the rows are in place.
std::unique_ptr<ScriptableWeapon> ScriptableWeapon::Load(ContentProblems& problems) {
    auto table = std::make_unique<ScriptableWeapon>();
    table->assetName = std::string(DataName);
    table->weaponInfos = ReadEquipTable<WeaponInfo>(DataName, "weaponInfos", WeaponInfoDescriptor(), problems);
    table->BuildDictionary();
    return table;
}

// Follows the same path as ScriptableWeapon::Load, including the empty table on an unreadable
// file.
std::unique_ptr<ScriptableArmor> ScriptableArmor::Load(ContentProblems& problems) {
    auto table = std::make_unique<ScriptableArmor>();
    table->assetName = std::string(DataName);
    table->armorInfos = ReadEquipTable<ArmorInfo>(DataName, "armorInfos", ArmorInfoDescriptor(), problems);
    table->BuildDictionary();
    return table;
}

// Besides reading the rows, loads the sprite set that each costume names. A costume whose sprites
// fail to load is reported and left out, and the table itself is returned in every case.
std::unique_ptr<ScriptableCostume> ScriptableCostume::Load(ContentProblems& problems) {
    auto table = std::make_unique<ScriptableCostume>();
    table->assetName = std::string(DataName);
    std::string file = TablePath(DataName);
    std::vector<std::string> names;
    auto rows = ReadEquipTable<CostumeInfo>(DataName, "costumeInfos", CostumeInfoDescriptor(), problems, &names);
    for (size_t i = 0; i < rows.size(); ++i) {
        // The rows come back as const, so each is copied to have its spriteData filled in before
        // it is stored.
        auto costume = std::make_shared<CostumeInfo>(*rows[i]);
        ContentProblems spriteProblems;
        costume->spriteData = ScriptableCharacterSprites::Load(costume->spriteDataPath, &spriteProblems);
        problems.Append(spriteProblems);
        if (!costume->spriteData) {
            problems.Add(file, names[i], "spriteData",
                         "names a sprite set that does not load: " + costume->spriteDataPath);
            continue;
        }
        table->costumeInfos.push_back(std::move(costume));
    }
    // Looks at the costumes that were kept, so a default costume dropped for its sprites is
    // reported as absent too.
    bool hasDefault = false;
    for (const auto& c : table->costumeInfos) hasDefault = hasDefault || c->intKey == defaultIntKey;
    if (!hasDefault) problems.Add(file, "", "costumeInfos", "must hold costume 1, the default costume");
    return table;
}

// Returns null only when the JSON cannot be read. Repeated keys and references to absent dialogues
// are reported, but those rows stay in their lists.
std::unique_ptr<ScriptableDialogue> ScriptableDialogue::Load(ContentProblems& problems) {
    std::string file = TablePath(DataName);
    auto doc = ReadContentJson(file, problems);
    if (!doc) return nullptr;
    auto table = std::make_unique<ScriptableDialogue>();
    CheckTableKeys(*doc, file, {"dialogueInfos", "missionDialogueInfos"}, problems);
    table->dialogueInfos = ReadRows(*doc, file, "dialogueInfos", DialogueInfoDescriptor(), "intKey", problems);
    table->missionDialogueInfos =
        ReadRows(*doc, file, "missionDialogueInfos", DialogueInfoDescriptor(), "intKey", problems);
    // Both lists must be complete by now, because the dictionary stores the addresses of their
    // elements and a later growth of either vector could leave them dangling.
    table->BuildDictionary(&problems);
    // Checked after both lists are indexed, so a choice may lead to a later dialogue or to one in
    // the other list.
    for (const auto* list : {&table->dialogueInfos, &table->missionDialogueInfos}) {
        for (const DialogueInfo& d : *list)
            for (int32_t next : d.selectIndexes)
                if (!table->dict.contains(next))
                    problems.Add(file, "intKey " + std::to_string(d.intKey), "selectIndexes",
                                 "names dialogue " + std::to_string(next) + ", which does not exist");
    }
    return table;
}

// Indexes both lists by intKey. Without a problems list, repeated keys are passed over silently;
// the first entry wins either way.
void ScriptableDialogue::BuildDictionary(ContentProblems* problems) {
    dict.clear();
    auto add = [&](const std::vector<DialogueInfo>& list, const char* listName) {
        for (size_t i = 0; i < list.size(); ++i) {
            // The insertion stands first in the condition so that it happens whether or not
            // problems are collected.
            if (dict.emplace(list[i].intKey, &list[i]).second || !problems) continue;
            problems->Add(
                TablePath(DataName),
                std::string(listName) + "[" + std::to_string(i) + "] (intKey " + std::to_string(list[i].intKey) + ")",
                "intKey", "repeats a key used by an earlier dialogue");
        }
    };
    // Plain dialogues go in first and so win over a mission dialogue with the same key.
    add(dialogueInfos, "dialogueInfos");
    add(missionDialogueInfos, "missionDialogueInfos");
}

}  // namespace game
