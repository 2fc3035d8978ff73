#include "game/town/scriptable_npc.hpp"

#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/assets/game_object_template.hpp"
#include "engine/assets/resources.hpp"
#include "engine/log/log.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/data/content_descriptors.hpp"
#include "game/data/content_problems.hpp"
#include "game/data/record_descriptor.hpp"
#include "game/data/scriptable_character_sprites.hpp"
#include "game/data/table_reading.hpp"
#include "game/town/town_components.hpp"

namespace game {

inline constexpr std::string_view kNpcSpeechTypeNames[] = {
    "none",       "man",       "woman",      "old_man",      "old_woman", "kid",    "guide",
    "vendor",     "merchant",  "battle",     "aristocratic", "reset",     "priest", "guard",
    "highPriest", "mercenary", "blacksmith", "bard",         "fishman",   "farmer", "lumberjack",
    "oracle",     "innkeeper", "alchemist",  "mystery",      "trainer",   "ship"};
inline constexpr std::string_view kNpcJobTypeNames[] = {"none",   "shop",    "initStat", "savePoint",
                                                        "portal", "trainer", "ship",     "mystery"};
inline constexpr std::string_view kGuideTypeNames[] = {"LastMission",
                                                       "None",
                                                       "SelectController",
                                                       "NPCTalk",
                                                       "AttachSummonGuide",
                                                       "MovePortal",
                                                       "AttachSummonStone",
                                                       "GetSlime",
                                                       "CostumeLevelUp",
                                                       "AttachFood",
                                                       "Shop",
                                                       "MissionAutoMove",
                                                       "Level_120",
                                                       "AttachSummonGuide_2"};

template <>
struct JsonField<NpcSpeechType> : JsonEnumField<NpcSpeechType, kNpcSpeechTypeNames, std::size(kNpcSpeechTypeNames)> {
    static std::string TypeName() { return "NpcSpeechType"; }
};
template <>
struct JsonField<NpcJobType> : JsonEnumField<NpcJobType, kNpcJobTypeNames, std::size(kNpcJobTypeNames)> {
    static std::string TypeName() { return "NpcJobType"; }
};
// Guide steps start at -1, so each name sits one place above its value.
template <>
struct JsonField<GuideType> {
    static std::string TypeName() { return "GuideType"; }
    static std::string Text(GuideType v) {
        auto i = static_cast<size_t>(static_cast<int32_t>(v) + 1);
        return i < std::size(kGuideTypeNames) ? nlohmann::json(std::string(kGuideTypeNames[i])).dump() : "?";
    }
    static bool Read(const nlohmann::json& j, GuideType& out, std::string& why) {
        if (j.is_string()) {
            const auto s = j.get<std::string>();
            for (size_t i = 0; i < std::size(kGuideTypeNames); ++i)
                if (kGuideTypeNames[i] == s) {
                    out = static_cast<GuideType>(static_cast<int32_t>(i) - 1);
                    return true;
                }
        } else if (j.is_number_integer()) {
            const auto v = j.get<int64_t>();
            if (v >= -1 && v + 1 < static_cast<int64_t>(std::size(kGuideTypeNames))) {
                out = static_cast<GuideType>(v);
                return true;
            }
        }
        why = "must be one of the guide steps, LastMission (-1) to AttachSummonGuide_2 (12)";
        return false;
    }
};

namespace {

std::unique_ptr<ScriptableNpc>& Slot() {
    static std::unique_ptr<ScriptableNpc> instance;
    return instance;
}

const RecordDescriptor<BaseNpcInfo>& BaseNpcInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<BaseNpcInfo> d("BaseNpcInfo", "what every town character shares");
        d.Field("spriteData", &BaseNpcInfo::spriteDataPath, "content path of the character's sprite set")
            .Required()
            .NotEmpty();
        d.Field("speechType", &BaseNpcInfo::speechType, "which idle lines and greeting the character has");
        d.Field("moveSpeed", &BaseNpcInfo::moveSpeed, "walking speed; 0 never wanders").Min(0.0f);
        d.Field("flipX", &BaseNpcInfo::flipX, "the sprite is drawn mirrored");
        d.Field("idleTime", &BaseNpcInfo::idleTime, "seconds of one pass of the idle animation").Min(0.0f);
        d.Field("moveTime", &BaseNpcInfo::moveTime, "seconds of one pass of the walking animation").Min(0.0f);
        return d;
    }();
    return d;
}

const RecordDescriptor<NpcInfo>& NpcInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<NpcInfo> d("NpcInfo", "a named NPC");
        d.Inherit(BaseNpcInfoDescriptor());
        d.Field("intKey", &NpcInfo::intKey, "the NPC's key, unique in the table").Required();
        d.Field("npcName", &NpcInfo::npcName, "name stem; the shown name is the text of NPC_Name_<npcName>")
            .Required()
            .NotEmpty();
        d.Field("moveRange", &NpcInfo::moveRange, "wander radius around the spawn point").Min(0.0f);
        d.Field("moveRate", &NpcInfo::moveRate, "chance per second of starting a wander step").Min(0.0f);
        d.Field("jobType", &NpcInfo::jobType, "the NPC's service");
        d.Field("jobValues", &NpcInfo::jobValues, "parameters of the service");
        d.Field("npcGuideType", &NpcInfo::npcGuideType, "the guide step the NPC takes part in");
        d.Field("namePivotY", &NpcInfo::namePivotY, "height of the name label above the origin");
        d.StructList("skillInfos", &NpcInfo::skillInfos, SkillTableInfoDescriptor(),
                     "the NPC's skills; any makes a fighting NPC");
        return d;
    }();
    return d;
}

const RecordDescriptor<CitizenSpawnInfo>& CitizenSpawnInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<CitizenSpawnInfo> d("CitizenSpawnInfo", "one kind of citizen");
        d.Field("spriteData", &CitizenSpawnInfo::spriteDataPath, "content path of the citizen's sprite set")
            .Required()
            .NotEmpty();
        d.Field("speechType", &CitizenSpawnInfo::speechType, "which idle lines the citizen says");
        return d;
    }();
    return d;
}

const ScriptableCharacterSprites* LoadSprites(const std::string& path, const std::string& file, const std::string& row,
                                              ContentProblems& problems) {
    ContentProblems spriteProblems;
    const ScriptableCharacterSprites* sprites = ScriptableCharacterSprites::Load(path, &spriteProblems);
    problems.Append(spriteProblems);
    if (!sprites) problems.Add(file, row, "spriteData", "names a sprite set that does not load: " + path);
    return sprites;
}

const engine::GameObjectTemplate* LoadTemplate(const nlohmann::json& doc, const char* key, const std::string& file,
                                               ContentProblems& problems) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_string() || it->get<std::string>().empty()) {
        problems.Add(file, "", key, "is required: the template path under templates/");
        return nullptr;
    }
    const std::string path = "templates/" + it->get<std::string>();
    const auto* tmpl = engine::Resources::Load<engine::GameObjectTemplate>(path);
    if (!tmpl) problems.Add(file, "", key, "names a template that does not load: " + path);
    return tmpl;
}

}  // namespace

const std::vector<NpcSpeechInfo> ScriptableNpc::npcSpeechInfos = {
    {NpcSpeechType::man, {"NPCSpeech_man_01", "NPCSpeech_man_02"}},
    {NpcSpeechType::woman, {"NPCSpeech_woman_01", "NPCSpeech_woman_02"}},
    {NpcSpeechType::old_man, {"NPCSpeech_old_man_01", "NPCSpeech_old_man_02"}},
    {NpcSpeechType::old_woman, {"NPCSpeech_old_woman_01"}},
    {NpcSpeechType::kid, {"NPCSpeech_kid_01", "NPCSpeech_kid_02", "NPCSpeech_kid_03"}},
    {NpcSpeechType::guide, {"NPCSpeech_guide_01", "NPCSpeech_guide_02"}},
    {NpcSpeechType::vendor, {"NPCSpeech_vendor_01", "NPCSpeech_vendor_02"}},
    {NpcSpeechType::merchant, {"NPCSpeech_merchant_01", "NPCSpeech_merchant_02"}},
    {NpcSpeechType::battle, {"NPCSpeech_battle_01", "NPCSpeech_battle_02"}},
    {NpcSpeechType::aristocratic, {"NPCSpeech_aristocratic_01", "NPCSpeech_aristocratic_02"}},
    {NpcSpeechType::reset, {"NPCSpeech_reset_01"}},
    {NpcSpeechType::priest, {"NPCSpeech_priest_01", "NPCSpeech_priest_02"}},
    {NpcSpeechType::guard, {"NPCSpeech_guard_01", "NPCSpeech_guard_02"}},
    {NpcSpeechType::highPriest, {"NPCSpeech_highPriest_01", "NPCSpeech_highPriest_02"}},
    {NpcSpeechType::mercenary, {"NPCSpeech_mercenary_01", "NPCSpeech_mercenary_02"}},
    {NpcSpeechType::blacksmith, {"NPCSpeech_blacksmith_01", "NPCSpeech_blacksmith_02"}},
    {NpcSpeechType::bard, {"NPCSpeech_bard_01", "NPCSpeech_bard_02"}},
    {NpcSpeechType::fishman, {"NPCSpeech_fishman_01", "NPCSpeech_fishman_02"}},
    {NpcSpeechType::farmer, {"NPCSpeech_farmer_01", "NPCSpeech_farmer_02"}},
    {NpcSpeechType::lumberjack, {"NPCSpeech_lumberjack_01", "NPCSpeech_lumberjack_02"}},
    {NpcSpeechType::oracle, {"NPCSpeech_oracle_01", "NPCSpeech_oracle_02"}},
    {NpcSpeechType::innkeeper, {"NPCSpeech_innkeeper_01", "NPCSpeech_innkeeper_02"}},
    {NpcSpeechType::alchemist, {"NPCSpeech_alchemist_01"}},
    {NpcSpeechType::mystery, {"NPCSpeech_mystery_01", "NPCSpeech_mystery_02"}},
    {NpcSpeechType::trainer, {"NPCSpeech_trainer"}},
    {NpcSpeechType::ship, {"NPCSpeech_ship"}},
};

const std::vector<DialogueStartMessageInfo> ScriptableNpc::dialogueStartMessageInfos = {
    {NpcSpeechType::guide, {"DialogueNPC_ide_0"}},
    {NpcSpeechType::man, {"DialogueNPC_man_01", "DialogueNPC_man_02"}},
    {NpcSpeechType::woman, {"DialogueNPC_woman_01", "DialogueNPC_woman_02"}},
    {NpcSpeechType::old_man, {"DialogueNPC_old_man_01", "DialogueNPC_old_man_02"}},
    {NpcSpeechType::old_woman, {"DialogueNPC_old_woman_01"}},
    {NpcSpeechType::kid, {"DialogueNPC_kid_01", "DialogueNPC_kid_02"}},
    {NpcSpeechType::vendor, {"DialogueNPC_vendor_01", "DialogueNPC_vendor_02"}},
    {NpcSpeechType::merchant, {"DialogueNPC_merchant_01", "DialogueNPC_merchant_02"}},
    {NpcSpeechType::aristocratic, {"DialogueNPC_aristocratic_01", "DialogueNPC_aristocratic_02"}},
    {NpcSpeechType::reset, {"DialogueNPC_reset_01"}},
    {NpcSpeechType::priest, {"DialogueNPC_priest_01", "DialogueNPC_priest_02"}},
    {NpcSpeechType::guard, {"DialogueNPC_guard_01", "DialogueNPC_guard_02"}},
    {NpcSpeechType::highPriest, {"DialogueNPC_highPriest_01", "DialogueNPC_highPriest_02"}},
    {NpcSpeechType::mercenary, {"DialogueNPC_mercenary_01", "DialogueNPC_mercenary_02"}},
    {NpcSpeechType::blacksmith, {"DialogueNPC_blacksmith_01", "DialogueNPC_blacksmith_02"}},
    {NpcSpeechType::bard, {"DialogueNPC_bard_01", "DialogueNPC_bard_02"}},
    {NpcSpeechType::fishman, {"DialogueNPC_fishman_01", "DialogueNPC_fishman_02"}},
    {NpcSpeechType::farmer, {"DialogueNPC_farmer_01", "DialogueNPC_farmer_02"}},
    {NpcSpeechType::lumberjack, {"DialogueNPC_lumberjack_01", "DialogueNPC_lumberjack_02"}},
    {NpcSpeechType::oracle, {"DialogueNPC_oracle_01", "DialogueNPC_oracle_02"}},
    {NpcSpeechType::innkeeper, {"DialogueNPC_innkeeper_01", "DialogueNPC_innkeeper_02"}},
    {NpcSpeechType::alchemist, {"DialogueNPC_alchemist_01"}},
    {NpcSpeechType::mystery, {"DialogueNPC_mystery_01"}},
    {NpcSpeechType::trainer, {"DialogueNPC_trainer"}},
    {NpcSpeechType::ship, {"DialogueNPC_ship"}},
};

ScriptableNpc& ScriptableNpc::Instance() {
    auto& slot = Slot();
    if (!slot) {
        ContentProblems problems;
        std::unique_ptr<ScriptableNpc> loaded = Load(problems);
        slot = loaded ? std::move(loaded) : std::make_unique<ScriptableNpc>();
        ReportContentProblems(DataName, problems);
    }
    return *slot;
}

void ScriptableNpc::SetInstanceForTests(std::unique_ptr<ScriptableNpc> table) { Slot() = std::move(table); }

std::unique_ptr<ScriptableNpc> ScriptableNpc::Load(ContentProblems& problems) {
    const std::string file = TablePath(DataName);
    auto doc = ReadContentJson(file, problems);
    if (!doc) return nullptr;
    return FromJson(*doc, file, problems);
}

std::unique_ptr<ScriptableNpc> ScriptableNpc::FromJson(const nlohmann::json& doc, const std::string& file,
                                                       ContentProblems& problems) {
    if (!doc.is_object()) {
        problems.Add(file, "", "", "must be an object");
        return nullptr;
    }
    RegisterTownComponents();
    auto table = std::make_unique<ScriptableNpc>();
    CheckTableKeys(doc, file,
                   {"baseNpc", "battleNpc", "baseCitizen", "npcInfos", "citizenSpawnInfos", "citizenSprites"},
                   problems);
    table->baseNpc = LoadTemplate(doc, "baseNpc", file, problems);
    table->battleNpc = LoadTemplate(doc, "battleNpc", file, problems);
    table->baseCitizen = LoadTemplate(doc, "baseCitizen", file, problems);

    std::vector<std::string> names;
    std::vector<NpcInfo> rows = ReadRows(doc, file, "npcInfos", NpcInfoDescriptor(), "intKey", problems, &names);
    std::unordered_set<int32_t> seen;
    for (size_t i = 0; i < rows.size(); ++i) {
        NpcInfo& info = rows[i];
        if (!seen.insert(info.intKey).second) {
            problems.Add(file, names[i], "intKey", "repeats a key used by an earlier row");
            continue;
        }
        info.spriteData = LoadSprites(info.spriteDataPath, file, names[i], problems);
        bool skillsOk = true;
        for (size_t s = 0; s < info.skillInfos.size(); ++s) {
            SkillTableInfo& entry = info.skillInfos[s];
            entry.skill = ScriptableSkill::Find(entry.skillIntKey);
            if (!entry.skill) {
                problems.Add(file, names[i], "skillInfos[" + std::to_string(s) + "].skill",
                             "names skill " + std::to_string(entry.skillIntKey) + ", which does not exist");
                skillsOk = false;
            }
        }
        if (info.spriteData && skillsOk) table->npcInfos.push_back(std::move(info));
    }

    std::vector<std::string> kindNames;
    auto kinds = ReadRows(doc, file, "citizenSpawnInfos", CitizenSpawnInfoDescriptor(), nullptr, problems, &kindNames);
    for (size_t i = 0; i < kinds.size(); ++i) {
        kinds[i].spriteData = LoadSprites(kinds[i].spriteDataPath, file, kindNames[i], problems);
        if (kinds[i].spriteData) table->citizenSpawnInfos.push_back(std::move(kinds[i]));
    }
    if (auto it = doc.find("citizenSprites"); it != doc.end()) {
        if (!it->is_array()) {
            problems.Add(file, "", "citizenSprites", "must be a list of sprite set paths");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const std::string row = "citizenSprites[" + std::to_string(i) + "]";
                if (!(*it)[i].is_string()) {
                    problems.Add(file, row, "", "must be a sprite set path");
                    continue;
                }
                if (const auto* s = LoadSprites((*it)[i].get<std::string>(), file, row, problems))
                    table->citizenSprites.push_back(s);
            }
        }
    }
    // The town's spawner draws a kind by the length of citizenSprites and reads citizenSpawnInfos at that index.
    if (table->citizenSprites.size() != table->citizenSpawnInfos.size())
        problems.Add(file, "", "citizenSprites",
                     "must have as many entries as citizenSpawnInfos (" + std::to_string(table->citizenSprites.size()) +
                         " against " + std::to_string(table->citizenSpawnInfos.size()) + ")");
    table->BuildDictionary();
    return table;
}

void ScriptableNpc::BuildDictionary() {
    dict.clear();
    for (const NpcInfo& info : npcInfos) dict.emplace(info.intKey, &info);
}

const NpcInfo* ScriptableNpc::FindNpcInfo(int32_t key) const {
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : static_cast<const NpcInfo*>(it->second);
}

const std::vector<std::string>* ScriptableNpc::GetSpeechKeys(NpcSpeechType speechType) {
    for (const NpcSpeechInfo& info : npcSpeechInfos)
        if (info.speechType == speechType) return &info.speechKeys;
    return nullptr;
}

const DialogueStartMessageInfo* ScriptableNpc::GetDialogueStartMessage(NpcSpeechType speechType) {
    if (speechType == NpcSpeechType::none) return nullptr;
    for (const DialogueStartMessageInfo& info : dialogueStartMessageInfos)
        if (info.speechType == speechType) return &info;
    return nullptr;
}

}  // namespace game
