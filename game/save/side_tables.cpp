/*
 * Moves the player's slot lists between memory and their side tables, one row per slot, tied to
 * the character by name. Each table is described once by a SideTable constant, from which the
 * SELECT, the upsert and the binding of fields are all derived. Most loads drop slots that the
 * game data does not know, and most saves only insert or replace. Three tables are cleared before
 * they are written. Errors leave as SqliteError, and no transaction is opened here, so a caller
 * that needs all or nothing must open one around these calls.
 */
#include <fmt/format.h>

#include <limits>
#include <type_traits>

#include "engine/core/game_object.hpp"
#include "game/core/player/player.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/data/scriptable_quest.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/save/local_database.hpp"
#include "game/save/slot_field.hpp"
#include "game/shop/scriptable_shop.hpp"

namespace game {

namespace {

// NULL, text, a real or a row that is too short all throw, so a damaged value stops the load
// instead of turning into 0.
int64_t Int64(const SqlRow& row, size_t i) {
    if (i >= row.size() || !std::holds_alternative<int64_t>(row[i]))
        throw SqliteError(20, fmt::format("column {} is not an integer", i));
    return std::get<int64_t>(row[i]);
}

// Throws rather than letting the cast wrap: 2147483648 would otherwise arrive as -2147483648.
int32_t Int32(const SqlRow& row, size_t i) {
    int64_t v = Int64(row, i);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw SqliteError(20, fmt::format("column {} holds {}, outside 32 bits", i, v));
    return static_cast<int32_t>(v);
}

// Rows are found by the game object's name, so a load must use the same name the save was made
// under.
SqlParams Who(const Player& p) { return {{"character", p.gameObject()->name}}; }

// A side table's columns after `character`, in the order the table declares them, so one list reads the rows
// and writes them back.
template <typename Slot>
struct SideTable {
    const char* name;
    // The order matters because the upsert names no columns. Two entries swapped here would store
    // each value in the other's column without an error, as they are all integers.
    SlotFields<Slot> columns;

    // For the costumes this gives "SELECT `Index`, `level`, `amount` FROM character_costumes WHERE
    // `character`=@character". Field i of a result row therefore belongs to entry i of the list.
    // The backticks are needed because Index is an SQL keyword.
    std::string SelectSql() const {
        std::string cols;
        for (const auto& c : columns) cols += fmt::format("{}`{}`", cols.empty() ? "" : ", ", c.name);
        return fmt::format("SELECT {} FROM {} WHERE `character`=@character", cols, name);
    }
    // For the costumes this gives "INSERT OR REPLACE INTO character_costumes VALUES (@character,
    // @Index, @level, @amount)". A row is replaced only where the table's own key matches, and
    // `character` must be the table's first column.
    std::string UpsertSql() const {
        std::string params;
        for (const auto& c : columns) params += fmt::format(", @{}", c.name);
        return fmt::format("INSERT OR REPLACE INTO {} VALUES (@character{})", name, params);
    }
};

// Appends the character's rows that `keep` accepts.
template <typename Slot, typename Keep>
void LoadRows(const SideTable<Slot>& table, const Player& p, std::vector<Slot>& into, Keep keep) {
    // If a value throws midway, the slots accepted before it are already in the list.
    for (const auto& row : LocalDatabase::ExecuteQuery(table.SelectSql(), Who(p))) {
        Slot s;
        for (size_t i = 0; i < table.columns.size(); ++i)
            table.columns[i].Visit(s, [&](auto& field) {
                // The type of the slot's member decides how strictly the value is read: an int32_t
                // gets the range check, anything else is read as 64 bits.
                if constexpr (std::is_same_v<decltype(field), int32_t&>)
                    field = Int32(row, i);
                else
                    field = Int64(row, i);
            });
        if (keep(s)) into.push_back(s);
    }
}

template <typename Slot>
void LoadRows(const SideTable<Slot>& table, const Player& p, std::vector<Slot>& into) {
    LoadRows(table, p, into, [](const Slot&) { return true; });
}

// One INSERT OR REPLACE per slot, through the statement kept prepared on the connection.
template <typename Slot>
void UpsertAll(const SideTable<Slot>& table, const Player& p, const std::vector<Slot>& slots) {
    // An empty list does nothing at all, not even the check for an open database, and leaves the
    // table's rows in place. Lists that can shrink to nothing need DeleteFor first.
    if (slots.empty()) return;
    const std::string& name = p.gameObject()->name;
    // Throwing keeps a save without a database from passing as done.
    if (!LocalDatabase::connection) throw SqliteError(21, "the save database is not open");
    SqliteStatement& st = LocalDatabase::connection->Prepared(table.UpsertSql());
    for (const auto& s : slots) {
        st.Bind("@character", std::string_view(name));
        // Parameters are bound by the same names UpsertSql wrote, and the braces allow only a
        // conversion to 64 bits that cannot lose anything.
        for (const auto& c : table.columns)
            c.Visit(s, [&](const auto& field) { st.Bind(fmt::format("@{}", c.name), int64_t{field}); });
        while (st.Step()) {
        }
        // The statement outlives this call, so it is made ready both for the next slot and for the
        // next save.
        st.Reset();
    }
}

template <typename Slot>
void DeleteFor(const SideTable<Slot>& table, const Player& p) {
    LocalDatabase::ExecuteNonQuery(fmt::format("DELETE FROM {} WHERE character = @character", table.name), Who(p));
}

// A key the game data does not define counts as not summonable, the same as a monster with the
// flag off.
bool MonsterSummonable(int32_t key) {
    const auto& dict = ScriptableMonster::Instance().dict;
    auto it = dict.find(key);
    return it != dict.end() && it->second.enableSummon;
}

const SideTable<EquipmentSlot> kEquipments{"character_equipments",
                                           {{"Index", &EquipmentSlot::Index},
                                            {"level", &EquipmentSlot::Level},
                                            {"amount", &EquipmentSlot::Amount},
                                            {"cardSlot1", &EquipmentSlot::CardSlot1},
                                            {"cardSlot2", &EquipmentSlot::CardSlot2}}};
const SideTable<CostumeSlot> kCostumes{
    "character_costumes",
    {{"Index", &CostumeSlot::Index}, {"level", &CostumeSlot::Level}, {"amount", &CostumeSlot::Amount}}};
const SideTable<ArmorSlot> kArmors{"character_armor",
                                   {{"Index", &ArmorSlot::Index},
                                    {"level", &ArmorSlot::Level},
                                    {"amount", &ArmorSlot::Amount},
                                    {"cardSlot1", &ArmorSlot::CardSlot1},
                                    {"cardSlot2", &ArmorSlot::CardSlot2}}};
// Here amount stands before level, the reverse of the equipment, costume and armor tables. Copying
// their order would swap the two on each save.
const SideTable<SummonSlot> kSummons{"character_summons",
                                     {{"Index", &SummonSlot::intKey},
                                      {"amount", &SummonSlot::amount},
                                      {"level", &SummonSlot::level},
                                      {"exp", &SummonSlot::exp},
                                      {"itemAmount", &SummonSlot::itemAmount},
                                      {"advance", &SummonSlot::advance}}};
// Value holds a monster's key: the load tests it, and not SlotIndex, against the monster data.
const SideTable<AttachSummonSlot> kAttachSummons{
    "character_attach_summons", {{"SlotIndex", &AttachSummonSlot::SlotIndex}, {"Value", &AttachSummonSlot::Value}}};
const SideTable<PackageSlot> kPackages{
    "character_packages",
    {{"Index", &PackageSlot::Index}, {"IptTotalDay", &PackageSlot::IptTotalDay}, {"State", &PackageSlot::State}}};
const SideTable<DungeonSlot> kDungeons{"character_dungeons",
                                       {{"Index", &DungeonSlot::Index},
                                        {"DayNo", &DungeonSlot::DayNo},
                                        {"PlayCount", &DungeonSlot::PlayCount},
                                        {"Score", &DungeonSlot::Score}}};
const SideTable<SeasonPassSlot> kSeasonPass{"character_season_pass",
                                            {{"IntKey", &SeasonPassSlot::IntKey},
                                             {"FreePassCount", &SeasonPassSlot::FreePassCount},
                                             {"BMPassCount", &SeasonPassSlot::BMPassCount},
                                             {"State", &SeasonPassSlot::State},
                                             {"DayNo", &SeasonPassSlot::DayNo},
                                             {"Progress", &SeasonPassSlot::Progress}}};
const SideTable<QuestSlot> kQuests{"character_quests",
                                   {{"QuestIntKey", &QuestSlot::QuestIntKey},
                                    {"Index", &QuestSlot::Index},
                                    {"Progress", &QuestSlot::Progress},
                                    {"Completed", &QuestSlot::Completed}}};
// The file check lists this Amount and the summons' exp as 64-bit columns. Their members must be
// as wide, or a large value that passes the check would throw on load.
const SideTable<ContentResourceSlot> kContentResources{
    "character_content_resource", {{"Index", &ContentResourceSlot::Index}, {"Amount", &ContentResourceSlot::Amount}}};
const SideTable<ProgressMissionSlot> kProgressMissions{
    "character_progress_mission",
    {{"IntKey", &ProgressMissionSlot::IntKey}, {"Progress", &ProgressMissionSlot::Progress}}};
const SideTable<CompletedMissionSlot> kCompletedMissions{
    "character_completed_mission",
    {{"Chapter", &CompletedMissionSlot::Chapter}, {"BitValue", &CompletedMissionSlot::BitValue}}};

}  // namespace

// Clearing first lets a player be loaded again without doubled slots. A slot whose weapon the game
// data does not define is left out of the list, but its row stays in the table because
// SaveEquipments deletes nothing; it loads again once the data defines the weapon.
void LocalDatabase::LoadEquipments(Player& p) {
    p.equipments.clear();
    LoadRows(kEquipments, p, p.equipments,
             [](const EquipmentSlot& s) { return ScriptableWeapon::Instance().GetWeaponInfo(s.Index) != nullptr; });
}

void LocalDatabase::LoadCostumes(Player& p) {
    p.costumes.clear();
    LoadRows(kCostumes, p, p.costumes,
             [](const CostumeSlot& s) { return ScriptableCostume::Instance().GetCostumeInfo(s.Index) != nullptr; });
}

void LocalDatabase::LoadArmors(Player& p) {
    p.armors.clear();
    LoadRows(kArmors, p, p.armors,
             [](const ArmorSlot& s) { return ScriptableArmor::Instance().GetArmorInfo(s.Index) != nullptr; });
}

void LocalDatabase::LoadSummons(Player& p) {
    p.summons.clear();
    LoadRows(kSummons, p, p.summons, [](const SummonSlot& s) { return MonsterSummonable(s.intKey); });
}

void LocalDatabase::LoadAttachSummons(Player& p) {
    p.attachSummons.clear();
    LoadRows(kAttachSummons, p, p.attachSummons, [](const AttachSummonSlot& s) { return MonsterSummonable(s.Value); });
}

void LocalDatabase::LoadPackages(Player& p) {
    p.packages.clear();
    LoadRows(kPackages, p, p.packages,
             [](const PackageSlot& s) { return ScriptableShop::Instance().dict.count(s.Index) > 0; });
}

// No filter is applied, so a dungeon slot is kept whatever its Index.
void LocalDatabase::LoadDungeons(Player& p) {
    p.dungeons.clear();
    LoadRows(kDungeons, p, p.dungeons);
}

void LocalDatabase::LoadSeasonPass(Player& p) {
    p.seasonPassList.clear();
    LoadRows(kSeasonPass, p, p.seasonPassList,
             [](const SeasonPassSlot& s) { return ScriptableShop::Instance().FindShopInfo(s.IntKey) != nullptr; });
}

void LocalDatabase::LoadQuests(Player& p) {
    p.quests.clear();
    LoadRows(kQuests, p, p.quests, [](const QuestSlot& s) { return ScriptableQuestBase::Defines(s.QuestIntKey); });
}

// This load and the two after it add to what the list already holds, so they expect a player whose
// lists start empty.
void LocalDatabase::LoadContentResources(Player& p) { LoadRows(kContentResources, p, p.ContentResources); }

void LocalDatabase::LoadProgressMissions(Player& p) { LoadRows(kProgressMissions, p, p.progressMissions); }

void LocalDatabase::LoadCompletedMissions(Player& p) { LoadRows(kCompletedMissions, p, p.completedMissions); }

// Only slots present in the list are written. One removed from it would keep its row and return on
// the next load, so this form suits lists that do not lose entries.
void LocalDatabase::SaveEquipments(const Player& p) { UpsertAll(kEquipments, p, p.equipments); }

void LocalDatabase::SaveCostumes(const Player& p) { UpsertAll(kCostumes, p, p.costumes); }

void LocalDatabase::SaveArmors(const Player& p) { UpsertAll(kArmors, p, p.armors); }

void LocalDatabase::SaveSummons(const Player& p) { UpsertAll(kSummons, p, p.summons); }

void LocalDatabase::SaveAttachSummons(const Player& p) { UpsertAll(kAttachSummons, p, p.attachSummons); }

void LocalDatabase::SavePackages(const Player& p) { UpsertAll(kPackages, p, p.packages); }

void LocalDatabase::SaveDungeons(const Player& p) { UpsertAll(kDungeons, p, p.dungeons); }

void LocalDatabase::SaveSeasonPass(const Player& p) { UpsertAll(kSeasonPass, p, p.seasonPassList); }

void LocalDatabase::SaveQuests(const Player& p) { UpsertAll(kQuests, p, p.quests); }

// The three lists the player removes entries from are rewritten whole, so a removed entry loses its row. An
// empty list still clears the table: otherwise the last spent resource would come back on the next load.
void LocalDatabase::SaveContentResources(const Player& p) {
    // The delete has to come first, as the other way round it would remove the rows just written.
    // If the insert then fails, only a surrounding transaction brings the old rows back.
    DeleteFor(kContentResources, p);
    UpsertAll(kContentResources, p, p.ContentResources);
}

void LocalDatabase::SaveProgressMissions(const Player& p) {
    // With three rows stored and two missions left in the list, three rows are deleted and two
    // written, so the third does not come back.
    DeleteFor(kProgressMissions, p);
    UpsertAll(kProgressMissions, p, p.progressMissions);
}

void LocalDatabase::SaveCompletedMissions(const Player& p) {
    // Clears this character's rows only; those of other characters in the same table stay.
    DeleteFor(kCompletedMissions, p);
    UpsertAll(kCompletedMissions, p, p.completedMissions);
}

}  // namespace game
