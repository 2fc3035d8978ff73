/*
 * Calls the player's enchant, reset, mix and attach operations directly, with no panel open, and
 * checks the records and currencies they leave. Own puts a weapon from the sample table into the
 * player's equipment, and refused operations must leave level, copies and currency as they were.
 */
#include <limits>

#include "game/data/scriptable_equip.hpp"
#include "tests/game/panel/panel_fixture.hpp"

namespace {

using game::EquipType;

// The player's own upgrade operations, on the sample weapon table.
class UpgradesTest : public panel_test::PanelTest {
protected:
    UpgradesTest() {
        player = StartPlaying();
        weapons = game::ScriptableEquip::GetEquipInfos(EquipType::weapon);
    }
    // The position is an index into the weapons list, not a key. The returned pointer goes into
    // the player's vector and holds only until that vector grows.
    game::EquipmentSlot* Own(size_t position, int32_t level, int32_t amount) {
        game::EquipmentSlot slot;
        slot.Index = weapons[position]->intKey;
        slot.Level = level;
        slot.Amount = amount;
        player->equipments.push_back(slot);
        return player->GetEquipmentSlot(slot.Index);
    }

    game::Player* player = nullptr;
    std::vector<const game::EquipInfo*> weapons;
};

TEST_F(UpgradesTest, EnchantPricesFollowTheLevelGradeAndTier) {
    struct Case {
        int32_t grade, tier, level;
        int64_t price;
    };
    for (const Case& c : {Case{0, 0, 1, 1}, Case{2, 1, 10, 10}, Case{0, 0, 100, 35}})
        EXPECT_EQ(game::ScriptableWeapon::GetLevelUpPrice(c.grade, c.tier, c.level), c.price) << c.level;
}

TEST_F(UpgradesTest, AWeaponAtTheTopLevelIsNotRaised) {
    game::EquipmentSlot* slot = Own(0, game::Player::equipMaxLevel, 1);
    // Far more stones than needed, so that the top level is the only reason to refuse.
    player->enchantStone = 1000000;
    EXPECT_FALSE(player->LevelUpEquipment(*weapons[0], EquipType::weapon));
    EXPECT_EQ(slot->Level, game::Player::equipMaxLevel);
    EXPECT_EQ(player->enchantStone, 1000000);
}

TEST_F(UpgradesTest, AResetAtLevelOneKeepsTheRubies) {
    Own(0, 1, 1);
    player->ruby = 500;
    player->ResetEnchantEquip(*weapons[0], EquipType::weapon);
    EXPECT_EQ(player->ruby, 500);
}

TEST_F(UpgradesTest, MixingAsManyAsTheCopiesAllowLeavesTheRemainder) {
    // The second weapon is the result of the mix, so the table needs at least two.
    ASSERT_GE(weapons.size(), 2u);
    if (!weapons[0]->enableMix) GTEST_SKIP() << "the first sample weapon is not mixable";
    game::EquipmentSlot* slot = Own(0, 1, 12);
    EXPECT_TRUE(
        player->MixEquipment(weapons[0], weapons[1], EquipType::weapon, std::numeric_limits<int32_t>::max(), false));
    // One result takes 5 copies: 12 copies make 2 and leave 2, however many are asked for. Both
    // records are looked up by key again, because adding the result's record can move the vector.
    EXPECT_EQ(player->GetEquipmentSlot(weapons[0]->intKey)->Amount, 2);
    EXPECT_EQ(player->GetEquipmentSlot(weapons[1]->intKey)->Amount, 2);
    (void)slot;
}

TEST_F(UpgradesTest, AMixOfMoreThanTheCopiesIsRefused) {
    if (!weapons[0]->enableMix) GTEST_SKIP() << "the first sample weapon is not mixable";
    // One copy short of the 5 that a single mix takes.
    Own(0, 1, 4);
    EXPECT_FALSE(player->MixEquipment(weapons[0], weapons[1], EquipType::weapon, 1, true));
    EXPECT_EQ(player->GetEquipmentSlot(weapons[0]->intKey)->Amount, 4);
}

TEST_F(UpgradesTest, AttachingAWeaponAsArmourNeverChangesTheWornWeapon) {
    Own(0, 1, 1);
    player->AttachEquipment(weapons[0], EquipType::armor, true);
    EXPECT_EQ(player->AttachEquipIndex, 0);
}

}  // namespace
