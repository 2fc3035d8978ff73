/*
 * Checks the loaded NPC and pedlar tables from two sides: the shipped data must hold what the town
 * needs, and spoiled JSON must be reported. Shipped data is reached through the Instance and
 * static lookups, while the refusal tests build separate tables with FromJson from text written
 * here, so they leave the shared ones alone. FromJson reports through a ContentProblems collector,
 * and the tests search that collector by file, row and field. Text lookups share one convention, a
 * result starting with M_ when no text exists, which several checks rely on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "game/data/content_problems.hpp"
#include "game/data/game_util.hpp"
#include "game/town/npc_shop_item.hpp"
#include "game/town/pedlar.hpp"
#include "tests/game/town/town_fixture.hpp"

namespace {

using namespace game;
using town_test::TownTest;

// Adds nothing to the town fixture; the subclass gives these tests their own suite name.
class NpcTable : public TownTest {};

TEST_F(NpcTable, ShippedTableHoldsTheTownsPeopleAndTemplates) {
    const ScriptableNpc& table = ScriptableNpc::Instance();
    // The templates are dereferenced just below, so a null one has to end the test here instead of
    // crashing it.
    ASSERT_NE(table.baseNpc, nullptr);
    ASSERT_NE(table.battleNpc, nullptr);
    ASSERT_NE(table.baseCitizen, nullptr);
    EXPECT_NE(table.baseNpc->root()->GetComponent<Npc>(), nullptr);
    EXPECT_NE(table.baseCitizen->root()->GetComponent<Citizen>(), nullptr);
    struct Case {
        int32_t key;
        NpcJobType job;
    } cases[] = {{3, NpcJobType::shop}, {4, NpcJobType::portal}, {5, NpcJobType::trainer}, {1, NpcJobType::none}};
    for (const Case& c : cases) {
        const NpcInfo* info = table.FindNpcInfo(c.key);
        ASSERT_NE(info, nullptr) << c.key;
        EXPECT_EQ(info->jobType, c.job) << c.key;
        EXPECT_NE(info->spriteData, nullptr) << c.key;
        // With a start position of 0, rfind can match only at the very front, so this is a prefix
        // test: "M_NPC_Name_Nobody" gives 0 and fails, while a name with M_ further in gives npos
        // and passes.
        EXPECT_EQ(info->GetName().rfind("M_", 0), std::string::npos) << "NPC " << c.key << " has a name text";
    }
    EXPECT_FALSE(table.FindNpcInfo(6)->skillInfos.empty()) << "the guard fights";
    EXPECT_EQ(table.FindNpcInfo(99), nullptr);
    // The loader refuses lists of different length, as the spoiled "citizenSprites" case below
    // shows, so the two must grow together.
    EXPECT_EQ(table.citizenSprites.size(), table.citizenSpawnInfos.size());
    EXPECT_EQ(table.citizenSpawnInfos.size(), 3u);
}

TEST_F(NpcTable, NameWithoutTextFallsBackToTheMissingTermForm) {
    NpcInfo info;
    info.npcName = "Nobody";
    // Two prefixes stack up: npcName "Nobody" becomes the term NPC_Name_Nobody, and the failed
    // lookup puts M_ before it.
    EXPECT_EQ(info.GetName(), "M_NPC_Name_Nobody");
}

TEST_F(NpcTable, SpeechAndGreetingLookups) {
    const auto* kid = ScriptableNpc::GetSpeechKeys(NpcSpeechType::kid);
    ASSERT_NE(kid, nullptr);
    EXPECT_EQ(*kid, (std::vector<std::string>{"NPCSpeech_kid_01", "NPCSpeech_kid_02", "NPCSpeech_kid_03"}));
    EXPECT_EQ(ScriptableNpc::GetSpeechKeys(NpcSpeechType::none), nullptr);
    EXPECT_EQ(ScriptableNpc::GetDialogueStartMessage(NpcSpeechType::none), nullptr);
    EXPECT_NE(ScriptableNpc::GetSpeechKeys(NpcSpeechType::battle), nullptr);
    // Null is a valid answer here: battle has idle lines but no greeting, so callers must test the
    // pointer for each type.
    EXPECT_EQ(ScriptableNpc::GetDialogueStartMessage(NpcSpeechType::battle), nullptr);
    const auto* trainer = ScriptableNpc::GetDialogueStartMessage(NpcSpeechType::trainer);
    ASSERT_NE(trainer, nullptr);
    EXPECT_EQ(trainer->messageKeys, std::vector<std::string>{"DialogueNPC_trainer"});
    EXPECT_EQ(ScriptableNpc::GetDialogueStartMessage(NpcSpeechType::guide)->messageKeys,
              std::vector<std::string>{"DialogueNPC_ide_0"});
    // Every type but none has idle lines, and every line and greeting has a Korean text.
    for (int32_t t = 1; t <= kNpcSpeechTypeMax; ++t) {
        const auto* lines = ScriptableNpc::GetSpeechKeys(static_cast<NpcSpeechType>(t));
        ASSERT_NE(lines, nullptr) << t;
        for (const std::string& term : *lines) {
            // A missing term comes back as M_ plus itself, so any other result proves that a text
            // was found.
            EXPECT_NE(GameUtil::GetLocalizedText(term), "M_" + term);
        }
        if (const auto* greeting = ScriptableNpc::GetDialogueStartMessage(static_cast<NpcSpeechType>(t))) {
            for (const std::string& term : greeting->messageKeys) {
                EXPECT_NE(GameUtil::GetLocalizedText(term), "M_" + term);
            }
        }
    }
}

// One defect per case; each is reported with its file, row and field.
TEST_F(NpcTable, BadTablesNameTheirFileRowAndField) {
    // Keys 5 and 7 leave 6 free, which lets the lookup below show that a gap gives null and not a
    // neighbouring row.
    const nlohmann::json good = nlohmann::json::parse(R"({
      "baseNpc": "Town/BaseNpc", "battleNpc": "Town/BattleNpc", "baseCitizen": "Town/Citizen",
      "npcInfos": [{"intKey": 5, "npcName": "A", "spriteData": "tables/CharacterSprites/Npc_Elder"},
                   {"intKey": 7, "npcName": "B", "spriteData": "tables/CharacterSprites/Npc_Guide"}],
      "citizenSpawnInfos": [{"spriteData": "tables/CharacterSprites/Citizen_01", "speechType": "man"}],
      "citizenSprites": ["tables/CharacterSprites/Citizen_01"]})");
    {
        // The unspoiled document must load without problems first; otherwise a report in the cases
        // below could come from the base data and not from the defect.
        ContentProblems problems;
        auto table = ScriptableNpc::FromJson(good, "t.json", problems);
        ASSERT_TRUE(problems.empty()) << problems.ToString();
        EXPECT_NE(table->FindNpcInfo(5), nullptr);
        EXPECT_EQ(table->FindNpcInfo(6), nullptr);
    }
    struct Case {
        const char* why;
        std::function<void(nlohmann::json&)> spoil;
        const char* row;
        const char* field;
    } cases[] = {
        {"citizen kinds and sprites differ in length",
         [](nlohmann::json& j) { j["citizenSprites"].push_back("tables/CharacterSprites/Citizen_02"); }, "",
         "citizenSprites"},
        {"a key repeats", [](nlohmann::json& j) { j["npcInfos"][1]["intKey"] = 5; }, "npcInfos[1]", "intKey"},
        {"a sprite set is missing",
         [](nlohmann::json& j) { j["npcInfos"][0]["spriteData"] = "tables/CharacterSprites/Nope"; }, "npcInfos[0]",
         "spriteData"},
        {"a skill is missing",
         [](nlohmann::json& j) {
             // The nested braces build an array holding one object, [{"skill": 424242}], which is
             // why the expected field is skillInfos[0].skill.
             j["npcInfos"][0]["skillInfos"] = {{{"skill", 424242}}};
         },
         "npcInfos[0]", "skillInfos[0].skill"},
        {"a template is missing", [](nlohmann::json& j) { j["battleNpc"] = "Town/Nope"; }, "", "battleNpc"},
        {"a speech type is unknown", [](nlohmann::json& j) { j["npcInfos"][0]["speechType"] = "pirate"; },
         "npcInfos[0]", "speechType"},
    };
    for (const Case& c : cases) {
        // Each case spoils its own copy, so defects do not pile up from one case to the next.
        nlohmann::json doc = good;
        c.spoil(doc);
        ContentProblems problems;
        // The returned table is dropped because only the collected problems matter here.
        ScriptableNpc::FromJson(doc, "t.json", problems);
        EXPECT_TRUE(problems.Contains("t.json", c.row, c.field)) << c.why << ": " << problems.ToString();
    }
}

TEST_F(NpcTable, PedlarTableLoadsOnceWithItsKinds) {
    ScriptablePedlar* first = ScriptablePedlar::Instance();
    ASSERT_NE(first, nullptr);
    // The same pointer twice shows that the table is kept after the first load and not built
    // again.
    EXPECT_EQ(ScriptablePedlar::Instance(), first);
    ASSERT_EQ(first->pedlarPrefabs.size(), 1u);
    const Pedlar* pedlar = first->GetPedlar(0);
    ASSERT_NE(pedlar, nullptr);
    EXPECT_EQ(pedlar->pedlarGrade, 1);
    ASSERT_EQ(pedlar->childCitizenInfos.size(), 2u);
    EXPECT_TRUE(pedlar->childCitizenInfos[0].citizen);
    EXPECT_TRUE(pedlar->childCitizenInfos[1].citizen);
    EXPECT_EQ(first->GetPedlar(1), nullptr);

    ContentProblems problems;
    // Town/BaseNpc also appears in the document that loads without problems above, so the template
    // exists and the report must concern its lack of a pedlar.
    ScriptablePedlar::FromJson(nlohmann::json::parse(R"({"pedlarPrefabs": ["Town/BaseNpc"]})"), "p.json", problems);
    EXPECT_TRUE(problems.Contains("p.json", "pedlarPrefabs[0]")) << "a template without a pedlar is refused";
}

TEST_F(NpcTable, UnlimitedStockIsTheIntMaximum) {
    NpcShopItem entry;
    // This is 2^31 - 1, the largest signed 32-bit value, read as a mark and not as a count.
    entry.stock = 2147483647;
    EXPECT_TRUE(entry.IsUnlimited());
    entry.stock = 5;
    EXPECT_FALSE(entry.IsUnlimited());
}

}  // namespace
