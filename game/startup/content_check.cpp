#include "game/startup/content_check.hpp"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/assets/resources.hpp"
#include "game/data/content_descriptors.hpp"
#include "game/data/scriptable_character_sprites.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/data/scriptable_dialogue.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/data/scriptable_quest.hpp"
#include "game/data/sprite_uses.hpp"
#include "game/data/table_reading.hpp"
#include "game/dungeons/tables/dungeon_content_check.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/missions/tables/quest_table_check.hpp"
#include "game/missions/tables/scriptable_mission.hpp"
#include "game/missions/tables/scriptable_mission_item.hpp"
#include "game/missions/tables/scriptable_mission_relic.hpp"
#include "game/monsters/monster_descriptors.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/shop/gacha/scriptable_gacha_prob.hpp"
#include "game/shop/rewards/scriptable_rewards.hpp"
#include "game/town/scriptable_npc.hpp"

namespace game {
namespace {

std::string Sentence(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

struct LanguageTerms {
    std::string file;
    std::set<std::string> terms;
};

std::vector<LanguageTerms> ReadLanguages(ContentProblems& problems) {
    std::vector<LanguageTerms> out;
    for (const auto& [file, doc] : ReadContentJsonFolder("localization", problems)) {
        LanguageTerms lang{file, {}};
        if (doc.is_object() && doc.contains("terms") && doc["terms"].is_object())
            for (auto it = doc["terms"].begin(); it != doc["terms"].end(); ++it) lang.terms.insert(it.key());
        else
            problems.Add(file, "", "terms", "must be an object of terms");
        out.push_back(std::move(lang));
    }
    return out;
}

class TermCheck {
public:
    TermCheck(const std::vector<LanguageTerms>& languages, ContentProblems& problems)
        : languages_(languages), problems_(problems) {}

    void Need(const std::string& term, const std::string& usedBy) {
        for (const LanguageTerms& lang : languages_)
            if (!lang.terms.contains(term))
                problems_.Add(lang.file, "", term, "has no text for this term, which " + usedBy + " uses");
    }
    void ItemTerms(const ItemInfo& item, const std::string& usedBy) {
        Need(item.GetNameTerm(), usedBy);
        Need("Item_Desc_" + item.itemName, usedBy);
    }

private:
    const std::vector<LanguageTerms>& languages_;
    ContentProblems& problems_;
};

// Object templates keep sprite references in component fields; every text of the form "sheet#frame" there names a
// frame. The field is the path to the text, such as "children[0].components[1].fields.SpritesData[2]".
void NoteTemplateSprites(const std::string& file, const nlohmann::json& j, const std::string& path,
                         SpriteUseRecorder& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            NoteTemplateSprites(file, it.value(), path.empty() ? it.key() : path + "." + it.key(), out);
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i)
            NoteTemplateSprites(file, j[i], path + "[" + std::to_string(i) + "]", out);
    } else if (j.is_string()) {
        const std::string& text = j.get_ref<const std::string&>();
        size_t hash = text.find('#');
        if (hash != std::string::npos && hash > 0 && text.find_first_of(" \t\n") == std::string::npos)
            out.Add({file, "", path, text});
    }
}

// Every record kind and content file: the data tables', then the monsters'.
std::vector<RecordDoc> AllRecordDocs() {
    std::vector<RecordDoc> docs = DataRecordDocs();
    for (RecordDoc& doc : MonsterRecordDocs()) docs.push_back(std::move(doc));
    return docs;
}

std::vector<TableFileDoc> AllTableFileDocs() {
    std::vector<TableFileDoc> files = DataTableFileDocs();
    for (TableFileDoc& doc : MonsterTableFileDocs()) files.push_back(std::move(doc));
    return files;
}

}  // namespace

// Checks between the monster tables, the content items and the skills.
static void CheckMonsterTables(const ScriptableMonster* monsters, const ScriptableCustomMonster* customs,
                               const ScriptableContents* contents, const std::set<int32_t>& skillKeys,
                               ContentProblems& problems) {
    const std::string monsterFile = TablePath(ScriptableMonster::DataName);
    const std::string customFile = TablePath(ScriptableCustomMonster::DataName);
    if (monsters) {
        for (const MonsterInfo& m : monsters->monsterInfos) {
            const std::string row = "intKey " + std::to_string(m.intKey);
            for (const SkillTableInfo& s : m.skillInfos)
                if (!skillKeys.contains(s.skillIntKey))
                    problems.Add(monsterFile, row, "skillInfos",
                                 "names skill " + std::to_string(s.skillIntKey) + ", which does not exist");
            if (m.cardCastSkillIntKey != 0 && !skillKeys.contains(m.cardCastSkillIntKey))
                problems.Add(monsterFile, row, "cardCastSkill",
                             "names skill " + std::to_string(m.cardCastSkillIntKey) + ", which does not exist");
        }
    }
    if (!customs) return;
    for (const CustomMonsterInfo& c : customs->customMonsterInfos) {
        const std::string row = "intKey " + std::to_string(c.intKey);
        if (monsters && !monsters->GetMonsterInfo(c.monsterIntKey))
            problems.Add(customFile, row, "monsterIntKey",
                         "names monster " + std::to_string(c.monsterIntKey) + ", which does not exist");
        if (!c.dropInfos || !contents) continue;
        for (const MonsterDropInfo& d : *c.dropInfos)
            if (!contents->dict.contains(d.itemIntKey))
                problems.Add(customFile, row, "dropInfos",
                             "names content item " + std::to_string(d.itemIntKey) + ", which does not exist");
    }
}

void CheckGachaEquipment(const ScriptableGachaProb& gacha, const std::vector<const EquipInfo*>& equipment,
                         const std::string& file, ContentProblems& problems) {
    std::set<int32_t> grades{0};
    for (const RarityProbInfo& level : gacha.weaponRarityProbInfos)
        for (size_t g = 0; g < level.probs.size(); ++g)
            if (level.probs[g] > 0) grades.insert(static_cast<int32_t>(g));
    std::set<std::pair<int32_t, int32_t>> held;
    for (const EquipInfo* e : equipment) held.insert({e->grade, e->tier});
    for (int32_t grade : grades)
        for (int32_t tier = 0; tier < static_cast<int32_t>(ScriptableGachaProb::tierProb.size()); ++tier)
            if (!held.contains({grade, tier}))
                problems.Add(file, "", "grade " + std::to_string(grade) + " tier " + std::to_string(tier),
                             "has no record, which the gacha can draw");
}

ContentProblems CheckAllContent() {
    ContentProblems problems;
    ScriptableCharacterSprites::ResetForTests();
    SpriteUseRecorder sprites;
    auto contents = ScriptableContents::Load(problems);
    auto weapons = ScriptableWeapon::Load(problems);
    auto armors = ScriptableArmor::Load(problems);
    auto costumes = ScriptableCostume::Load(problems);
    auto dialogue = ScriptableDialogue::Load(problems);
    auto monsters = ScriptableMonster::Load(problems);
    auto customMonsters = ScriptableCustomMonster::Load(problems);
    // Skill definitions name their icon in "image".
    std::set<int32_t> skillKeys;
    for (const auto& [file, doc] : ReadContentJsonFolder("skills", problems)) {
        auto image = doc.is_object() ? doc.find("image") : doc.end();
        if (image != doc.end() && image->is_string()) sprites.Add({file, "", "image", image->get<std::string>()});
        auto key = doc.is_object() ? doc.find("intKey") : doc.end();
        if (key != doc.end() && key->is_number_integer()) skillKeys.insert(key->get<int32_t>());
    }
    CheckMonsterTables(monsters.get(), customMonsters.get(), contents.get(), skillKeys, problems);
    ContentProblems dungeonProblems;
    std::vector<std::pair<std::string, std::string>> dungeonTerms;
    auto itemExists = [&](ItemType type, int32_t key) {
        switch (type) {
            case ItemType::content:
                return contents && contents->dict.contains(key);
            case ItemType::weapon:
                return weapons->dict.contains(key);
            case ItemType::armor:
                return armors->dict.contains(key);
            default:
                return false;
        }
    };
    if (auto rewards = ScriptableRewards::Load(problems)) CheckRewardContent(*rewards, itemExists, problems);
    CheckDungeonContent(
        {itemExists, [&](int32_t key) { return monsters && monsters->GetMonsterInfo(key) != nullptr; },
         [&](int32_t key) { return customMonsters && customMonsters->GetCustomMonsterInfo(key) != nullptr; },
         [&](const std::string& term, const std::string& by) { dungeonTerms.emplace_back(term, by); }},
        dungeonProblems);
    problems.Append(dungeonProblems);
    if (auto gacha = ScriptableGachaProb::Load(problems)) {
        std::vector<const EquipInfo*> list;
        for (const auto& w : weapons->weaponInfos) list.push_back(w.get());
        CheckGachaEquipment(*gacha, list, TablePath(ScriptableWeapon::DataName), problems);
        list.clear();
        for (const auto& a : armors->armorInfos) list.push_back(a.get());
        CheckGachaEquipment(*gacha, list, TablePath(ScriptableArmor::DataName), problems);
    }
    auto missions = ScriptableMission::Load(problems);
    auto missionItems = ScriptableMissionItem::Load(problems);
    if (missions && missionItems) CheckMissionTables(*missions, *missionItems, dialogue.get(), problems);
    ScriptableStage::Read("tables/ScriptableStage.json", problems);
    for (const auto& [file, doc] : ReadContentJsonFolder("templates", problems))
        NoteTemplateSprites(file, doc, "", sprites);
    CheckSpriteUses(sprites.uses(), problems);

    auto languages = ReadLanguages(problems);
    if (languages.empty()) problems.Add("localization", "", "", "holds no language files");
    TermCheck terms(languages, problems);
    // Whatever a screen shows in one language it shows in every other.
    for (const LanguageTerms& lang : languages)
        for (const LanguageTerms& other : languages)
            for (const std::string& term : other.terms)
                if (&other != &lang && !lang.terms.contains(term))
                    problems.Add(lang.file, "", term, "has no text for this term, which " + other.file + " has");
    if (contents) {
        for (const auto& [key, item] : contents->dict) terms.ItemTerms(*item, "content item " + std::to_string(key));
        for (const auto& [key, item] : contents->dataDict)
            terms.ItemTerms(*item, "content data " + std::to_string(key));
        for (const auto& tool : contents->collectToolInfos) {
            std::string name(CollectToolTypeName(tool.collectToolType));
            terms.Need("ItemName_CollectTool_" + name, "a collecting tool");
            terms.Need("ItemDesc_CollectTool_" + name, "a collecting tool");
        }
    }
    for (const auto& w : weapons->weaponInfos) terms.ItemTerms(*w, "weapon " + std::to_string(w->intKey));
    for (const auto& a : armors->armorInfos) terms.ItemTerms(*a, "armour " + std::to_string(a->intKey));
    for (const auto& c : costumes->costumeInfos) terms.ItemTerms(*c, "costume " + std::to_string(c->intKey));
    if (dialogue) {
        for (const auto& [key, d] : dialogue->dict) {
            std::string by = "dialogue " + std::to_string(key);
            if (!d->selectName.empty()) terms.Need(d->selectName, by);
            for (const std::string& m : d->messages) terms.Need(m, by);
        }
    }
    // The NPC table's names, and the idle lines and greetings of every speech type.
    if (auto npcs = ReadContentJson(TablePath(ScriptableNpc::DataName), problems)) {
        if (auto list = npcs->find("npcInfos"); list != npcs->end() && list->is_array())
            for (const auto& row : *list)
                if (row.is_object() && row.contains("npcName") && row["npcName"].is_string())
                    terms.Need("NPC_Name_" + row["npcName"].get<std::string>(), "an NPC");
    }
    for (const NpcSpeechInfo& info : ScriptableNpc::npcSpeechInfos)
        for (const std::string& term : info.speechKeys) terms.Need(term, "an idle speech line");
    for (const DialogueStartMessageInfo& info : ScriptableNpc::dialogueStartMessageInfos)
        for (const std::string& term : info.messageKeys) terms.Need(term, "a dialogue greeting");
    if (monsters) {
        for (const MonsterInfo& m : monsters->monsterInfos) {
            terms.Need("Monster_Name_" + m.monsterName, "monster " + std::to_string(m.intKey));
            if (m.isSpeech) terms.Need("Monster_Speech_" + m.monsterName, "monster " + std::to_string(m.intKey));
        }
    }
    if (customMonsters) {
        for (const CustomMonsterInfo& c : customMonsters->customMonsterInfos) {
            terms.Need("CustomMonster_Name_" + std::to_string(c.intKey), "custom monster " + std::to_string(c.intKey));
            if (c.overrideMonsterSpeech)
                terms.Need("CustomMonster_Speech_" + std::to_string(c.intKey),
                           "custom monster " + std::to_string(c.intKey));
        }
    }
    for (const auto& [term, by] : dungeonTerms) terms.Need(term, by);
    if (missionItems) {
        for (const auto& [key, item] : missionItems->dict) {
            const std::string by = "mission item " + std::to_string(key);
            terms.Need("MissionItemName_" + std::to_string(key), by);
            if (const auto* talk = dynamic_cast<const TalkMissionItemInfo*>(item); talk && talk->getMissionItem)
                terms.Need(talk->missionItemName, by);
            if (const auto* gather = dynamic_cast<const ItemMissionItemInfo*>(item)) terms.Need(gather->itemName, by);
            if (const auto* multi = dynamic_cast<const ItemMissionItemMultiInfo*>(item))
                terms.Need(multi->itemName, by);
        }
    }
    if (missions) {
        for (const SubMissionInfo& sub : missions->subInfos) {
            const std::string by = "sub mission " + std::to_string(sub.intKey);
            terms.Need(sub.startNameKey, by);
            if (!sub.startDescKey.empty()) terms.Need(sub.startDescKey, by);
        }
    }
    if (auto relics = ScriptableMissionRelic::Load(problems); relics && missions)
        ScriptableMissionRelic::CheckIcons(*relics, *missions, problems);
    const auto quests = ScriptableQuestBase::Load(problems);
    CheckQuestTables(quests, problems);
    for (const auto& quest : quests)
        for (const SimpleQuestDataInfo& entry : quest->Datas)
            terms.Need("QuestTypeName_" + std::to_string(static_cast<int32_t>(entry.QuestType)),
                       "quest table " + quest->name);
    for (const char* t : {"UIConst_Grade_01", "UIConst_Tier_01", "Item_Name_MonsterCard", "Item_Desc_MonsterCard",
                          "UIConst_MonsterPortal_01"})
        terms.Need(t, "the item texts");
    return problems;
}

std::string BuildDataReference() {
    std::ostringstream out;
    out << "# Content data reference\n\n"
        << "Generated by `tamer-contentref` from the table descriptors; do not edit by hand.\n"
        << "Every row is checked when its table loads. In play a bad row is logged with its file, row and field and\n"
        << "left out; under test and CI (`TAMER_STRICT_CONTENT=1`) the load fails.\n\n"
        << "## Files\n\n";
    for (const TableFileDoc& f : AllTableFileDocs()) {
        out << "### `content/" << f.path << "`\n\n" << Sentence(f.meaning) << ".\n\n";
        out << "Layout: `" << f.layout << "`\n\n";
        out << "Record kinds:";
        for (size_t i = 0; i < f.recordKinds.size(); ++i) out << (i ? ", " : " ") << "`" << f.recordKinds[i] << "`";
        out << "\n\nTable rules:\n";
        for (const std::string& r : f.tableRules) out << "- " << r << "\n";
        out << "\n";
    }
    out << "## Record kinds\n\n";
    for (const RecordDoc& r : AllRecordDocs()) {
        out << "### `" << r.name << "`\n\n" << Sentence(r.meaning) << ".";
        if (!r.baseName.empty())
            out << " Has every field of `" << r.baseName << "` (" << r.inheritedCount << " fields), then:";
        out << "\n\n| field | type | required / default | rules | meaning |\n|---|---|---|---|---|\n";
        for (size_t i = r.inheritedCount; i < r.fields.size(); ++i) {
            const FieldDoc& f = r.fields[i];
            std::string rules;
            for (const std::string& rule : f.rules) rules += (rules.empty() ? "" : "; ") + rule;
            std::string def = f.required ? "required" : f.defaultText;
            for (std::string* s : {&def, &rules})
                for (size_t p = 0; (p = s->find('|', p)) != std::string::npos; p += 2) s->replace(p, 1, "\\|");
            out << "| `" << f.name << "` | " << f.type << " | " << def << " | " << rules << " | " << f.meaning
                << " |\n";
        }
        out << "\n";
    }
    return out.str();
}

}  // namespace game
