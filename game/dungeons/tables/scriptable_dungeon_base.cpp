/*
 * Loads the dungeon tables from their folder and serves them by key or by fixed asset name. The
 * first access through dict() runs LoadAll, which fills one shared store: it owns the tables and
 * holds a map of plain pointers into them. ReadFolder picks a reader by the file's "kind", drops
 * unusable or repeated tables and reports them, without touching the store. Tests can put their
 * own tables into the store, and LoadAll then indexes those instead of reading the folder.
 */
#include "game/dungeons/tables/scriptable_dungeon_base.hpp"

#include <functional>
#include <set>

#include "engine/log/log.hpp"
#include "game/data/game_util.hpp"
#include "game/data/record_descriptor.hpp"
#include "game/data/table_reading.hpp"
#include "game/dungeons/tables/dungeon_descriptors.hpp"
#include "game/dungeons/tables/scriptable_dungeon_kinds.hpp"

namespace game {
namespace {

struct DungeonStore {
    std::vector<std::unique_ptr<ScriptableDungeonBase>> tables;
    // Points into tables, so it has to be rebuilt whenever tables is replaced.
    std::map<int32_t, const ScriptableDungeonBase*> cache;
    bool built = false;
    bool forTests = false;
};

DungeonStore& Store() {
    static DungeonStore store;
    return store;
}

using KindReader = std::function<std::unique_ptr<ScriptableDungeonBase>(const nlohmann::json&, const RowPlace&)>;

template <typename Kind>
std::pair<std::string, KindReader> KindOf(const RecordDescriptor<Kind>& d) {
    // The lambda keeps a reference to the descriptor, which must therefore live as long as the
    // reader. The descriptors passed in Kinds() are function-local statics and do. A failed read
    // gives null, and ReadFolder skips that file.
    return {d.name(), [&d](const nlohmann::json& row, const RowPlace& at) -> std::unique_ptr<ScriptableDungeonBase> {
                auto table = std::make_unique<Kind>();
                if (!d.Read(row, *table, at)) return nullptr;
                return table;
            }};
}

// Readers by the name expected in "kind". A new dungeon kind has to be added here, or its files
// are reported as having an unknown kind.
const std::map<std::string, KindReader>& Kinds() {
    static const std::map<std::string, KindReader> kinds = {
        KindOf<ScriptableDungeonSummon>(ScriptableDungeonSummonDescriptor()),
        KindOf<ScriptableDungeonDamageRace>(ScriptableDungeonDamageRaceDescriptor()),
        KindOf<ScriptableDungeonTrainer>(ScriptableDungeonTrainerDescriptor()),
        KindOf<ScriptableDungeonPvp>(ScriptableDungeonPvpDescriptor()),
        KindOf<ScriptableDungeonAdvance>(
            DungeonBaseKindDescriptor<ScriptableDungeonAdvance>("ScriptableDungeonAdvance")),
        KindOf<ScriptableDungeonCoopTower>(
            DungeonBaseKindDescriptor<ScriptableDungeonCoopTower>("ScriptableDungeonCoopTower")),
        KindOf<ScriptableDungeonGuild>(DungeonBaseKindDescriptor<ScriptableDungeonGuild>("ScriptableDungeonGuild")),
        KindOf<ScriptableDungeonTower>(DungeonBaseKindDescriptor<ScriptableDungeonTower>("ScriptableDungeonTower")),
        KindOf<ScriptableDungeonWave>(DungeonBaseKindDescriptor<ScriptableDungeonWave>("ScriptableDungeonWave")),
        KindOf<ScriptableDungeonWaveGold>(
            DungeonBaseKindDescriptor<ScriptableDungeonWaveGold>("ScriptableDungeonWaveGold")),
    };
    return kinds;
}

std::string AssetNameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // "Dungeons/dungeon_pvp.json" becomes "dungeon_pvp". The size test leaves a file named just
    // ".json" as it is.
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
    return name;
}

// Each kind table must carry the key the game names it by.
void CheckFixedKinds(const std::vector<std::unique_ptr<ScriptableDungeonBase>>& tables, ContentProblems& problems) {
    struct Fixed {
        const char* name;
        int32_t key;
        DungeonType type;
    };
    static const Fixed fixed[] = {{"dungeon_damage_race", 1, DungeonType::Damage_Race},
                                  {"dungeon_pvp", 2, DungeonType::PVP},
                                  {"dungeon_summon", 3, DungeonType::Summon},
                                  {"dungeon_trainer", 4, DungeonType::Trainer}};
    const std::string folder = "tables/" + std::string(ScriptableDungeonBase::FolderName);
    for (const Fixed& f : fixed) {
        const ScriptableDungeonBase* found = nullptr;
        for (const auto& t : tables)
            if (t->assetName == f.name) found = t.get();
        const std::string file = folder + "/" + f.name + ".json";
        // A table whose file exists but was rejected while reading is not in the list either, so
        // it is reported here in addition to its own problem.
        if (!found) {
            problems.Add(file, "", "", "is missing: the game names this dungeon table");
            continue;
        }
        if (found->_intKey != f.key) problems.Add(file, "", "_intKey", "must be " + std::to_string(f.key));
        if (found->dungeonType != f.type) problems.Add(file, "", "dungeonType", "does not match the table's kind");
    }
}

}  // namespace

std::vector<std::unique_ptr<ScriptableDungeonBase>> ScriptableDungeonBase::ReadFolder(ContentProblems& problems) {
    std::vector<std::unique_ptr<ScriptableDungeonBase>> out;
    const std::string folder = "tables/" + std::string(FolderName);
    auto files = ReadContentJsonFolder(folder, problems);
    if (files.empty()) problems.Add(folder, "", "", "holds no dungeon tables");
    std::set<std::string> names;
    std::set<int32_t> keys;
    for (const auto& [file, doc] : files) {
        RowPlace at{file, "", &problems};
        // The tests run in this order because a const json must not be indexed with a missing key.
        // A document without a usable kind ends up in the unknown-kind report below instead of
        // throwing.
        std::string kind = doc.is_object() && doc.contains("kind") && doc["kind"].is_string()
                               ? doc["kind"].get<std::string>()
                               : std::string();
        auto k = Kinds().find(kind);
        if (k == Kinds().end()) {
            std::string choices;
            for (const auto& [name, reader] : Kinds()) choices += (choices.empty() ? "" : ", ") + name;
            at.Problem("kind", "must be one of " + choices);
            continue;
        }
        auto table = k->second(doc, at);
        if (!table) continue;
        table->assetName = AssetNameOf(file);
        // The name is compared without its folder, and the first file read keeps it. Names must be
        // unique because texts and KindInstance go by them.
        if (!names.insert(table->assetName).second) {
            problems.Add(file, "", "",
                         "Resources folder contains multiple ScriptableDungeon with the name " + table->assetName);
            continue;
        }
        // The first table read keeps the key; the later one is reported and dropped, so it cannot
        // vanish unnoticed when LoadAll fills the map.
        if (!keys.insert(table->_intKey).second) {
            problems.Add(file, "", "_intKey", "repeats the key of another dungeon table");
            continue;
        }
        out.push_back(std::move(table));
    }
    // Runs after the loop because a missing table is known just when all files have been read.
    CheckFixedKinds(out, problems);
    return out;
}

void ScriptableDungeonBase::LoadAll() {
    DungeonStore& s = Store();
    if (!s.forTests) {
        ContentProblems problems;
        // Replacing the tables destroys the previous ones, so pointers obtained earlier from
        // dict() or Find() are no longer valid after a reload.
        s.tables = ReadFolder(problems);
        ReportContentProblems(FolderName, problems);
    }
    s.cache.clear();
    // emplace keeps the first table of a key. This matters for test tables, which do not pass the
    // duplicate check of ReadFolder.
    for (const auto& t : s.tables) s.cache.emplace(t->_intKey, t.get());
    // Set last, so that if an earlier step throws, the next dict() call loads again.
    s.built = true;
}

const std::map<int32_t, const ScriptableDungeonBase*>& ScriptableDungeonBase::dict() {
    if (!Store().built) LoadAll();
    return Store().cache;
}

const ScriptableDungeonBase* ScriptableDungeonBase::Find(int32_t key) {
    const auto& d = dict();
    auto it = d.find(key);
    return it == d.end() ? nullptr : it->second;
}

void ScriptableDungeonBase::SetTablesForTests(std::vector<std::unique_ptr<ScriptableDungeonBase>> tables) {
    DungeonStore& s = Store();
    s.tables = std::move(tables);
    s.forTests = true;
    // Forces the next dict() call to rebuild the map. Until then the map still refers to the
    // tables just destroyed, so reads have to go through dict().
    s.built = false;
}

void ScriptableDungeonBase::ResetForTests() {
    DungeonStore& s = Store();
    s.tables.clear();
    s.cache.clear();
    s.built = false;
    s.forTests = false;
}

std::string ScriptableDungeonBase::GetName() const { return GameUtil::GetLocalizedText("Dungeon_Name_" + assetName); }
std::string ScriptableDungeonBase::GetDesc() const { return GameUtil::GetLocalizedText("Dungeon_Desc_" + assetName); }

namespace {
template <typename Kind>
const Kind* KindInstance(const char* dataName) {
    // Removes the folder name and the separator behind it, 9 characters: "Dungeons/dungeon_pvp"
    // leaves "dungeon_pvp". A dataName shorter than that makes substr throw.
    const std::string name = std::string(dataName).substr(std::string(ScriptableDungeonBase::FolderName).size() + 1);
    for (const auto& [key, table] : ScriptableDungeonBase::dict())
        if (table->assetName == name) return dynamic_cast<const Kind*>(table);
    return nullptr;
}
}  // namespace

// Like the other Instance functions, looks the table up anew on each call, so it follows a reload
// or a test's tables. The result is null when the table was not loaded.
const ScriptableDungeonSummon* ScriptableDungeonSummon::Instance() {
    return KindInstance<ScriptableDungeonSummon>(DataName);
}
const ScriptableDungeonDamageRace* ScriptableDungeonDamageRace::Instance() {
    return KindInstance<ScriptableDungeonDamageRace>(DataName);
}
const ScriptableDungeonTrainer* ScriptableDungeonTrainer::Instance() {
    return KindInstance<ScriptableDungeonTrainer>(DataName);
}
const ScriptableDungeonPvp* ScriptableDungeonPvp::Instance() { return KindInstance<ScriptableDungeonPvp>(DataName); }

}  // namespace game
