/*
 * Breaks a copy of the shipped content in one place at a time and expects the content check to
 * report where. The first test walks a list of defects, each on a fresh copy: edit, put to use,
 * check, compare. Later tests load a broken table directly and contrast strict checking, which
 * throws, with play, which logs the problem, leaves the row out and goes on. The last two tests
 * hold the generated field reference to the committed document and to a few sample lines.
 */
#include <gtest/gtest.h>

#include "engine/assets/content_root.hpp"
#include "engine/assets/resources.hpp"
#include "engine/log/log.hpp"
#include "game/startup/content_check.hpp"
#include "tests/game/data/data_fixture.hpp"

namespace {
using data_test::ContentCopy;
using data_test::RowWithKey;
using nlohmann::json;

// One defect per case; the check must name the file, the row and the field.
struct DefectCase {
    const char* what;
    // Runs before the copy is put to use, so what the check loads already carries the defect.
    std::function<void(const ContentCopy&)> defect;
    // Names just the folder when no single file can be blamed: a missing content index could
    // belong to one of several files.
    const char* file;
    // May be a part of the row label, as "(_intKey 16)" is, and stays empty when the problem
    // concerns a whole file.
    const char* row;
    const char* field;
};

class ContentValidation : public data_test::ShippedContent {};

TEST_F(ContentValidation, EachDefectIsNamedByFileRowAndField) {
    const DefectCase cases[] = {
        {"a repeated content index",
         [](const ContentCopy& c) {
             // Row 1 normally has key 13. With 12 it collides with row 0, and the later row is the
             // one blamed, labelled with its new key.
             c.Edit("tables/ContentItems/potions.json", [](json& d) { d[1]["_intKey"] = 12; });
         },
         "tables/ContentItems/potions.json", "row 1 (_intKey 12)", "_intKey"},
        {"content 10 is not a card box",
         [](const ContentCopy& c) {
             c.Edit("tables/ContentItems/card_boxes.json", [](json& d) {
                 json& row = RowWithKey(d, "_intKey", 10);
                 row["kind"] = "ScriptableContentItem_ETC";
                 // The grade fields go as well, because the new kind may not know them. The row is
                 // then sound in itself, and what remains wrong is that index 10 has to be a card
                 // box.
                 row.erase("minGrade");
                 row.erase("maxGrade");
             });
         },
         "tables/ContentItems/", "_intKey 10", "kind"},
        {"content 3 is missing",
         [](const ContentCopy& c) {
             c.Edit("tables/ContentItems/currencies.json", [](json& d) {
                 // The row is left out by key and not by position, so the case still works if the
                 // currencies are reordered. No row is left to point at, so the report names the
                 // missing index instead.
                 json kept = json::array();
                 for (auto& row : d)
                     if (row["_intKey"] != 3) kept.push_back(row);
                 d = kept;
             });
         },
         "tables/ContentItems/", "_intKey 3", "_intKey"},
        {"content 11 is missing",
         [](const ContentCopy& c) { c.Edit("tables/ContentItems/card_boxes.json", [](json& d) { d.erase(2); }); },
         "tables/ContentItems/", "_intKey 11", "_intKey"},
        {"a card box whose grades are reversed",
         [](const ContentCopy& c) {
             // Raises the lower bound above the upper one. Both numbers may be valid grades; it is
             // their order that is reported, under minGrade.
             c.Edit("tables/ContentItems/card_boxes.json", [](json& d) { d[0]["minGrade"] = 5; });
         },
         "tables/ContentItems/card_boxes.json", "row 0 (_intKey 9)", "minGrade"},
        {"an unknown row kind",
         [](const ContentCopy& c) {
             c.Edit("tables/ContentItems/warps.json", [](json& d) { d[0]["kind"] = "ScriptableContentItem_Teleport"; });
         },
         "tables/ContentItems/warps.json", "row 0 (_intKey 37)", "kind"},
        {"a misspelt field",
         [](const ContentCopy& c) {
             // Adds a name that potions do not have. Unknown names are reported, since otherwise a
             // typing error would leave the real field at its default without notice.
             c.Edit("tables/ContentItems/potions.json", [](json& d) { d[0]["recovry"] = 0.3; });
         },
         "tables/ContentItems/potions.json", "row 0 (_intKey 12)", "recovry"},
        {"a field of the wrong type",
         [](const ContentCopy& c) {
             // Text is not converted to a flag: the field must hold a JSON boolean.
             c.Edit("tables/ContentItems/resources.json", [](json& d) { d[2]["isSell"] = "yes"; });
         },
         "tables/ContentItems/resources.json", "row 2 (_intKey 7)", "isSell"},
        {"a required field left out",
         [](const ContentCopy& c) {
             c.Edit("tables/ContentItems/resources.json", [](json& d) { d[0].erase("name"); });
         },
         "tables/ContentItems/resources.json", "row 0 (_intKey 5)", "name"},
        {"a potion restoring more than all health",
         [](const ContentCopy& c) {
             // Recovery is a share of full health from 0 to 1, so 1.5 is out of range although its
             // type is right.
             c.Edit("tables/ContentItems/potions.json", [](json& d) { d[2]["recovery"] = 1.5; });
         },
         "tables/ContentItems/potions.json", "row 2 (_intKey 33)", "recovery"},
        {"a recipe ingredient of an unknown item type",
         [](const ContentCopy& c) {
             // The report gives the full path inside the row, down to the second ingredient, so a
             // long recipe need not be searched by hand.
             c.Edit("tables/ContentItems/resources.json",
                    [](json& d) { RowWithKey(d, "_intKey", 16)["recipeInfo"]["infos"][1]["itemType"] = 13; });
         },
         "tables/ContentItems/resources.json", "(_intKey 16)", "recipeInfo.infos[1].itemType"},
        {"a sprite reference leaving the content folder",
         [](const ContentCopy& c) {
             // References must stay below the content root; a path that climbs out of it is
             // reported as a defect of the field.
             c.Edit("tables/ContentItems/currencies.json", [](json& d) { d[1]["image"] = "../../etc/passwd"; });
         },
         "tables/ContentItems/currencies.json", "row 1 (_intKey 2)", "image"},
        {"a repeated skill item index",
         [](const ContentCopy& c) {
             // Row 2 normally has key 3. Key 1 is also a content index, but that is a separate key
             // space, so the clash is with a row of the content data.
             c.Edit("tables/ContentDatas/skill_items.json", [](json& d) { d[2]["_intKey"] = 1; });
         },
         "tables/ContentDatas/skill_items.json", "row 2 (_intKey 1)", "_intKey"},
        {"collecting tools out of order",
         [](const ContentCopy& c) {
             // Tools are found by their position, so entry 0 must hold the type with value 0.
             // After the swap the first entry is already wrong.
             c.Edit("tables/ScriptableContents.json",
                    [](json& d) { std::swap(d["collectToolInfos"][0], d["collectToolInfos"][1]); });
         },
         "tables/ScriptableContents.json", "collectToolInfos[0]", "collectToolType"},
        {"a weapon grade outside 0..7",
         [](const ContentCopy& c) {
             // 8 is the first value above the range. The label shows position and key, which
             // differ here: row 6 holds key 5.
             c.Edit("tables/ScriptableWeapon.json", [](json& d) { d["weaponInfos"][6]["grade"] = 8; });
         },
         "tables/ScriptableWeapon.json", "weaponInfos[6] (intKey 5)", "grade"},
        {"an armour tier outside 0..4",
         [](const ContentCopy& c) {
             c.Edit("tables/ScriptableArmor.json", [](json& d) { d["armorInfos"][0]["tier"] = 5; });
         },
         "tables/ScriptableArmor.json", "armorInfos[0] (intKey 1)", "tier"},
        {"a repeated weapon index",
         [](const ContentCopy& c) {
             // The label carries the key as edited, 2, and not the 5 that this row normally has.
             c.Edit("tables/ScriptableWeapon.json", [](json& d) { d["weaponInfos"][6]["intKey"] = 2; });
         },
         "tables/ScriptableWeapon.json", "weaponInfos[6] (intKey 2)", "intKey"},
        {"a weapon without a name key",
         [](const ContentCopy& c) {
             // The item name is a key into the texts, so an empty one could not be looked up.
             c.Edit("tables/ScriptableWeapon.json", [](json& d) { d["weaponInfos"][3]["itemName"] = ""; });
         },
         "tables/ScriptableWeapon.json", "weaponInfos[3] (intKey 27)", "itemName"},
        {"the default costume is missing",
         [](const ContentCopy& c) {
             // Entry 0 is the default costume. Once it is gone there is no row to name, so the
             // problem is reported on the list as a whole.
             c.Edit("tables/ScriptableCostume.json", [](json& d) { d["costumeInfos"].erase(0); });
         },
         "tables/ScriptableCostume.json", "", "costumeInfos"},
        {"a costume with a zero idle time",
         [](const ContentCopy& c) {
             // Zero is refused, not just negative times.
             c.Edit("tables/ScriptableCostume.json", [](json& d) { d["costumeInfos"][2]["idleTime"] = 0; });
         },
         "tables/ScriptableCostume.json", "costumeInfos[2] (intKey 3)", "idleTime"},
        {"a costume naming a missing sprite set",
         [](const ContentCopy& c) {
             // The reference names another table file, so the check has to look beyond the costume
             // table to find the defect.
             c.Edit("tables/ScriptableCostume.json",
                    [](json& d) { d["costumeInfos"][5]["spriteData"] = "tables/CharacterSprites/Nobody"; });
         },
         "tables/ScriptableCostume.json", "costumeInfos[5] (intKey 6)", "spriteData"},
        {"a costume skill entry without its skill",
         [](const ContentCopy& c) {
             c.Edit("tables/ScriptableCostume.json",
                    [](json& d) { d["costumeInfos"][1]["skillInfos"][0].erase("skill"); });
         },
         "tables/ScriptableCostume.json", "costumeInfos[1] (intKey 2)", "skillInfos[0].skill"},
        {"a sprite set without idle frames",
         [](const ContentCopy& c) {
             // Idle is the row that other empty rows fall back to, so a set without it is refused
             // even when its other rows have frames.
             c.Edit("tables/CharacterSprites/Tamer_02.json",
                    [](json& d) { d["spriteInfos"][0]["sprites"] = json::array(); });
         },
         "tables/CharacterSprites/Tamer_02.json", "spriteInfos[0] (idle)", "sprites"},
        {"a dialogue key repeated across both lists",
         [](const ContentCopy& c) {
             // Both lists share one key space: key 2 is already taken by an ordinary dialogue, and
             // the mission dialogue is the one blamed.
             c.Edit("tables/ScriptableDialogue.json", [](json& d) { d["missionDialogueInfos"][0]["intKey"] = 2; });
         },
         "tables/ScriptableDialogue.json", "missionDialogueInfos[0] (intKey 2)", "intKey"},
        {"a dialogue choice naming no dialogue",
         [](const ContentCopy& c) {
             c.Edit("tables/ScriptableDialogue.json", [](json& d) {
                 // Key 2 exists, so 99 alone is at fault. The JSON library turns these braces into
                 // an array, because they do not hold pairs that start with a string.
                 d["dialogueInfos"][0]["selectIndexes"] = {2, 99};
             });
         },
         "tables/ScriptableDialogue.json", "intKey 1", "selectIndexes"},
        {"an item name missing from the English texts",
         [](const ContentCopy& c) {
             // The table itself is intact. The report names the language file and gives the
             // missing term in place of a field.
             c.Edit("localization/en.json", [](json& d) { d["terms"].erase("Item_Name_Weapon_07"); });
         },
         "localization/en.json", "", "Item_Name_Weapon_07"},
        {"a dialogue page missing from the Korean texts",
         [](const ContentCopy& c) {
             // Each language is checked by itself, so a page present in English does not make up
             // for one missing in Korean.
             c.Edit("localization/ko.json", [](json& d) { d["terms"].erase("Dialogue_3_2"); });
         },
         "localization/ko.json", "", "Dialogue_3_2"},
        {"a table file that does not parse",
         [](const ContentCopy& c) { c.WriteText("tables/ScriptableArmor.json", "{\"armorInfos\": [ {"); },
         "tables/ScriptableArmor.json", "", ""},
        {"a table number too large for a double",
         [](const ContentCopy& c) { c.WriteText("tables/ScriptableArmor.json", "{\"armorInfos\": [1e999]}"); },
         "tables/ScriptableArmor.json", "", ""},
        {"a sprite set number too large for a double",
         [](const ContentCopy& c) { c.WriteText("tables/CharacterSprites/Tamer_02.json", "[-1e999]"); },
         "tables/CharacterSprites/Tamer_02.json", "", ""},
        {"the level-up picture of reward displays left out",
         [](const ContentCopy& c) { c.Edit("tables/ScriptableStage.json", [](json& d) { d.erase("levelUpIcon"); }); },
         "tables/ScriptableStage.json", "", "levelUpIcon"},
        {"an experience picture that no sheet has",
         [](const ContentCopy& c) {
             // The part before # names the sheet and the part after it the frame. The sheet exists
             // here, so the frame name has to be looked up too.
             c.Edit("tables/ScriptableStage.json", [](json& d) { d["experienceIcon"] = "sprites/items#no_such"; });
         },
         "tables/ScriptableStage.json", "", "experienceIcon"},
        {"a missing table file", [](const ContentCopy& c) { c.Remove("tables/ScriptableDialogue.json"); },
         "tables/ScriptableDialogue.json", "", ""},
        {"an unknown table field",
         [](const ContentCopy& c) {
             // Unknown names are reported at the top level of a table as well as inside its rows,
             // here with no row to name.
             c.Edit("tables/ScriptableWeapon.json", [](json& d) { d["weapons"] = json::array(); });
         },
         "tables/ScriptableWeapon.json", "", "weapons"},
        {"an icon frame that no sheet has",
         [](const ContentCopy& c) {
             c.Edit("tables/ContentItems/potions.json", [](json& d) { d[1]["image"] = "sprites/items#no_such"; });
         },
         "tables/ContentItems/potions.json", "row 1 (_intKey 13)", "image"},
        {"a drop frame that no sheet has",
         [](const ContentCopy& c) {
             // For a list of frames the report includes the position, so one bad entry among
             // several good ones can be found.
             c.Edit("tables/ContentItems/warps.json",
                    [](json& d) { d[0]["dropAnimationSprites"][2] = "sprites/items#warp_town_drop_9"; });
         },
         "tables/ContentItems/warps.json", "row 0 (_intKey 37)", "dropAnimationSprites[2]"},
        {"a frame taken out of its sheet",
         [](const ContentCopy& c) {
             // The edit is made in the sheet, but the report names the table row that uses the
             // frame. A sheet does not know its users, so this is found only by following the
             // references.
             c.Edit("sprites/items.json", [](json& d) {
                 json kept = json::array();
                 for (auto& f : d["frames"])
                     if (f["name"] != "gold_small") kept.push_back(f);
                 d["frames"] = kept;
             });
         },
         "tables/ContentItems/currencies.json", "row 0 (_intKey 1)", "subImage"},
        {"a missing sheet", [](const ContentCopy& c) { c.Remove("sprites/equipment.json"); },
         "tables/ScriptableArmor.json", "armorInfos[0] (intKey 1)", "image"},
        {"a collecting tool icon that no sheet has",
         [](const ContentCopy& c) {
             c.Edit("tables/ScriptableContents.json",
                    [](json& d) { d["collectToolInfos"][1]["icon"] = "sprites/items#tool_drill"; });
         },
         "tables/ScriptableContents.json", "collectToolInfos[1]", "icon"},
        {"a character frame that its sheet lacks",
         [](const ContentCopy& c) {
             // The row label adds the animation's name to its number, which saves counting rows in
             // a sprite set.
             c.Edit("tables/CharacterSprites/Tamer_02.json",
                    [](json& d) { d["spriteInfos"][1]["sprites"][0] = "sprites/characters/tamer_02#move_9"; });
         },
         "tables/CharacterSprites/Tamer_02.json", "spriteInfos[1] (move)", "sprites[0]"},
        {"a skill icon that no sheet has",
         [](const ContentCopy& c) {
             // A skill file holds a single object and not a list, so there is no row to name.
             c.Edit("skills/player_focus.json", [](json& d) { d["image"] = "sprites/skills#no_such"; });
         },
         "skills/player_focus.json", "", "image"},
        {"an image that does not exist",
         [](const ContentCopy& c) {
             // There is no # here: the reference means a whole image and not a frame of a sheet.
             c.Edit("tables/ContentDatas/skill_items.json", [](json& d) { d[2]["image"] = "sprites/emblem_picture"; });
         },
         "tables/ContentDatas/skill_items.json", "row 2 (_intKey 3)", "image"},
        {"an effect frame in an object template that its sheet lacks",
         [](const ContentCopy& c) {
             // Object templates are searched too, and the report gives the path through children
             // and components to the bad entry.
             c.Edit("templates/skills/FocusAura.json", [](json& d) {
                 d["children"][0]["components"][1]["fields"]["SpritesData"][2] = "sprites/skill_effects#buff_9";
             });
         },
         "templates/skills/FocusAura.json", "", "children[0].components[1].fields.SpritesData[2]"},
    };
    for (const DefectCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps defects from adding up, so a report cannot come from an
        // earlier case.
        ContentCopy copy;
        c.defect(copy);
        copy.Use();
        game::ContentProblems problems = game::CheckAllContent();
        // Asks only that the expected problem is among those found; one defect may cause further
        // reports.
        EXPECT_TRUE(problems.Contains(c.file, c.row, c.field)) << problems.ToString();
    }
}

TEST_F(ContentValidation, UnderStrictCheckingTheFirstUseOfABadTableFails) {
    ContentCopy copy;
    copy.Edit("tables/ScriptableWeapon.json", [](json& d) { d["weaponInfos"][6]["grade"] = 8; });
    copy.Use();
    engine::Resources::SetStrict(true);
    // Must exist before the table is first used, because loading is what writes the log.
    engine::LogCapture log;
    try {
        // The first use loads the table, so the exception comes from here and not from SetStrict
        // or Use.
        game::ScriptableWeapon::Instance();
        FAIL() << "a bad table must not load under strict checking";
    } catch (const game::ContentError& e) {
        EXPECT_TRUE(e.problems().Contains("tables/ScriptableWeapon.json", "weaponInfos[6] (intKey 5)", "grade"));
    }
    // The problem is logged as well as thrown, so it can be seen even where the exception is
    // caught.
    EXPECT_TRUE(log.Contains("weaponInfos[6] (intKey 5): grade"));
}

TEST_F(ContentValidation, InPlayABadRowIsLoggedAndLeftOut) {
    ContentCopy copy;
    // Uses the same defect as the strict test, so the two differ in the mode and not in the data.
    copy.Edit("tables/ScriptableWeapon.json", [](json& d) { d["weaponInfos"][6]["grade"] = 8; });
    copy.Edit("tables/ContentItems/potions.json", [](json& d) { d[1]["recovery"] = "lots"; });
    copy.Use();
    engine::Resources::SetStrict(false);
    engine::LogCapture log;
    auto& weapons = game::ScriptableWeapon::Instance();
    EXPECT_EQ(weapons.GetWeaponInfo(5), nullptr);
    // Key 4 is a neighbour of the bad row's key 5. It must still be found, since one bad row does
    // not cost the rest of the table.
    EXPECT_NE(weapons.GetWeaponInfo(4), nullptr);
    // The count is taken with the bad row already left out, so it has to change when weapons are
    // added to or removed from the shipped table.
    EXPECT_EQ(weapons.weaponInfos.size(), 35u);
    EXPECT_TRUE(log.Contains("tables/ScriptableWeapon.json: weaponInfos[6] (intKey 5): grade"));
    EXPECT_EQ(game::ScriptableContents::GetContentInfo(13), nullptr);
    EXPECT_NE(game::ScriptableContents::GetContentInfo(12), nullptr);
    EXPECT_TRUE(log.Contains("tables/ContentItems/potions.json: row 1 (_intKey 13): recovery"));
}

TEST_F(ContentValidation, AMissingTableIsReportedOnceAndAnswersNone) {
    ContentCopy copy;
    copy.Remove("tables/ScriptableDialogue.json");
    copy.Use();
    engine::Resources::SetStrict(false);
    engine::LogCapture log;
    // Even without its file the table gives an instance, an empty one, so callers get null from
    // Find and need no special case.
    EXPECT_EQ(game::ScriptableDialogue::Instance().Find(1), nullptr);
    EXPECT_EQ(game::ScriptableDialogue::Instance().Find(2), nullptr);
    // Two uses give one report, so a missing file does not fill the log while the game runs.
    EXPECT_EQ(log.Count("tables/ScriptableDialogue.json: is missing"), 1);
}

TEST_F(ContentValidation, DataReferenceIsUpToDate) {
    // Binary mode keeps line endings as they are, because the text is compared byte for byte. If
    // the file cannot be opened, the text stays empty and the comparison fails with the hint
    // below.
    std::ifstream in(engine::ContentRoot() / "tables" / "REFERENCE.md", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), game::BuildDataReference()) << "run tamer-contentref --out content/tables/REFERENCE.md";
}

TEST_F(ContentValidation, DataReferenceListsEveryFieldWithItsRules) {
    std::string reference = game::BuildDataReference();
    // The columns are name, type, default and rule. A required field shows "required" where the
    // default would stand.
    EXPECT_NE(reference.find("| `recovery` | float | 0 | from 0 to 1 |"), std::string::npos);
    EXPECT_NE(reference.find("| `grade` | int | 0 | from 0 to 7 |"), std::string::npos);
    EXPECT_NE(reference.find("| `_intKey` | int | required |"), std::string::npos);
    EXPECT_NE(reference.find("### `ScriptableContentItem_Potion`"), std::string::npos);
}

}  // namespace
