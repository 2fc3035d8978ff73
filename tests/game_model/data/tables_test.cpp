/*
 * Checks the shipped equipment and dialogue tables through their lookups, and adds hand-built
 * records for cases the shipped data may not hold. Fixture tests read the shared table instances
 * that data_test::ShippedContent prepares; where a test needs odd data it fills a local table or
 * record, so the shared ones stay as loaded. The costume animation test needs no fixture, since it
 * works on a default record and two of its index fields.
 */
#include <gtest/gtest.h>

#include "game/data/scriptable_character_sprites.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/data/scriptable_dialogue.hpp"
#include "game/data/scriptable_equip.hpp"
#include "tests/game/data/data_fixture.hpp"

namespace {
using game::ScriptableCostume;
using game::ScriptableDialogue;

class EquipTables : public data_test::ShippedContent {};

TEST_F(EquipTables, ShippedEquipmentCoversEveryGradeAndTier) {
    for (game::EquipType type : {game::EquipType::weapon, game::EquipType::armor, game::EquipType::costume}) {
        // Weapons and armours of the drawable grades have five tiers, costumes three; every one has the first three.
        bool seen[7][5] = {};
        // Records outside grades 0 to 6 or tiers 0 to 4 are skipped, which keeps the indexes
        // inside the array; such a record neither fails the test nor fills a gap.
        for (const game::EquipInfo* e : game::ScriptableEquip::GetEquipInfos(type))
            if (e->grade >= 0 && e->grade < 7 && e->tier >= 0 && e->tier < 5) seen[e->grade][e->tier] = true;
        for (int g = 0; g < 7; ++g)
            for (int t = 0; t < 3; ++t) EXPECT_TRUE(seen[g][t]) << static_cast<int>(type) << " " << g << " " << t;
    }
    // A kind value beyond the three looped over above has no records and must answer with an empty
    // list.
    EXPECT_TRUE(game::ScriptableEquip::GetEquipInfos(static_cast<game::EquipType>(3)).empty());
}

TEST_F(EquipTables, RecordsAnswerTheirKindsAndFormulas) {
    const game::WeaponInfo* w = game::ScriptableWeapon::Instance().GetWeaponInfo(21);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetItemType(), game::ItemType::weapon);
    // The record has to feed its own grade and tier to the shared formula: weapon 21 must give
    // what grade 6, tier 2 gives at level 200, and armour 19 below what grade 6, tier 0 gives at
    // level 1.
    EXPECT_EQ(w->GetAttachStat(200)->attackPercent, game::ScriptableWeapon::GetAttachStat(6, 2, 200).attackPercent);
    EXPECT_EQ(w->GetBonusSkillLearnLevel(), 0);
    const game::ArmorInfo* a = game::ScriptableArmor::Instance().GetArmorInfo(19);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetItemType(), game::ItemType::armor);
    EXPECT_EQ(a->GetBonusSkillLearnLevel(), 20);
    EXPECT_EQ(a->GetHasStat(1)->healthMaxPercent, game::ScriptableArmor::GetHasStat(6, 0, 1).healthMaxPercent);
    // The base record has no stat formulas of its own, so both optionals stay empty, and its item
    // type falls back to weapon.
    game::EquipInfo plain;
    EXPECT_FALSE(plain.GetAttachStat(1).has_value());
    EXPECT_FALSE(plain.GetHasStat(1).has_value());
    EXPECT_EQ(plain.GetItemType(), game::ItemType::weapon);
}

TEST_F(EquipTables, CostumeRecordsCarryTheirSpriteSetAndTimings) {
    const game::CostumeInfo* c = ScriptableCostume::Instance().GetCostumeInfo(ScriptableCostume::defaultIntKey);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetItemType(), game::ItemType::costume);
    ASSERT_NE(c->spriteData, nullptr);
    ASSERT_NE(c->spriteData->GetSprite(game::AnimationType::idle, 0.0f), nullptr);
    EXPECT_GT(c->idleTime, 0.0f);
    // The strike and its upgrade, the focus and the heal.
    EXPECT_EQ(c->skillInfos.size(), 4u);
    // The level ranges hand over from one entry to the next: the strike at index 0 applies at
    // level 1 but has ended by 50, while its upgrade at index 1 applies at 100.
    EXPECT_TRUE(c->skillInfos[0].CoversLevel(1));
    EXPECT_FALSE(c->skillInfos[0].CoversLevel(50));
    EXPECT_TRUE(c->skillInfos[1].CoversLevel(100));
    EXPECT_EQ(c->GetAttachStat(10)->attackPercent, ScriptableCostume::GetAttachStat(c->grade, 10).attackPercent);
    EXPECT_EQ(ScriptableCostume::Instance().GetCostumeInfo(999), nullptr);
}

TEST(CostumeAnimations, PropAttackAndSummonStoneChoices) {
    game::CostumeInfo c;
    const struct {
        int index;
        game::AnimationType prop, stone;
    } cases[] = {
        {0, game::AnimationType::attack1, game::AnimationType::hit},
        {1, game::AnimationType::attack1, game::AnimationType::attack1},
        {2, game::AnimationType::attack2, game::AnimationType::attack2},
        {3, game::AnimationType::attack3, game::AnimationType::attack3},
        {4, game::AnimationType::attack1, game::AnimationType::hit},
        {-1, game::AnimationType::attack1, game::AnimationType::hit},
    };
    // Indexes 1 to 3 pick attack1 to attack3 for both choices. Outside that range the prop falls
    // back to attack1, while the stone answers the type the caller passed. Passing hit, which is
    // no attack, lets index 4 (hit) be told from index 1 (attack1).
    for (const auto& k : cases) {
        c.propAttackAnimationIndex = k.index;
        c.summonStoneSkillAnimationIndex = k.index;
        EXPECT_EQ(c.PropAttackAnimationType(), k.prop) << k.index;
        EXPECT_EQ(c.SummonStoneSkillAnimationType(game::AnimationType::hit), k.stone) << k.index;
    }
}

TEST_F(EquipTables, RepeatedCostumeIndexAnswersTheEarlierEntry) {
    ScriptableCostume table;
    auto first = std::make_shared<game::CostumeInfo>();
    first->intKey = 5;
    first->grade = 1;
    auto second = std::make_shared<game::CostumeInfo>();
    second->intKey = 5;
    second->grade = 2;
    table.costumeInfos = {first, second};
    // Comparing addresses shows which of the two records with key 5 was found, so the order of the
    // list decides between duplicates.
    EXPECT_EQ(table.GetCostumeInfo(5), first.get());
}

TEST_F(EquipTables, SecondInstanceReadDoesNotReload) {
    game::ScriptableWeapon& first = game::ScriptableWeapon::Instance();
    EXPECT_EQ(&first, &game::ScriptableWeapon::Instance());
    EXPECT_EQ(&ScriptableCostume::Instance(), &ScriptableCostume::Instance());
}

class DialogueTable : public data_test::ShippedContent {};

TEST_F(DialogueTable, MissionDialoguesAreFoundLikeGeneralOnes) {
    ScriptableDialogue& table = ScriptableDialogue::Instance();
    ASSERT_NE(table.Find(1), nullptr);
    EXPECT_EQ(table.Find(1)->selectIndexes, (std::vector<int32_t>{2, 3}));
    ASSERT_NE(table.Find(101), nullptr);
    EXPECT_TRUE(table.Find(101)->isLastDialogue);
    // Find hands out the address of the list's own element, not a copy, so changing the list while
    // such a pointer is in use is not allowed.
    EXPECT_EQ(table.Find(101), &table.missionDialogueInfos[0]);
    EXPECT_TRUE(table.Contains(102));
    EXPECT_FALSE(table.Contains(103));
    EXPECT_EQ(&table, &ScriptableDialogue::Instance());
}

TEST_F(DialogueTable, EmptyListsGiveAnEmptyDictionary) {
    // A local table keeps the shared instance untouched; building from two empty lists must
    // succeed, and a lookup then answers null.
    ScriptableDialogue table;
    table.BuildDictionary();
    EXPECT_TRUE(table.dict.empty());
    EXPECT_EQ(table.Find(1), nullptr);
}

}  // namespace
