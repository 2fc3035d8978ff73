/*
 * Checks skill definitions as data: JSON files become objects of the right class, bad files are
 * turned down with a message naming file and field, and tooltips are put together from localized
 * lines. Loading goes through ScriptableSkill::LoadSkills, which fills a shared registry and a
 * list of problems; the tests then look skills up by name or integer key and cast them down to
 * their class. The tooltip test needs no files and uses plain local skills. The language is shared
 * state as well, so the test that changes it resets it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/content_root.hpp"
#include "engine/text/format.hpp"
#include "engine/text/localization.hpp"
#include "game/data/game_util.hpp"
#include "game/skills/kinds/buff_skills.hpp"
#include "game/skills/kinds/heal_skills.hpp"
#include "game/skills/kinds/non_target_area_damage.hpp"
#include "game/skills/kinds/range_damage_skill.hpp"
#include "tests/game/skill_kinds_b/kinds_b_fixture.hpp"

namespace {

using namespace game;
using skills_test::SkillFolder;

class KindsBDefinitions : public kinds_b_test::KindsTest {
protected:
    // Tooltip lines end with a newline, so an expected tooltip can be written by joining such
    // lines.
    static std::string Line(const char* term) { return GameUtil::GetLocalizedText(term) + "\n"; }
};

TEST_F(KindsBDefinitions, ShippedSamplesLoadAsTheirKindsWithNamesInBothLanguages) {
    std::vector<std::string> problems;
    // On failure the first problem is printed; the empty check avoids indexing into an empty list.
    ASSERT_TRUE(ScriptableSkill::LoadSkills(engine::ContentRoot().string() + "/skills", problems))
        << (problems.empty() ? "" : problems[0]);
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Each
        // dynamic_cast yields null for an object of another class, so a file loaded as the wrong
        // kind fails its row.
        bool (*isKind)(const ScriptableSkill*);
    } cases[] = {
        {"PlayerGroundSmash",
         [](const ScriptableSkill* s) { return dynamic_cast<const NonTargetAreaDamage*>(s) != nullptr; }},
        {"PlayerWhirlwind",
         [](const ScriptableSkill* s) { return dynamic_cast<const RangeDamageSkill*>(s) != nullptr; }},
        {"PlayerMending", [](const ScriptableSkill* s) { return dynamic_cast<const TargetHealSkill*>(s) != nullptr; }},
        {"PlayerHealingRain",
         [](const ScriptableSkill* s) { return dynamic_cast<const AreaHealSkill*>(s) != nullptr; }},
        {"PlayerWeaken", [](const ScriptableSkill* s) { return dynamic_cast<const TargetBuffSkill*>(s) != nullptr; }},
        {"PlayerRally", [](const ScriptableSkill* s) { return dynamic_cast<const AreaBuffSkill*>(s) != nullptr; }},
    };
    // The skills are loaded once and only the language changes between rounds, so the texts are
    // asked for again under each language.
    for (const char* language : {"English", "ko"}) {
        ASSERT_TRUE(engine::Localization::SetLanguage(language, false));
        for (const Case& c : cases) {
            const ScriptableSkill* s = ScriptableSkill::FindByName(c.name);
            ASSERT_TRUE(s) << c.name;
            EXPECT_TRUE(c.isKind(s)) << c.name;
            // Searching backwards from position 0 can match only at the very start. A result of 0
            // would mean the text still begins with M_, as a text key would, instead of being a
            // translated name.
            EXPECT_NE(s->LocalizedName().rfind("M_", 0), 0u) << c.name << " " << language;
            EXPECT_NE(s->LocalizedDescription().rfind("M_", 0), 0u) << c.name << " " << language;
        }
    }
    // The chosen language would otherwise outlive this test and change the texts seen by later
    // ones.
    engine::Localization::ResetForTests();
    const auto* smash = dynamic_cast<const NonTargetAreaDamage*>(ScriptableSkill::FindByName("PlayerGroundSmash"));
    // An assertion rather than an expectation, because the next line reads through this pointer.
    ASSERT_TRUE(smash->nonTargetSkillEffect);
    EXPECT_EQ(smash->nonTargetSkillEffect->AlphaDatas.size(), 64u);
    const auto* whirl = dynamic_cast<const RangeDamageSkill*>(ScriptableSkill::FindByName("PlayerWhirlwind"));
    // Goes beyond reading the path: the effect named by the shipped file has to be found as well.
    EXPECT_TRUE(whirl->effect());
    const auto* mending = dynamic_cast<const TargetHealSkill*>(ScriptableSkill::FindByName("PlayerMending"));
    EXPECT_TRUE(mending->effect());
}

// Each text has one wrong field and is otherwise complete, so the reported problem has to come
// from that field. The first, for example, declares a grid of 2 by 2, which needs four flags, but
// lists three.
TEST_F(KindsBDefinitions, BadFilesNameFileAndField) {
    struct Case {
        // Wrong types and wrong ranges are both covered. A count of 2000000000 fits a 32-bit
        // integer and is still refused, so the field has an upper limit below that of its type.
        const char* text;
        // The file comes first, then the path to the field; a nested field follows its parent, as
        // in statInfo: attack.
        const char* problem;
    } cases[] = {
        {R"({"kind": "NonTargetAreaDamage", "name": "B", "intKey": 5,
             "nonTargetSkillEffect": {"SpriteWidth": 2, "SpriteHeight": 2, "AlphaDatas": [true, false, true]}})",
         "b.json: nonTargetSkillEffect: AlphaDatas"},
        {R"({"kind": "NonTargetAreaDamage", "name": "B", "intKey": 5,
             "nonTargetSkillEffect": {"SpriteWidth": 0, "SpriteHeight": 2, "AlphaDatas": []}})",
         "b.json: nonTargetSkillEffect: SpriteWidth"},
        {R"({"kind": "NonTargetAreaDamage", "name": "B", "intKey": 5,
             "nonTargetSkillEffect": {"SpriteWidth": 1, "SpriteHeight": 1, "AlphaDatas": [1]}})",
         "b.json: nonTargetSkillEffect: AlphaDatas"},
        {R"({"kind": "NonTargetAreaDamage", "name": "B", "intKey": 5, "nonTargetSkillEffect": "Shape"})",
         "b.json: nonTargetSkillEffect"},
        {R"({"kind": "NonTargetAreaDamage", "name": "B", "intKey": 5, "hitRange": "wide"})", "b.json: hitRange"},
        {R"({"kind": "RangeDamageSkill", "name": "B", "intKey": 5, "maxTarget": -1})", "b.json: maxTarget"},
        {R"({"kind": "RangeDamageSkill", "name": "B", "intKey": 5, "overlabRandomTargetCount": -3})",
         "b.json: overlabRandomTargetCount"},
        {R"({"kind": "RangeDamageSkill", "name": "B", "intKey": 5, "overlabRandomTargetCount": 2000000000})",
         "b.json: overlabRandomTargetCount"},
        {R"({"kind": "RangeDamageSkill", "name": "B", "intKey": 5, "HitDiv": 0})", "b.json: HitDiv"},
        {R"({"kind": "TargetHealSkill", "name": "B", "intKey": 5, "isSelfOnly": 1})", "b.json: isSelfOnly"},
        {R"({"kind": "AreaHealSkill", "name": "B", "intKey": 5, "IsFollow": "yes"})", "b.json: IsFollow"},
        {R"({"kind": "AreaBuffSkill", "name": "B", "intKey": 5, "Dispel": 1})", "b.json: Dispel"},
        {R"({"kind": "TargetBuffSkill", "name": "B", "intKey": 5, "statInfo": {"attack": "x"}})",
         "b.json: statInfo: attack"},
    };
    for (const Case& c : cases) {
        skills_test::ExpectLoadProblem(c.text, c.problem);
        // A refused definition must not stay in the registry. All rows share the name B, so one
        // left behind would also be found by the rows after it.
        EXPECT_FALSE(ScriptableSkill::FindByName("B")) << c.text;
    }
}

TEST_F(KindsBDefinitions, FieldsAreReadAndNewDefinitionsKeepTheirDefaults) {
    SkillFolder f;
    // The JSON keys follow the spelling of the members exactly, castTargetSelft included. Values
    // are chosen away from the defaults, such as a hitRange of 2.5 against 1, so a field that was
    // not read shows up.
    f.Write("a.json", R"({"kind": "RangeDamageSkill", "name": "A", "intKey": 1, "effectPath": "skills/X",
        "IsFollow": true, "castTargetSelft": true, "hitRange": 2.5, "maxTarget": 4, "isOverlabRandomTarget": true,
        "overlabRandomTargetCount": 6, "overlapTargetAddDamageRate": 0.1})");
    f.Write("b.json", R"({"kind": "TargetHealSkill", "name": "B", "intKey": 2, "hitRange": 4, "isSelfOnly": true,
        "healsHealth": 0.3})");
    f.Write("c.json", R"({"kind": "AreaBuffSkill", "name": "C", "intKey": 3, "CancleBuff": true,
        "CancleBuffProb": 0.5, "Dispel": true, "TargetCast": true})");
    // A grid of 1 by 2 takes two flags. They differ, so a reversed order would be noticed.
    f.Write("d.json", R"({"kind": "NonTargetAreaDamage", "name": "D", "intKey": 4, "PatternType": 2, "IsFollow": true,
        "castTargetSelft": true, "hitRange": 3, "effectPath": "skills/Y", "nonTargetSkillEffect":
        {"AreaDataSprite": "sprites/area", "SpriteWidth": 1, "SpriteHeight": 2, "AlphaDatas": [false, true]}})");
    f.Write("e.json", R"({"kind": "AreaHealSkill", "name": "E", "intKey": 5, "IsFollow": true})");
    std::vector<std::string> problems;
    ASSERT_TRUE(ScriptableSkill::LoadSkills(f.path(), problems)) << (problems.empty() ? "" : problems[0]);
    const auto* a = dynamic_cast<const RangeDamageSkill*>(ScriptableSkill::Find(1));
    // Null means that the key is missing or belongs to another class, and stopping here keeps the
    // lines below from reading through it.
    ASSERT_TRUE(a);
    EXPECT_EQ(a->effectPath, "skills/X");
    EXPECT_TRUE(a->IsFollow && a->castTargetSelft && a->isOverlabRandomTarget);
    EXPECT_FLOAT_EQ(a->hitRange, 2.5f);
    EXPECT_EQ(a->maxTarget, 4);
    EXPECT_EQ(a->overlabRandomTargetCount, 6);
    EXPECT_FLOAT_EQ(a->overlapTargetAddDamageRate, 0.1f);
    const auto* b = dynamic_cast<const TargetHealSkill*>(ScriptableSkill::Find(2));
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ(b->hitRange, 4);
    EXPECT_TRUE(b->isSelfOnly);
    EXPECT_FLOAT_EQ(b->healsHealth, 0.3f);
    const auto* c = dynamic_cast<const AreaBuffSkill*>(ScriptableSkill::Find(3));
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->CancleBuff && c->Dispel && c->TargetCast);
    EXPECT_FLOAT_EQ(c->CancleBuffProb, 0.5f);
    const auto* d = dynamic_cast<const NonTargetAreaDamage*>(ScriptableSkill::Find(4));
    // The left side is tested first, so the shape is not read through a null skill.
    ASSERT_TRUE(d && d->nonTargetSkillEffect);
    EXPECT_EQ(d->PatternType, 2);
    EXPECT_TRUE(d->IsFollow && d->castTargetSelft);
    EXPECT_FLOAT_EQ(d->hitRange, 3);
    EXPECT_EQ(d->nonTargetSkillEffect->AreaDataSprite, "sprites/area");
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(d->nonTargetSkillEffect->AlphaDatas, (std::vector<bool>{false, true}));
    const auto* e = dynamic_cast<const AreaHealSkill*>(ScriptableSkill::Find(5));
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->IsFollow);

    // Defaults are read from new objects that no file has touched.
    EXPECT_FLOAT_EQ(RangeDamageSkill().hitRange, 1.0f);
    EXPECT_FLOAT_EQ(NonTargetAreaDamage().hitRange, 1.0f);
    // A ground strike has no shape until a definition gives it one.
    EXPECT_FALSE(NonTargetAreaDamage().nonTargetSkillEffect);
    EXPECT_FLOAT_EQ(TargetHealSkill().hitRange, 3.0f);
    EXPECT_FALSE(TargetHealSkill().isSelfOnly);
    EXPECT_FALSE(AreaBuffSkill().Dispel || AreaBuffSkill().CancleBuff);
}

TEST_F(KindsBDefinitions, TooltipsOpenWithTheKindLine) {
    RangeDamageSkill range;
    // Zero damage drops the damage line, so the kind line can be compared alone.
    range.damage = {0, 0};
    EXPECT_EQ(range.BuildTooltip(1, 10, false), Line("UIConst_SkillOption_18"));
    // The random mode swaps the kind line for another one that carries the number of hits, here 4.
    range.isOverlabRandomTarget = true;
    range.overlabRandomTargetCount = 4;
    EXPECT_EQ(range.BuildTooltip(1, 10, false),
              engine::Format(GameUtil::GetLocalizedText("UIConst_SkillOption_27"), 4) + "\n");
    // With damage back at 1 and an attack of 10, the tooltip has to show 1 * 10 as 10.00.
    range.damage = {1, 0};
    const std::string withDamage = range.BuildTooltip(1, 10, false);
    // Matching only at position 0 proves that the kind line still comes first now that a damage
    // line follows it.
    EXPECT_EQ(withDamage.rfind(engine::Format(GameUtil::GetLocalizedText("UIConst_SkillOption_27"), 4), 0), 0u);
    EXPECT_NE(withDamage.find(engine::Format(GameUtil::GetLocalizedText("UIConst_SkillOption_14"), "10.00", 1)),
              std::string::npos);

    TargetHealSkill single;
    EXPECT_EQ(single.BuildTooltip(1, 0, false), Line("UIConst_SkillOption_19"));
    // Casting on oneself only replaces the kind line, while a heal of 0.2 adds a second line
    // showing 20%.
    single.isSelfOnly = true;
    single.healsHealth = 0.2f;
    EXPECT_EQ(single.BuildTooltip(1, 0, false),
              Line("UIConst_SkillOption_35") +
                  engine::Format(GameUtil::GetLocalizedText("UIConst_SkillOption_13"), "20%", 1) + "\n");
    AreaHealSkill area;
    EXPECT_EQ(area.BuildTooltip(1, 0, false), Line("UIConst_SkillOption_18"));

    // The ground strike and the buff kinds add no line of their own.
    NonTargetAreaDamage smash;
    // Without this a damage line would appear and the tooltip would not be empty.
    smash.damage = {0, 0};
    EXPECT_EQ(smash.BuildTooltip(1, 10, false), "");
    TargetBuffSkill buff;
    EXPECT_EQ(buff.BuildTooltip(1, 0, false), "");
}

}  // namespace
