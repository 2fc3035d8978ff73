/*
 * Reads the quest tables from a folder of JSON files, checks them, and hands them out by key or by
 * kind. The first lookup goes through Loaded, which reads the folder, builds a table per file with
 * FromJson, keeps the results in one shared store and reports the problems; later lookups reuse
 * that store. The typed getters take a table from All or Find and narrow it with dynamic_cast.
 * CheckQuestTables works on a list given by its caller and leaves the store alone. Pointers handed
 * out stay valid until a test hook replaces or resets the store.
 */
#include "game/data/scriptable_quest.hpp"

#include <set>

#include "engine/text/format.hpp"
#include "game/data/content_problems.hpp"
#include "game/data/game_util.hpp"
#include "game/data/json_field.hpp"
#include "game/data/record_descriptor.hpp"
#include "game/data/table_reading.hpp"
#include "game/missions/tables/quest_table_check.hpp"

namespace game {

// The 7 in the specialization below has to equal the number of names here, so adding a quest type
// changes both places.
inline constexpr std::string_view kQuestTypeNames[] = {
    "none", "archivePlayerLevel", "archiveMonsterCount", "archiveGachaLevel", "archiveRelicCount", "Kill_MonsterCount",
    "Gacha"};

template <>
struct JsonField<QuestType> : JsonEnumField<QuestType, kQuestTypeNames, 7> {
    static std::string TypeName() { return "QuestType"; }
};

namespace {

// Only owned holds the tables; order and byKey point into them, so the three must be replaced
// together. The loaded flag tells a finished load that found nothing from one not yet done, which
// keeps an empty folder from being read again at every lookup.
struct Tables {
    std::vector<std::unique_ptr<ScriptableQuestBase>> owned;
    std::vector<const ScriptableQuestBase*> order;
    std::map<int32_t, const ScriptableQuestBase*> byKey;
    bool loaded = false;

    void Set(std::vector<std::unique_ptr<ScriptableQuestBase>> tables) {
        owned = std::move(tables);
        order.clear();
        byKey.clear();
        // The assignment above destroyed the old tables, so both indexes are rebuilt from nothing.
        // The new objects sit on the heap behind unique_ptr, so their addresses hold for as long
        // as owned keeps them.
        for (const auto& t : owned) {
            order.push_back(t.get());
            // Of tables with the same key the first one wins here, though order lists them all.
            // Load already drops repeats, so this matters for lists passed in by tests.
            byKey.emplace(t->_intKey, t.get());
        }
        loaded = true;
    }
};

Tables& State() {
    static Tables tables;
    return tables;
}

// A bad file does not stop the load: the tables that could be built are stored, and the problems
// are reported afterwards.
Tables& Loaded() {
    Tables& t = State();
    if (!t.loaded) {
        ContentProblems problems;
        auto tables = ScriptableQuestBase::Load(problems);
        t.Set(std::move(tables));
        ReportContentProblems(ScriptableQuestBase::FolderName, problems);
    }
    return t;
}

const RecordDescriptor<ScriptableItemAndAmount>& RewardDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ScriptableItemAndAmount> d("QuestRewardItem", "the item a quest entry grants");
        d.Field("itemType", &ScriptableItemAndAmount::itemType, "the item's kind");
        d.Field("itemIntKey", &ScriptableItemAndAmount::itemIntKey, "the item's key").Required();
        d.Field("amount", &ScriptableItemAndAmount::amount, "how many; 0 or less grants nothing");
        return d;
    }();
    return d;
}

const RecordDescriptor<SimpleQuestDataInfo>& EntryDescriptor() {
    static const auto d = [] {
        RecordDescriptor<SimpleQuestDataInfo> d("SimpleQuestDataInfo", "one goal of a quest and its reward");
        // The name none is in the list of spellings, so the text alone would be accepted; the
        // check is what rejects it.
        d.Field("QuestType", &SimpleQuestDataInfo::QuestType, "what is counted")
            .Check([](const QuestType& t) { return t != QuestType::none; }, "not none")
            .Required();
        d.Field("GoalAmount", &SimpleQuestDataInfo::GoalAmount, "the count that completes the entry").Min(1);
        d.Struct("RewardItem", &SimpleQuestDataInfo::RewardItem, RewardDescriptor(), "the reward");
        return d;
    }();
    return d;
}

}  // namespace

// The number of the quest type picks the localized pattern and GoalAmount fills it in: a type with
// value 5 uses the term QuestTypeName_5. Renumbering the enum would therefore give entries the
// titles of other types. An index without an entry gives an empty title.
std::string ScriptableQuestBase::GetTitle(int32_t index) const {
    const SimpleQuestDataInfo* entry = GetData(index);
    if (!entry) return "";
    const std::string term = "QuestTypeName_" + std::to_string(static_cast<int32_t>(entry->QuestType));
    return engine::Format(GameUtil::GetLocalizedText(term), entry->GoalAmount);
}

const std::vector<const ScriptableQuestBase*>& ScriptableQuestBase::All() { return Loaded().order; }

const ScriptableQuestBase* ScriptableQuestBase::Find(int32_t key) {
    const auto& byKey = Loaded().byKey;
    auto it = byKey.find(key);
    return it == byKey.end() ? nullptr : it->second;
}

// Returns null when the table cannot be identified: the document is not an object, the kind is
// unknown, or the key is not a whole number. Problems in the rows are reported but the table is
// still returned, even with no rows at all.
std::unique_ptr<ScriptableQuestBase> ScriptableQuestBase::FromJson(const nlohmann::json& doc, const std::string& file,
                                                                   ContentProblems& problems) {
    if (!doc.is_object()) {
        problems.Add(file, "", "", "must be an object");
        return nullptr;
    }
    CheckTableKeys(doc, file, {"kind", "_intKey", "loopQuestIndex", "Datas"}, problems);
    const std::string kind = doc.value("kind", "");
    std::unique_ptr<ScriptableQuestBase> table;
    if (kind == "ScriptableArchiveQuest") {
        table = std::make_unique<ScriptableArchiveQuest>();
    } else if (kind == "ScriptableLoopQuest") {
        auto loop = std::make_unique<ScriptableLoopQuest>();
        auto index = doc.find("loopQuestIndex");
        // A missing or non-integer index leaves the member's default in place and does not reject
        // the table.
        if (index != doc.end() && index->is_number_integer()) loop->loopQuestIndex = index->get<int32_t>();
        table = std::move(loop);
    } else {
        problems.Add(file, "", "kind", "must be ScriptableArchiveQuest or ScriptableLoopQuest");
        return nullptr;
    }
    auto key = doc.find("_intKey");
    if (key == doc.end() || !key->is_number_integer()) {
        problems.Add(file, "", "_intKey", "must be the table's whole-number key");
        return nullptr;
    }
    table->_intKey = key->get<int32_t>();
    const size_t slash = file.find_last_of('/');
    const size_t dot = file.find_last_of('.');
    // The name is the file name without folder and extension: for "quests/daily.json" the slash is
    // at 6 and the dot at 12, so 5 characters are taken from 7, "daily". Without a slash, npos + 1
    // wraps to 0 and the length comes out as the dot's position.
    table->name =
        file.substr(slash == std::string::npos ? 0 : slash + 1, dot == std::string::npos ? dot : dot - slash - 1);
    table->Datas = ReadRows(doc, file, "Datas", EntryDescriptor(), nullptr, problems);
    if (table->Datas.empty()) problems.Add(file, "", "Datas", "must hold at least one entry");
    return table;
}

std::vector<std::unique_ptr<ScriptableQuestBase>> ScriptableQuestBase::Load(ContentProblems& problems) {
    std::vector<std::unique_ptr<ScriptableQuestBase>> tables;
    std::set<int32_t> keys;
    for (auto& [file, doc] : ReadContentJsonFolder(FolderName, problems)) {
        auto table = FromJson(doc, file, problems);
        if (!table) continue;
        // The first file read with a key keeps it; a later table with the same key is reported and
        // dropped.
        if (!keys.insert(table->_intKey).second) {
            problems.Add(file, "", "_intKey", "repeats the key of another quest table");
            continue;
        }
        tables.push_back(std::move(table));
    }
    return tables;
}

void CheckQuestTables(const std::vector<std::unique_ptr<ScriptableQuestBase>>& tables, ContentProblems& problems) {
    bool archive = false;
    for (const auto& t : tables) archive = archive || dynamic_cast<const ScriptableArchiveQuest*>(t.get());
    if (!archive) problems.Add(ScriptableQuestBase::FolderName, "", "", "holds no achievement quest table");
    for (int32_t loopKey : {ScriptableLoopQuest::intKey_loop_kill, ScriptableLoopQuest::intKey_loop_gacha}) {
        const ScriptableQuestBase* found = nullptr;
        for (const auto& t : tables)
            if (t->_intKey == loopKey) found = t.get();
        // Casting null gives null, so a missing key and a key held by a table of another kind are
        // reported alike.
        if (!dynamic_cast<const ScriptableLoopQuest*>(found))
            problems.Add(ScriptableQuestBase::FolderName, "", "_intKey",
                         "holds no loop quest table of key " + std::to_string(loopKey));
    }
}

void ScriptableQuestBase::SetTablesForTests(std::vector<std::unique_ptr<ScriptableQuestBase>> tables) {
    State().Set(std::move(tables));
}

// Frees the tables and clears the loaded flag, so the next lookup reads the folder again.
void ScriptableQuestBase::ResetForTests() { State() = Tables{}; }

// With several achievement tables the first in load order is used.
const ScriptableArchiveQuest* ScriptableArchiveQuest::GetArchiveQuest() {
    for (const ScriptableQuestBase* t : All())
        if (const auto* archive = dynamic_cast<const ScriptableArchiveQuest*>(t)) return archive;
    return nullptr;
}

// Gives null both for an unknown key and for a key that belongs to a table of another kind.
const ScriptableLoopQuest* ScriptableLoopQuest::FindLoopQuest(int32_t intKey) {
    return dynamic_cast<const ScriptableLoopQuest*>(Find(intKey));
}

const ScriptableLoopQuest* ScriptableLoopQuest::GetLoopQuestKill() { return FindLoopQuest(intKey_loop_kill); }
const ScriptableLoopQuest* ScriptableLoopQuest::GetLoopQuestGacha() { return FindLoopQuest(intKey_loop_gacha); }

}  // namespace game
