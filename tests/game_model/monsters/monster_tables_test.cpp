/*
 * Checks the monster tables: coverage of the shipped monsters, mixing, custom monsters made from
 * their key, portal boss drops, card stats and the answers for absent keys. The tests work on the
 * shared table instances under the ShippedContent fixture, and two edit them in place: the mixing
 * test replaces the list of summonable monsters, and the portal boss test changes template 284
 * before it asks for a boss.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/core/player/summon_slot.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "tests/game/data/data_fixture.hpp"

namespace {

using namespace game;

class MonsterTables : public data_test::ShippedContent {};

TEST_F(MonsterTables, ShippedMonstersCoverEveryElementAndGrade) {
    const ScriptableMonster& table = ScriptableMonster::Instance();
    ASSERT_GE(table.monsterInfos.size(), 12u);
    std::set<ElementType> elements;
    std::set<int32_t> grades;
    for (const MonsterInfo& m : table.monsterInfos) {
        elements.insert(m.defElementType);
        grades.insert(m.grade);
        EXPECT_FALSE(m.skillInfos.empty()) << m.monsterName;
        EXPECT_NE(m.spriteData, nullptr) << m.monsterName;
    }
    EXPECT_EQ(elements.size(), 7u);
    EXPECT_GE(grades.size(), 5u);
    EXPECT_GE(table.enableSummonMonsterInfos.size(), 2u);
    EXPECT_NE(ScriptableCustomMonster::Instance().GetCustomMonsterInfo(284), nullptr);
}

TEST_F(MonsterTables, MixingFollowsTheMeanPulledDownByTheDifference) {
    ScriptableMonster& table = ScriptableMonster::Instance();
    // Emptying the list leaves the monsters added below as the sole candidates, so the expected
    // results do not depend on the shipped content.
    table.enableSummonMonsterInfos.clear();
    auto add = [&](int32_t key, int32_t grade, int32_t tier) {
        MonsterInfo m;
        m.intKey = key;
        m.grade = grade;
        m.tier = tier;
        m.enableSummon = true;
        // The table keeps a copy, and both the list and the returned pointer refer to that copy,
        // not to the local m. Results are compared by address, so entries must stay in place while
        // further keys are added.
        table.dict[key] = m;
        table.enableSummonMonsterInfos.push_back(&table.dict[key]);
        return &table.dict[key];
    };
    const MonsterInfo* g1t2 = add(9001, 1, 2);
    const MonsterInfo* g1t3 = add(9002, 1, 3);
    const MonsterInfo* g1t5 = add(9003, 1, 5);
    const MonsterInfo* g3t0 = add(9004, 3, 0);
    const MonsterInfo* g3t2 = add(9005, 3, 2);
    const MonsterInfo* g0t0 = add(9006, 0, 0);
    const MonsterInfo* g0t2 = add(9007, 0, 2);
    const MonsterInfo* g0t8 = add(9008, 0, 8);
    const MonsterInfo* g7 = add(9009, 7, 0);
    const MonsterInfo* g6 = add(9010, 6, 0);
    // The figures in the notes fit a score of 9.9 per grade plus the tier, and a mean lowered by a
    // quarter of the difference. Grade 1 tiers 2 and 5 score 11.9 and 14.9: the mean 13.4 less 3 /
    // 4 is 12.65. Scores 0 and 8 give 4 - 2 = 2.
    const struct {
        const MonsterInfo* a;
        const MonsterInfo* b;
        const MonsterInfo* expected;
        const char* why;
    } cases[] = {
        {g1t2, g1t5, g1t3, "11.9 and 14.9 give 12.65: grade 1 tier 3"},
        {g3t0, g3t0, g3t2, "two grade 3 tier 0 give 29.7: tier 2, not 0"},
        {g0t0, g0t8, g0t2, "0 and 8 give 2"},
        {g7, g0t0, nullptr, "grade 7 cannot be mixed"},
        {g6, g6, nullptr, "grade 6 mixes to grade 7, which no summonable monster has here"},
    };
    for (const auto& c : cases) EXPECT_EQ(table.GetMixResult(*c.a, *c.b), c.expected) << c.why;
    MonsterInfo grade2;
    grade2.grade = 2;
    EXPECT_EQ(ScriptableMonster::GetMixRubyCost(*g1t2, grade2), 7);
}

TEST_F(MonsterTables, GeneratedCustomMonstersFollowTheirKeys) {
    ScriptableCustomMonster& table = ScriptableCustomMonster::Instance();
    // The key encodes the monster. From 10000 the level is 120 + 2 x offset, so 10005 is level
    // 130. From 20000 it is 10 x (offset + 1) with base monster 4 x offset + 1, so 20003 is level
    // 40 and monster 13. A rate of -1 means that the value is not checked.
    const struct {
        int32_t key;
        int32_t monster;
        int32_t level;
        int32_t grade;
        float attack;
        float health;
    } cases[] = {
        {10000, 1, 120, 0, 0.8768f, 68.172f}, {10005, 6, 130, 0, 0.87744f, 76.076f}, {10100, 1, 320, 0, -1, -1},
        {20000, 1, 10, 5, 0.832f, 3.0f},      {20003, 13, 40, 5, 0.928f, 13.62f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const CustomMonsterInfo* info = table.GetCustomMonsterInfo(c.key);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->monsterIntKey, c.monster);
        EXPECT_EQ(info->level, c.level);
        EXPECT_EQ(info->grade, c.grade);
        if (c.attack >= 0) {
            EXPECT_NEAR(info->attackRate, c.attack, 1e-4);
        }
        if (c.health >= 0) {
            EXPECT_NEAR(info->healthRate, c.health, 1e-3);
        }
    }
    EXPECT_EQ(table.GetCustomMonsterInfo(9998), nullptr);
    // Asking twice must give the same address: a generated record is kept and handed out again,
    // not built anew for each call.
    EXPECT_EQ(table.GetCustomMonsterInfo(30030), table.GetCustomMonsterInfo(30030));
    EXPECT_TRUE(ScriptableCustomMonster::CanEnterFieldDungeon(5, 120));
    EXPECT_FALSE(ScriptableCustomMonster::CanEnterFieldDungeon(6, 120));
}

TEST_F(MonsterTables, PortalBossesKeepTheTemplatesEditRate) {
    ScriptableCustomMonster& table = ScriptableCustomMonster::Instance();
    CustomMonsterInfo& tmpl = table.dict.at(284);
    // The template is edited before boss 30120 is requested, because a boss is kept once made and
    // would not pick up a later edit.
    tmpl.editHealthRate = 0.9f;
    tmpl.isRedMob = false;
    const CustomMonsterInfo* boss = table.GetCustomMonsterInfo(30120);
    ASSERT_NE(boss, nullptr);
    EXPECT_NEAR(boss->attackRate, 1.096f, 1e-4);
    // The rate set on the template has to reach the boss unchanged, while the attack rate above is
    // checked against its own expected value. Clone must carry the edited rate too.
    EXPECT_FLOAT_EQ(boss->editHealthRate, 0.9f);
    EXPECT_EQ(tmpl.Clone().editHealthRate, 0.9f);
}

TEST_F(MonsterTables, PortalBossDropsGrowWithTheLevel) {
    using Drops = std::vector<std::pair<int32_t, int32_t>>;
    // Each drop is an item key and an amount. The lists are compared element by element, so the
    // order of the drops counts as well as their content.
    const struct {
        int32_t level;
        Drops drops;
    } cases[] = {
        {10, {{13, 1}, {21, 2}, {26, 3}}},
        {30, {{22, 1}, {23, 1}, {13, 3}, {6, 2}, {21, 4}, {26, 4}}},
        {150, {{22, 4}, {23, 4}, {13, 4}, {6, 4}, {21, 4}, {26, 4}}},
    };
    for (const auto& c : cases) {
        // A portal boss's key is 30000 plus its level, so level 30 asks for key 30030.
        const CustomMonsterInfo* boss = ScriptableCustomMonster::Instance().GetCustomMonsterInfo(30000 + c.level);
        ASSERT_NE(boss, nullptr);
        ASSERT_TRUE(boss->dropInfos);
        Drops got;
        for (const MonsterDropInfo& d : *boss->dropInfos) {
            got.emplace_back(d.itemIntKey, d.itemAmount);
            // A probability of at least 1 means that the drop is certain, so the amounts are what
            // grows with the level.
            EXPECT_GE(d.dropProb, 1.0f);
        }
        EXPECT_EQ(got, c.drops) << "level " << c.level;
    }
}

TEST_F(MonsterTables, CardStatsScaleWithTheGrade) {
    MonsterInfo m;
    m.grade = 2;
    m.cardWeaponType = CardStatType::attackPercent;
    // The stat is 0.2 x (grade + 1), so grade 2 gives 3 x 0.2, which in double arithmetic is
    // 0.6000000000000001.
    EXPECT_DOUBLE_EQ(ScriptableMonster::GetCardStats(m, true).attackPercent, 0.6000000000000001);
    m.cardCastSkillIntKey = 2001;
    // A card with a cast skill keeps a 0.6 share of the stat, about 0.36 here. The factor is a
    // float widened to double, which differs from the double 0.6 by more than this comparison
    // allows, so the cast has to stay.
    EXPECT_DOUBLE_EQ(ScriptableMonster::GetCardStats(m, true).attackPercent, 3 * 0.2 * static_cast<double>(0.6f));
    MonsterInfo armour;
    armour.cardArmorType = CardStatType::healthPercent;
    EXPECT_DOUBLE_EQ(ScriptableMonster::GetCardStats(armour, false).healthMaxPercent, 0.4);
}

TEST_F(MonsterTables, NamesAndLookupsOfAbsentKeysAnswerNone) {
    const ScriptableMonster& table = ScriptableMonster::Instance();
    // Records answer null for an absent key, while the name answers an empty text, so callers can
    // print it without a test.
    EXPECT_EQ(table.GetMonsterInfo(424242), nullptr);
    EXPECT_EQ(table.GetMonsterNameByKey(424242), "");
    EXPECT_EQ(table.GetMonsterItemInfo(424242), nullptr);
    EXPECT_EQ(ScriptableMonster::Instance().GetMonsterNameByKey(1), "슬라임");
    EXPECT_EQ(ScriptableMonster::GetDropContentIndexes(MonsterType::human), (std::vector<int32_t>{1, 2, 0}));
    SummonSlot orphan;
    // A slot may hold a key that the table does not know; its own lookup then answers null, and
    // users of the slot have to expect that.
    orphan.intKey = 424242;
    EXPECT_EQ(orphan.GetMonsterInfo(), nullptr);
}

}  // namespace
