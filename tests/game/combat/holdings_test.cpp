/*
 * Checks how a player's gems, gold, resources, equipment and recipe costs change through the
 * player's own methods. A test sets or adds amounts, then reads the public fields back. Besides
 * the amounts, two side channels are watched: gold messages through a Recorder, and the reward
 * list through rewardAmounts(). Several cases sit exactly on a limit, such as the cap of a slot or
 * a balance that just pays, so changing a comparison in the player shows up here.
 */
#include <gtest/gtest.h>

#include "game/core/observer/observer_messages.hpp"
#include "game/data/equip_info.hpp"
#include "tests/game/combat/combat_fixture.hpp"

namespace {

using namespace game;

class HoldingsTest : public combat_test::CombatTest {
protected:
    HoldingsTest() {
        player = MakeLocalPlayer();
        // A key without content is ignored by the player, so a test that needs a key beyond these
        // four registers it first.
        for (int i = 1; i <= 4; ++i) AddContent(i);
    }
    Player* player = nullptr;
};

// Spending drains _bmGem first whatever the paidGem flag says, and a gain goes to the purse the
// flag names. With 30 paid and 50 free, a change of -40 takes all 30 paid and then 10 free,
// leaving 0 and 40. The last row shows that a shortfall is not refused: it leaves the free purse
// at -3.
TEST_F(HoldingsTest, GemSpendingUsesPaidGemsFirst) {
    struct Case {
        int64_t paid, free, change;
        bool paidGem;
        int64_t paidAfter, freeAfter;
    };
    const Case cases[] = {
        {30, 50, -40, false, 0, 40}, {30, 50, -20, false, 10, 50}, {30, 50, -20, true, 10, 50},
        {30, 50, 10, true, 40, 50},  {30, 50, 10, false, 30, 60},  {0, 5, -8, false, 0, -3},
    };
    for (const Case& c : cases) {
        player->_bmGem = c.paid;
        player->_freeGem = c.free;
        player->AddGem(c.change, c.paidGem, false);
        EXPECT_EQ(player->_bmGem, c.paidAfter) << c.change;
        EXPECT_EQ(player->_freeGem, c.freeAfter) << c.change;
    }
}

TEST_F(HoldingsTest, CurrencyIndexesChangeTheCurrencies) {
    combat_test::Recorder<GoldMessage> golds;
    // The three flags are, in order, dropping an emptied slot, paid gems and showing the reward.
    // Only this call sets the last one, so "25" is the whole reward list.
    player->AddContentResource(ScriptableContents::GoldIndex, 25, true, false, true);
    player->AddContentResource(ScriptableContents::RubyIndex, 3, true, false, false);
    player->AddContentResource(ScriptableContents::GemIndex, 10, true, true, false);
    player->AddContentResource(ScriptableContents::EnchantStoneIndex, -2, true, false, false);
    EXPECT_DOUBLE_EQ(player->gold, 25);
    EXPECT_EQ(player->ruby, 3);
    EXPECT_EQ(player->_bmGem, 10);
    EXPECT_EQ(player->enchantStone, -2);
    ASSERT_EQ(golds.received.size(), 1u);
    EXPECT_DOUBLE_EQ(golds.received[0].total, 25);
    EXPECT_DOUBLE_EQ(golds.received[0].amount, 25);
    EXPECT_EQ(rewardAmounts(), std::vector<std::string>{"25"});
    // The amount is reported as a whole number, with the fraction cut off rather than rounded:
    // 12.9 reads as 12.
    player->gold = 12.9;
    EXPECT_EQ(player->GetContentResourceAmount(ScriptableContents::GoldIndex), 12);
}

TEST_F(HoldingsTest, ResourceSlotsAddCapAndRemove) {
    AddContent(50);
    player->AddContentResource(50, 6000, true, false, false);
    // 6000 + 5000 would be 11000; the slot stops at 9999, so removing 9999 afterwards empties it
    // exactly.
    player->AddContentResource(50, 5000, true, false, false);
    EXPECT_EQ(player->GetContentResourceAmount(50), 9999);
    player->AddContentResource(50, -9999, true, false, false);
    EXPECT_EQ(player->GetContentResourceAmount(50), 0);
    EXPECT_TRUE(player->ContentResources.empty());
    // A removal of what is not held adds no slot.
    player->AddContentResource(50, -3, true, false, true);
    EXPECT_TRUE(player->ContentResources.empty());
    EXPECT_TRUE(rewardAmounts().empty());
    // Without removeWhenEmpty the slot keeps a negative amount.
    player->AddContentResource(50, 2, true, false, false);
    player->AddContentResource(50, -5, false, false, false);
    EXPECT_EQ(player->GetContentResourceAmount(50), -3);
    // The clean-up takes negative amounts as well as zeros: the slot holds 2 - 5 = -3 here and is
    // still dropped.
    player->RemoveAllAomountZeroContentResource();
    EXPECT_TRUE(player->ContentResources.empty());
}

TEST_F(HoldingsTest, UnknownContentChangesNothing) {
    player->AddContentResource(777, 5, true, false, true);
    EXPECT_TRUE(player->ContentResources.empty());
    EXPECT_EQ(player->GetContentResourceAmount(777), 0);
    player->AddItem(nullptr, 3, false, true);
    EXPECT_TRUE(rewardAmounts().empty());
}

TEST_F(HoldingsTest, NotSavedResourcesShowNoRewardOnExistingSlot) {
    AddContent(60, true);
    AddContent(61);
    // The first gains are silent and only open the slots, so the later gains of 4 meet existing
    // ones. Reading key 60 gives 1 + 4 = 5 although it sits in notSaveContentResources.
    player->AddContentResource(60, 1, true, false, false);
    player->AddContentResource(60, 4, true, false, true);
    player->AddContentResource(61, 1, true, false, false);
    player->AddContentResource(61, 4, true, false, true);
    EXPECT_EQ(player->GetContentResourceAmount(60), 5);
    EXPECT_EQ(player->notSaveContentResources.size(), 1u);
    // Only the saved resource's second gain is listed.
    EXPECT_EQ(rewardAmounts(), std::vector<std::string>{"4"});
}

TEST_F(HoldingsTest, OtherPlayersChangeSilently) {
    engine::GameObject* go = world->Create("Other");
    auto* other = go->AddComponent<Player>();
    combat_test::Recorder<GoldMessage> golds;
    other->AddGold(10, true);
    EXPECT_DOUBLE_EQ(other->gold, 10);
    EXPECT_TRUE(golds.received.empty());
    EXPECT_TRUE(rewardAmounts().empty());
}

TEST_F(HoldingsTest, EquipmentRemovalBelowZeroIsRefused) {
    WeaponInfo sword;
    sword.intKey = 5;
    EXPECT_FALSE(player->AddEquipItem(&sword, -1, true, false));
    EXPECT_TRUE(player->equipments.empty());
    EXPECT_TRUE(player->AddEquipItem(&sword, 2, true, false));
    // A removal is all or nothing: taking 3 from 2 is refused and leaves both in place, not 0.
    EXPECT_FALSE(player->AddEquipItem(&sword, -3, true, false));
    EXPECT_EQ(player->GetItemAmount(ItemType::weapon, 5), 2);
    EXPECT_TRUE(player->AddEquipItem(&sword, -2, true, false));
    EXPECT_EQ(player->equipments.size(), 1u);  // a record at 0 stays
    EXPECT_EQ(player->GetItemAmount(ItemType::monsterPortal, 5), 0);
}

TEST_F(HoldingsTest, RecipeChecksTheBalanceAndRefusesCountsBelowOne) {
    AddContent(70);
    RecipeContentInfo recipe;
    recipe.gold = 100;
    recipe.gem = 2;
    recipe.infos.push_back({static_cast<int32_t>(ItemType::content), 70, 3});
    player->gold = 1000;
    player->_freeGem = 20;
    player->AddContentResource(70, 30, true, false, false);
    struct Case {
        int32_t count;
        bool pays;
    };
    // The holdings of 1000 gold, 20 gems and 30 of content 70 pay for exactly ten recipes, so 10
    // proves that an exact balance is enough and 11 fails on every cost.
    const Case cases[] = {{1, true}, {10, true}, {11, false}, {0, false}, {-1, false}, {INT32_MIN, false}};
    for (const Case& c : cases) EXPECT_EQ(player->HasRecipeItems(recipe, c.count), c.pays) << c.count;

    // Products that would wrap in 32 bits must not read as affordable.
    RecipeContentInfo costly;
    // The true price is 1000000 * 3000 = 3000000000. Wrapped in 32 bits it would be negative, and
    // 1e9 gold would seem to cover it.
    costly.gold = 1000000;
    player->gold = 1e9;
    EXPECT_FALSE(player->HasRecipeItems(costly, 3000));
    player->gold = 3e9;
    EXPECT_TRUE(player->HasRecipeItems(costly, 3000));
    RecipeContentInfo rubies;
    rubies.ruby = 2000000;
    player->ruby = 5;
    EXPECT_FALSE(player->HasRecipeItems(rubies, 2000000));

    // The checks above overwrote the gold but spent nothing. Paying takes the cost of a single
    // recipe: 100 gold, 2 gems and 3 of content 70.
    player->gold = 1000;
    player->PayRecipeCost(recipe);
    EXPECT_DOUBLE_EQ(player->gold, 900);
    EXPECT_EQ(player->gem(), 18);
    EXPECT_EQ(player->GetContentResourceAmount(70), 27);
}

}  // namespace
