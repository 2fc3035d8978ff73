/*
 * Checks the tooltip text that skills build from their numbers, for a given level and attack and
 * with or without next-level values. The SkillTooltip fixture replaces the real translations with
 * short marker texts, so an expected string shows which term made each line, in what order and
 * with which arguments. Most tests run a table of cases through BuildTooltip and compare the whole
 * string, so an extra or missing line fails as well. The last test works without the fixture and
 * looks the same terms up in the real language files. Localization is static state, so it is reset
 * around each use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/text/localization.hpp"
#include "game/core/skills/buff.hpp"
#include "game/skills/definitions/damage_skill.hpp"
#include "game/skills/kinds/dot_fixed_range_skill.hpp"
#include "game/skills/kinds/target_damage_skill.hpp"

namespace {

using namespace game;

// These two wrap a next-level value right behind the current one, so 7 followed by 8 reads
// 7(<color=#FFBB00>8</color>).
const std::string kNext = "(<color=#FFBB00>";
const std::string kEnd = "</color>)";

// Option texts that show which term a line comes from: "#NN" and the term's placeholders; the increase and decrease
// words read "up" and "down".
class SkillTooltip : public ::testing::Test {
protected:
    SkillTooltip() {
        // The object's address in the name keeps the folders of fixtures that are alive at the
        // same time in one process apart.
        folder_ = std::filesystem::temp_directory_path() /
                  ("tamer_tooltip_terms_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(folder_);
        // Terms in neither list get no placeholder. An argument passed to such a term leaves no
        // trace in the text, so a term that gains an argument has to be added here before a test
        // can see it.
        const int twoArgs[] = {1, 4, 5, 7, 8, 9, 10, 11, 13, 14, 28, 34, 37};
        const int oneArg[] = {6, 20, 24, 25, 27, 29, 36};
        std::string terms;
        for (int i = 1; i <= 37; ++i) {
            char term[32];
            std::snprintf(term, sizeof term, "UIConst_SkillOption_%02d", i);
            char text[32];
            std::snprintf(text, sizeof text, "#%02d", i);
            std::string t = text;
            if (std::find(std::begin(oneArg), std::end(oneArg), i) != std::end(oneArg)) t += " {0}";
            if (std::find(std::begin(twoArgs), std::end(twoArgs), i) != std::end(twoArgs)) t += " {0} {1}";
            // Terms 2 and 3 are replaced completely, number included, because they are inserted
            // into other lines as the direction word.
            if (i == 2) t = "up";
            if (i == 3) t = "down";
            // The comma goes in front of each entry but the first, since JSON allows none after
            // the last.
            terms += std::string(i > 1 ? ",\n" : "") + "\"" + term + "\": \"" + t + "\"";
        }
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Load reads the file.
        std::ofstream(folder_ / "ko.json") << "{\"language\": \"Korean\", \"terms\": {" << terms << "}}";
        engine::Localization::ResetForTests();
        engine::Localization::Load(folder_);
        engine::Localization::SetLanguage("ko", false);
    }
    // Drops the marker texts, so a later test cannot pick them up by accident.
    ~SkillTooltip() override {
        engine::Localization::ResetForTests();
        std::filesystem::remove_all(folder_);
    }

private:
    std::filesystem::path folder_;
};

// A stat is a base plus an amount per level, and level 0 counts as level 1. The next-level value
// appears only if it is asked for and its text differs from the current one.
TEST_F(SkillTooltip, StatLinesInTheirOrderWithNextLevelValuesOnlyWhereTheyChange) {
    struct Case {
        const char* name;
        std::function<void(LevelBasedStatInfo&)> set;
        int level;
        bool next;
        std::string expected;
    } cases[] = {
        {"level 0 reads as level 1",
         [](auto& s) {
             // 5 + 1 * 1 = 6, since level 0 is read as level 1; without that the line would show
             // 5.
             s.attack = {5, 1};
         },
         0, false, "#04 6 up\n"},
        {"changed next value",
         [](auto& s) {
             // Level 2 gives 5 + 2 = 7 and level 3 gives 8, so both are shown.
             s.attack = {5, 1};
         },
         2, true, "#04 7" + kNext + "8" + kEnd + " up\n"},
        {"no bonus, no next value",
         [](auto& s) {
             s.attack = {5, 0};
         },
         3, true, "#04 5 up\n"},
        {"default number text",
         [](auto& s) {
             s.healthMax = {1.5, 0};
         },
         1, false, "#01 1.5 up\n"},
        {"negative amount",
         [](auto& s) {
             // A flat amount keeps its minus sign next to the word "down", unlike the percent
             // lines below, which show only the size.
             s.healthRecovery = {-2, 0};
         },
         1, false, "#05 -2 down\n"},
        {"percent truncated",
         [](auto& s) {
             // 0.1 + 0.01 gives 11% at level 1, and one more level gives 12%.
             s.attackPercent = {0.1, 0.01};
         },
         1, true, "#04 11%" + kNext + "12%" + kEnd + " up\n"},
        {"decrease shows the size",
         [](auto& s) {
             s.moveSpeedPercent = {-0.25f, 0};
         },
         1, false, "#07 25% down\n"},
        {"rooted",
         [](auto& s) {
             // A slow this large is not shown as a percentage; one fixed line takes the place of
             // the usual speed line.
             s.moveSpeedPercent = {-1000, 0};
         },
         1, true, "#32\n"},
        {"critical rounded",
         [](auto& s) {
             // 12.6% is shown as 13%, so the critical chance is rounded where truncation would
             // give 12%.
             s.criticalProb = {0.126f, 0};
         },
         1, false, "#06 13%\n"},
        {"critical next compared as shown",
         [](auto& s) {
             // Level 1 is 10.1% and level 2 is 10.2%. Both read 10%, so no next value appears
             // although the numbers differ.
             s.criticalProb = {0.1f, 0.001f};
         },
         1, true, "#06 10%\n"},
        {"critical below zero shows nothing",
         [](auto& s) {
             s.criticalProb = {-0.1f, 0};
         },
         1, true, ""},
        {"summon stone",
         [](auto& s) {
             // This stat prints a plain dash without its amount.
             s.addSummonStone = {1, 0};
         },
         1, true, "-\n"},
        {"all in order",
         [](auto& s) {
             // The fields are set in exactly the reverse of the expected order, so the lines must
             // follow an order of their own.
             s.addElementRate = {0.2f, 0};
             s.addSummonStone = {1, 0};
             s.addExpPercent = {0.3, 0};
             s.cooldownPercent = {-0.1f, 0};
             s.moveSpeedPercent = {0.05f, 0};
             s.criticalProb = {0.04f, 0};
             s.healthRecoveryPercent = {0.06, 0};
             s.healthRecovery = {3, 0};
             s.healthMaxPercent = {0.07, 0};
             s.healthMax = {40, 0};
             s.attackPercent = {0.08, 0};
             s.attack = {9, 0};
         },
         1, true,
         "#04 9 up\n#04 8% up\n#01 40 up\n#01 7% up\n#05 3 up\n#05 6% up\n#06 4%\n#07 5% up\n#08 10% down\n"
         "#10 30% up\n-\n#37 20% up\n"},
        {"nothing set", [](auto&) {}, 1, true, ""},
    };
    // Passive and buff share the stat lines, so each case must give the same text for both. A buff
    // without periodic casts or states adds nothing of its own.
    for (const Case& c : cases) {
        PassiveSkill passive;
        c.set(passive.statInfo);
        EXPECT_EQ(passive.BuildTooltip(c.level, 0, c.next), c.expected) << c.name;
        BuffSkill buff;
        c.set(buff.statInfo);
        EXPECT_EQ(buff.BuildTooltip(c.level, 0, c.next), c.expected) << c.name;
    }
}

TEST_F(SkillTooltip, BuffAddsItsPeriodicCastsAndStates) {
    TargetDamageSkill strike;
    strike.damage = {1, 0.5f};
    BuffSkill buff;
    buff.statInfo.attack = {2, 0};
    buff.spawnBuff = true;
    buff.buffTime = {5, 0.5f};
    buff.spawnSkillTick = 2.5f;
    // The null entry checks that gaps in the list are skipped.
    buff.spawnSkills = {&strike, nullptr};
    // The duration reads the level as given (level 0 is the base time); the cast skills get the same arguments.
    EXPECT_EQ(buff.BuildTooltip(0, 10, true),
              "#04 2 up\n#11 5" + kNext + "5.5" + kEnd + " 2.5\n#17\n#14 15.00" + kNext + "20.00" + kEnd + " 1\n");
    // At level 2 the duration is 5 + 0.5 * 2 = 6 and the strike deals (1 + 0.5 * 2) * 10 = 20. At
    // level 0 above, the duration stays 5 while the strike reads level 1 and shows 15.
    EXPECT_EQ(buff.BuildTooltip(2, 10, false), "#04 2 up\n#11 6 2.5\n#17\n#14 20.00 1\n");

    // Sleep prints #30 and its own #31, and stun prints #30 alone. With both set, #30 appears
    // twice, because each state writes its lines without regard to the others.
    struct Case {
        bool sleep, stun, illusion;
        const char* expected;
    } cases[] = {
        {true, false, false, "#30\n#31\n"},
        {false, true, false, "#30\n"},
        {false, false, true, "#33\n"},
        {true, true, true, "#30\n#31\n#30\n#33\n"},
    };
    for (const Case& c : cases) {
        BuffSkill state;
        state.isSleepBuff = c.sleep;
        state.isStunBuff = c.stun;
        state.isIllusionBuff = c.illusion;
        EXPECT_EQ(state.BuildTooltip(1, 0, true), c.expected);
    }
}

// One hit deals (base + per level * level) * attack / HitDiv, shown with two decimals. For the
// first case that is 1.5 * 10 / 2 = 7.50, and 2 * 10 / 2 = 10.00 at the next level. A result of
// zero drops the damage line and keeps the kind line.
TEST_F(SkillTooltip, TargetDamageShowsItsKindAndTheDamageOfOneHit) {
    struct Case {
        const char* name;
        LevelBasedFloat damage;
        int32_t hitDiv;
        int level;
        double attack;
        bool next;
        std::string expected;
    } cases[] = {
        {"level 0 reads as level 1", {1, 0.5f}, 2, 0, 10, true, "#17\n#14 7.50" + kNext + "10.00" + kEnd + " 2\n"},
        {"no next value without the flag", {1, 0.5f}, 2, 1, 10, false, "#17\n#14 7.50 2\n"},
        {"no bonus, no next value", {1.25f, 0}, 1, 4, 10, true, "#17\n#14 12.50 1\n"},
        {"no attack, no damage line", {1, 0.5f}, 1, 1, 0, true, "#17\n"},
        {"no damage factor, no damage line", {0, 0}, 1, 1, 10, true, "#17\n"},
        {"no hit division divides by one", {1, 0}, 0, 1, 9, false, "#17\n#14 9.00 1\n"},
    };
    for (const Case& c : cases) {
        TargetDamageSkill skill;
        skill.damage = c.damage;
        skill.HitDiv = c.hitDiv;
        EXPECT_EQ(skill.BuildTooltip(c.level, c.attack, c.next), c.expected) << c.name;
    }
}

// A new area deals its full attack in one hit, which gives the 10.00 and 1 in the plain case.
// Chain and non-target replace the #12 line with their own.
TEST_F(SkillTooltip, FixedRangeAreaListsItsModeExtrasAndLinkedSkills) {
    BuffSkill slow;
    slow.TargetCast = true;
    slow.statInfo.moveSpeedPercent = {-0.3f, 0};
    struct Case {
        const char* name;
        std::function<void(DotFixedRangeSkill&)> set;
        std::string expected;
    } cases[] = {
        {"damage area", [](auto&) {}, "#12\n#14 10.00 1\n"},
        {"chain", [](auto& s) { s.chainDealt = true; }, "#21\n#22\n#14 10.00 1\n"},
        {"non-target", [](auto& s) { s.nonTarget = true; }, "#23\n#14 10.00 1\n"},
        {"healing area",
         [](auto& s) {
             // Healing takes the place of the damage line: 0.3 split over 3 parts is 10% each.
             s.HealSkill = true;
             s.healsHealth = 0.3f;
             s.HitDiv = 3;
         },
         "#12\n#13 10% 3\n"},
        {"healing area without heal", [](auto& s) { s.HealSkill = true; }, "#12\n"},
        {"growing area",
         [](auto& s) {
             // The growth shares are printed as percentages with two decimals, so 0.05 and 0.5
             // read 5.00 and 50.00 whatever the attack is.
             s.hitOverCastCount = 2;
             s.useHitCountDamage = true;
             s.hitCountDamagePercent = 0.05f;
             s.hitCountDamageMaxPercent = 0.5f;
             s.useMaxHitCount = true;
             s.maxHitCount = 7;
             s.CriticalOverHitCount = 2;
         },
         "#12\n#14 10.00 1\n#25 2\n#26\n#28 5.00 50.00\n#29 7\n#24 2\n"},
        {"linked skills before the critical line",
         [&slow](auto& s) {
             // The critical line comes last, after the text of the linked skills, and the null
             // link is skipped.
             s.linkSkills = {&slow, nullptr};
             s.CriticalOverHitCount = 1;
         },
         "#12\n#14 10.00 1\n#07 30% down\n#24 1\n"},
    };
    for (const Case& c : cases) {
        DotFixedRangeSkill area;
        c.set(area);
        EXPECT_EQ(area.BuildTooltip(1, 10, true), c.expected) << c.name;
    }

    // Only the fixed-range kind lists what rides on its hits.
    TargetDamageSkill strike;
    // The link is set here but must leave no line, so the text ends with the damage.
    strike.linkSkills = {&slow};
    EXPECT_EQ(strike.BuildTooltip(1, 10, true), "#17\n#14 10.00 1\n");
}

// The heal is divided by HitDiv, so 0.3 over 2 parts shows 15%. A zero or negative HitDiv counts
// as one part, and a heal of zero leaves only the kind line.
TEST_F(SkillTooltip, HealShowsTheShareOfOnePart) {
    // The heal kinds name themselves ahead of the heal line.
    class NamedHeal : public HealSkill {
    protected:
        // Stands in for a heal kind through the hook that BuildTooltip calls before it writes the
        // heal line, so the order of the two can be seen.
        void AppendTooltipKindLines(std::string& out) const override { out += "kind\n"; }
    };
    struct Case {
        float heals;
        int32_t hitDiv;
        const char* expected;
    } cases[] = {
        {0.3f, 2, "kind\n#13 15% 2\n"},
        {0.3f, 0, "kind\n#13 30% 1\n"},
        {0.3f, -4, "kind\n#13 30% 1\n"},
        {0, 2, "kind\n"},
    };
    for (const Case& c : cases) {
        NamedHeal heal;
        heal.healsHealth = c.heals;
        heal.HitDiv = c.hitDiv;
        // Neither the level nor the attack changes a heal.
        EXPECT_EQ(heal.BuildTooltip(0, 0, true), c.expected);
        EXPECT_EQ(heal.BuildTooltip(7, 100, false), c.expected);
    }
}

// Skills may refer to themselves or to each other in a circle. Each one is described once, at its
// first appearance; following the links without that rule would never end.
TEST_F(SkillTooltip, SkillsThatNameThemselvesAgainAreDescribedOnce) {
    BuffSkill echo;
    echo.spawnBuff = true;
    echo.buffTime = {4, 0};
    echo.spawnSkills = {&echo};
    // The 10 is the cast interval a buff has when spawnSkillTick is left alone.
    EXPECT_EQ(echo.BuildTooltip(1, 0, false), "#11 4 10\n");

    DotFixedRangeSkill area;
    BuffSkill mark;
    mark.TargetCast = true;
    mark.spawnBuff = true;
    mark.buffTime = {3, 0};
    mark.spawnSkills = {&area};
    // This closes the circle of area, mark and area. The text starts at the area, goes on to the
    // mark and stops there.
    area.linkSkills = {&mark};
    EXPECT_EQ(area.BuildTooltip(1, 10, false), "#12\n#14 10.00 1\n#11 3 10\n");
}

// Guards the real language files: a term missing from either language fails here with the language
// and term in the message. The count of 37 matches the fixture's, and both must grow when an
// option term is added.
TEST(SkillTooltipTexts, EveryOptionTermHasAKoreanAndAnEnglishText) {
    engine::Localization::ResetForTests();
    ASSERT_TRUE(engine::Localization::Load(engine::Localization::DefaultFolder()));
    for (const char* language : {"ko", "en"}) {
        ASSERT_TRUE(engine::Localization::SetLanguage(language, false));
        for (int i = 1; i <= 37; ++i) {
            char term[32];
            std::snprintf(term, sizeof term, "UIConst_SkillOption_%02d", i);
            EXPECT_TRUE(engine::Localization::FindText(term)) << language << " " << term;
        }
    }
    engine::Localization::ResetForTests();
}

}  // namespace
