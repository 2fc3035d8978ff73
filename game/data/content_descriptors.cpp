/*
 * Ties the JSON fields of the content files to C++ members, giving each field its bounds and a
 * short meaning. Every accessor builds its descriptor on the first call and then returns the same
 * constant object. Accessors for nested or derived records call the accessors they depend on, so
 * those descriptors are ready first, whatever is asked for first. These calls must never form a
 * cycle, because re-entering the initialiser of a function's static is undefined behaviour. The
 * two functions at the end gather the descriptors and the notes on files and folders for the data
 * reference.
 */
#include "game/data/content_descriptors.hpp"

namespace game {

// The returned reference stays valid until the program's statics are destroyed, so callers may
// keep it. The header places this pair with the shop, stage and reward tables, and DataRecordDocs
// below does not list it.
const RecordDescriptor<ScriptableItemAndAmount>& ItemAndAmountDescriptor() {
    // The lambda lets several calls fill the descriptor while the finished static stays const. The
    // language runs it once, even when threads race on the first call. The inner d is a separate
    // local that becomes the static's value.
    static const auto d = [] {
        RecordDescriptor<ScriptableItemAndAmount> d("ScriptableItemAndAmount", "an item with a count");
        d.Field("itemType", &ScriptableItemAndAmount::itemType, "the item's kind");
        d.Field("itemIntKey", &ScriptableItemAndAmount::itemIntKey, "the item's key").Required();
        // A count of 1 is the lowest accepted, so an entry cannot stand for no items; 0 and
        // negative counts break the bound.
        d.Field("amount", &ScriptableItemAndAmount::amount, "how many").Min(1);
        return d;
    }();
    return d;
}

namespace {

// A template because RecordDescriptor<WeaponInfo> and RecordDescriptor<CostumeInfo> are unrelated
// types, even when their rows share a base. Row must derive from ItemInfo for these member
// pointers to apply.
template <typename Row>
void ItemInfoFields(RecordDescriptor<Row>& d) {
    d.Field("intKey", &ItemInfo::intKey, "index of the item in its table").Required();
    // The stored value is only the tail of two terms: "Sword" would need both "Item_Name_Sword"
    // and "Item_Desc_Sword". Required covers a missing field and NotEmpty a field that is there
    // but blank.
    d.Field("itemName", &ItemInfo::itemName, "name key: the terms \"Item_Name_\" and \"Item_Desc_\" + itemName")
        .Required()
        .NotEmpty();
    d.Field("image", &ItemInfo::image, "the item's icon");
    d.Field("subImage", &ItemInfo::subImage, "a second, small icon (a price icon, for example)");
}

// Adds the item fields first and then the equipment fields straight into the caller's descriptor,
// without an Inherit call. A field added here therefore reaches weapons, armours and costumes
// together.
template <typename Row>
void EquipInfoFields(RecordDescriptor<Row>& d) {
    ItemInfoFields(d);
    // Stored from 0 but shown from 1: grade 7 appears as 8, and tier 4 below appears as 5. The two
    // ranges together allow 8 x 5 = 40 combinations.
    d.Field("grade", &EquipInfo::grade, "grade, shown as grade + 1").Range(0, 7);
    d.Field("tier", &EquipInfo::tier, "tier within the grade, shown as tier + 1").Range(0, 4);
    // The next entry is found by table order, so moving rows changes what a mix yields. The number
    // of copies is fixed at five, whatever mixAmount says.
    d.Field("enableMix", &EquipInfo::enableMix, "five copies mix into the next entry of the table");
    d.Field("mixAmount", &EquipInfo::mixAmount, "authored; mixing always takes five copies");
}

}  // namespace

// The key has meaning only together with the type, since each item type has its own table. The
// bounds here look at one field at a time and cannot tell whether that table holds the key.
const RecordDescriptor<RecipeContentItemInfo>& RecipeContentItemInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<RecipeContentItemInfo> d("RecipeContentItemInfo", "one ingredient of a recipe");
        d.Field("itemType", &RecipeContentItemInfo::itemType, "an ItemType value").Range(0, 12);
        d.Field("itemIntKey", &RecipeContentItemInfo::itemIntKey, "the ingredient's index in the table of its type");
        d.Field("amount", &RecipeContentItemInfo::amount, "how many").Min(1);
        return d;
    }();
    return d;
}

// A recipe nests its ingredients, so the first call here also builds the ingredient descriptor.
// That one is finished first and destroyed last, which keeps any reference to it valid for as long
// as this one lives.
const RecordDescriptor<RecipeContentInfo>& RecipeContentInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<RecipeContentInfo> d("RecipeContentInfo", "a crafting recipe");
        d.Field("gold", &RecipeContentInfo::gold, "gold per craft").Min(0);
        d.Field("ruby", &RecipeContentInfo::ruby, "rubies per craft").Min(0);
        d.Field("gem", &RecipeContentInfo::gem, "gems per craft").Min(0);
        d.StructList("infos", &RecipeContentInfo::infos, RecipeContentItemInfoDescriptor(), "the ingredients");
        // A fraction and not a percentage: 0.25 means one craft in four succeeds on average, and
        // 25 is out of range.
        d.Field("prob", &RecipeContentInfo::prob, "chance that a craft succeeds").Range(0.0f, 1.0f);
        // Unlike an ingredient's amount, which starts at 1, the yield may be 0.
        d.Field("amount", &RecipeContentInfo::amount, "items one craft makes").Min(0);
        return d;
    }();
    return d;
}

// The two targets are alternatives chosen by usePosition: when it is true targetPos counts,
// otherwise targetFieldIntKey does. Neither is marked Required, since a row needs only one of
// them.
const RecordDescriptor<PortalInfo>& PortalInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<PortalInfo> d("PortalInfo", "a portal target");
        d.Field("useButton", &PortalInfo::useButton, "used by a button rather than by walking in");
        d.Field("usePosition", &PortalInfo::usePosition, "the target is an open-world position");
        d.Field("targetFieldIntKey", &PortalInfo::targetFieldIntKey, "target field when usePosition is false");
        d.Field("targetPos", &PortalInfo::targetPos, "target position when usePosition is true");
        return d;
    }();
    return d;
}

const RecordDescriptor<SkillTableInfo>& SkillTableInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<SkillTableInfo> d("SkillTableInfo", "one entry of a skill list");
        // The file's key is "skill" although the member is skillIntKey. The string is what content
        // files use, so the member can be renamed freely, while changing the string means changing
        // the files.
        d.Field("skill", &SkillTableInfo::skillIntKey, "key of the skill").Required();
        d.Field("skillAnimationIndex", &SkillTableInfo::skillAnimationIndex,
                "1, 2 or 3 select attack1..attack3; other values the skill's own animation");
        d.Field("minLevel", &SkillTableInfo::minLevel, "the entry applies from this level on");
        // Both ends are included: minLevel 10 with maxLevel 20 covers levels 10 to 20, and
        // minLevel 10 with maxLevel 0 covers every level from 10 up.
        d.Field("maxLevel", &SkillTableInfo::maxLevel, "the entry stops above this level; 0 or less: no bound");
        // Links are positions and not skill keys, so inserting or moving an entry means
        // renumbering them. With three tiers at positions 0, 1 and 2, the middle one holds 0 here
        // and 2 in upgradeSkillIndex, the first holds a negative value here, and the last holds a
        // negative value there.
        d.Field("prevUpgradeSkillIndex", &SkillTableInfo::prevUpgradeSkillIndex,
                "position of the previous tier in the same list; negative: none");
        d.Field("upgradeSkillIndex", &SkillTableInfo::upgradeSkillIndex,
                "position of the next tier in the same list; negative: none");
        return d;
    }();
    return d;
}

// Root of the content item kinds: the resource kind inherits from it, and card boxes, potions,
// summon stones and warps inherit from the resource kind. A field added here shows up in all of
// them.
const RecordDescriptor<ScriptableContentItem>& ScriptableContentItemDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ScriptableContentItem> d("ScriptableContentItem", "a plain content item, such as a currency");
        // "kind" tells which asset kind a row is and has no member to be stored in, so it is
        // admitted by name instead of being described as a field.
        d.AllowKey("kind");
        d.Field("_intKey", &ScriptableContentItem::_intKey, "the content index").Required();
        // The name key is called "name" in these files, while weapons, armours and costumes call
        // it "itemName".
        d.Field("name", &ScriptableContentItem::assetName, "asset name; the record's itemName (name key)")
            .Required()
            .NotEmpty();
        d.Field("image", &ScriptableContentItem::image, "the item's icon");
        d.Field("subImage", &ScriptableContentItem::subImage, "the item's second, small icon");
        d.Field("pickupAnimationSprites", &ScriptableContentItem::pickupAnimationSprites,
                "pick-up animation frames of a drop of this item");
        d.Field("dropAnimationSprites", &ScriptableContentItem::dropAnimationSprites,
                "frames a drop of this item plays while it drops");
        d.Field("dropGetSpriteColor", &ScriptableContentItem::dropGetSpriteColor,
                "tint of the pick-up icon once a drop is picked up");
        return d;
    }();
    return d;
}

const RecordDescriptor<ScriptableContentItem_ETC>& ScriptableContentItemEtcDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ScriptableContentItem_ETC> d("ScriptableContentItem_ETC",
                                                      "a resource: a material, a card rune, a numbered content item");
        // Called before the kind's own fields so that the inherited ones lead. RecordDoc keeps
        // only a count of inherited fields, which can separate the two groups only if the
        // inherited ones come first.
        d.Inherit(ScriptableContentItemDescriptor());
        d.Field("grade", &ScriptableContentItem_ETC::grade, "grade; 0..3 choose the NPC shop that stocks it").Min(0);
        d.Struct("recipeInfo", &ScriptableContentItem_ETC::recipeInfo, RecipeContentInfoDescriptor(),
                 "the recipe that crafts it");
        // Has no lower bound because 0 and negative values carry a meaning: the item cannot be
        // sold back. A price of 500 gives a sell-back price of 50.
        d.Field("goldMinPrice", &ScriptableContentItem_ETC::goldMinPrice,
                "low gold price: pedlar's low end; a tenth is the sell-back price; 0 or less: cannot be sold back");
        // The top end is left out for pedlars only: with prices 100 and 200 a pedlar asks at least
        // 100 and always less than 200, while the NPC shop asks exactly 200.
        d.Field("goldMaxPrice", &ScriptableContentItem_ETC::goldMaxPrice,
                "high gold price: the NPC shop price and the pedlar's high end (not included)");
        d.Field("isSell", &ScriptableContentItem_ETC::isSell, "shops and pedlars stock it and it may be sold");
        d.Field("isCraft", &ScriptableContentItem_ETC::isCraft, "the crafting view lists it");
        d.Field("isNotSave", &ScriptableContentItem_ETC::isNotSave, "its amount is held only while the game runs");
        return d;
    }();
    return d;
}

// Both ends of the band count, so 2 and 4 cover grades 2, 3 and 4, and equal values cover a single
// grade. Each bound below checks one end alone: 4 and 2 would pass both yet match no grade, which
// is why the folder's rules also ask for minGrade to be at most maxGrade.
const RecordDescriptor<ScriptableContentItem_CardBox>& ScriptableContentItemCardBoxDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ScriptableContentItem_CardBox> d(
            "ScriptableContentItem_CardBox",
            "a card box: the card of a summonable monster of grade minGrade..maxGrade");
        d.Inherit(ScriptableContentItemEtcDescriptor());
        d.Field("minGrade", &ScriptableContentItem_CardBox::minGrade, "lowest monster grade, included").Min(0);
        d.Field("maxGrade", &ScriptableContentItem_CardBox::maxGrade, "highest monster grade, included").Min(0);
        return d;
    }();
    return d;
}

const RecordDescriptor<ScriptableContentItem_Potion>& ScriptableContentItemPotionDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ScriptableContentItem_Potion> d("ScriptableContentItem_Potion",
                                                         "a potion for the character and its summoned companions");
        d.Inherit(ScriptableContentItemEtcDescriptor());
        // A share of maximum health, not a number of points: 0.25 restores 500 to a character with
        // 2000, and 1 restores all of it.
        d.Field("recovery", &ScriptableContentItem_Potion::recovery, "share of maximum health one use restores")
            .Range(0.0f, 1.0f);
        return d;
    }();
    return d;
}

const RecordDescriptor<ScriptableContentItem_SummonStone>& ScriptableContentItemSummonStoneDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ScriptableContentItem_SummonStone> d("ScriptableContentItem_SummonStone",
                                                              "a summon stone, thrown to capture a monster");
        d.Inherit(ScriptableContentItemEtcDescriptor());
        // Both rates are written as positive sizes, and the field decides the direction. A penalty
        // of 0.02 against a monster 5 levels above the thrower costs 0.1 of the chance. A negative
        // value would turn a penalty into a bonus, hence the lower bound of 0.
        d.Field("levelPenaltyRate", &ScriptableContentItem_SummonStone::levelPenaltyRate,
                "chance lost per level the monster is above the thrower")
            .Min(0.0f);
        d.Field("levelBenefitRate", &ScriptableContentItem_SummonStone::levelBenefitRate,
                "chance gained per level the monster is below the thrower")
            .Min(0.0f);
        return d;
    }();
    return d;
}

const RecordDescriptor<ScriptableContentItem_Warp>& ScriptableContentItemWarpDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ScriptableContentItem_Warp> d("ScriptableContentItem_Warp", "a warp scroll");
        d.Inherit(ScriptableContentItemEtcDescriptor());
        // Chooses which of the next two fields matters: dungeonIndex when true, portalInfo when
        // false.
        d.Field("isDungeonWarp", &ScriptableContentItem_Warp::isDungeonWarp,
                "a dungeon warp (the field warp ignores it)");
        d.Field("dungeonIndex", &ScriptableContentItem_Warp::dungeonIndex, "the dungeon of a dungeon warp");
        d.Struct("portalInfo", &ScriptableContentItem_Warp::portalInfo, PortalInfoDescriptor(),
                 "where a field warp leads");
        return d;
    }();
    return d;
}

// A second root, not derived from the content items. Its index is kept unique within its own
// folder, so the same number may also appear among the content items.
const RecordDescriptor<ScriptableContentData>& ScriptableContentDataDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ScriptableContentData> d("ScriptableContentData", "a content data entry");
        d.AllowKey("kind");
        d.Field("_intKey", &ScriptableContentData::_intKey, "the content data index").Required();
        d.Field("name", &ScriptableContentData::assetName, "asset name; the record's itemName (name key)")
            .Required()
            .NotEmpty();
        d.Field("image", &ScriptableContentData::image, "the icon");
        return d;
    }();
    return d;
}

const RecordDescriptor<ScriptableContentData_SkillItem>& ScriptableContentDataSkillItemDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ScriptableContentData_SkillItem> d("ScriptableContentData_SkillItem", "a skill item (food)");
        d.Inherit(ScriptableContentDataDescriptor());
        d.Field("skillData", &ScriptableContentData_SkillItem::skillData, "key of the buff skill the item gives")
            .Required();
        // Uses the same record as crafting, so the price, chance and yield fields are described
        // here too, although its stated meaning covers only the ingredients.
        d.Struct("recipeInfo", &ScriptableContentData_SkillItem::recipeInfo, RecipeContentInfoDescriptor(),
                 "the ingredients one use takes");
        // Stays optional: at 0 the item gives only its buff, while 0.5 also restores half of
        // maximum health.
        d.Field("recovery", &ScriptableContentData_SkillItem::recovery,
                "above 0: share of maximum health one use also restores")
            .Range(0.0f, 1.0f);
        return d;
    }();
    return d;
}

const RecordDescriptor<ScriptableContents::CollectToolInfo>& CollectToolInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ScriptableContents::CollectToolInfo> d("CollectToolInfo", "a collecting tool");
        // Repeats what the position already says, so that a misplaced entry can be noticed. The
        // names run shovel, pickaxe, axe, so the third entry of the list must say "axe".
        d.Field("collectToolType", &ScriptableContents::CollectToolInfo::collectToolType,
                "which tool; it must equal the entry's position")
            .Required();
        d.Field("icon", &ScriptableContents::CollectToolInfo::icon, "the tool's icon");
        d.Field("minLevel", &ScriptableContents::CollectToolInfo::minLevel,
                "character level from which the character has the tool")
            .Min(0);
        return d;
    }();
    return d;
}

// Adds nothing to the shared equipment fields. No stat is stored in the row, so changing grade or
// tier changes the weapon's strength as well as its label.
const RecordDescriptor<WeaponInfo>& WeaponInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<WeaponInfo> d("WeaponInfo", "a weapon; its stats come from grade, tier and level");
        EquipInfoFields(d);
        return d;
    }();
    return d;
}

const RecordDescriptor<ArmorInfo>& ArmorInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ArmorInfo> d("ArmorInfo", "an armour; its stats come from grade, tier and level");
        EquipInfoFields(d);
        return d;
    }();
    return d;
}

// Has the shared equipment fields plus everything that shapes the wearer. A few fields are marked
// as not read: they are described like the rest, but changing their values has no effect in the
// game.
const RecordDescriptor<CostumeInfo>& CostumeInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<CostumeInfo> d("CostumeInfo", "a costume: the wearer's look, timings, anchors and skills");
        EquipInfoFields(d);
        // The path leaves off the extension: the example stands for the file
        // "tables/CharacterSprites/Tamer.json".
        d.Field("spriteData", &CostumeInfo::spriteDataPath,
                "content path of the wearer's sprite set, such as \"tables/CharacterSprites/Tamer\"")
            .Required()
            .NotEmpty();
        d.StructList("skillInfos", &CostumeInfo::skillInfos, SkillTableInfoDescriptor(), "the wearer's skills");
        d.Field("getChapter", &CostumeInfo::getChapter, "mission chapter on which buying depends").Min(0);
        d.Field("forcedSummonTargetAnimationIndex", &CostumeInfo::forcedSummonTargetAnimationIndex,
                "authored; not read");
        d.Field("summonStoneSkillAnimationIndex", &CostumeInfo::summonStoneSkillAnimationIndex,
                "1, 2, 3 select attack1..attack3 for the summon-stone skill; others keep the skill's own");
        // The fallback differs from the field above: a value of 0 means attack1 here, but the
        // skill's own animation there. Here 1 needs no case of its own, as it falls under the
        // others.
        d.Field("propAttackAnimationIndex", &CostumeInfo::propAttackAnimationIndex,
                "2, 3 select attack2, attack3 for attacks on props; others attack1");
        d.Field("moveSpeedRate", &CostumeInfo::moveSpeedRate, "move-speed rate of the wearer").Min(0.0f);
        // The four play times use Above and not Min, so 0 is refused, while the speed rate before
        // them may be 0.
        d.Field("idleTime", &CostumeInfo::idleTime, "play time of the idle animation, seconds").Above(0.0f);
        d.Field("moveTime", &CostumeInfo::moveTime, "play time of the move animation, seconds").Above(0.0f);
        d.Field("hitTime", &CostumeInfo::hitTime, "play time of the hit animation, seconds").Above(0.0f);
        d.Field("deathTime", &CostumeInfo::deathTime, "play time of the death animation, seconds").Above(0.0f);
        d.Field("colliderRadius", &CostumeInfo::colliderRadius, "authored; not read");
        d.Field("colliderPivotY", &CostumeInfo::colliderPivotY, "authored; not read");
        d.Field("namePivotY", &CostumeInfo::namePivotY, "height of the name label above the origin");
        d.Field("flipX", &CostumeInfo::flipX, "sprites are drawn mirrored");
        d.Field("bottomEffectSize", &CostumeInfo::bottomEffectSize, "scale of the effect mount under the character")
            .Min(0.0f);
        return d;
    }();
    return d;
}

// Dialogues form a graph through their keys. Choices may lead into either list, so keys must be
// unique across both. The label of a choice belongs to its target: selectIndexes 11 and 12 show
// the selectName of dialogues 11 and 12.
const RecordDescriptor<DialogueInfo>& DialogueInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<DialogueInfo> d("DialogueInfo", "one step of a scripted conversation");
        d.Field("intKey", &DialogueInfo::intKey, "key, unique across both lists").Required();
        d.Field("selectName", &DialogueInfo::selectName, "term of the choice label that leads to this dialogue");
        d.Field("messages", &DialogueInfo::messages, "terms of the pages shown, in order");
        d.Field("selectIndexes", &DialogueInfo::selectIndexes, "keys of the dialogues offered as choices");
        d.Field("isLastDialogue", &DialogueInfo::isLastDialogue, "the conversation ends here");
        d.Field("lastEventIndex", &DialogueInfo::lastEventIndex, "event run at the end");
        return d;
    }();
    return d;
}

// A record does not say which animation it holds; its position in the set does, with 0 for idle, 2
// to 4 for the attacks and 6 for death. An animation without frames must therefore keep its empty
// record, or the later ones shift.
const RecordDescriptor<ScriptableCharacterSprites::SpriteInfo>& SpriteInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ScriptableCharacterSprites::SpriteInfo> d("SpriteInfo", "the frames of one animation");
        d.Field("sprites", &ScriptableCharacterSprites::SpriteInfo::sprites, "frames in play order");
        return d;
    }();
    return d;
}

// Copies names, meanings and field notes out of the descriptors, building those not used so far. A
// new record kind appears in the result only once it is added to this list, and the list's order
// is the order of the result.
std::vector<RecordDoc> DataRecordDocs() {
    std::vector<RecordDoc> docs = {DocOf(ScriptableContentItemDescriptor()),
                                   DocOf(ScriptableContentItemEtcDescriptor()),
                                   DocOf(ScriptableContentItemCardBoxDescriptor()),
                                   DocOf(ScriptableContentItemPotionDescriptor()),
                                   DocOf(ScriptableContentItemSummonStoneDescriptor()),
                                   DocOf(ScriptableContentItemWarpDescriptor()),
                                   DocOf(ScriptableContentDataDescriptor()),
                                   DocOf(ScriptableContentDataSkillItemDescriptor()),
                                   DocOf(CollectToolInfoDescriptor()),
                                   DocOf(RecipeContentInfoDescriptor()),
                                   DocOf(RecipeContentItemInfoDescriptor()),
                                   DocOf(PortalInfoDescriptor()),
                                   DocOf(WeaponInfoDescriptor()),
                                   DocOf(ArmorInfoDescriptor()),
                                   DocOf(CostumeInfoDescriptor()),
                                   DocOf(SkillTableInfoDescriptor()),
                                   DocOf(SpriteInfoDescriptor()),
                                   DocOf(DialogueInfoDescriptor())};
    return docs;
}

// Describes each file or folder in words. The rules given here are those that span several rows,
// fields or files, which the bounds of a single field cannot express. They are plain text, so
// editing one changes no check.
std::vector<TableFileDoc> DataTableFileDocs() {
    // Each entry is filled by position: path, meaning, layout, record kinds, rules. The kinds
    // repeat the names passed to the descriptors above, so renaming a kind means changing it here
    // as well.
    std::vector<TableFileDoc> files = {
        {"tables/ScriptableContents.json",
         "the content table's own fields",
         "{\"collectToolInfos\": [CollectToolInfo, ...]}",
         {"CollectToolInfo"},
         {"exactly one tool per CollectToolType (shovel, pickaxe, axe), each at the position of its type"}},
        {"tables/ContentItems/*.json",
         "the content items, one row per content index; files are read in path order",
         "[{\"kind\": \"<asset kind>\", ...fields of that kind}, ...]",
         {"ScriptableContentItem", "ScriptableContentItem_ETC", "ScriptableContentItem_CardBox",
          "ScriptableContentItem_Potion", "ScriptableContentItem_SummonStone", "ScriptableContentItem_Warp"},
         {"_intKey is unique across the folder",
          "the fixed indices 1-4 (gold, ruby, gem, enchant stone), 9-11, 12, 13, 14-18, 24, 28, 32 and 33 exist",
          "9, 10 and 11 are card boxes; 12, 13 and 33 are potions", "a card box's minGrade is at most its maxGrade"}},
        {"tables/ContentDatas/*.json",
         "the content data entries (skill items); files are read in path order",
         "[{\"kind\": \"<asset kind>\", ...fields of that kind}, ...]",
         {"ScriptableContentData", "ScriptableContentData_SkillItem"},
         {"_intKey is unique across the folder"}},
        {"tables/ScriptableWeapon.json",
         "the weapons, in progression order (mixing makes entry i + 1 of entry i)",
         "{\"weaponInfos\": [WeaponInfo, ...]}",
         {"WeaponInfo"},
         {"intKey is unique", "every tier of the gacha (0 to 4) of every grade the gacha can draw has a weapon"}},
        {"tables/ScriptableArmor.json",
         "the armours, in progression order",
         "{\"armorInfos\": [ArmorInfo, ...]}",
         {"ArmorInfo"},
         {"intKey is unique", "every tier of the gacha (0 to 4) of every grade the gacha can draw has an armour"}},
        {"tables/ScriptableCostume.json",
         "the costumes, in the order menus list them",
         "{\"costumeInfos\": [CostumeInfo, ...]}",
         {"CostumeInfo", "SkillTableInfo"},
         {"intKey is unique", "costume 1 (the default costume) exists",
          "spriteData names a sprite set that loads and has an idle frame"}},
        {"tables/CharacterSprites/<name>.json",
         "one sprite set of a character look",
         "{\"spriteInfos\": [SpriteInfo, ...]} in the order idle, move, attack1, attack2, attack3, hit, death",
         {"SpriteInfo"},
         {"at most 7 entries", "the idle entry holds at least one frame (empty rows play idle)"}},
        {"tables/ScriptableDialogue.json",
         "every scripted conversation",
         "{\"dialogueInfos\": [DialogueInfo, ...], \"missionDialogueInfos\": [DialogueInfo, ...]}",
         {"DialogueInfo"},
         {"intKey is unique across both lists", "every selectIndexes key names a dialogue"}},
    };
    return files;
}

}  // namespace game
