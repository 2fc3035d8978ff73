/*
 * Moves a character between three forms: the live Player, the flat SaveCharacterDB record, and the
 * JSON text of the cloud copy. Saving runs FromPlayer, ToJson and CloudDB::ToJsonText; loading
 * runs CloudDB::FromJsonText, FromJson and ToPlayer. Slot lists pass through the ToJson and ToSlot
 * overloads on the player side and through the field tables on the JSON side, so a new slot field
 * has to be added to the table to travel. Reading is all or nothing: a Reader remembers the first
 * bad field, and one bad record rejects the whole document.
 */
#include "game/save/save_character_db.hpp"

#include <cfenv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/transform.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/player/player.hpp"
#include "game/save/slot_field.hpp"

namespace game {

using nlohmann::json;

// Gives the nearest whole number: 12.5 becomes 12, 13.5 becomes 14. NaN and infinity become 0, and
// so does a finite value so large that the multiplication by 100 overflows a float (above roughly
// 3.4e36).
float RoundSavedCoordinate(float c) {
    float scaled = c * 100.0f / 100.0f;
    if (!std::isfinite(scaled)) return 0.0f;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return std::nearbyint(scaled);
}

// Filled by position, so the order must follow the declaration of JsonSummonSlot; two swapped
// int32_t fields would still compile and be saved under each other's names.
JsonSummonSlot ToJson(const SummonSlot& s) { return {s.intKey, s.amount, s.level, s.exp, s.itemAmount, s.advance}; }
JsonProgressMissionSlot ToJson(const ProgressMissionSlot& s) { return {s.IntKey, s.Progress}; }

// Sets just the saved fields; the rest of the SummonSlot stays as its default construction leaves
// it.
SummonSlot ToSlot(const JsonSummonSlot& j) {
    SummonSlot s;
    s.intKey = j.intKey, s.amount = j.amount, s.level = j.level, s.exp = j.exp, s.itemAmount = j.itemAmount;
    s.advance = j.advance;
    return s;
}
ProgressMissionSlot ToSlot(const JsonProgressMissionSlot& j) {
    ProgressMissionSlot s;
    s.IntKey = j.IntKey;
    s.Progress = j.Progress;
    return s;
}

namespace {

// Twin is whatever the matching ToJson overload returns: JsonSummonSlot for a SummonSlot, the same
// type for an EquipmentSlot. A slot type without an overload does not compile here.
template <typename Slot, typename Twin = decltype(ToJson(std::declval<Slot>()))>
std::optional<std::vector<Twin>> TwinsOf(const std::vector<Slot>& slots) {
    // An empty list becomes nullopt, which WriteArray then leaves out of the JSON, so "empty" and
    // "absent" are one state in a record made from a player.
    if (slots.empty()) return std::nullopt;
    std::vector<Twin> out;
    out.reserve(slots.size());
    for (const auto& s : slots) out.push_back(ToJson(s));
    return out;
}

template <typename Slot, typename Twin>
void RestoreList(std::vector<Slot>& list, const std::optional<std::vector<Twin>>& twins) {
    // The target player is a copy of a template and may come with the template's own entries.
    // Clearing before the nullopt test makes an absent list end up empty instead of keeping them.
    list.clear();
    if (!twins) return;
    list.reserve(twins->size());
    for (const auto& t : *twins) list.push_back(ToSlot(t));
}

// Reading: a missing field keeps its default; a field of the wrong type or out of range fails the record.
class Reader {
public:
    // Keeps a reference to `obj`, which must outlive the reader. `error` may be null; ok() still
    // tells the outcome.
    Reader(const json& obj, std::string* error) : obj_(obj), error_(error) {}
    bool ok() const { return ok_; }

    // Reads a number into N with a range check, leaving `out` untouched on failure. Like the other
    // readers it does nothing once a field has failed, so callers can read a whole record and
    // check ok() once at the end.
    template <typename N>
    void Int(const char* key, N& out) {
        if (!ok_ || !obj_.contains(key) || obj_[key].is_null()) return;
        const json& v = obj_[key];
        if (v.is_number_integer()) {
            // is_number_integer is true for unsigned values too, and they need their own path: one
            // above the int64_t maximum would turn negative if fetched as int64_t. For an int32_t
            // field, 2147483647 passes and 2147483648 fails.
            if (v.is_number_unsigned()) {
                auto u = v.get<uint64_t>();
                if (u > static_cast<uint64_t>(std::numeric_limits<N>::max())) return Fail(key, "out of range");
                out = static_cast<N>(u);
                return;
            }
            auto i = v.get<int64_t>();
            if (i < std::numeric_limits<N>::min() || i > std::numeric_limits<N>::max())
                return Fail(key, "out of range");
            out = static_cast<N>(i);
            return;
        }
        if (v.is_number_float()) {
            double d = v.get<double>();
            // A whole number written with a decimal point is still an integer; anything else is not.
            if (!std::isfinite(d) || std::trunc(d) != d || d < static_cast<double>(std::numeric_limits<N>::min()) ||
                d >= -static_cast<double>(std::numeric_limits<N>::min()))
                return Fail(key, "not a whole number in range");
            out = static_cast<N>(d);
            return;
        }
        Fail(key, "not a number");
    }
    // Whole JSON numbers are accepted as well, so gold stored as 5 reads as 5.0.
    void Real(const char* key, double& out) {
        if (!ok_ || !obj_.contains(key) || obj_[key].is_null()) return;
        const json& v = obj_[key];
        if (!v.is_number() || !std::isfinite(v.get<double>())) return Fail(key, "not a finite number");
        out = v.get<double>();
    }
    void Real(const char* key, float& out) {
        // Starting from the current value lets a missing or null field pass through the double
        // overload and come back as the default.
        double d = out;
        Real(key, d);
        if (!ok_) return;
        // A finite double can still be too big for a float: 1e39 passes the check in the double
        // overload and is stopped here, before the cast.
        if (std::fabs(d) > std::numeric_limits<float>::max()) return Fail(key, "out of range");
        out = static_cast<float>(d);
    }
    // Nothing is converted to text: a name stored as the number 7 fails the record.
    void Text(const char* key, std::string& out) {
        if (!ok_ || !obj_.contains(key) || obj_[key].is_null()) return;
        if (!obj_[key].is_string()) return Fail(key, "not a text");
        out = obj_[key].get<std::string>();
    }
    // Missing and null both give nullopt, while a present but empty array gives an empty vector;
    // RestoreList turns either into an empty list. Elements are collected aside and handed over
    // only when each of them was read, so a failure never leaves a partial list in `out`.
    template <typename T>
    void Array(const char* key, std::optional<std::vector<T>>& out, const SlotFields<T>& fields) {
        out.reset();
        if (!ok_ || !obj_.contains(key) || obj_[key].is_null()) return;
        const json& arr = obj_[key];
        if (!arr.is_array()) return Fail(key, "not an array");
        std::vector<T> items;
        items.reserve(arr.size());
        for (const json& e : arr) {
            if (!e.is_object()) return Fail(key, "element is not an object");
            // The element's reader shares the error string and writes first. If Level is too
            // large, the text becomes "Level: out of range", and the "bad element" below only
            // marks this reader as failed. The message therefore names the inner field, not the
            // list.
            Reader r(e, error_);
            T item{};
            // The field's own type picks the range: a summon's `exp` is checked as int64_t, its
            // `level` as int32_t. Since Int is the sole reader used here, the tables can list
            // integer fields only.
            for (const auto& f : fields) f.Visit(item, [&](auto& v) { r.Int(f.name, v); });
            if (!r.ok()) return Fail(key, "bad element");
            items.push_back(item);
        }
        out = std::move(items);
    }
    // For lists that have no "absent" state in the record: missing, null and failed input all
    // leave an empty vector, and ok() tells a failure apart.
    template <typename T>
    void PlainArray(const char* key, std::vector<T>& out, const SlotFields<T>& fields) {
        std::optional<std::vector<T>> got;
        Array(key, got, fields);
        out = got ? std::move(*got) : std::vector<T>{};
    }

private:
    // The first reason wins, and it is stored only into an empty string, so a caller who reuses a
    // string that already holds text will not see the new reason. The failure itself is recorded
    // either way.
    void Fail(const char* key, const char* why) {
        if (ok_ && error_ && error_->empty()) *error_ = std::string(key) + ": " + why;
        ok_ = false;
    }
    const json& obj_;
    std::string* error_;
    bool ok_ = true;
};

// Each saved form's fields, under the names the cloud copy stores them: written and read from the same list.
template <typename Slot>
json Write(const SlotFields<Slot>& fields, const Slot& s) {
    json j = json::object();
    for (const auto& f : fields) f.Visit(s, [&](const auto& v) { j[f.name] = v; });
    return j;
}

// The quoted names are the stored keys. Renaming one makes copies already saved read that field as
// missing, which silently gives its default instead of an error.
const SlotFields<JsonEquipmentSlot> kEquipmentFields{{"Index", &JsonEquipmentSlot::Index},
                                                     {"Level", &JsonEquipmentSlot::Level},
                                                     {"Amount", &JsonEquipmentSlot::Amount},
                                                     {"CardSlot1", &JsonEquipmentSlot::CardSlot1},
                                                     {"CardSlot2", &JsonEquipmentSlot::CardSlot2}};
const SlotFields<JsonArmorSlot> kArmorFields{{"Index", &JsonArmorSlot::Index},
                                             {"Level", &JsonArmorSlot::Level},
                                             {"Amount", &JsonArmorSlot::Amount},
                                             {"CardSlot1", &JsonArmorSlot::CardSlot1},
                                             {"CardSlot2", &JsonArmorSlot::CardSlot2}};
const SlotFields<JsonCostumeSlot> kCostumeFields{
    {"Index", &JsonCostumeSlot::Index}, {"Level", &JsonCostumeSlot::Level}, {"Amount", &JsonCostumeSlot::Amount}};
// PackageSlot has no separate saved type, so this table alone decides which of its fields reach
// the JSON.
const SlotFields<PackageSlot> kPackageFields{
    {"Index", &PackageSlot::Index}, {"IptTotalDay", &PackageSlot::IptTotalDay}, {"State", &PackageSlot::State}};
// Keys are case-sensitive and differ between lists: summons use "intKey", while season passes and
// missions use "IntKey".
const SlotFields<JsonSummonSlot> kSummonFields{
    {"intKey", &JsonSummonSlot::intKey},         {"amount", &JsonSummonSlot::amount},
    {"level", &JsonSummonSlot::level},           {"exp", &JsonSummonSlot::exp},
    {"itemAmount", &JsonSummonSlot::itemAmount}, {"advance", &JsonSummonSlot::advance}};
// CooldownEnd is deliberately absent from the keys, in step with FromPlayer and ToPlayer, which
// both set it to 0.
const SlotFields<AttachSummonSlot> kAttachSummonFields{{"SlotIndex", &AttachSummonSlot::SlotIndex},
                                                       {"Value", &AttachSummonSlot::Value}};
const SlotFields<JsonDungeonSlot> kDungeonFields{{"Index", &JsonDungeonSlot::Index},
                                                 {"DayNo", &JsonDungeonSlot::DayNo},
                                                 {"PlayCount", &JsonDungeonSlot::PlayCount},
                                                 {"Score", &JsonDungeonSlot::Score}};
const SlotFields<JsonSeasonPassSlot> kSeasonPassFields{{"IntKey", &JsonSeasonPassSlot::IntKey},
                                                       {"FreePassCount", &JsonSeasonPassSlot::FreePassCount},
                                                       {"BMPassCount", &JsonSeasonPassSlot::BMPassCount},
                                                       {"State", &JsonSeasonPassSlot::State},
                                                       {"DayNo", &JsonSeasonPassSlot::DayNo},
                                                       {"Progress", &JsonSeasonPassSlot::Progress}};
const SlotFields<JsonQuestSlot> kQuestFields{{"QuestIntKey", &JsonQuestSlot::QuestIntKey},
                                             {"Index", &JsonQuestSlot::Index},
                                             {"Progress", &JsonQuestSlot::Progress},
                                             {"Completed", &JsonQuestSlot::Completed}};
const SlotFields<JsonContentResourceSlot> kContentResourceFields{{"Index", &JsonContentResourceSlot::Index},
                                                                 {"Amount", &JsonContentResourceSlot::Amount}};
const SlotFields<JsonCompletedMissionSlot> kCompletedMissionFields{{"Chapter", &JsonCompletedMissionSlot::Chapter},
                                                                   {"BitValue", &JsonCompletedMissionSlot::BitValue}};
const SlotFields<JsonProgressMissionSlot> kProgressMissionFields{{"IntKey", &JsonProgressMissionSlot::IntKey},
                                                                 {"Progress", &JsonProgressMissionSlot::Progress}};

template <typename T>
void WriteArray(json& out, const char* key, const std::optional<std::vector<T>>& items, const SlotFields<T>& fields) {
    // Leaving the key out is what makes nullopt survive the round trip, because Reader::Array
    // reads a missing key as nullopt. A list that is set but empty is written as [].
    if (!items) return;
    json arr = json::array();
    for (const auto& item : *items) arr.push_back(Write(fields, item));
    out[key] = std::move(arr);
}
// Always writes the key, with [] for an empty list.
template <typename T>
void WritePlainArray(json& out, const char* key, const std::vector<T>& items, const SlotFields<T>& fields) {
    json arr = json::array();
    for (const auto& item : items) arr.push_back(Write(fields, item));
    out[key] = std::move(arr);
}

}  // namespace

// Takes a full copy, so the record stays valid when the player changes or is destroyed later.
// Current health is not part of it. The player needs a game object and a transform, which are used
// without a check.
SaveCharacterDB SaveCharacterDB::FromPlayer(const Player& player) {
    SaveCharacterDB r;
    r.name = player.gameObject()->name;
    engine::Vector3 at = player.transform()->position();
    // Only x and y are kept; ToPlayer puts the character back at z 0.
    r.x = RoundSavedCoordinate(at.x);
    r.y = RoundSavedCoordinate(at.y);
    r.tamerGrade = player.TamerGrade;
    r.level = player.level;
    r.experience = player.experience;
    r.gold = player.gold;
    r.bmGem = player._bmGem;
    r.freeGem = player._freeGem;
    r.ruby = player.ruby;
    r.enchantStone = player.enchantStone;
    r.GachaLevel = player.gachaLevel;
    r.GachaExp = player.gachaExp;
    r.TotalPayValue = player.TotalPayValue;
    r.UseTotalPayValue = player.UseTotalPayValue;
    r.LastUptMin = player.LastUptMin;
    r.respawnKey = player.respawnKey;
    r.Advance = player.Advance;
    r.PropCount = player.PropCount;
    r.PostRewardCount = player.PostRewardCount;
    r.StatLevel_Attack = player.StatLevel_Attack;
    r.StatLevel_HealthMax = player.StatLevel_HealthMax;
    r.StatLevel_HealthRecovery = player.StatLevel_HealthRecovery;
    r.AttachEquipIndex = player.AttachEquipIndex;
    r.AttachCostumeIndex = player.AttachCostumeIndex;
    r.AttachArmorIndex = player.AttachArmorIndex;
    r.equipments = TwinsOf(player.equipments);
    r.costumes = TwinsOf(player.costumes);
    r.armors = TwinsOf(player.armors);
    r.summons = TwinsOf(player.summons);
    r.dungeons = TwinsOf(player.dungeons);
    r.seasonPassList = TwinsOf(player.seasonPassList);
    r.quests = TwinsOf(player.quests);
    r.contentResources = TwinsOf(player.ContentResources);
    r.progressMissions = TwinsOf(player.progressMissions);
    r.completedMissions = TwinsOf(player.completedMissions);
    r.attachSummons = player.attachSummons;
    // Clears the copy in the record; the player's own cooldowns keep running.
    for (auto& a : r.attachSummons) a.CooldownEnd = 0;
    r.packages = player.packages;
    return r;
}

// Builds the player by instantiating the first template's game object and overwriting its state.
// Later templates are not consulted, and a null first entry gives null even if others are usable.
// On success the new object stays alive and the caller gets its Player component.
Player* SaveCharacterDB::ToPlayer(const SaveCharacterDB& record, const std::vector<const Player*>& templates) {
    if (templates.empty() || !templates.front()) return nullptr;
    engine::GameObject* go = engine::Instantiate(templates.front()->gameObject());
    if (!go) return nullptr;
    auto* p = go->GetComponent<Player>();
    if (!p) {
        // The instance already exists at this point, so returning without destroying it would
        // leave a stray object behind.
        engine::Object::Destroy(go);
        return nullptr;
    }
    go->name = record.name;
    // A record read from JSON may hold fractions, so the rounding is applied here too; for a
    // record from FromPlayer it changes nothing, as whole numbers round to themselves.
    float x = RoundSavedCoordinate(record.x);
    float y = RoundSavedCoordinate(record.y);
    p->TamerGrade = record.tamerGrade;
    p->level = record.level;
    p->experience = record.experience;
    p->gold = record.gold;
    p->_bmGem = record.bmGem;
    p->_freeGem = record.freeGem;
    p->ruby = record.ruby;
    p->enchantStone = record.enchantStone;
    p->gachaLevel = record.GachaLevel;
    p->gachaExp = record.GachaExp;
    p->TotalPayValue = record.TotalPayValue;
    p->UseTotalPayValue = record.UseTotalPayValue;
    p->LastUptMin = record.LastUptMin;
    p->respawnKey = record.respawnKey;
    p->Advance = record.Advance;
    p->PropCount = record.PropCount;
    p->PostRewardCount = record.PostRewardCount;
    p->StatLevel_Attack = record.StatLevel_Attack;
    p->StatLevel_HealthMax = record.StatLevel_HealthMax;
    p->StatLevel_HealthRecovery = record.StatLevel_HealthRecovery;
    p->AttachEquipIndex = record.AttachEquipIndex;
    p->AttachCostumeIndex = record.AttachCostumeIndex;
    p->AttachArmorIndex = record.AttachArmorIndex;
    go->transform()->SetPosition({x, y, 0});
    // The agent is moved along with the transform. If the saved spot is not on the nav mesh, for
    // instance after rounding moved it off an edge, the character is sent home instead; respawnKey
    // is already set by then. A player without an agent stays at the saved spot unchecked.
    if (p->agent) {
        p->agent->Warp({x, y});
        if (!p->agent->isOnNavMesh()) p->GoToHome();
    }
    RestoreList(p->equipments, record.equipments);
    RestoreList(p->costumes, record.costumes);
    RestoreList(p->armors, record.armors);
    RestoreList(p->summons, record.summons);
    RestoreList(p->dungeons, record.dungeons);
    RestoreList(p->seasonPassList, record.seasonPassList);
    RestoreList(p->quests, record.quests);
    RestoreList(p->ContentResources, record.contentResources);
    RestoreList(p->progressMissions, record.progressMissions);
    RestoreList(p->completedMissions, record.completedMissions);
    p->attachSummons = record.attachSummons;
    // Repeated here because a record can also be filled by hand, without passing through
    // FromPlayer.
    for (auto& a : p->attachSummons) a.CooldownEnd = 0;
    p->packages = record.packages;
    // Comes last so that HealthMax() is asked with the levels, equipment and summons of the record
    // in place, not the template's. The character starts with full health, as the record carries
    // none.
    p->Health = p->HealthMax();
    return p;
}

json SaveCharacterDB::ToJson() const {
    // StatLevel_CriticalAttack and StatLevel_CriticalProb are written as a constant 0 and FromJson
    // does not read them, so these two keys carry nothing from the record.
    json j = {{"name", name},
              {"x", x},
              {"y", y},
              {"tamerGrade", tamerGrade},
              {"level", level},
              {"experience", experience},
              {"gold", gold},
              {"bmGem", bmGem},
              {"freeGem", freeGem},
              {"ruby", ruby},
              {"enchantStone", enchantStone},
              {"GachaLevel", GachaLevel},
              {"GachaExp", GachaExp},
              {"TotalPayValue", TotalPayValue},
              {"UseTotalPayValue", UseTotalPayValue},
              {"LastUptMin", LastUptMin},
              {"respawnKey", respawnKey},
              {"Advance", Advance},
              {"PropCount", PropCount},
              {"PostRewardCount", PostRewardCount},
              {"StatLevel_Attack", StatLevel_Attack},
              {"StatLevel_HealthMax", StatLevel_HealthMax},
              {"StatLevel_HealthRecovery", StatLevel_HealthRecovery},
              {"StatLevel_CriticalAttack", 0},
              {"StatLevel_CriticalProb", 0},
              {"AttachEquipIndex", AttachEquipIndex},
              {"AttachCostumeIndex", AttachCostumeIndex},
              {"AttachArmorIndex", AttachArmorIndex}};
    WritePlainArray(j, "packages", packages, kPackageFields);
    WriteArray(j, "summons", summons, kSummonFields);
    WritePlainArray(j, "attachSummons", attachSummons, kAttachSummonFields);
    WriteArray(j, "equipments", equipments, kEquipmentFields);
    WriteArray(j, "costumes", costumes, kCostumeFields);
    WriteArray(j, "armors", armors, kArmorFields);
    WriteArray(j, "dungeons", dungeons, kDungeonFields);
    WriteArray(j, "seasonPassList", seasonPassList, kSeasonPassFields);
    WriteArray(j, "quests", quests, kQuestFields);
    WriteArray(j, "contentResources", contentResources, kContentResourceFields);
    WriteArray(j, "completedMissions", completedMissions, kCompletedMissionFields);
    WriteArray(j, "progressMissions", progressMissions, kProgressMissionFields);
    return j;
}

// Keys it does not know are ignored and missing ones keep their defaults, so even {} gives a valid
// record with an empty name and zeros. The order of the reads matters only for which error is
// reported when several fields are bad.
std::optional<SaveCharacterDB> SaveCharacterDB::FromJson(const json& j, std::string* error) {
    if (!j.is_object()) {
        if (error) *error = "character record is not an object";
        return std::nullopt;
    }
    SaveCharacterDB r;
    Reader rd(j, error);
    rd.Text("name", r.name);
    rd.Real("x", r.x);
    rd.Real("y", r.y);
    rd.Int("tamerGrade", r.tamerGrade);
    rd.Int("level", r.level);
    rd.Int("experience", r.experience);
    rd.Real("gold", r.gold);
    rd.Int("bmGem", r.bmGem);
    rd.Int("freeGem", r.freeGem);
    rd.Int("ruby", r.ruby);
    rd.Int("enchantStone", r.enchantStone);
    rd.Int("GachaLevel", r.GachaLevel);
    rd.Int("GachaExp", r.GachaExp);
    rd.Int("TotalPayValue", r.TotalPayValue);
    rd.Int("UseTotalPayValue", r.UseTotalPayValue);
    rd.Int("LastUptMin", r.LastUptMin);
    rd.Int("respawnKey", r.respawnKey);
    rd.Int("Advance", r.Advance);
    rd.Int("PropCount", r.PropCount);
    rd.Int("PostRewardCount", r.PostRewardCount);
    rd.Int("StatLevel_Attack", r.StatLevel_Attack);
    rd.Int("StatLevel_HealthMax", r.StatLevel_HealthMax);
    rd.Int("StatLevel_HealthRecovery", r.StatLevel_HealthRecovery);
    rd.Int("AttachEquipIndex", r.AttachEquipIndex);
    rd.Int("AttachCostumeIndex", r.AttachCostumeIndex);
    rd.Int("AttachArmorIndex", r.AttachArmorIndex);
    rd.PlainArray("packages", r.packages, kPackageFields);
    rd.Array("summons", r.summons, kSummonFields);
    rd.PlainArray("attachSummons", r.attachSummons, kAttachSummonFields);
    rd.Array("equipments", r.equipments, kEquipmentFields);
    rd.Array("costumes", r.costumes, kCostumeFields);
    rd.Array("armors", r.armors, kArmorFields);
    rd.Array("dungeons", r.dungeons, kDungeonFields);
    rd.Array("seasonPassList", r.seasonPassList, kSeasonPassFields);
    rd.Array("quests", r.quests, kQuestFields);
    rd.Array("contentResources", r.contentResources, kContentResourceFields);
    rd.Array("completedMissions", r.completedMissions, kCompletedMissionFields);
    rd.Array("progressMissions", r.progressMissions, kProgressMissionFields);
    // The single check for all the reads above. With level stored as "5", the reason is "level:
    // not a number", the later reads do nothing, and the half-filled record is dropped.
    if (!rd.ok()) return std::nullopt;
    return r;
}

// Characters keep their order, and none at all gives "Characters": []. The dump throws if a
// string, such as a character's name, is not valid UTF-8.
std::string CloudDB::ToJsonText() const {
    json chars = json::array();
    for (const auto& c : Characters) chars.push_back(c.ToJson());
    return json{{"SaveTime", SaveTime}, {"Characters", std::move(chars)}}.dump();
}

// Reasons set directly here replace the text in `error`, while those from a character's fields are
// stored only if it is empty; pass an empty string to get the right one.
std::optional<CloudDB> CloudDB::FromJsonText(const std::string& text, std::string* error) {
    // The last argument turns parse exceptions off: malformed text comes back as a discarded
    // value, tested on the next line.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    CloudDB db;
    // A missing or null SaveTime is accepted and stays an empty string, so callers cannot count on
    // a time being there.
    if (doc.contains("SaveTime") && !doc["SaveTime"].is_null()) {
        if (!doc["SaveTime"].is_string()) {
            if (error) *error = "SaveTime: not a text";
            return std::nullopt;
        }
        db.SaveTime = doc["SaveTime"].get<std::string>();
    }
    if (doc.contains("Characters") && !doc["Characters"].is_null()) {
        if (!doc["Characters"].is_array()) {
            if (error) *error = "Characters: not an array";
            return std::nullopt;
        }
        for (const auto& c : doc["Characters"]) {
            auto record = SaveCharacterDB::FromJson(c, error);
            // One bad character rejects the document, so a caller never receives a copy with some
            // characters silently left out.
            if (!record) return std::nullopt;
            db.Characters.push_back(std::move(*record));
        }
    }
    return db;
}

}  // namespace game
