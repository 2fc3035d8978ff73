/*
 * Covers the loading of skill definitions from JSON and the rules for looking them up and pricing
 * them. The loading tests write small files into a SkillFolder, call LoadSkills on it and then
 * inspect the registry and the list of problems. A bad file costs its own entry and one problem
 * line, while the other files still load. The later tests use a slot with an unknown key and plain
 * level formulas, with no files involved.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/content_root.hpp"
#include "engine/log/log.hpp"
#include "game/core/skills/buff.hpp"
#include "game/core/skills/skill_slot.hpp"
#include "game/skills/kinds/target_damage_skill.hpp"
#include "tests/game/skills/skill_fixture.hpp"

namespace {

using namespace game;
using skills_test::SkillFolder;

class SkillDefinitions : public skills_test::SkillTest {};

TEST_F(SkillDefinitions, LoadsKindsAndResolvesReferencesInASecondPass) {
    SkillFolder f;
    // "A" names "Z", which sorts after it, so the reference only resolves once every file is read.
    f.Write("a.json", R"({"kind": "TargetDamageSkill", "name": "A", "intKey": 1, "castTime": 0.5, "cooldown": 2,
                          "damage": {"baseValue": 1.5, "bonusPerLevel": 0.1}, "HitDiv": 2,
                          "castAfterSelfBuff": "Z", "nextSkill": "Z"})");
    // This file lies in a subfolder, so the load also has to descend into folders.
    f.Write("sub/z.json", R"({"kind": "BuffSkill", "name": "Z", "intKey": 2, "buffTime": {"baseValue": 5},
                              "statInfo": {"attackPercent": {"baseValue": 0.5}}})");
    std::vector<std::string> problems;
    EXPECT_TRUE(ScriptableSkill::LoadSkills(f.path(), problems));
    EXPECT_TRUE(problems.empty()) << problems.front();
    auto* a = dynamic_cast<const TargetDamageSkill*>(ScriptableSkill::Find(1));
    ASSERT_TRUE(a);
    EXPECT_FLOAT_EQ(a->castTime, 0.5f);
    // At level 2 the value is 1.5 + 0.1 x 2 = 1.7.
    EXPECT_FLOAT_EQ(a->damage.GetValue(2), 1.7f);
    EXPECT_EQ(a->HitDiv, 2);
    EXPECT_EQ(a->castAfterSelfBuff, ScriptableSkill::Find(2));
    EXPECT_EQ(a->nextSkill, ScriptableSkill::FindByName("Z"));
}

// The number prefixes in the file names set the reading order: the first file keeps its entry and
// the second is rejected. Each case repeats one field only, so exactly one problem is expected.
// The third file proves that loading goes on afterwards.
TEST_F(SkillDefinitions, DuplicatesAreReportedNamingBothFilesAndDisableNothingElse) {
    struct Case {
        const char* second;
        const char* field;
    } cases[] = {
        {R"({"kind": "PassiveSkill", "name": "Same", "intKey": 11})", "name"},
        {R"({"kind": "PassiveSkill", "name": "Other", "intKey": 10})", "intKey"},
    };
    for (const Case& c : cases) {
        SkillFolder f;
        f.Write("1_first.json", R"({"kind": "PassiveSkill", "name": "Same", "intKey": 10})");
        f.Write("2_second.json", c.second);
        f.Write("3_fine.json", R"({"kind": "PassiveSkill", "name": "Fine", "intKey": 12})");
        std::vector<std::string> problems;
        EXPECT_FALSE(ScriptableSkill::LoadSkills(f.path(), problems));
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("2_second.json: " + std::string(c.field)), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find("1_first.json"), std::string::npos) << problems[0];
        EXPECT_EQ(ScriptableSkill::Find(10)->name, "Same");
        EXPECT_TRUE(ScriptableSkill::Find(12));
    }
}

// The cases cover a value out of range, a wrong type, an unknown kind, a kind given as a number, a
// missing key and a reference to nobody. The last text lacks its closing brace, so no field can be
// named and the file name alone is expected.
TEST_F(SkillDefinitions, BadFilesNameFileAndFieldAndAreLeftOut) {
    struct Case {
        const char* text;
        const char* problem;
    } cases[] = {
        {R"({"kind": "TargetDamageSkill", "name": "B", "intKey": 5, "HitDiv": 0})", "b.json: HitDiv"},
        {R"({"kind": "TargetDamageSkill", "name": "B", "intKey": 5, "castTime": "slow"})", "b.json: castTime"},
        {R"({"kind": "Nonsense", "name": "B", "intKey": 5})", "b.json: kind"},
        {R"({"kind": 1206, "name": "B", "intKey": 5})", "b.json: kind"},
        {R"({"kind": "PassiveSkill", "name": "B"})", "b.json: intKey"},
        {R"({"kind": "TargetDamageSkill", "name": "B", "intKey": 5, "linkSkills": ["Nobody"]})", "b.json: linkSkills"},
        {R"({"kind": "TargetDamageSkill", "name": "B", "intKey": 5)", "b.json"},
    };
    for (const Case& c : cases) skills_test::ExpectLoadProblem(c.text, c.problem);
}

TEST_F(SkillDefinitions, ShippedSkillsLoadWithoutProblems) {
    std::vector<std::string> problems;
    EXPECT_TRUE(ScriptableSkill::LoadSkills(engine::ContentRoot().string() + "/skills", problems));
    for (const auto& p : problems) ADD_FAILURE() << p;
    // A lower bound lets skills be added freely, while an empty folder, which could load without
    // problems, still fails.
    EXPECT_GE(ScriptableSkill::dict().size(), 4u);
}

// Four calls meet the same unknown key but leave one log line between them. The null caster shows
// that the missing definition is dealt with before the caster is needed.
TEST_F(SkillDefinitions, AnUnknownKeyInPlayIsRefusedWithOneLogLine) {
    engine::LogCapture log;
    SkillSlot slot;
    slot.intKey = 4242;
    slot.level = 1;
    EXPECT_EQ(slot.data(), nullptr);
    EXPECT_FALSE(slot.CheckSelf(nullptr, true));
    EXPECT_FLOAT_EQ(slot.cooldown(), 0);
    slot.ApplySkill(nullptr);
    EXPECT_EQ(log.Count("There is no ScriptableSkill with hash=4242"), 1);
}

TEST_F(SkillDefinitions, LevelValuesPivotsAndUpgradeCost) {
    LevelBasedFloat f{2, 0.5f};
    EXPECT_FLOAT_EQ(f.GetValue(0), 2);
    // A negative level counts as 0; taken as it is, -3 would give 2 - 1.5 = 0.5.
    EXPECT_FLOAT_EQ(f.GetValue(-3), 2);
    EXPECT_FLOAT_EQ(f.GetValue(1), 2.5f);
    auto* e = MakeActor(engine::Vector2{});
    auto* anchor = world->Create("Name", e->transform());
    anchor->transform()->SetLocalPosition({0, 2, 0});
    e->namePosTransform = anchor->transform();
    // The height comes from the name anchor, 2 above the actor, and the sideways part follows the
    // direction given.
    EXPECT_EQ(ScriptableSkill::SpawnPivotOffset(e, SpawnPivot::TopFront, {-1, 0}), engine::Vector3(-1, 2, 0));
    EXPECT_EQ(ScriptableSkill::SpawnPivotOffset(e, SpawnPivot::TopFront, {1, 0}), engine::Vector3(1, 2, 0));
    EXPECT_EQ(ScriptableSkill::UpgradeCost(1, 0, 4), 24);
}

TEST_F(SkillDefinitions, UpgradeCostStaysPositiveAtHighLevels) {
    int64_t cost = ScriptableSkill::UpgradeCost(5, 1, 150);
    // Both divisions drop the remainder: 150 / 5 / 10 = 3, so the exponent is 1 + 4 x 60 = 241.
    // The power of 1.1 is then in the billions, too large for 32 bits, which is why the cost is
    // held in 64.
    int64_t e = 1 + (150 / 5 / 10 + 1) * (5 * 10 + 10);
    EXPECT_GT(cost, 0);
    EXPECT_EQ(cost, 150 * static_cast<int64_t>(std::floor(std::pow(1.1f, static_cast<float>(e)))));
    // Here 1.1 to the 10th is about 2.59, rounded down to 2 before the multiplication, so the cost
    // is 6 and not 7.
    EXPECT_EQ(ScriptableSkill::UpgradeCost(0, 0, 3), 3 * static_cast<int64_t>(std::floor(std::pow(1.1f, 10.0f))));
}

}  // namespace
