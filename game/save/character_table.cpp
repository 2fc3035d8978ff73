/*
 * Moves a player's character between the live Player object and the SQLite save, and lists, finds
 * and deletes saved characters. Loading clones the first player template, fills the clone from the
 * characters row by column position, then lets one loader per child table add the rest. Saving
 * runs the same way in reverse, the main row first and the child tables after it. The column order
 * in the insert, in the reader and in the schema must therefore agree. Bad column values are
 * thrown as SqliteError, which LoadCharacter turns into a logged null.
 */
#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "engine/assets/game_object_template.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/player/player.hpp"
#include "game/save/local_database.hpp"
#include "game/save/save_character_db.hpp"

namespace game {

namespace {

// Disengaged means no override, and GetPlayerTemplates then reads the game's assets. The static
// sits inside a function so that it is built on first use.
std::optional<std::vector<const Player*>>& TemplateOverride() {
    static std::optional<std::vector<const Player*>> templates;
    return templates;
}

// Throws on a wrong type instead of converting, so a text or null value stops the load rather than
// becoming a zero on the character.
int64_t AsInt64(const SqlValue& v, const char* column) {
    if (!std::holds_alternative<int64_t>(v)) throw SqliteError(20, fmt::format("column {} is not an integer", column));
    return std::get<int64_t>(v);
}

// The range is tested on the 64-bit value before the cast, since narrowing first would hide the
// overflow: 2147483648 throws here instead of turning into some other number.
int32_t AsInt32(const SqlValue& v, const char* column) {
    int64_t i = AsInt64(v, column);
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
        throw SqliteError(20, fmt::format("column {} holds {}, outside 32 bits", column, i));
    return static_cast<int32_t>(i);
}

// Accepts both numeric types, so a whole number stored as 5 is read as 5.0; text and null still
// throw.
double AsReal(const SqlValue& v, const char* column) {
    if (std::holds_alternative<double>(v)) return std::get<double>(v);
    if (std::holds_alternative<int64_t>(v)) return static_cast<double>(std::get<int64_t>(v));
    throw SqliteError(20, fmt::format("column {} is not a number", column));
}

// The values are matched to the columns by position, not by name, so these 26 must stay in the
// order of the characters table in kSchema. OR REPLACE lets the same statement create a character
// or overwrite the row that has its name.
constexpr const char* kInsertCharacter =
    "INSERT OR REPLACE INTO characters VALUES (@name, @tamerGrade, @x, @y, @level, @experience, @gold, @bmGem, "
    "@freeGem, @ruby, @enchantStone, @stat_attack, @stat_healthMax, @stat_healthRecovery, @attach_EquipIndex, "
    "@attach_CostumeIndex, @attach_PetIndex, @gachaLevel, @gachaExp, @TotalPayValue, @UseTotalPayValue, "
    "@LastUptMin, @respawnKey, @Advance, @PropCount, @PostRewardCount)";

// The braces in int64_t{...} forbid narrowing, so a field later changed to a floating type fails
// to compile here instead of losing its fraction. The armor index goes into the column called
// attach_PetIndex, and ReadCharacter takes it back from there.
void WriteCharacterRow(const Player& p) {
    engine::Vector3 at = p.transform()->position();
    LocalDatabase::ExecuteNonQuery(kInsertCharacter, {{"name", p.gameObject()->name},
                                                      {"tamerGrade", int64_t{p.TamerGrade}},
                                                      {"x", static_cast<double>(RoundSavedCoordinate(at.x))},
                                                      {"y", static_cast<double>(RoundSavedCoordinate(at.y))},
                                                      {"level", int64_t{p.level}},
                                                      {"experience", p.experience},
                                                      {"gold", p.gold},
                                                      {"bmGem", p._bmGem},
                                                      {"freeGem", p._freeGem},
                                                      {"ruby", p.ruby},
                                                      {"enchantStone", p.enchantStone},
                                                      {"stat_attack", int64_t{p.StatLevel_Attack}},
                                                      {"stat_healthMax", int64_t{p.StatLevel_HealthMax}},
                                                      {"stat_healthRecovery", int64_t{p.StatLevel_HealthRecovery}},
                                                      {"attach_EquipIndex", int64_t{p.AttachEquipIndex}},
                                                      {"attach_CostumeIndex", int64_t{p.AttachCostumeIndex}},
                                                      {"attach_PetIndex", int64_t{p.AttachArmorIndex}},
                                                      {"gachaLevel", int64_t{p.gachaLevel}},
                                                      {"gachaExp", int64_t{p.gachaExp}},
                                                      {"TotalPayValue", int64_t{p.TotalPayValue}},
                                                      {"UseTotalPayValue", int64_t{p.UseTotalPayValue}},
                                                      {"LastUptMin", int64_t{p.LastUptMin}},
                                                      {"respawnKey", int64_t{p.respawnKey}},
                                                      {"Advance", int64_t{p.Advance}},
                                                      {"PropCount", int64_t{p.PropCount}},
                                                      {"PostRewardCount", int64_t{p.PostRewardCount}}});
}

}  // namespace

// Returns pointers into the loaded templates, which are not live players. The order matters,
// because ReadCharacter clones the first one.
std::vector<const Player*> LocalDatabase::GetPlayerTemplates() {
    if (TemplateOverride()) return *TemplateOverride();
    std::vector<const Player*> out;
    for (auto* tmpl : engine::Resources::LoadAll<engine::GameObjectTemplate>("templates/Entities/Players")) {
        // Assets without a root object or without a Player on the root are passed over, so the
        // list may come out empty.
        if (!tmpl || !tmpl->root()) continue;
        if (auto* p = tmpl->root()->GetComponent<Player>()) out.push_back(p);
    }
    return out;
}

// An empty list removes the override and brings the asset lookup back, which ResetForTests relies
// on. It therefore cannot be used to imitate a game without templates.
void LocalDatabase::SetPlayerTemplatesForTests(std::vector<const Player*> templates) {
    if (templates.empty())
        TemplateOverride().reset();
    else
        TemplateOverride() = std::move(templates);
}

std::vector<std::string> LocalDatabase::GetCharacterNames() {
    std::vector<std::string> names;
    for (const auto& row : ExecuteQuery("SELECT `name` FROM characters WHERE name != ''")) {
        if (std::holds_alternative<std::string>(row.front())) names.push_back(std::get<std::string>(row.front()));
    }
    return names;
}

// The name column is NOCASE in the schema, so "Hero" and "hero" count as the same character. As it
// is also the primary key, the count is 0 or 1.
bool LocalDatabase::CharacterExists(const std::string& name) {
    SqlValue v = ExecuteScalar("SELECT Count(*) FROM characters WHERE name=@name", {{"name", name}});
    return std::holds_alternative<int64_t>(v) && std::get<int64_t>(v) == 1;
}

// Returns null when there is no such character or no usable template, and throws SqliteError when
// the row holds bad data. On success the returned player belongs to a newly instantiated object in
// the game.
Player* LocalDatabase::ReadCharacter(const std::string& name) {
    auto templates = GetPlayerTemplates();
    auto rows = ExecuteQuery("SELECT * FROM characters WHERE name=@name", {{"name", name}});
    if (rows.size() != 1) return nullptr;
    if (templates.empty() || !templates.front()) {
        engine::Log::Error("No player template to load the character {} into.", name);
        return nullptr;
    }
    const SqlRow& r = rows.front();
    // Checked before the template is cloned, so a short row leaves no object behind, and the fixed
    // indexes 0 to 25 below stay within the row.
    if (r.size() < 26) throw SqliteError(20, "the characters row has too few columns");
    engine::GameObject* go = engine::Instantiate(templates.front()->gameObject());
    Player* p = go ? go->GetComponent<Player>() : nullptr;
    if (!p) {
        if (go) engine::Object::Destroy(go);
        engine::Log::Error("The player template carries no player for the character {}.", name);
        return nullptr;
    }
    try {
        // The stored spelling is preferred over the requested one because the lookup ignores case:
        // asking for "hero" can find "Hero". The name has to be set before the child tables are
        // handled, as their rows are keyed by character name.
        go->name = std::holds_alternative<std::string>(r[0]) ? std::get<std::string>(r[0]) : name;
        p->TamerGrade = AsInt32(r[1], "tamerGrade");
        float x = RoundSavedCoordinate(static_cast<float>(AsReal(r[2], "x")));
        float y = RoundSavedCoordinate(static_cast<float>(AsReal(r[3], "y")));
        p->level = AsInt32(r[4], "level");
        p->experience = AsInt64(r[5], "experience");
        p->gold = AsReal(r[6], "gold");
        p->_bmGem = AsInt64(r[7], "bmGem");
        p->_freeGem = AsInt64(r[8], "freeGem");
        p->ruby = AsInt64(r[9], "ruby");
        p->enchantStone = AsInt64(r[10], "enchantStone");
        p->StatLevel_Attack = AsInt32(r[11], "stat_attack");
        p->StatLevel_HealthMax = AsInt32(r[12], "stat_healthMax");
        p->StatLevel_HealthRecovery = AsInt32(r[13], "stat_healthRecovery");
        p->AttachEquipIndex = AsInt32(r[14], "attach_EquipIndex");
        p->AttachCostumeIndex = AsInt32(r[15], "attach_CostumeIndex");
        p->AttachArmorIndex = AsInt32(r[16], "attach_PetIndex");
        p->gachaLevel = AsInt32(r[17], "gachaLevel");
        p->gachaExp = AsInt32(r[18], "gachaExp");
        p->TotalPayValue = AsInt32(r[19], "TotalPayValue");
        p->UseTotalPayValue = AsInt32(r[20], "UseTotalPayValue");
        p->LastUptMin = AsInt32(r[21], "LastUptMin");
        p->respawnKey = AsInt32(r[22], "respawnKey");
        p->Advance = AsInt32(r[23], "Advance");
        p->PropCount = AsInt32(r[24], "PropCount");
        p->PostRewardCount = AsInt32(r[25], "PostRewardCount");
        // The transform is placed first, then the agent is warped to the same point. If that point
        // is off the navigation mesh, for example after a map change, both go to the default
        // position so that they agree. A player without an agent keeps the saved position
        // unchecked.
        go->transform()->SetPosition({x, y, 0});
        if (p->agent) {
            p->agent->Warp({x, y});
            if (!p->agent->isOnNavMesh()) {
                p->agent->Warp({Player::g_DefaultPosition.x, Player::g_DefaultPosition.y});
                go->transform()->SetPosition({Player::g_DefaultPosition.x, Player::g_DefaultPosition.y, 0});
            }
        }
        LoadEquipments(*p);
        LoadCostumes(*p);
        LoadArmors(*p);
        LoadSummons(*p);
        LoadAttachSummons(*p);
        LoadPackages(*p);
        LoadDungeons(*p);
        LoadSeasonPass(*p);
        LoadQuests(*p);
        LoadContentResources(*p);
        LoadProgressMissions(*p);
        LoadCompletedMissions(*p);
    } catch (...) {
        // The clone is already in the game at this point, so a failure in a column or a child
        // table has to remove it, or a half-filled player would remain. The error still reaches
        // LoadCharacter.
        engine::Object::Destroy(go);
        throw;
    }
    return p;
}

// Reading a save never ends the game: what cannot be read is logged and the character is not loaded.
Player* LocalDatabase::LoadCharacter(const std::string& name) {
    try {
        return ReadCharacter(name);
    } catch (const SqliteError& e) {
        engine::Log::Error("{}: the character {} cannot be read: {}", databaseFileName, name, e.what());
        return nullptr;
    }
}

// Opens no transaction of its own. Called inside RunInTransaction, an error in a late table also
// undoes the rows written before it; outside one, each statement commits separately.
void LocalDatabase::SaveCharacter(const Player& p) {
    WriteCharacterRow(p);
    SaveEquipments(p);
    SaveCostumes(p);
    SaveArmors(p);
    SaveSummons(p);
    SaveAttachSummons(p);
    SavePackages(p);
    SaveDungeons(p);
    SaveSeasonPass(p);
    SaveQuests(p);
    SaveContentResources(p);
    SaveProgressMissions(p);
    SaveCompletedMissions(p);
}

// Writes the main row only; the child tables are left untouched.
void LocalDatabase::InsertCharacter(const Player& p) { WriteCharacterRow(p); }

// Lists the twelve tables that hold a character column. A new one added to kSchema must be added
// here too, or its rows would outlive the character and be picked up by a later one of the same
// name.
void LocalDatabase::DeleteCharacter(const std::string& name) {
    static const char* const kTables[] = {"character_completed_mission", "character_progress_mission",
                                          "character_content_resource",  "character_quests",
                                          "character_season_pass",       "character_dungeons",
                                          "character_packages",          "character_summons",
                                          "character_attach_summons",    "character_armor",
                                          "character_costumes",          "character_equipments"};
    // SQL cannot bind a table name as a parameter, so it is formatted in from the fixed list; the
    // character name is bound.
    for (const char* table : kTables)
        ExecuteNonQuery(fmt::format("DELETE FROM {} WHERE character=@character", table), {{"character", name}});
    // The main row goes last, so a deletion that stops halfway leaves the character listed and can
    // be repeated.
    ExecuteNonQuery("DELETE FROM characters WHERE name=@character", {{"character", name}});
}

}  // namespace game
