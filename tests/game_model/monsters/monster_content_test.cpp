/*
 * Checks that the content check reports planted defects at the right place. Each case edits one
 * JSON table in its own copy of the content, switches the game to that copy, runs the check and
 * looks for a problem with the expected file, row and field. A new case needs just an edit and the
 * place where it should be reported.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/startup/content_check.hpp"
#include "tests/game/data/data_fixture.hpp"

namespace {

using nlohmann::json;

class MonsterContent : public data_test::ShippedContent {};

TEST_F(MonsterContent, EachDefectOfTheMonsterTablesIsNamedByFileRowAndField) {
    // The row is empty when the problem concerns the table as a whole, such as a missing entry.
    // For a repeated key the list position is part of the row, because the key alone would fit two
    // entries.
    const struct Case {
        const char* why;
        std::function<void(data_test::ContentCopy&)> defect;
        const char* file;
        const char* row;
        const char* field;
    } cases[] = {
        {"the portal boss template is missing",
         [](data_test::ContentCopy& c) {
             c.Edit("tables/ScriptableCustomMonster.json", [](json& d) {
                 auto& list = d["customMonsterInfos"];
                 // Erasing moves the next entry to position i, which the loop then steps over;
                 // that does no harm when key 284 stands once. The size is read anew on each pass,
                 // so the index stays in range.
                 for (size_t i = 0; i < list.size(); ++i)
                     if (list[i]["intKey"] == 284) list.erase(i);
             });
         },
         "tables/ScriptableCustomMonster.json", "", "customMonsterInfos"},
        {"a custom monster names a base monster that does not exist",
         [](data_test::ContentCopy& c) {
             c.Edit("tables/ScriptableCustomMonster.json",
                    [](json& d) { d["customMonsterInfos"][0]["monsterIntKey"] = 777; });
         },
         "tables/ScriptableCustomMonster.json", "intKey 1", "monsterIntKey"},
        {"a custom monster drops a content item that does not exist",
         [](data_test::ContentCopy& c) {
             c.Edit("tables/ScriptableCustomMonster.json", [](json& d) {
                 d["customMonsterInfos"][0]["dropInfos"] = json::array({{{"itemIntKey", 9999}, {"itemAmount", 1}}});
             });
         },
         "tables/ScriptableCustomMonster.json", "intKey 1", "dropInfos"},
        {"a monster's skill does not exist",
         [](data_test::ContentCopy& c) {
             c.Edit("tables/ScriptableMonster.json",
                    [](json& d) { d["monsterInfos"][0]["skillInfos"][0]["skill"] = 424242; });
         },
         "tables/ScriptableMonster.json", "intKey 1", "skillInfos"},
        {"two monsters share a key",
         [](data_test::ContentCopy& c) {
             c.Edit("tables/ScriptableMonster.json", [](json& d) { d["monsterInfos"][1]["intKey"] = 1; });
         },
         "tables/ScriptableMonster.json", "monsterInfos[1] (intKey 1)", "intKey"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh copy for each case keeps one defect from showing up in the next. The edit comes
        // before Use, and the check runs last, so it sees the changed files.
        data_test::ContentCopy copy;
        c.defect(copy);
        copy.Use();
        game::ContentProblems problems = game::CheckAllContent();
        // One defect may lead to further problems, so the test looks for the expected one among
        // them and prints the whole list if it is missing.
        EXPECT_TRUE(problems.Contains(c.file, c.row, c.field)) << problems.ToString();
    }
}

}  // namespace
