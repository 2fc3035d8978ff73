/*
 * Follows a pedlar through its whole stay: arrival at a route point, trade, robbery, and departure
 * by time, farewell or server switch. PedlarTest connects a shop window to the shared screens and
 * takes the spawner the world already holds; most tests then call WaitForPedlar to get a live
 * pedlar of kind 0. Game time moves only when a test asks: a clock jump makes time pass at once,
 * and the next world step lets the spawner and pedlar react to it. The pedlar table, content lists
 * and server switch are static and outlive a test, so whoever changes them has to put them back.
 */
#include "game/town/pedlar.hpp"

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/entity/speech_bubble_controller.hpp"
#include "game/data/content_info.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/missions/ui/dialogue/ui_dialogue.hpp"
#include "game/missions/ui/mission_screens.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/ui_npc_shop.hpp"
#include "game/town/pedlar_citizen.hpp"
#include "game/town/pedlar_spawner.hpp"
#include "game/town/prop_pedlar_box.hpp"
#include "game/town/scriptable_pedlar.hpp"
#include "tests/game/stage/stage_fixture.hpp"

namespace {

using namespace game;

// The real town with its route points, the play world's pedlar spawner and the NPC shop window.
class PedlarTest : public stage_test::StageTest {
protected:
    // Table and switch are reset before anything steps, so the spawner starts from the shipped
    // data with pedlars allowed. The shop is registered with the screens before the first step,
    // since OpenPedlarShop is expected to show this very window.
    PedlarTest() {
        ScriptablePedlar::ResetForTests();
        BackEndServerManager::EventCache.pedlarOff = 0;
        shop = UINpcShop::Create(manager->transform());
        ShopScreens::Of(*GameUIManager::Instance()).npcShop = shop;
        shop->Initialize();
        // The play world places the one spawner of the scene.
        spawner = PedlarSpawner::Instance.get();
        // The tests read spawnTimes for kind 0 straight after construction, so the spawner needs
        // this step first.
        world->Step();
    }
    // A test that switches pedlars off would otherwise keep them away in the tests that run after
    // it.
    ~PedlarTest() override {
        BackEndServerManager::EventCache.pedlarOff = 0;
        ScriptablePedlar::ResetForTests();
    }

    // Lets game time pass in jumps until the spawner has placed the pedlar of kind 0.
    Pedlar* WaitForPedlar() {
        // Up to 60 jumps of 300 seconds cover five hours. With waits under 1200 seconds that is
        // about 15 attempts, and at 45% each the chance that all fail is 0.55^15, roughly one in
        // eight thousand. The result is null in that case, so callers assert it.
        for (int i = 0; i < 60 && !Live(); ++i) {
            world->clock().Advance(300);
            world->Step();
        }
        return Live();
    }
    Pedlar* Live() const {
        // Uses find because looking must not add an entry. Null covers both a kind with no entry
        // and an entry whose pedlar is gone.
        auto found = spawner->pedlars.find(0);
        return found == spawner->pedlars.end() ? nullptr : found->second.get();
    }
    static double Now() { return GameUtil::GetElapsedSeconds(); }
    void PassTo(double time) {
        // The maximum with zero keeps the clock from running backwards when the moment has already
        // passed: a target of 500 at time 520 advances by 0, not by -20.
        world->clock().Advance(std::max(0.0, time - Now()));
        world->Step();
    }

    UINpcShop* shop = nullptr;
    PedlarSpawner* spawner = nullptr;
};

TEST_F(PedlarTest, ComesToARoutePointFarFromThePlayerWithItsFollowersAndBox) {
    Pedlar* pedlar = WaitForPedlar();
    ASSERT_TRUE(pedlar) << "a kind of grade 1 comes with 45% at each attempt";
    const engine::Vector2 home = pedlar->homePosition;
    EXPECT_GT(engine::Vector2::Distance(home, PlayerAt()), 25.0f);
    const auto routes = MapCustomColliderController::Instance().GetRouteInfos(PlayerAt());
    // Exact equality is intended: the pedlar stands on a route point itself, not near one.
    EXPECT_TRUE(std::any_of(routes.begin(), routes.end(),
                            [&](const engine::Vector3& r) { return engine::Vector2(r.x, r.y) == home; }));
    EXPECT_EQ(spawner->spawnTimes->at(0), PedlarSpawner::noAttempt) << "no attempt while it stays";
    EXPECT_EQ(pedlar->nameOverlay->text, GameUtil::GetLocalizedText("NPC_Name_Pedlar"));
    EXPECT_EQ(pedlar->nameOverlay->color, engine::Color::green());
    // The lower bound is a second under two minutes, as a little of the stay may have passed
    // before this reading.
    EXPECT_GE(pedlar->leaveTime - Now(), 119.0);
    EXPECT_LT(pedlar->leaveTime - Now(), 300.0);
    ASSERT_TRUE(pedlar->followers);
    ASSERT_EQ(pedlar->followers->size(), 2u);
    ASSERT_TRUE(pedlar->propPedlarBox);
    const engine::Vector2 box(pedlar->propPedlarBox->transform()->position());
    // Snapping to halves shifts each axis by at most 0.25, about 0.35 in all, so a true distance
    // of 1 stays well inside the tolerance of 0.75.
    EXPECT_NEAR(engine::Vector2::Distance(box, home), 1.0f, 0.75f) << "one unit away, snapped to the half grid";
    // Doubling turns a multiple of one half into a whole number: 12.5 gives 25 and passes, while
    // 12.3 gives 24.6 and fails.
    EXPECT_FLOAT_EQ(box.x * 2, std::round(box.x * 2));
    EXPECT_TRUE(pedlar->propPedlarBox->obj_enableBox->activeSelf());
    // The followers stroll about its point and never beyond its range.
    Teleport(home + engine::Vector2{3, 0});
    float farthest = 0;
    // Positions are sampled after every one of the 2400 steps, so even a short trip beyond the
    // range is caught. The 0.05 added to the limit below allows for float error and a small
    // overshoot.
    for (int i = 0; i < 40 * 60; ++i) {
        world->Step();
        for (const auto& f : *pedlar->followers)
            farthest = std::max(farthest, engine::Vector2::Distance(engine::Vector2(f->transform()->position()), home));
    }
    EXPECT_GT(farthest, 0.0f);
    EXPECT_LE(farthest, Pedlar::pedlarWanderRange + 0.05f);
}

TEST_F(PedlarTest, LeavesAtOnceWhenThePlayerIsFarAndItsKindWaitsAgain) {
    Pedlar* pedlar = WaitForPedlar();
    ASSERT_TRUE(pedlar);
    // The handles are copied while the pedlar lives. Once it has left, its pointer may no longer
    // be read, but these can still be tested and turn false when their objects are gone.
    std::vector<engine::Ref<BaseCitizen>> followers = *pedlar->followers;
    engine::Ref<PropPedlarBox> box = pedlar->propPedlarBox;
    world->StepSeconds(1.1);
    ASSERT_FALSE(pedlar->isPlayerInside);
    PassTo(pedlar->leaveTime);
    world->Step();
    EXPECT_FALSE(Live());
    EXPECT_FALSE(box);
    for (const auto& f : followers) EXPECT_FALSE(f);
    // The wait is drawn anew when the pedlar leaves. The lower bound sits two seconds under ten
    // minutes because some time may pass between that draw and this reading.
    const double next = spawner->spawnTimes->at(0) - Now();
    EXPECT_GE(next, 598.0);
    EXPECT_LT(next, 1200.0);
}

TEST_F(PedlarTest, SaysFarewellWhenThePlayerIsNearAndGoesASecondLaterClosingItsShop) {
    Pedlar* pedlar = WaitForPedlar();
    ASSERT_TRUE(pedlar);
    Teleport(pedlar->homePosition + engine::Vector2{2, 0});
    // Gives the pedlar a little over a second to notice the player, since isPlayerInside decides
    // between a farewell and leaving at once.
    world->StepSeconds(1.1);
    ASSERT_TRUE(pedlar->isPlayerInside);
    pedlar->OpenPedlarShop(0);
    ASSERT_TRUE(shop->isShow);
    ASSERT_TRUE(shop->isPedlarShop);
    PassTo(pedlar->leaveTime);
    world->Step();
    ASSERT_TRUE(Live()) << "still there during its farewell";
    EXPECT_TRUE(pedlar->isWarping);
    EXPECT_EQ(pedlar->speechBubbleController->fullText, GameUtil::GetLocalizedText("Speech_Pedlar_Warp_01"));
    // The two waits bracket the one-second farewell: after 0.8 seconds pedlar and shop are still
    // there, and after 1.1 in total both are gone.
    world->StepSeconds(0.8);
    EXPECT_TRUE(Live());
    EXPECT_TRUE(shop->isShow);
    world->StepSeconds(0.3);
    EXPECT_FALSE(Live());
    EXPECT_FALSE(shop->isShow);
    EXPECT_EQ(messages().back(), GameUtil::GetLocalizedText("UIConst_NPCShop_15"));
}

TEST_F(PedlarTest, SellsItsStockOnlyAndWhatIsBoughtStaysBoughtForItsStay) {
    Pedlar* pedlar = WaitForPedlar();
    ASSERT_TRUE(pedlar);
    player->gold = 1e9;
    // Rolled afresh until it offers something with a few units.
    size_t pick = 0;
    for (int roll = 0; roll < 50; ++roll) {
        // Setting the flag makes the next GetItemList roll a new stock; without it the same list
        // would come back each time.
        pedlar->itemListDirty = true;
        const auto& list = pedlar->GetItemList();
        // Two units are bought later, so a stock of at least 3 leaves 1 or more and the line
        // cannot sell out, which keeps the list lengths comparable.
        auto it = std::find_if(list.begin(), list.end(), [](const NpcShopItem& e) { return e.stock >= 3; });
        if (it == list.end()) continue;
        pick = static_cast<size_t>(it - list.begin());
        break;
    }
    // A copy, because the purchase below lowers the pedlar's own stock and the old numbers are
    // needed for comparison.
    const std::vector<NpcShopItem> before = pedlar->GetItemList();
    ASSERT_LT(pick, before.size());
    std::set<int32_t> keys;
    for (const NpcShopItem& e : before) {
        EXPECT_TRUE(keys.insert(e.itemInfo->intKey).second) << "no item twice";
        EXPECT_GE(e.price, 1.0);
        EXPECT_GE(e.stock, 1);
        EXPECT_LE(e.stock, 9);
        EXPECT_EQ(e.currencyIndex, ScriptableContents::GoldIndex);
        const auto* item = dynamic_cast<const BaseContentItem*>(e.itemInfo.get());
        ASSERT_TRUE(item);
        // The upper limit is checked only for items with a real price range, and it is exclusive:
        // for 10 to 20 a price of 20 would fail.
        if (item->goldMaxPrice > item->goldMinPrice) {
            EXPECT_LT(e.price, std::max(1, item->goldMaxPrice));
        }
    }
    pedlar->OnClickTalk();
    ASSERT_EQ(MissionScreens::Get().dialogue->request.messages, std::vector<std::string>{"Pedlar_D1_1"});
    ASSERT_EQ(MissionScreens::Get().dialogue->request.entries.size(), 2u);
    EXPECT_EQ(MissionScreens::Get().dialogue->request.entries[1].dialogueKey, Pedlar::byeDialogueKey);
    // Calls the first entry's handler directly, in place of the player choosing it in the
    // dialogue.
    MissionScreens::Get().dialogue->request.entries[0].onEvent(0);
    ASSERT_TRUE(shop->isShow && shop->isPedlarShop);
    shop->OnClickTab(1);
    EXPECT_EQ(messages().back(), GameUtil::GetLocalizedText("UIConst_NPCShop_14"));
    EXPECT_TRUE(shop->isBuyTab) << "pedlars only sell";
    const int64_t held = player->GetContentResourceAmount(before[pick].itemInfo->intKey);
    shop->OnClickSlot(static_cast<int32_t>(pick));
    ASSERT_TRUE(shop->buyPopup->IsShow());
    // The popup starts at one unit, so a single press of plus makes two, which matches the held +
    // 2 expected below.
    ASSERT_TRUE(shop->buyPopup->OnClickPlusAmount());
    shop->buyPopup->OnClickBuy();
    EXPECT_EQ(player->GetContentResourceAmount(before[pick].itemInfo->intKey), held + 2);
    shop->Close();
    // Reopening must not roll again: the bought line shows two units fewer and the others are
    // unchanged.
    pedlar->OpenPedlarShop(0);
    const std::vector<NpcShopItem> after = shop->GetCurrentItemList();
    ASSERT_EQ(after.size(), before.size()) << "the same goods on reopening";
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].itemInfo, before[i].itemInfo);
        EXPECT_EQ(after[i].stock, before[i].stock - (i == pick ? 2 : 0));
    }
    // These are the nearest indices outside the valid range of 0 to size - 1, one on each side.
    pedlar->SetItemList(-1, 1);
    pedlar->SetItemList(static_cast<int32_t>(after.size()), 1);
    EXPECT_EQ(pedlar->GetItemList().size(), after.size()) << "an index outside the stock is ignored";
}

TEST_F(PedlarTest, AStockRollLargerThanThePoolOffersTheWholePoolOnce) {
    // Starts from freshly loaded contents because the lists are cut down below; the reset at the
    // end drops the cut lists again.
    ScriptableContents::ResetForTests();
    ScriptableContents& contents = ScriptableContents::Instance();
    std::vector<const ContentResourceItem*> sellable;
    for (const auto* r : contents.cachedResourceItems)
        if (r->isSell && r->grade >= 0 && r->grade < 4 && sellable.size() < 3) sellable.push_back(r);
    ASSERT_EQ(sellable.size(), 3u);
    // With potions and stones emptied, these three resources are the entire pool, so a count of 9
    // cannot be met without repeats.
    contents.cachedResourceItems = sellable;
    contents.cachedPotionItems.clear();
    contents.cachedStoneItems.clear();
    // A seed whose first draw, the count, is 9.
    uint32_t seed = 1;
    for (;; ++seed) {
        engine::Random::InitState(seed);
        if (engine::Random::Range(0, 10) == 9) break;
    }
    // The search has already used up the draw that gave 9, so the generator is seeded again. A
    // random draw added between here and GetItemList would move the 9 away from the count.
    engine::Random::InitState(seed);
    Pedlar* pedlar = MakeActor<Pedlar>({-200, 200});
    pedlar->itemListDirty = true;
    const auto& list = pedlar->GetItemList();
    std::set<int32_t> keys;
    for (const NpcShopItem& e : list) keys.insert(e.itemInfo->intKey);
    EXPECT_EQ(list.size(), 3u);
    // Three lines with three different keys mean the roll stopped at the pool's size and repeated
    // nothing.
    EXPECT_EQ(keys.size(), 3u);
    ScriptableContents::ResetForTests();
}

TEST_F(PedlarTest, RobbingTheBoxPaysItsLootOnceAndEndsTheTrade) {
    Pedlar* pedlar = WaitForPedlar();
    ASSERT_TRUE(pedlar);
    PropPedlarBox* box = pedlar->propPedlarBox.get();
    Teleport(engine::Vector2(box->transform()->position()) + engine::Vector2{0.5f, 0});
    world->StepSeconds(1.1);
    const int32_t propCount = player->PropCount;
    // The box may take several hits, so it is struck up to eight times, 0.6 seconds apart, until
    // the theft is marked.
    for (int i = 0; i < 8 && !pedlar->isBoxStolen; ++i) {
        box->OnClickAttack();
        world->StepSeconds(0.6);
    }
    ASSERT_TRUE(pedlar->isBoxStolen);
    EXPECT_EQ(pedlar->speechBubbleController->fullText, GameUtil::GetLocalizedText("PedlarSpeech_Box_Steal_01"));
    EXPECT_EQ(player->PropCount, propCount) << "a pedlar's box is not one of the player's boxes";
    EXPECT_TRUE(player->recentPropBoxes.empty());
    EXPECT_FALSE(pedlar->EnablePropBoxOpen());
    // A second break attempt gives nothing.
    const double gold = player->gold;
    box->OnClickAttack();
    EXPECT_EQ(messages().back(), GameUtil::GetLocalizedText("PropBox_01"));
    EXPECT_EQ(player->gold, gold);
    // Robbed, it talks but trades no more.
    pedlar->OnClickTalk();
    EXPECT_EQ(MissionScreens::Get().dialogue->request.messages, std::vector<std::string>{"Pedlar_D2_1"});
    ASSERT_EQ(MissionScreens::Get().dialogue->request.entries.size(), 1u);
    EXPECT_EQ(MissionScreens::Get().dialogue->request.entries[0].dialogueKey, Pedlar::byeDialogueKey);
    pedlar->SetStealBox(false);
    EXPECT_TRUE(pedlar->isBoxStolen) << "the mark stays set";
}

TEST_F(PedlarTest, TheBoxLootDrawsEachRowWithAnEvenChanceInItsOrder) {
    const std::vector<int32_t> order = {3, 2, 24, 28, 32, 1};
    std::vector<int> seen(order.size(), 0);
    int empty = 0;
    const int rolls = 6400;
    for (int i = 0; i < rolls; ++i) {
        const auto loot = Pedlar::GetStealBoxReward();
        empty += loot.empty();
        // The position only moves forward within one loot. Rows 3, 24, 1 stop at 0, 2 and 5, but
        // 24 followed by 3 runs off the end and fails the order check.
        size_t at = 0;
        for (const ScriptableItemAndAmount& row : loot) {
            while (at < order.size() && order[at] != row.itemIntKey) ++at;
            ASSERT_LT(at, order.size()) << "rows keep the table's order";
            EXPECT_EQ(row.amount, row.itemIntKey == 3 ? 1 : row.itemIntKey == 1 ? 3 : 2);
            ++seen[at];
        }
    }
    // Each row should appear in about 3200 of 6400 rolls with a standard deviation of 40, so 250
    // is a wide margin. All six rows miss together in 1 of 2^6 rolls, about 100 times with a
    // deviation near 10, hence the tighter 45.
    for (int n : seen) EXPECT_NEAR(n, rolls / 2, 250);
    EXPECT_NEAR(empty, rolls / 64, 45);
}

TEST_F(PedlarTest, TheServerSwitchSendsEveryPedlarAwayAndNoneComesUntilItIsOn) {
    MakeBackendLink();
    Pedlar* pedlar = WaitForPedlar();
    ASSERT_TRUE(pedlar);
    engine::Ref<PropPedlarBox> box = pedlar->propPedlarBox;
    BackEndServerManager::EventCache.pedlarOff = 1;
    world->Step(2);
    EXPECT_FALSE(Live());
    EXPECT_FALSE(box);
    EXPECT_EQ(spawner->spawnTimes->at(0), PedlarSpawner::noAttempt);
    // Far longer than the longest wait of 1200 seconds, so a pending attempt would have come due
    // by now.
    world->clock().Advance(5000);
    world->Step();
    EXPECT_FALSE(Live()) << "none while switched off";
    BackEndServerManager::EventCache.pedlarOff = 0;
    world->Step();
    // Switching back on starts a full new wait instead of making up for the time spent off.
    const double next = spawner->spawnTimes->at(0) - Now();
    EXPECT_GE(next, 599.0);
    EXPECT_LT(next, 1200.0);
    EXPECT_FALSE(Live()) << "switching on never places one at once";
}

TEST_F(PedlarTest, AKindOfGradeTenNeverComesButKeepsBeingRescheduled) {
    const ScriptablePedlar* table = ScriptablePedlar::Instance();
    ASSERT_TRUE(table);
    // This is the table's own template and not a copy, so the grade set here reaches the spawner,
    // and the old value has to be restored afterwards.
    auto* kind = table->pedlarPrefabs[0]->root()->GetComponent<Pedlar>();
    const int32_t grade = kind->pedlarGrade;
    kind->pedlarGrade = 10;
    double last = spawner->spawnTimes->at(0);
    int attempts = 0;
    for (int i = 0; i < 60; ++i) {
        world->clock().Advance(300);
        world->Step();
        // A changed time is the only visible trace of a failed attempt. Waits under 1200 seconds
        // end within four jumps of 300, so 60 jumps should show about 15 changes, and the required
        // 10 leaves slack.
        if (spawner->spawnTimes->at(0) != last) ++attempts;
        last = spawner->spawnTimes->at(0);
    }
    kind->pedlarGrade = grade;
    EXPECT_FALSE(Live());
    EXPECT_GE(attempts, 10);
}

}  // namespace
