/*
 * Tests the rules of buying and selling: catalogue lookup, gacha draws, the platform store and the
 * trades of a local player. Catalogue and gacha tests mostly read the shipped tables through their
 * singletons, while rule details are checked on small hand-made tables. The store tests drive
 * purchases frame by frame through Update. TradeTest joins these pieces on one player, up to
 * restoring a package whose payment was never delivered. Tables, random state, store instance,
 * save database and data folder are process-wide, so tests that change or depend on them reset or
 * seed them first, and the restore test puts them back at its end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/app/data_folder.hpp"
#include "engine/core/random.hpp"
#include "engine/log/log.hpp"
#include "engine/text/format.hpp"
#include "game/data/content_problems.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/save/local_database.hpp"
#include "game/save/purchase_ledger.hpp"
#include "game/shop/gacha/scriptable_gacha_prob.hpp"
#include "game/shop/scriptable_shop.hpp"
#include "game/startup/content_check.hpp"
#include "game/town/npc_shop_item.hpp"
#include "platform/store/purchase_store.hpp"
#include "tests/game/combat/combat_fixture.hpp"

namespace {

using namespace game;

// Two different inputs, an unknown name and an empty one, both give none. That value therefore has
// no way back to a name, and the reverse check is skipped for those rows.
TEST(ShopCatalogue, StoreNamesAndConstantsMapBothWays) {
    struct Case {
        const char* name;
        ShopCashProductID id;
    };
    const Case cases[] = {
        {"보석 100개 할인", ShopCashProductID::package_01},
        {"일일 패스", ShopCashProductID::season_pass_daily},
        {"5000 보석", ShopCashProductID::gem_5000},
        {"no such product", ShopCashProductID::none},
        {"", ShopCashProductID::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShopCashProductFromStoreName(c.name), c.id) << c.name;
        if (c.id != ShopCashProductID::none) {
            EXPECT_EQ(ShopCashProductStoreName(c.id), c.name);
        }
    }
    EXPECT_TRUE(ShopCashProductStoreName(ShopCashProductID::none).empty());
    // A number outside the named products, as a cast from stored data could give, must yield an
    // empty name just as none does.
    EXPECT_TRUE(ShopCashProductStoreName(static_cast<ShopCashProductID>(99)).empty());
}

// Find takes a key and a wanted type, and a record of another type gives null just as a missing
// key does. Key 2001 answers both as ShopPackageInfo and as ShopCashInfo, while a gacha key asked
// for as ShopEtcInfo gives nothing.
TEST(ShopCatalogue, RecordsAreFoundByKeyAcrossKindsAndAnotherKindCountsAsAbsent) {
    // The reset drops what an earlier test may have left in the singleton. It has to come before
    // Instance(), because shop and the record pointers below borrow from that table.
    ScriptableShop::ResetForTests();
    const ScriptableShop& shop = ScriptableShop::Instance();
    const auto* pass = shop.Find<ShopSeasonPassInfo>(ShopSeasonPassInfo::levelIntKey);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->PassType, SeasonPassType::Level);
    EXPECT_NE(shop.Find<ShopPackageInfo>(2001), nullptr);
    EXPECT_NE(shop.Find<ShopCashInfo>(2001), nullptr);
    // Stops the test here if the list is empty, since the next line indexes its first element.
    ASSERT_FALSE(shop.shopGachaInfos.empty());
    EXPECT_EQ(shop.Find<ShopEtcInfo>(shop.shopGachaInfos[0]->intKey), nullptr);
    EXPECT_EQ(shop.FindShopInfo(-5), nullptr);
    for (const auto& record : shop.dictOrder) EXPECT_EQ(record->GetItemType(), ItemType::shop);
    // Gems are indexed first, so a scan for a product meets them before packages.
    EXPECT_NE(dynamic_cast<const ShopGemInfo*>(shop.dictOrder.front().get()), nullptr);
    ScriptableShop::ResetForTests();
}

// Both records carry key 7 but sit in different lists, so keys must be unique over the whole shop
// and not just within one list. Gems are indexed first, which makes the etc record the duplicate,
// and the problem names that one by list and position.
TEST(ShopCatalogue, ADuplicateKeyIsReportedWithItsPlace) {
    const nlohmann::json doc = {
        {"shopGemInfos", {{{"intKey", 7}, {"itemName", "A"}, {"productID", "gem_100"}, {"gemAmount", 100}}}},
        {"shopEtcInfos", {{{"intKey", 7}, {"itemName", "B"}, {"priceType", 1}, {"itemInfo", {{"itemIntKey", 1}}}}}}};
    ContentProblems problems;
    // The table is built apart from the singleton, so the shop other tests see is untouched. A
    // duplicate does not stop loading: the table comes back with one entry for key 7 and the
    // complaint goes into problems.
    auto table = ScriptableShop::FromJson(doc, "tables/ScriptableShop.json", problems);
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(problems.empty());
    EXPECT_NE(problems.ToString().find("shopEtcInfos[0]"), std::string::npos) << problems.ToString();
    EXPECT_EQ(table->dict.size(), 1u);
}

// The walk subtracts each weight from r in turn and stops at the first grade that leaves less than
// one. With weights 500000 and 500000, r = 500000 leaves 0 at grade 0 and stops, while r = 500001
// leaves 1, goes on and ends at grade 1. Grade 0 thus owns one value more than its weight, and the
// last weighted grade one less.
TEST(GachaTable, TheGradeIsTheFirstAfterWhoseSubtractionTheDrawIsBelowOne) {
    struct Case {
        std::vector<int32_t> probs;
        int32_t r;
        int32_t grade;
        const char* why;
    };
    const Case cases[] = {
        {{0, 0, 1000000}, 0, 0, "r = 0 takes grade 0 even with weight 0"},
        {{0, 0, 1000000}, 1, 2, "weight 0 at a later place is never drawn"},
        {{500000, 500000}, 500000, 0, "grade 0 takes its weight plus one"},
        {{500000, 500000}, 500001, 1, "the next value goes to grade 1"},
        {{300000, 200000}, 300000, 0, "the rule works on the row's own sum"},
        {{300000, 200000}, 499999, 1, "the last value of the sum"},
        {{0, 0}, 0, 0, "an all-zero row yields grade 0"},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so a true afterwards can only come from this call. It tells a
        // grade reached by the walk from a grade 0 given for another reason.
        bool walked = false;
        EXPECT_EQ(ScriptableGachaProb::GradeForDraw(c.probs, c.r, walked), c.grade) << c.why;
        EXPECT_TRUE(walked) << c.why;
    }
}

// Draws 100000 grades at each level and compares the counts with the weights by a chi-square test.
// The fixed seed makes the counts repeat from run to run, so a failure means that the table, the
// draw rule or the generator changed, not bad luck.
TEST(GachaTable, DrawsFollowTheWeightsOfEveryLevel) {
    ScriptableGachaProb::ResetForTests();
    const ScriptableGachaProb& table = ScriptableGachaProb::Instance();
    // Each experience entry is the step from one level to the next, so there is one more row of
    // weights than there are steps.
    ASSERT_EQ(table.weaponRarityProbInfos.size(), table.GachaNeedExpInfos.size() + 1);
    // Chi-square critical values at p = 0.001 by degrees of freedom.
    const double critical[] = {0, 10.828, 13.816, 16.266, 18.467, 20.515, 22.458, 24.322};
    engine::Random::InitState(20240611);
    constexpr int kDraws = 100000;
    for (size_t level = 0; level < table.weaponRarityProbInfos.size(); ++level) {
        const std::vector<int32_t>& probs = table.weaponRarityProbInfos[level].probs;
        std::vector<int> counts(probs.size(), 0);
        for (int i = 0; i < kDraws; ++i)
            ++counts[static_cast<size_t>(table.DrawGrade(EquipType::weapon, static_cast<int32_t>(level)))];
        double sum = 0;
        for (int32_t w : probs) sum += w;
        double chi = 0;
        // Starts at -1 because the degrees of freedom are the weighted grades less one: three
        // weighted grades end at 2. The critical array covers up to 7, so a row with more than
        // eight weighted grades needs more values there.
        int df = -1;
        for (size_t g = 0; g < probs.size(); ++g) {
            if (probs[g] == 0) {
                // Grade 0 may take the single value r = 0; any other empty grade is never drawn.
                EXPECT_LE(counts[g], g == 0 ? kDraws / 1000 : 0) << "level " << level << " grade " << g;
                continue;
            }
            // Weights are scaled by the row's own sum, so a row need not add up to a fixed total.
            // A weight of 300000 in a sum of 500000 expects 60000 of the 100000 draws.
            const double expected = kDraws * static_cast<double>(probs[g]) / sum;
            chi += (counts[g] - expected) * (counts[g] - expected) / expected;
            ++df;
        }
        // A row with a single weighted grade leaves nothing to compare, and its critical value of
        // 0 could not be undercut, so it stops the test here.
        ASSERT_GE(df, 1);
        EXPECT_LT(chi, critical[df]) << "level " << level << " counts " << ::testing::PrintToString(counts);
    }
}

// A level past the end of the table, or a kind without gacha rows, falls back to grade 0 instead
// of reading outside the rows. The second half checks the tier shares, which are drawn apart from
// the grade.
TEST(GachaTable, OutOfRangeLevelsAndKindsGiveGradeZero) {
    ScriptableGachaProb::ResetForTests();
    const ScriptableGachaProb& table = ScriptableGachaProb::Instance();
    const int32_t n = ScriptableGachaProb::GachaMaxLevel();
    EXPECT_EQ(table.DrawGrade(EquipType::weapon, n + 1), 0);
    EXPECT_EQ(table.DrawGrade(EquipType::costume, 0), 0);
    engine::Random::InitState(3);
    int tiers[5] = {};
    for (int i = 0; i < 20000; ++i) ++tiers[ScriptableGachaProb::DrawTier(EquipType::armor)];
    const double expected[5] = {0.35, 0.30, 0.20, 0.10, 0.05};
    // The band is over four standard deviations wide for the largest share: about 0.0034 for 0.35
    // over 20000 draws, against 0.015 allowed.
    for (int t = 0; t < 5; ++t) EXPECT_NEAR(tiers[t] / 20000.0, expected[t], 0.015) << t;
}

// Purchase only starts an order and returns whether it was accepted. The answer comes through a
// callback from the second Update, so callers must not expect it inside Purchase or on the next
// frame. A completed order stays owned until Acknowledge is called with its order id.
TEST(PurchaseStore, APurchaseIsAnsweredOnALaterFrameAndStaysOwnedUntilAcknowledged) {
    platform::PurchaseStore store({{"tamer.gem_100", "100 보석", "₩1200"}});
    std::vector<std::string> completed;
    std::vector<std::string> failed;
    store.onPurchaseCompleted = [&](const platform::StorePurchase& p) { completed.push_back(p.orderId); };
    store.onPurchaseFailed = [&](const platform::StoreProduct&, const std::string& why) { failed.push_back(why); };
    // Products are bought by their display name, the second field of the product, and an unknown
    // name is refused at once without a callback.
    EXPECT_FALSE(store.Purchase("unknown"));
    ASSERT_TRUE(store.Purchase("100 보석"));
    store.Update();
    EXPECT_TRUE(completed.empty());
    store.Update();
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_TRUE(store.IsOwned("100 보석"));
    store.Acknowledge(completed[0]);
    EXPECT_FALSE(store.IsOwned("100 보석"));

    struct Case {
        platform::StoreOutcome outcome;
        size_t completions;
        size_t failures;
    };
    // Failing and cancelling both arrive through onPurchaseFailed. The double completion reports
    // the same order id twice, so code that grants goods must recognise an order it has already
    // handled.
    for (const Case c : {Case{platform::StoreOutcome::fail, 0, 1}, Case{platform::StoreOutcome::cancel, 0, 1},
                         Case{platform::StoreOutcome::completeTwice, 2, 0}}) {
        completed.clear();
        failed.clear();
        store.SetNextOutcome(c.outcome);
        ASSERT_TRUE(store.Purchase("100 보석"));
        store.Update();
        store.Update();
        EXPECT_EQ(completed.size(), c.completions);
        EXPECT_EQ(failed.size(), c.failures);
        // Twice reported is one order.
        if (c.completions == 2) {
            EXPECT_EQ(completed[0], completed[1]);
        }
    }
    store.SetInitialized(false);
    EXPECT_FALSE(store.Purchase("100 보석"));
}

// Three store objects on one state file stand for three runs of the game. The first leaves an
// order unacknowledged, the second reports it again and acknowledges it, and the third must find
// nothing pending.
TEST(PurchaseStore, PendingPurchasesOutliveTheRunInTheStateFile) {
    // The process id keeps test processes running at the same time from sharing one state file.
    const auto file = std::filesystem::temp_directory_path() / ("tamer-store-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(file);
    std::string order;
    {
        platform::PurchaseStore store({{"tamer.gem_100", "100 보석", "₩1200"}}, file);
        store.onPurchaseCompleted = [&](const platform::StorePurchase& p) { order = p.orderId; };
        store.Purchase("100 보석");
        store.Update();
        store.Update();
    }
    ASSERT_FALSE(order.empty());
    platform::PurchaseStore again({{"tamer.gem_100", "100 보석", "₩1200"}}, file);
    std::vector<std::string> reported;
    again.onPurchaseCompleted = [&](const platform::StorePurchase& p) { reported.push_back(p.orderId); };
    // One Update is enough here, unlike for a new purchase, because the order was already
    // completed in the earlier run.
    again.Update();
    EXPECT_EQ(reported, std::vector<std::string>{order});
    again.Acknowledge(order);
    // The second store is still alive at this point, so the acknowledgement must reach the file
    // when it is made and not when the store is destroyed.
    platform::PurchaseStore third({{"tamer.gem_100", "100 보석", "₩1200"}}, file);
    EXPECT_TRUE(third.Pending().empty());
    // New orders never reuse an old id.
    std::string next;
    third.onPurchaseCompleted = [&](const platform::StorePurchase& p) { next = p.orderId; };
    third.Purchase("100 보석");
    third.Update();
    third.Update();
    EXPECT_NE(next, order);
    std::filesystem::remove(file);
}

// Gives each trade test a fresh local player and one sellable item, key 70, with a gold price of
// 123. Tests may change potion in place, since the shop lines they build share the same record.
class TradeTest : public combat_test::CombatTest {
protected:
    TradeTest() {
        player = MakeLocalPlayer();
        for (int i = 1; i <= 4; ++i) AddContent(i);
        potion = AddContent(70);
        potion->isSell = true;
        potion->goldMinPrice = 123;
    }
    // Builds a shop line without a shop table. In these tests currency 1 is paid from gold, 2 from
    // ruby and 3 from gems. Stock is unlimited unless given.
    NpcShopItem Line(ItemInfoPtr item, double price, int32_t currency, int32_t stock = NpcShopItem::UnlimitedStock) {
        NpcShopItem line;
        line.itemInfo = std::move(item);
        line.price = price;
        line.currencyIndex = currency;
        line.stock = stock;
        return line;
    }
    Player* player = nullptr;
    std::shared_ptr<ContentResourceItem> potion;
};

TEST_F(TradeTest, BuyingPaysExactlyAndRefusesWhatTheLineOrTheBalanceDoesNotAllow) {
    // Exactly three times 2.5, both exact as doubles, so the balance must end at 0. The refused
    // purchase before it would have been affordable, which proves that stock alone stopped it and
    // that nothing was charged.
    player->gold = 7.5;
    EXPECT_FALSE(player->BuyNPCShopItem(Line(potion, 2.5, 1, 2), 3));  // more than the stock
    EXPECT_TRUE(player->BuyNPCShopItem(Line(potion, 2.5, 1), 3));
    EXPECT_DOUBLE_EQ(player->gold, 0);
    EXPECT_EQ(player->GetContentResourceAmount(70), 3);
    EXPECT_FALSE(player->BuyNPCShopItem(Line(potion, 1, 1), 1));  // no gold left
    EXPECT_FALSE(player->BuyNPCShopItem(Line(potion, 1, 9), 1));  // no such currency
    player->_bmGem = 3;
    player->_freeGem = 2;
    // The cost of 4 takes all 3 paid gems and then 1 of the 2 free ones, leaving 0 and 1.
    EXPECT_TRUE(player->BuyNPCShopItem(Line(potion, 1, 3), 4));  // paid gems first
    EXPECT_EQ(player->_bmGem, 0);
    EXPECT_EQ(player->_freeGem, 1);
}

TEST_F(TradeTest, SellingCreditsFreeGemsAndTheSellPriceIsATenthAtLeastOne) {
    player->AddContentResource(70, 5, true, false, false);
    std::vector<NpcShopItem> list = player->GetSellItemList();
    ASSERT_EQ(list.size(), 1u);
    // A tenth of 123 with the fraction dropped. At a price of 5 below, the tenth would drop to 0,
    // so the minimum of 1 applies.
    EXPECT_DOUBLE_EQ(list[0].price, 12);
    EXPECT_EQ(list[0].stock, 5);
    potion->goldMinPrice = 5;
    EXPECT_DOUBLE_EQ(player->GetSellItemList()[0].price, 1);
    // Two at 4 gems each credit 8, at the line's own price and not the tenth from the sell list.
    // Gems earned by selling go to the free balance, which keeps the paid balance to gems bought
    // with money.
    EXPECT_TRUE(player->SellNPCShopItem(Line(potion, 4, 3), 2));
    EXPECT_EQ(player->_freeGem, 8);
    EXPECT_EQ(player->_bmGem, 0);
    EXPECT_EQ(player->GetContentResourceAmount(70), 3);
    // Only 3 are left, so selling 4 is refused as a whole, not cut down to what the player has.
    EXPECT_FALSE(player->SellNPCShopItem(Line(potion, 4, 1), 4));
}

// What reaches the player is the bundle's content, not the bundle's own key 900: two units of 10
// show as 20, one unit as 10. Ruby falls by 20 a unit, from 100 to 40 after three units.
TEST_F(TradeTest, AnEtcBundleGrantsItsAmountPerUnitAndShowsIt) {
    auto bundle = std::make_shared<ShopEtcInfo>();
    bundle->intKey = 900;
    bundle->itemName = "Bundle";
    bundle->itemInfo = ScriptableItemAndAmount(ItemType::content, 70, 10);
    bundle->priceType = 2;
    player->ruby = 100;
    EXPECT_TRUE(player->BuyNPCShopItem(Line(bundle, 20, 2), 2));
    EXPECT_TRUE(player->BuyNPCShopItem(Line(bundle, 20, 2), 1));
    EXPECT_EQ(player->GetContentResourceAmount(70), 30);
    EXPECT_EQ(player->ruby, 40);
    EXPECT_EQ(rewardAmounts(), (std::vector<std::string>{"20", "10"}));
}

TEST_F(TradeTest, GachaExperienceRisesAndFallsThroughTheLevels) {
    ScriptableGachaProb::ResetForTests();
    const std::vector<int32_t>& need = ScriptableGachaProb::Instance().GachaNeedExpInfos;
    ASSERT_GE(need.size(), 2u);
    // One call may pass several levels: the two needs are used up and the remaining 3 stay as
    // progress in level 2.
    player->AddGachaExp(need[0] + need[1] + 3);
    EXPECT_EQ(player->gachaLevel, 2);
    EXPECT_EQ(player->gachaExp, 3);
    // Taking 5 from a progress of 3 borrows from the level below, so the player lands in level 1,
    // two short of its need.
    player->AddGachaExp(-5);
    EXPECT_EQ(player->gachaLevel, 1);
    EXPECT_EQ(player->gachaExp, need[1] - 2);
    // This asks for 2 more than the player has in total, so level and progress stop at 0 instead
    // of going negative.
    player->AddGachaExp(-(need[1] + need[0]));
    EXPECT_EQ(player->gachaLevel, 0);
    EXPECT_EQ(player->gachaExp, 0);
    // The last level has no need entry to grow into, so experience gathers there up to maxGachaExp
    // and the rest is dropped.
    player->gachaLevel = static_cast<int32_t>(need.size());
    player->gachaExp = Player::maxGachaExp - 1;
    player->AddGachaExp(10);
    EXPECT_EQ(player->gachaLevel, static_cast<int32_t>(need.size()));
    EXPECT_EQ(player->gachaExp, Player::maxGachaExp);
}

TEST_F(TradeTest, EveryTierOfEveryDrawableGradeIsDrawnAsTheGachaPageShowsIt) {
    ScriptableGachaProb::ResetForTests();
    // Grade 0 is in the set from the start because a draw of r = 0 yields it even where its weight
    // is 0.
    std::set<int32_t> drawable{0};
    for (const RarityProbInfo& level : ScriptableGachaProb::Instance().weaponRarityProbInfos)
        for (size_t g = 0; g < level.probs.size(); ++g)
            if (level.probs[g] > 0) drawable.insert(static_cast<int32_t>(g));
    ASSERT_EQ(drawable.size(), 7u);
    const int32_t tiers = static_cast<int32_t>(ScriptableGachaProb::tierProb.size());
    engine::Random::InitState(77);
    engine::LogCapture log;
    for (EquipType type : {EquipType::weapon, EquipType::armor}) {
        for (int32_t grade : drawable) {
            std::map<int32_t, int> count;
            const int draws = 4000;
            for (int i = 0; i < draws; ++i) {
                auto equip = Player::FindGachaEquip(type, grade);
                ASSERT_TRUE(equip) << grade;
                EXPECT_EQ(equip->grade, grade);
                ++count[equip->tier];
            }
            // Each tier comes about as often as the page says: within four points of its share (five standard
            // deviations of 4000 draws), where a tier falling back to another would be off by five points or more.
            for (int32_t tier = 0; tier < tiers; ++tier)
                EXPECT_NEAR(count[tier], ScriptableGachaProb::tierProb[static_cast<size_t>(tier)] * draws, 0.04 * draws)
                    << "type " << static_cast<int>(type) << " grade " << grade << " tier " << tier;
        }
    }
    // The error is logged when a drawn tier has no equipment, so its absence shows that none of
    // these draws had to fall back.
    EXPECT_FALSE(log.Contains("가챠 에러"));
}

TEST_F(TradeTest, ADrawnTierTheTableLacksTakesTheTierBelowAndIsLogged) {
    // Grade 7 is sold in the dungeon shop at tier 0 only; no gacha row draws it, so it shows the guard.
    engine::Random::InitState(5);
    engine::LogCapture log;
    int logged = 0;
    for (int i = 0; i < 50; ++i) {
        auto equip = Player::FindGachaEquip(EquipType::weapon, 7);
        ASSERT_TRUE(equip);
        EXPECT_EQ(equip->tier, 0);
    }
    logged = log.Count("가챠 에러");
    // Drawing tier 0 finds its weapon and logs nothing, while the higher tiers log. If tier 0 has
    // a share of 0.35, about 32 of the 50 draws should log.
    EXPECT_GT(logged, 25);
    EXPECT_LT(logged, 50);
    // A grade without equipment at any tier has nothing to fall back on and gives null, so callers
    // must check the result.
    EXPECT_EQ(Player::FindGachaEquip(EquipType::weapon, 9), nullptr);
}

TEST(GachaTable, TheContentCheckNamesEachMissingGradeAndTier) {
    ScriptableGachaProb gacha;
    // Grades 1 and 3 have weight at some level, and grade 0 can be drawn through r = 0 although
    // its weight is 0. These three need all five tiers.
    gacha.weaponRarityProbInfos = {{{0, 10}}, {{0, 5, 0, 1}}};
    std::vector<std::unique_ptr<EquipInfo>> owned;
    std::vector<const EquipInfo*> list;
    auto add = [&](int32_t grade, int32_t tier) {
        // The records live on the heap behind unique_ptr, so the raw pointers in list stay valid
        // when owned grows.
        owned.push_back(std::make_unique<WeaponInfo>());
        owned.back()->grade = grade;
        owned.back()->tier = tier;
        list.push_back(owned.back().get());
    };
    for (int32_t grade : {0, 1, 3})
        for (int32_t tier = 0; tier < 5; ++tier)
            if (!(grade == 3 && tier == 4) && !(grade == 0 && tier == 2)) add(grade, tier);
    ContentProblems problems;
    CheckGachaEquipment(gacha, list, "tables/ScriptableWeapon.json", problems);
    const std::string text = problems.ToString();
    EXPECT_NE(text.find("grade 3 tier 4"), std::string::npos) << text;
    EXPECT_NE(text.find("grade 0 tier 2"), std::string::npos) << text;
    // Grade 2 has no weight at any level, so its missing tiers are no problem.
    EXPECT_EQ(text.find("grade 2"), std::string::npos) << text;
    add(3, 4);
    add(0, 2);
    // A new collector is needed, because problems still holds the two gaps found before they were
    // filled.
    ContentProblems none;
    CheckGachaEquipment(gacha, list, "tables/ScriptableWeapon.json", none);
    EXPECT_TRUE(none.empty()) << none.ToString();
}

// Restoring needs three things at once: a record of the package on the character that is not yet
// bought, an order the store still owns, and a save database to keep the grant with its order. The
// test adds them step by step and checks after each refusal that the payment total has not moved.
TEST_F(TradeTest, AnInterruptedPackagePurchaseIsRestoredOnceAndABoughtOneNever) {
    ScriptableShop::ResetForTests();
    const auto* package = ScriptableShop::Instance().Find<ShopPackageInfo>(302);
    ASSERT_NE(package, nullptr);
    const std::string name(ShopCashProductStoreName(package->productID));
    platform::PurchaseStore store({{"tamer.package", name, "₩3300"}});
    // RestorePackage takes no store argument and reaches it through this global pointer. It points
    // at a local object, so it is cleared before the test ends.
    platform::PurchaseStore::SetInstance(&store);
    // Completed by the store, never acknowledged: the game did not hear of it.
    store.Purchase(name);
    store.Update();
    store.Update();
    ASSERT_TRUE(store.IsOwned(name));
    const std::string restored = GameUtil::GetLocalizedText("UIConst_PurchaseComplete_2");
    const std::string refused = GameUtil::GetLocalizedText("UIConst_PurchaseFailed_7");

    // Without a record of the package on this character nothing is restored.
    player->RestorePackage(package);
    EXPECT_EQ(messages().back(), refused);
    player->packages.push_back({package->intKey, 0, 0});
    // Without a save database the grant cannot be kept with its order: nothing is granted, the store keeps it.
    player->RestorePackage(package);
    EXPECT_EQ(messages().back(), engine::Format(GameUtil::GetLocalizedText("UIConst_PurchaseFailed_3"), name));
    EXPECT_EQ(player->GetPackageSlot(package->intKey)->State, 0);
    EXPECT_EQ(player->TotalPayValue, 0);
    EXPECT_TRUE(store.IsOwned(name));

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tamer-restore-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // The folder must be redirected before the database is opened, so that the save lands in the
    // temporary folder.
    engine::DataFolder::SetOverride(folder);
    LocalDatabase::ResetForTests();
    ASSERT_TRUE(LocalDatabase::Open());
    player->RestorePackage(package);
    EXPECT_EQ(messages().back(), restored);
    EXPECT_EQ(player->GetPackageSlot(package->intKey)->State, 1);
    EXPECT_EQ(player->TotalPayValue, package->shopPrice);
    // Once the grant is made the order is acknowledged, so the store no longer lists it and the
    // second restore below finds nothing to give.
    EXPECT_FALSE(store.IsOwned(name));
    player->RestorePackage(package);
    EXPECT_EQ(messages().back(), refused);
    EXPECT_EQ(player->TotalPayValue, package->shopPrice);

    // A record already bought is refused even while the store still lists a purchase as owned.
    store.Purchase(name);
    store.Update();
    store.Update();
    ASSERT_TRUE(store.IsOwned(name));
    player->RestorePackage(package);
    EXPECT_EQ(messages().back(), refused);
    EXPECT_EQ(player->TotalPayValue, package->shopPrice);
    platform::PurchaseStore::SetInstance(nullptr);
    // The table is reset only now because package still points into it. The database is likewise
    // let go before its folder is deleted.
    ScriptableShop::ResetForTests();
    LocalDatabase::ResetForTests();
    PurchaseLedger::ResetForTests();
    engine::DataFolder::SetOverride({});
    std::filesystem::remove_all(folder);
}

}  // namespace
