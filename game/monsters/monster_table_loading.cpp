/*
 * Reads the monster and custom monster tables from JSON and describes their format for the data
 * reference. The record descriptors are the common source for both: each ties a JSON key to a
 * member, its bounds and its help text, and ReadRows and DocOf work from the same object. The two
 * Load functions read the file, check its top-level keys, turn rows into table entries and build
 * the dictionary last. Bad content is gathered in ContentProblems while loading goes on; only a
 * file that gives no document makes them return null.
 */
#include <unordered_set>

#include "game/data/content_descriptors.hpp"
#include "game/data/content_problems.hpp"
#include "game/data/scriptable_character_sprites.hpp"
#include "game/data/table_reading.hpp"
#include "game/monsters/monster_descriptors.hpp"

namespace game {

// The descriptor is built on the first call and then shared, so the returned reference stays
// valid. Other descriptors fetch it through this function as well, which keeps them free of any
// start-up order between source files.
const RecordDescriptor<LevelBasedFloat>& LevelBasedFloatDescriptor() {
    static const auto d = [] {
        RecordDescriptor<LevelBasedFloat> d("LevelBasedFloat", "a value growing with the level");
        d.Field("baseValue", &LevelBasedFloat::baseValue, "the value below level 1");
        d.Field("bonusPerLevel", &LevelBasedFloat::bonusPerLevel, "added once per level from level 1");
        return d;
    }();
    return d;
}

// Required, NotEmpty and the bounds are chained onto the Field call they follow and apply to that
// field alone.
const RecordDescriptor<MonsterInfo>& MonsterInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<MonsterInfo> d("MonsterInfo", "one monster definition (monsters, summons and spirits)");
        d.Field("intKey", &MonsterInfo::intKey, "unique key of the definition").Required();
        d.Field("invenSortOrder", &MonsterInfo::invenSortOrder, "sort key of the player's monster list");
        // The key `spriteData` fills only the path. The sprite set itself is loaded from that path
        // later, in ScriptableMonster::Load.
        d.Field("spriteData", &MonsterInfo::spriteDataPath, "content path of the monster's sprite set")
            .Required()
            .NotEmpty();
        d.Field("monsterName", &MonsterInfo::monsterName, "name key; shown as the term \"Monster_Name_\" + name")
            .Required()
            .NotEmpty();
        d.Field("portait", &MonsterInfo::portait, "portrait in lists and rewards");
        d.StructList("skillInfos", &MonsterInfo::skillInfos, SkillTableInfoDescriptor(),
                     "the skill table the monster builds its skills from");
        d.Field("getAnimation", &MonsterInfo::getAnimation, "sprite sequence of the monster-obtained popup");
        d.Struct("attackRate", &MonsterInfo::attackRate, LevelBasedFloatDescriptor(), "attack factor by level");
        d.Struct("healthRate", &MonsterInfo::healthRate, LevelBasedFloatDescriptor(), "health factor by level");
        d.Field("atkElementType", &MonsterInfo::atkElementType, "element of its attacks");
        d.Field("defElementType", &MonsterInfo::defElementType, "element it defends with");
        d.Field("grade", &MonsterInfo::grade, "grade (rarity step)").Min(0);
        d.Field("tier", &MonsterInfo::tier, "step within the grade").Min(0);
        // Zero is allowed here, whereas the play times below use Above and must be greater than
        // zero.
        d.Field("moveSpeedRate", &MonsterInfo::moveSpeedRate, "factor on the entity move speed").Min(0.0f);
        d.Field("idleTime", &MonsterInfo::idleTime, "play time of the idle animation, seconds").Above(0.0f);
        d.Field("moveTime", &MonsterInfo::moveTime, "play time of the move animation, seconds").Above(0.0f);
        d.Field("hitTime", &MonsterInfo::hitTime, "play time of the hit animation, seconds").Above(0.0f);
        d.Field("deathTime", &MonsterInfo::deathTime, "play time of the death animation, seconds").Above(0.0f);
        d.Field("namePivotY", &MonsterInfo::namePivotY, "height of the name label above the actor");
        d.Field("flipX", &MonsterInfo::flipX, "the sprites face the other way");
        d.Field("bottomEffectSize", &MonsterInfo::bottomEffectSize, "scale of the effects at the actor's feet")
            .Min(0.0f);
        d.Field("enableSummon", &MonsterInfo::enableSummon, "the monster can be owned by the player");
        d.Field("isSpeech", &MonsterInfo::isSpeech, "the monster chatters in speech bubbles");
        d.Field("cardWeaponType", &MonsterInfo::cardWeaponType, "stat its card gives on a weapon");
        d.Field("cardArmorType", &MonsterInfo::cardArmorType, "stat its card gives on armour");
        // The JSON key is shorter than the member's name; content files have to use
        // `cardCastSkill`.
        d.Field("cardCastSkill", &MonsterInfo::cardCastSkillIntKey, "key of the skill its card can cast; 0 none");
        d.Field("cardCastSkillRate", &MonsterInfo::cardCastSkillRate, "chance of that cast").Range(0.0f, 1.0f);
        d.Field("monsterType", &MonsterInfo::monsterType, "selects the content drops");
        return d;
    }();
    return d;
}

const RecordDescriptor<MonsterDropInfo>& MonsterDropInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<MonsterDropInfo> d("MonsterDropInfo", "one drop row of a custom monster");
        d.Field("itemIntKey", &MonsterDropInfo::itemIntKey, "key of a content item").Required();
        d.Field("itemAmount", &MonsterDropInfo::itemAmount, "how many").Min(1);
        // There is no upper bound, because DropCustomItems treats every value from 1 up as a
        // certain drop.
        d.Field("dropProb", &MonsterDropInfo::dropProb, "chance; 1 or more always drops").Min(0.0f);
        return d;
    }();
    return d;
}

namespace {

// The authored form of a custom monster: its drop rows as a plain list.
struct CustomMonsterRow : CustomMonsterInfo {
    // Kept apart from the inherited `dropInfos`, which is a shared pointer to a constant list and
    // is filled from these rows by Load.
    std::vector<MonsterDropInfo> drops;
};

// Most fields are members of the base CustomMonsterInfo, and the record is named after it too, so
// the data reference shows that name and not the row type used for reading.
const RecordDescriptor<CustomMonsterRow>& CustomMonsterRowDescriptor() {
    static const auto d = [] {
        RecordDescriptor<CustomMonsterRow> d("CustomMonsterInfo",
                                             "one appearance of a base monster: level, grade, rates and drops");
        // Authored keys end at 9999 because higher ones are made from the key itself; a larger
        // authored key would fall into that range.
        d.Field("intKey", &CustomMonsterInfo::intKey, "the custom monster key, below 10000").Required().Range(0, 9999);
        d.Field("monsterIntKey", &CustomMonsterInfo::monsterIntKey, "key of the base monster").Required();
        d.Field("overrideMonsterSpeech", &CustomMonsterInfo::overrideMonsterSpeech,
                "speaks the term \"CustomMonster_Speech_\" + intKey");
        d.Field("level", &CustomMonsterInfo::level, "the monster's level").Min(0);
        d.Field("grade", &CustomMonsterInfo::grade, "the monster's grade").Min(0);
        d.Field("attackRate", &CustomMonsterInfo::attackRate, "multiplier of the base attack").Min(0.0f);
        d.Field("healthRate", &CustomMonsterInfo::healthRate, "multiplier of the base health").Min(0.0f);
        d.Field("editHealthRate", &CustomMonsterInfo::editHealthRate, "edit rate the level formulas use");
        d.Field("isRedMob", &CustomMonsterInfo::isRedMob, "red (elite) monster: attacks on sight");
        d.Field("useAllSkill", &CustomMonsterInfo::useAllSkill, "takes every skill of the base monster");
        d.Field("ignoreSkillLevel", &CustomMonsterInfo::ignoreSkillLevel, "ignores the level bounds of its skills");
        // The JSON key is `dropInfos`, but the rows land in the plain list `drops`.
        d.StructList("dropInfos", &CustomMonsterRow::drops, MonsterDropInfoDescriptor(), "items given to the killer");
        return d;
    }();
    return d;
}

}  // namespace

// MonsterTableFileDocs refers to these records by name, so a renamed descriptor has to be renamed
// there as well. SkillTableInfo is named there but is not among the records returned here.
std::vector<RecordDoc> MonsterRecordDocs() {
    return {DocOf(MonsterInfoDescriptor()), DocOf(LevelBasedFloatDescriptor()), DocOf(CustomMonsterRowDescriptor()),
            DocOf(MonsterDropInfoDescriptor())};
}

// The layouts and rules are plain text that nothing compares with the loaders. A new top-level key
// has to be added here and in the CheckTableKeys call of its Load, and the template key 284 is
// spelled out here while Load uses a constant.
std::vector<TableFileDoc> MonsterTableFileDocs() {
    return {
        {"tables/ScriptableMonster.json",
         "every monster definition and the icons of monster cards, portals and elements",
         "{\"monsterInfos\": [MonsterInfo, ...], \"monsterCardIcon\": sprite, \"monsterCardDropIcon\": sprite, "
         "\"monsterPortalIcon\": sprite, \"monsterPortalDropIcon\": sprite, \"elementIcons\": [sprite, ...]}",
         {"MonsterInfo", "LevelBasedFloat", "SkillTableInfo"},
         {"intKey is unique", "spriteData names a sprite set that loads", "every skillInfos skill exists"}},
        {"tables/ScriptableCustomMonster.json",
         "the authored custom monsters (keys below 10000); higher keys are made from the key itself",
         "{\"customMonsterInfos\": [CustomMonsterInfo, ...]}",
         {"CustomMonsterInfo", "MonsterDropInfo"},
         {"intKey is unique", "custom monster 284 (the portal boss template) exists",
          "monsterIntKey names a monster definition", "every drop item names a content item"}},
    };
}

std::unique_ptr<ScriptableMonster> ScriptableMonster::Load(ContentProblems& problems) {
    const std::string file = TablePath(DataName);
    auto doc = ReadContentJson(file, problems);
    if (!doc) return nullptr;
    auto table = std::make_unique<ScriptableMonster>();
    CheckTableKeys(*doc, file,
                   {"monsterInfos", "monsterCardIcon", "monsterCardDropIcon", "monsterPortalIcon",
                    "monsterPortalDropIcon", "elementIcons"},
                   problems);
    const RowPlace top{file, "", &problems};
    // A missing icon is accepted and leaves the member as it was; only a value that cannot be read
    // is reported. Nothing stops the load in either case.
    auto icon = [&](const char* key, SpriteRef& out) {
        auto it = doc->find(key);
        if (it == doc->end()) return;
        std::string why;
        if (!JsonField<SpriteRef>::Read(*it, out, why)) top.Problem(key, why);
    };
    icon("monsterCardIcon", table->monsterCardIcon);
    icon("monsterCardDropIcon", table->monsterCardDropIcon);
    icon("monsterPortalIcon", table->monsterPortalIcon);
    icon("monsterPortalDropIcon", table->monsterPortalDropIcon);
    if (auto it = doc->find("elementIcons"); it != doc->end()) {
        std::string why;
        if (!JsonField<std::vector<SpriteRef>>::Read(*it, table->elementIcons, why)) top.Problem("elementIcons", why);
    }
    // ReadRows fills this alongside the rows: names[i] is the label under which problems of
    // rows[i] are reported.
    std::vector<std::string> names;
    std::vector<MonsterInfo> rows =
        ReadRows(*doc, file, "monsterInfos", MonsterInfoDescriptor(), "intKey", problems, &names);
    std::unordered_set<int32_t> seen;
    for (size_t i = 0; i < rows.size(); ++i) {
        MonsterInfo& info = rows[i];
        // The first row with a key wins and later ones are reported and left out. The key is taken
        // before the sprite set is tried: if two rows share key 7 and the first has no loadable
        // sprites, the second is still a repeat and neither enters the table.
        if (!seen.insert(info.intKey).second) {
            problems.Add(file, names[i], "intKey", "repeats a key used by an earlier row");
            continue;
        }
        // The sprite loader gets a list of its own, which is then appended, so its detailed
        // findings come before the summary problem added for this row.
        ContentProblems spriteProblems;
        info.spriteData = ScriptableCharacterSprites::Load(info.spriteDataPath, &spriteProblems);
        problems.Append(spriteProblems);
        if (!info.spriteData) {
            problems.Add(file, names[i], "spriteData", "names a sprite set that does not load: " + info.spriteDataPath);
            continue;
        }
        // The row is moved out, so `info` must not be read after this point.
        table->monsterInfos.push_back(std::move(info));
    }
    // Runs after the loop so that it sees the complete list; rows added later would not be covered
    // by it.
    table->BuildDictionary();
    return table;
}

std::unique_ptr<ScriptableCustomMonster> ScriptableCustomMonster::Load(ContentProblems& problems) {
    const std::string file = TablePath(DataName);
    auto doc = ReadContentJson(file, problems);
    if (!doc) return nullptr;
    auto table = std::make_unique<ScriptableCustomMonster>();
    CheckTableKeys(*doc, file, {"customMonsterInfos"}, problems);
    std::vector<std::string> names;
    std::vector<CustomMonsterRow> rows =
        ReadRows(*doc, file, "customMonsterInfos", CustomMonsterRowDescriptor(), "intKey", problems, &names);
    std::unordered_set<int32_t> seen;
    for (size_t i = 0; i < rows.size(); ++i) {
        CustomMonsterRow& row = rows[i];
        if (!seen.insert(row.intKey).second) {
            problems.Add(file, names[i], "intKey", "repeats a custom monster key used by an earlier row");
            continue;
        }
        // Copies just the base part of the row; the plain `drops` list is left behind and handed
        // over on the next line.
        CustomMonsterInfo info = row;
        // Without drop rows the pointer stays null, which DropCustomItems reads as nothing to
        // drop. Otherwise copies of the info share one constant list instead of each holding its
        // own.
        if (!row.drops.empty()) info.dropInfos = std::make_shared<const std::vector<MonsterDropInfo>>(row.drops);
        table->customMonsterInfos.push_back(std::move(info));
    }
    // `seen` holds exactly the keys that entered the table, since a key is added with the first
    // row that has it and that row is always kept. A missing template is only reported; the table
    // is still built and returned.
    if (!seen.contains(monsterPortalBossTemplateIntKey))
        problems.Add(file, "", "customMonsterInfos",
                     "must hold custom monster " + std::to_string(monsterPortalBossTemplateIntKey) +
                         ", the template of the portal bosses");
    table->BuildDictionary();
    return table;
}

}  // namespace game
