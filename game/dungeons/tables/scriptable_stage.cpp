/*
 * Loads the stage table from JSON and answers stage records by key. Descriptors map the JSON
 * fields to struct members, and Read uses them to fill a table while collecting problems. Instance
 * keeps one loaded table for all callers. GetFieldInfo then splits the keys into ranges: low keys
 * are authored rows, and higher ones are assembled on request from a dungeon's table or from a
 * copy of an authored base row. The two base rows must therefore be present for field dungeons and
 * monster portals to resolve.
 */
#include "game/dungeons/tables/scriptable_stage.hpp"

#include <algorithm>
#include <unordered_set>

#include "engine/log/log.hpp"
#include "game/data/content_descriptors.hpp"
#include "game/data/content_problems.hpp"
#include "game/data/json_field.hpp"
#include "game/data/record_descriptor.hpp"
#include "game/data/sprite_uses.hpp"
#include "game/data/table_reading.hpp"
#include "game/dungeons/tables/scriptable_dungeon_kinds.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"

namespace game {

// This specialization must stand before the descriptors that bind a StageType member, or the
// general template would be instantiated for it. All six names can be read here; Read later
// reports the ones an authored row may not use.
template <>
struct JsonField<StageType> {
    // The array needs static storage to serve as a template argument, and the 6 passed along with
    // it must follow its length.
    static constexpr std::string_view names[] = {"stage", "field", "damage_race", "pvp", "summon", "trainer"};
    static std::string TypeName() { return "StageType"; }
    static std::string Text(StageType v) { return JsonEnumField<StageType, names, 6>::Text(v); }
    static bool Read(const nlohmann::json& j, StageType& out, std::string& why) {
        return JsonEnumField<StageType, names, 6>::Read(j, out, why);
    }
};

namespace {

// A local static is created on first use, so it does not depend on the initialization order of
// other source files.
std::unique_ptr<ScriptableStage>& Slot() {
    static std::unique_ptr<ScriptableStage> instance;
    return instance;
}

const RecordDescriptor<StageMonsterInfo>& StageMonsterInfoDescriptor() {
    // The lambda runs once, on the first call, and its result is kept for later reads.
    static const auto d = [] {
        RecordDescriptor<StageMonsterInfo> d("StageMonsterInfo", "a monster of a field's spawn list");
        d.Field("customMonsterIntKey", &StageMonsterInfo::customMonsterIntKey, "the custom monster spawned").Required();
        d.Field("onlyOneSpawn", &StageMonsterInfo::onlyOneSpawn, "a spawner holds at most one of it");
        d.Field("spawnProb", &StageMonsterInfo::spawnProb, "its weight in the weighted draw").Min(0);
        return d;
    }();
    return d;
}

const RecordDescriptor<StageFieldInfo>& StageFieldInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<StageFieldInfo> d("StageFieldInfo", "a field or open-world place");
        // The range keeps authored keys below startDungeonIndex, where the made-up records begin;
        // GetFieldInfo would not look for an authored row at 10000 or above.
        d.Field("intKey", &StageFieldInfo::intKey, "the record's key").Required().Range(1, 9999);
        d.Field("stageType", &StageFieldInfo::stageType, "stage (open world) or field").Required();
        d.Field("mapIndex", &StageFieldInfo::mapIndex, "the field map holding the stage");
        d.Field("stagePos", &StageFieldInfo::stagePos, "the open-world position of a stage record");
        d.Field("monsterTotalProb", &StageFieldInfo::monsterTotalProb, "authored total of the monster weights");
        d.StructList("monsterInfos", &StageFieldInfo::monsterInfos, StageMonsterInfoDescriptor(),
                     "monsters of the field's mob spawners");
        d.Field("bossTotalProb", &StageFieldInfo::bossTotalProb, "authored total of the boss weights");
        d.StructList("bossInfos", &StageFieldInfo::bossInfos, StageMonsterInfoDescriptor(),
                     "bosses of the field's boss spawners");
        d.Field("useBossPrefab", &StageFieldInfo::useBossPrefab, "bosses use the boss template");
        d.StructList("portalInfos", &StageFieldInfo::portalInfos, PortalInfoDescriptor(),
                     "the field's portals, in the order of the map's portals");
        d.Field("minLevel", &StageFieldInfo::minLevel, "lowest player level allowed in").Min(0);
        d.Field("missionKey", &StageFieldInfo::missionKey, "mission item key that gates entry");
        d.Field("disableRespawn", &StageFieldInfo::disableRespawn, "killed monsters do not come back");
        d.Field("dropSummonStone", &StageFieldInfo::dropSummonStone, "summon stones usable and dropped");
        d.Field("useChatPlayerField", &StageFieldInfo::useChatPlayerField, "other players are shown");
        d.Field("nameTerm", &StageFieldInfo::nameTerm, "localisation term of the field's name");
        return d;
    }();
    return d;
}

const RecordDescriptor<FixedPropReward>& FixedPropRewardDescriptor() {
    static const auto d = [] {
        RecordDescriptor<FixedPropReward> d("FixedPropReward", "the fixed reward of early prop boxes");
        d.Field("index", &FixedPropReward::index, "the entry's number");
        d.Field("minCount", &FixedPropReward::minCount, "lowest count of opened boxes");
        d.Field("maxCount", &FixedPropReward::maxCount, "highest count of opened boxes");
        d.StructList("rewards", &FixedPropReward::rewards, ItemAndAmountDescriptor(), "the items given");
        return d;
    }();
    return d;
}

// A dungeon record made up from its dungeon definition's map.
StageFieldInfo DungeonRecord(int32_t key, StageType type, int32_t mapIndex) {
    // Members not set here keep their defaults, so a dungeon record has no monsters, bosses or
    // portals and a minimum level of 0.
    StageFieldInfo r;
    r.intKey = key;
    r.stageType = type;
    r.mapIndex = mapIndex;
    return r;
}

}  // namespace

// The first call loads the table and reports its problems. If the file can't be read, an empty
// table is stored, so callers still get a valid reference and later calls do not try the file
// again.
ScriptableStage& ScriptableStage::Instance() {
    if (!Slot()) {
        ContentProblems problems;
        Slot() = Read(TablePath(DataName), problems);
        ReportContentProblems(DataName, problems);
        if (!Slot()) Slot() = std::make_unique<ScriptableStage>();
    }
    return *Slot();
}

// Takes ownership and destroys the previous table, so references obtained from Instance before
// this call become invalid. After a null pointer, or after ResetForTests, the next Instance call
// loads the file again.
void ScriptableStage::SetInstanceForTests(std::unique_ptr<ScriptableStage> stage) { Slot() = std::move(stage); }
void ScriptableStage::ResetForTests() { Slot().reset(); }

// Returns null only when the document itself can't be read. Other faults are added to problems and
// a table still comes back, so callers must look at problems to learn whether it is complete.
std::unique_ptr<ScriptableStage> ScriptableStage::Read(const std::string& file, ContentProblems& problems) {
    auto doc = ReadContentJson(file, problems);
    if (!doc) return nullptr;
    CheckTableKeys(
        *doc, file,
        {"levelUpIcon", "experienceIcon", "statIcon", "fieldInfos", "fixedPropRewards", "fixedPropRewardMaxCount"},
        problems);
    auto stage = std::make_unique<ScriptableStage>();
    // The pictures of the level-up, experience and stat lines that reward displays show.
    for (auto [name, out] :
         {std::pair{"levelUpIcon", &stage->levelUpIcon}, std::pair{"experienceIcon", &stage->experienceIcon},
          std::pair{"statIcon", &stage->statIcon}}) {
        auto it = doc->find(name);
        // This reason stands when the key is absent, because the condition below then stops before
        // the field is read.
        std::string why = "is missing";
        if (it != doc->end() && JsonField<SpriteRef>::Read(*it, *out, why) && !out->reference.empty()) {
            SpriteUseRecorder::Note(file, "", name, *out);
            continue;
        }
        problems.Add(file, "", name, why.empty() ? "is empty" : why);
    }
    stage->fieldInfos = ReadRows(*doc, file, "fieldInfos", StageFieldInfoDescriptor(), "intKey", problems);
    stage->fixedPropRewards = ReadRows(*doc, file, "fixedPropRewards", FixedPropRewardDescriptor(), "index", problems);
    // A missing or non-integer value leaves the maximum at 0, and GetFixedPropRewards then answers
    // null for any count above 0.
    if (auto it = doc->find("fixedPropRewardMaxCount"); it != doc->end() && it->is_number_integer())
        stage->fixedPropRewardMaxCount = it->get<int32_t>();
    std::unordered_set<int32_t> keys;
    for (size_t i = 0; i < stage->fieldInfos.size(); ++i) {
        const StageFieldInfo& f = stage->fieldInfos[i];
        const std::string row = "fieldInfos (intKey " + std::to_string(f.intKey) + ")";
        // The check reports a repeated key but does not remove the row; FindAuthored answers the
        // first row with that key.
        if (!keys.insert(f.intKey).second) problems.Add(file, row, "intKey", "is used by another field record");
        if (f.stageType != StageType::stage && f.stageType != StageType::field)
            problems.Add(file, row, "stageType", "must be stage or field; dungeon records are made up");
    }
    // GetFieldInfo copies these two rows for field dungeon and monster portal keys, and without
    // them it has no record to give.
    for (int32_t needed : {fieldDungeonDefaultFieldIntKey, monsterPortalDefaultFieldIntKey})
        if (!keys.count(needed)) problems.Add(file, "", "fieldInfos", "must hold the record " + std::to_string(needed));
    return stage;
}

// The pointer refers into fieldInfos, so it must not be kept across a change to that vector.
const StageFieldInfo* ScriptableStage::FindAuthored(int32_t key) const {
    for (const StageFieldInfo& f : fieldInfos)
        if (f.intKey == key) return &f;
    return nullptr;
}

// The range tests run upwards and each relies on the ones before it: below 10000 authored, below
// 11000 dungeons, below 20000 field dungeons, the rest monster portals. An empty result means that
// there is no such stage.
std::optional<StageFieldInfo> ScriptableStage::GetFieldInfo(int32_t key) const {
    if (key < startDungeonIndex) {
        if (const StageFieldInfo* f = FindAuthored(key)) return *f;
        return std::nullopt;
    }
    if (key < startFieldDungeonIntKey) {
        // The dungeon stages take their map from their kind's table; without the table there is no stage.
        const auto record = [&](StageType type, const ScriptableDungeonBase* table) -> std::optional<StageFieldInfo> {
            if (!table) return std::nullopt;
            return DungeonRecord(key, type, table->mapIndex);
        };
        switch (key) {
            case 10001:
                return record(StageType::damage_race, ScriptableDungeonDamageRace::Instance());
            case 10002:
                return record(StageType::pvp, ScriptableDungeonPvp::Instance());
            case 10003:
                return record(StageType::summon, ScriptableDungeonSummon::Instance());
            case 10004:
                return record(StageType::trainer, ScriptableDungeonTrainer::Instance());
            default:
                // Reached by 10000 and by 10005 to 10999, which lie in the dungeon range but
                // belong to no dungeon.
                engine::Log::Error("등록되지 않은 던전 인덱스 입니다 - {}", key);
                return std::nullopt;
        }
    }
    if (key < startMonsterPortalIntKey) {
        const StageFieldInfo* base = FindAuthored(fieldDungeonDefaultFieldIntKey);
        if (!base) return std::nullopt;
        const int32_t n = key - startFieldDungeonIntKey;
        // Working on a copy leaves the authored row untouched, while the map, portals and other
        // settings carry over from it.
        StageFieldInfo r = base->Clone();
        // The total equals the weight of the single monster set below; keep the two equal if
        // either changes.
        r.monsterTotalProb = 10;
        r.intKey = key;
        r.monsterInfos = {StageMonsterInfo{n + 10000, false, 10}};
        // Key 11005 gives n = 5, so monster 10005 and a minimum level of 2 * 5 + 120 - 10 = 120.
        // The lowest key, 11000, gives 110.
        r.minLevel = std::max(0, (2 * n + 120) - 10);
        return r;
    }
    // The rest of the key is the custom monster's own key: 20246 stands for monster 246. An
    // unknown monster gives no stage.
    const int32_t m = key - startMonsterPortalIntKey;
    const CustomMonsterInfo* monster = ScriptableCustomMonster::Instance().GetCustomMonsterInfo(m);
    if (!monster) return std::nullopt;
    const StageFieldInfo* base = FindAuthored(monsterPortalDefaultFieldIntKey);
    if (!base) return std::nullopt;
    StageFieldInfo r = base->Clone();
    r.monsterTotalProb = 10;
    r.intKey = key;
    r.monsterInfos = {StageMonsterInfo{m, false, 10}};
    r.bossTotalProb = 10;
    // The boss is chosen by the monster's level, not its key: a level 50 monster brings boss
    // 30050.
    r.bossInfos = {StageMonsterInfo{30000 + monster->level, false, 10}};
    return r;
}

// Both bounds are inclusive and the first matching row wins: with a row for 1 to 5, count 5
// matches and 6 moves on to the next row. Null means no fixed reward, either past the maximum or
// in a gap between rows. The pointer refers into this table.
const std::vector<ScriptableItemAndAmount>* ScriptableStage::GetFixedPropRewards(int32_t count) const {
    if (count > fixedPropRewardMaxCount) return nullptr;
    for (const FixedPropReward& r : fixedPropRewards)
        if (r.minCount <= count && count <= r.maxCount) return &r.rewards;
    return nullptr;
}

}  // namespace game
