/*
 * Drives the shop from taps on its controls down to the player's balance, the save database and
 * the store's state file. A purchase passes from a tab through the confirmation to the store,
 * completes during later world steps, and is granted and acknowledged. The crash tests break that
 * chain at different points and restart the store on the same file, to show that an order is
 * granted once. Other tests cover draws, the NPC shop, the package tab and detail, and whether
 * names fit their boxes. The shop's screens are reached through one shared registry, and world
 * steps are needed before the results of a tap on a product can be read.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/text/format.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/character_panel.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_content_item_detail_popup.hpp"
#include "game/save/purchase_ledger.hpp"
#include "game/shop/gacha/scriptable_gacha_prob.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/shop_ui.hpp"
#include "game/shop/ui/ui_common_reward_popup.hpp"
#include "game/shop/ui/ui_contents_resource.hpp"
#include "game/shop/ui/ui_gacha_result_popup.hpp"
#include "game/shop/ui/ui_npc_shop.hpp"
#include "game/shop/ui/ui_package_detail.hpp"
#include "game/shop/ui/ui_purchase_auth.hpp"
#include "game/shop/ui/ui_shop_gacha.hpp"
#include "game/shop/ui/ui_shop_popup.hpp"
#include "game/shop/ui/ui_shop_tabs.hpp"
#include "game/ui/tween/property_tweens.hpp"
#include "game/ui/tween/tween_alpha.hpp"
#include "platform/store/purchase_store.hpp"
#include "tests/game/shop/store_flow_fixture.hpp"
#include "tests/game/startup/screen_box.hpp"

namespace {

using namespace game;

using shop_test::Products;

// A character in play with the real backend service, the store stand-in over a state file in the data folder,
// and the shop's screens on a portrait canvas of their own; taps arrive through the scene's event system.
class ShopFlowTest : public shop_test::StoreFlowTest {
protected:
    // The character panel is built under the same canvas as the shop, because some tests open the
    // shop from the bottom panel and one compares the drawing order of the item popup and the
    // package detail, which needs both under one parent.
    ShopFlowTest() {
        EnterWithStore("Shopper");
        engine::GameObject* root = ScreenRoot("ShopCanvas");
        BuildCharacterPanel(root->transform(), *manager);
        AttachShopUi(*manager, root->transform());
        world->Step(2);
    }

    // The tab number is also the index into the popup's contents: 0 holds the draws, 1 the gems
    // and 3 the packages. A failed ASSERT in a helper returns from the helper alone, and the
    // calling test goes on.
    void OpenShopTab(int tab) {
        ShopScreens::Get().shopPopup->Open();
        ASSERT_TRUE(Tap(Find(ShopScreens::Get().shopPopup.get(), "panel/tab_" + std::to_string(tab))));
        world->Step();
    }
    // Buys the first gem product through the gem tab and the confirmation.
    void TapFirstGemProduct() {
        OpenShopTab(1);
        auto* gem = dynamic_cast<UIShopPopup_gem*>(ShopScreens::Get().shopPopup->contents[1].get());
        ASSERT_TRUE(gem && gem->IsShow());
        ASSERT_TRUE(Tap(Find(gem->items[0].get(), "btn_buy")));
        // The confirmation does not have to appear for every purchase, so it is tapped only if it
        // is open. The purchase is merely started here, and the caller has to step the world for
        // it to complete.
        if (ShopScreens::Get().purchaseAuth->IsShow()) {
            ASSERT_TRUE(Tap(Find(ShopScreens::Get().purchaseAuth.get(), "panel/frame/btn_confirm")));
        }
    }
    int PurchaseRows() { return static_cast<int>(MyRows("account_purchase").size()); }
    // A purchase of the product that the store completed in an earlier run, unheard of by the game; its order id.
    std::string CompletedInAnEarlierRun(const std::string& name) {
        // A second store object works on the fixture's state file. Its callback notes the order id
        // and acknowledges nothing, so the purchase stays pending in the file. The fixture's own
        // store was opened before this, which is why the tests call RestartStore to see it.
        std::string order;
        platform::PurchaseStore earlier(Products(), storeFile);
        earlier.onPurchaseCompleted = [&](const platform::StorePurchase& p) { order = p.orderId; };
        earlier.Purchase(name);
        earlier.Update();
        earlier.Update();
        return order;
    }
};

// One purchase has to show up in four places: the gem balance, the paid gems, the total paid and a
// row at the backend. A report repeated by the store must not count again.
TEST_F(ShopFlowTest, AGemPurchaseIsGrantedOnceAlsoWhenTheStoreReportsItTwice) {
    const auto* first = ScriptableShop::Instance().shopGemInfos[0].get();
    const int64_t before = player->gem();
    TapFirstGemProduct();
    world->Step(4);
    EXPECT_EQ(player->gem(), before + first->gemAmount);
    EXPECT_EQ(player->_bmGem, first->gemAmount);
    EXPECT_EQ(player->TotalPayValue, first->shopPrice);
    EXPECT_TRUE(store->Pending().empty());
    EXPECT_EQ(PurchaseRows(), 1);
    // The same product again, reported twice by the store: one more grant.
    store->SetNextOutcome(platform::StoreOutcome::completeTwice);
    TapFirstGemProduct();
    world->Step(4);
    // Two purchases and three reports have to give two grants. Without a check by order, the
    // balance would have risen by three times the product's amount.
    EXPECT_EQ(player->gem(), before + 2 * first->gemAmount);
    EXPECT_EQ(player->TotalPayValue, 2 * first->shopPrice);
    // The reward popup listed the gems.
    ASSERT_FALSE(ShopScreens::Get().commonRewardPopup->rewardInfos.empty());
    EXPECT_EQ(ShopScreens::Get().commonRewardPopup->rewardInfos.back()->amountText, std::to_string(first->gemAmount));
}

TEST_F(ShopFlowTest, AFailedOrCancelledPurchaseGrantsNothingAndSaysSo) {
    const auto* first = ScriptableShop::Instance().shopGemInfos[0].get();
    // The balance is read afresh for each outcome. Failing and cancelling are expected to give the
    // same message, naming the product as the store does, and neither may leave a purchase row.
    for (platform::StoreOutcome outcome : {platform::StoreOutcome::fail, platform::StoreOutcome::cancel}) {
        const int64_t before = player->gem();
        store->SetNextOutcome(outcome);
        TapFirstGemProduct();
        world->Step(4);
        EXPECT_EQ(player->gem(), before);
        EXPECT_EQ(player->TotalPayValue, 0);
        EXPECT_TRUE(HasMessage(engine::Format(GameUtil::GetLocalizedText("UIConst_PurchaseFailed_3"),
                                              std::string(ShopCashProductStoreName(first->productID)))));
    }
    EXPECT_EQ(PurchaseRows(), 0);
}

// A crash right after the store completed the purchase and before the game saved: the store reports it again on
// the next run, and it is granted once.
TEST_F(ShopFlowTest, APurchaseCompletedBeforeAKillIsGrantedOnceOnRestart) {
    const auto* first = ScriptableShop::Instance().shopGemInfos[0].get();
    const std::string name(ShopCashProductStoreName(first->productID));
    // The child process plays the run that dies. SIGKILL cannot be caught, so no destructor runs
    // and no buffer is flushed, and the state file keeps just what the store had written before it
    // called back.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::PurchaseStore doomed(Products(), storeFile);
        doomed.onPurchaseCompleted = [](const platform::StorePurchase&) { raise(SIGKILL); };
        doomed.Purchase(name);
        doomed.Update();
        doomed.Update();
        // Reached only if the completion never came. The child then exits normally, which fails
        // the signal check in the parent. _exit skips the exit handlers and buffers copied from
        // the parent.
        _exit(1);
    }
    int status = 0;
    // The parent waits for the child's end before it opens the state file again, so the two do not
    // use it at the same time.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const int64_t before = player->gem();
    RestartStore();
    ASSERT_EQ(store->Pending().size(), 1u);
    ShopScreens::Get().shopPopup->Update();  // the new run asks for what is pending
    world->Step(2);
    EXPECT_EQ(player->gem(), before + first->gemAmount);
    EXPECT_TRUE(store->Pending().empty());
    // Another run reports nothing and grants nothing.
    RestartStore();
    world->Step(3);
    EXPECT_EQ(player->gem(), before + first->gemAmount);
}

// A crash after the grant was saved and before the store heard the acknowledgement: the order is known.
TEST_F(ShopFlowTest, AnOrderSavedButNotAcknowledgedIsNotGrantedAgain) {
    const auto* first = ScriptableShop::Instance().shopGemInfos[0].get();
    const std::string name(ShopCashProductStoreName(first->productID));
    const std::string order = CompletedInAnEarlierRun(name);
    ASSERT_FALSE(order.empty());
    ASSERT_TRUE(PurchaseLedger::Grant(*player, order, [&] { player->AddGem(first->gemAmount, true, false); }));
    PurchaseLedger::ResetForTests();  // what the ledger knows now comes from the save only
    const int64_t granted = player->gem();
    RestartStore();
    ShopScreens::Get().shopPopup->Update();
    world->Step(2);
    EXPECT_EQ(player->gem(), granted);
    // An order that is already known is still acknowledged, or the store would report it at every
    // start.
    EXPECT_TRUE(store->Pending().empty());
}

// A crash after a restore was saved with its order and before the store heard the acknowledgement: the store
// still holds the purchase, and a record of the same package not marked bought (another character's, or one the
// season pass panel made) gets nothing from it.
TEST_F(ShopFlowTest, ARestoredOrderTheStoreStillHoldsIsNeverGrantedAgain) {
    const auto* package = ScriptableShop::Instance().Find<ShopPackageInfo>(302);
    ASSERT_NE(package, nullptr);
    const std::string name(ShopCashProductStoreName(package->productID));
    const std::string order = CompletedInAnEarlierRun(name);
    ASSERT_FALSE(order.empty());
    // The empty function records the order as granted without handing anything over, so any later
    // change in gems or total paid would have to come from the restore.
    ASSERT_TRUE(PurchaseLedger::Grant(*player, order, {}));
    PurchaseLedger::ResetForTests();  // what the ledger knows now comes from the save only
    RestartStore();
    ASSERT_TRUE(store->IsOwned(name));
    // The values are the package key, a day and the state, where 0 is not bought and 1 is bought.
    // With state 0 the record itself would allow a restore, so only the known order can refuse it.
    player->packages.push_back({package->intKey, 0, 0});
    const int32_t paid = player->TotalPayValue;
    const int64_t gem = player->gem();
    player->RestorePackage(package);
    EXPECT_TRUE(HasMessage(GameUtil::GetLocalizedText("UIConst_PurchaseFailed_7")));
    EXPECT_EQ(player->TotalPayValue, paid);
    EXPECT_EQ(player->gem(), gem);
    EXPECT_EQ(player->GetPackageSlot(package->intKey)->State, 0);
    // The restore is refused, but the purchase is acknowledged all the same, so the store stops
    // holding it.
    EXPECT_FALSE(store->IsOwned(name));
}

// A restore is kept with its order before the store is told, so the store no longer holds it once it is granted.
TEST_F(ShopFlowTest, ARestoreIsSavedWithItsOrderAndAcknowledged) {
    const auto* package = ScriptableShop::Instance().Find<ShopPackageInfo>(302);
    ASSERT_NE(package, nullptr);
    const std::string name(ShopCashProductStoreName(package->productID));
    const std::string order = CompletedInAnEarlierRun(name);
    RestartStore();
    player->packages.push_back({package->intKey, 0, 0});
    const int32_t paid = player->TotalPayValue;
    player->RestorePackage(package);
    EXPECT_TRUE(HasMessage(GameUtil::GetLocalizedText("UIConst_PurchaseComplete_2")));
    EXPECT_EQ(player->TotalPayValue, paid + package->shopPrice);
    EXPECT_FALSE(store->IsOwned(name));
    // With the ledger's memory dropped, a true answer shows that the order was written to the save
    // together with the restore.
    PurchaseLedger::ResetForTests();
    EXPECT_TRUE(PurchaseLedger::IsGranted(order));
}

// The save database refuses the order's row, as a full disk or a broken table would.
void RefuseOrderRows(bool refuse) {
    // SQLite creates a trigger only on a table that exists, so the table is made first in case the
    // ledger has not done so yet. The trigger then aborts every insert into it, while writes to
    // other tables go on working.
    LocalDatabase::ExecuteNonQuery(
        "CREATE TABLE IF NOT EXISTS shop_granted_orders (orderId TEXT NOT NULL PRIMARY KEY, character TEXT NOT NULL)");
    // Refusing twice in a row without lifting it between would fail, because a trigger of that
    // name would already exist. Lifting it needs no such care.
    if (refuse)
        LocalDatabase::ExecuteNonQuery(
            "CREATE TRIGGER refuse_orders BEFORE INSERT ON shop_granted_orders BEGIN SELECT RAISE(ABORT, 'refused'); "
            "END");
    else
        LocalDatabase::ExecuteNonQuery("DROP TRIGGER IF EXISTS refuse_orders");
}

// What the save database holds of the shopper, as the next start reads it.
int64_t SavedPaidGems(const Player& player) {
    auto rows = LocalDatabase::ExecuteQuery("SELECT bmGem FROM characters WHERE name = @name",
                                            {{"name", player.gameObject()->name}});
    // -1 stands for a character with no saved row, so that case cannot be mistaken for a saved
    // balance of 0.
    return rows.empty() ? -1 : std::get<int64_t>(rows.front().front());
}

// The grant and its order have to be saved together or not at all. Gems granted without a recorded
// order would be granted again at the next start, so a refused order row has to leave the player
// untouched and the store unacknowledged.
TEST_F(ShopFlowTest, APurchaseWhoseOrderCannotBeSavedGrantsNothingAndIsHandedOverAgainOnce) {
    const auto* first = ScriptableShop::Instance().shopGemInfos[0].get();
    const std::string name(ShopCashProductStoreName(first->productID));
    const int64_t before = player->gem();
    RefuseOrderRows(true);
    TapFirstGemProduct();
    world->Step(4);
    EXPECT_EQ(player->gem(), before);
    EXPECT_EQ(player->TotalPayValue, 0);
    EXPECT_TRUE(HasMessage(engine::Format(GameUtil::GetLocalizedText("UIConst_PurchaseFailed_3"), name)));
    EXPECT_FALSE(
        HasMessage(engine::Format(GameUtil::GetLocalizedText("UIConst_PurchaseComplete_1"), first->GetName())));
    EXPECT_EQ(store->Pending().size(), 1u);
    // The saves that follow keep the character as it was.
    player->PlayerServerSave();
    // Reads the database and not the player in memory: a grant that was taken back on screen but
    // still reached the save would show up here.
    EXPECT_EQ(SavedPaidGems(*player), 0);
    EXPECT_EQ(PurchaseRows(), 0);

    // The next start: the store hands the order over again and it is granted; the start after that grants nothing.
    RefuseOrderRows(false);
    for (int start = 0; start < 2; ++start) {
        // Clearing the ledger makes each turn depend on what was saved. The first start grants the
        // waiting order. The second repeats the same checks against fixed totals, so a second
        // grant would fail them.
        PurchaseLedger::ResetForTests();
        RestartStore();
        ShopScreens::Get().shopPopup->Update();
        world->Step(3);
        EXPECT_EQ(player->gem(), before + first->gemAmount);
        EXPECT_EQ(player->TotalPayValue, first->shopPrice);
        EXPECT_TRUE(store->Pending().empty());
        EXPECT_EQ(SavedPaidGems(*player), first->gemAmount);
    }
}

// Follows one package through three restores: the first is refused by the database and changes
// nothing, the second succeeds, and the third finds the package bought and pays nothing more.
TEST_F(ShopFlowTest, ARestoreWhoseOrderCannotBeSavedGrantsNothingAndCanBeRestoredOnceLater) {
    const auto* package = ScriptableShop::Instance().Find<ShopPackageInfo>(302);
    ASSERT_NE(package, nullptr);
    const std::string name(ShopCashProductStoreName(package->productID));
    CompletedInAnEarlierRun(name);
    RestartStore();
    player->packages.push_back({package->intKey, 0, 0});
    const int32_t paid = player->TotalPayValue;
    RefuseOrderRows(true);
    player->RestorePackage(package);
    EXPECT_TRUE(HasMessage(engine::Format(GameUtil::GetLocalizedText("UIConst_PurchaseFailed_3"), name)));
    EXPECT_FALSE(HasMessage(GameUtil::GetLocalizedText("UIConst_PurchaseComplete_2")));
    EXPECT_EQ(player->TotalPayValue, paid);
    EXPECT_EQ(player->GetPackageSlot(package->intKey)->State, 0);
    // The store must still hold the purchase after the refusal, since the later restore depends on
    // finding it there.
    EXPECT_TRUE(store->IsOwned(name));

    RefuseOrderRows(false);
    player->RestorePackage(package);
    EXPECT_TRUE(HasMessage(GameUtil::GetLocalizedText("UIConst_PurchaseComplete_2")));
    EXPECT_EQ(player->TotalPayValue, paid + package->shopPrice);
    EXPECT_EQ(player->GetPackageSlot(package->intKey)->State, 1);
    EXPECT_FALSE(store->IsOwned(name));
    player->RestorePackage(package);
    EXPECT_EQ(player->TotalPayValue, paid + package->shopPrice);
}

// A store report can arrive while no character is in play. It must be neither granted nor
// acknowledged then, and once a character is back the steps alone bring the grant, without another
// tap.
TEST_F(ShopFlowTest, APurchaseCompletedWithoutACharacterWaitsForOne) {
    Player* saved = player;
    Player::localPlayer = nullptr;
    const int64_t before = saved->gem();
    const auto* first = ScriptableShop::Instance().shopGemInfos[0].get();
    store->Purchase(std::string(ShopCashProductStoreName(first->productID)));
    world->Step(4);
    EXPECT_EQ(saved->gem(), before);
    ASSERT_EQ(store->Pending().size(), 1u);
    Player::localPlayer = saved;
    world->Step(3);
    EXPECT_EQ(saved->gem(), before + first->gemAmount);
    EXPECT_TRUE(store->Pending().empty());
}

// Follows a draw of ten from the tab to the result popup, and checks that the odds shown, the
// price paid and the items added all agree with the tables and the player's holdings.
TEST_F(ShopFlowTest, ATenDrawSpendsItsPriceOnceAndAddsWhatTheResultPopupLists) {
    const auto* ten = ScriptableShop::Instance().Find<ShopGachaInfo>(202);
    ASSERT_TRUE(ten && ten->gachaAmount == 10);
    // Fifty more than the price, so the balance after the draw must be exactly 50. A second charge
    // could not leave that amount.
    player->_freeGem = ten->shopPrice + 50;
    std::map<int32_t, int32_t> held;
    // The amounts before the draw. An item the player did not have is missing from the map, and
    // reading it later through the index operator gives 0, which is the right starting amount.
    for (const auto& s : player->equipments) held[s.Index] = s.Amount;
    OpenShopTab(0);
    auto* gacha = dynamic_cast<UIShopPopup_gacha*>(ShopScreens::Get().shopPopup->contents[0].get());
    ASSERT_NE(gacha, nullptr);
    UIShopPopup_gachaItem* slot = nullptr;
    for (auto& item : gacha->items)
        if (item->gachaIndex == ten->intKey) slot = item.get();
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(Tap(Find(slot, "btn_open")));
    UIShopPopup_gachaDetail* detail = gacha->gachaDetail.get();
    ASSERT_TRUE(detail->isShow);
    EXPECT_EQ(detail->gachaInfo, ten);
    // The table shown is the table drawn from, level by level.
    ASSERT_TRUE(Tap(Find(detail, "panel/frame/btn_probTable")));
    const ScriptableGachaProb& table = ScriptableGachaProb::Instance();
    // The table opens at the highest level and the left button goes down one at a time. Levels
    // count from 1 and the table from 0, hence n - 1 below.
    for (int32_t n = ScriptableGachaProb::GachaMaxLevel(); n >= 1; --n) {
        EXPECT_EQ(detail->showGachaLevel, n);
        const auto& probs = table.weaponRarityProbInfos[static_cast<size_t>(n - 1)].probs;
        for (size_t g = 0; g < probs.size(); ++g) {
            auto* row = detail->probTableContents->GetChild(static_cast<int>(g))
                            ->gameObject()
                            ->GetComponent<UIShopPopup_ProbTableSlot>();
            // Stored odds are ten thousandths of a percent and are shown with three decimals, so
            // 25000 reads as 2.500%.
            EXPECT_EQ(row->ProbText->text(), engine::Format("{0:F3}", probs[g] / 10000.0f) + "%");
        }
        Tap(Find(detail, "panel/frame/probTablePanel/btn_left"));
    }
    Tap(Find(detail, "panel/frame/probTablePanel/btn_closeTable"));
    ASSERT_TRUE(Tap(Find(detail, "panel/frame/btn_buy")));
    EXPECT_EQ(player->gem(), 50);
    UIGachaResultPopup* result = ShopScreens::Get().gachaResultPopup.get();
    ASSERT_TRUE(result->isShow);
    // The level and its bar keep clear of the gem counter above them.
    const auto box = [](const engine::Component* c) { return startup_test::BoxOf(c->gameObject()); };
    EXPECT_FALSE(startup_test::Overlap(box(result->txt_gachaLevel.get()), box(result->contentsResource.get())));
    EXPECT_FALSE(startup_test::Overlap(box(result->slider_gachaExp.get()), box(result->contentsResource.get())));
    // Skip reveals everything; the counts shown are what was added.
    ASSERT_TRUE(Tap(Find(result, "panel/obj_SkipButton")));
    int32_t shownTotal = 0;
    for (auto& view : result->resultItems) {
        shownTotal += view->amount;
        int32_t now = 0;
        for (const auto& s : player->equipments)
            if (s.Index == view->itemIntKey) now = s.Amount;
        // Each line has to account for the whole increase of its item, so an item drawn three
        // times must appear once with 3 and not as three lines of 1. The sum of ten checked after
        // the loop shows that no draw is missing.
        EXPECT_EQ(now - held[view->itemIntKey], view->amount) << view->itemIntKey;
        ASSERT_TRUE(view->tween_amountText && view->tween_amountIcon_1 && view->tween_amountIcon_2);
        EXPECT_TRUE(view->tween_amountText->IsPlaying() && view->tween_amountIcon_2->IsPlaying())
            << "the count pops and the icon flashes as a draw is counted";
    }
    EXPECT_EQ(shownTotal, 10);
    // Half a second is enough for the animations to end. The text must return to scale 1, or it
    // would stay enlarged after the pop.
    world->StepSeconds(0.5);
    for (auto& view : result->resultItems) {
        EXPECT_FLOAT_EQ(view->txt_amount->transform()->localScale().x, 1.0f) << "back to its size";
        EXPECT_FALSE(view->tween_amountIcon_2->IsPlaying());
    }
    // Ten draws from level 0 stay within its first threshold.
    ASSERT_GT(table.GachaNeedExpInfos[0], 10);
    EXPECT_EQ(player->gachaLevel, 0);
    EXPECT_EQ(player->gachaExp, 10);
}

// With gold for three items the limit is 3. One tap on plus takes the amount from 1 to 2, and
// buying 2 leaves the price of one item.
TEST_F(ShopFlowTest, BuyingAtTheNpcShopSpendsGoldAndAddsTheItem) {
    UINpcShop::OpenForNpc({0});
    UINpcShop* shop = ShopScreens::Get().npcShop.get();
    ASSERT_TRUE(shop->IsShow());
    std::vector<NpcShopItem> goods = shop->GetCurrentItemList();
    ASSERT_FALSE(goods.empty());
    player->gold = goods[0].price * 3;
    const int64_t held = player->GetContentResourceAmount(goods[0].itemInfo->intKey);
    // The gold was changed after the shop had opened, so the list is refreshed before its rows are
    // used. The first row belongs to the first item of the goods.
    shop->OnRefresh();
    auto* row = shop->content->GetChild(0)->gameObject();
    ASSERT_TRUE(Tap(Find(row->GetComponent<UINpcShop_Slot>(), "btn_select")));
    UINpcShop_BuyPopup* popup = shop->buyPopup.get();
    ASSERT_TRUE(popup->IsShow());
    EXPECT_EQ(popup->maxAmount, 3);
    EXPECT_TRUE(popup->OnClickPlusAmount());
    ASSERT_TRUE(Tap(Find(popup, "panel/frame/btn_buy")));
    EXPECT_DOUBLE_EQ(player->gold, goods[0].price);
    EXPECT_EQ(player->GetContentResourceAmount(goods[0].itemInfo->intKey), held + 2);
    EXPECT_FALSE(popup->IsShow());
}

// The limit is the balance divided by the price, rounded down and held within the stock. Unusual
// numbers must not break it: zero, negative and not-a-number prices are refused, as are an empty
// stock and a negative balance.
TEST_F(ShopFlowTest, TheBuyAmountIsWhatTheBalancePaysForWithinTheStockWhateverThePriceOrBalance) {
    UINpcShop::OpenForNpc({0});
    UINpcShop* shop = ShopScreens::Get().npcShop.get();
    const std::vector<NpcShopItem> goods = shop->GetCurrentItemList();
    ASSERT_FALSE(goods.empty());
    UINpcShop_BuyPopup* popup = shop->buyPopup.get();
    struct Case {
        double gold;
        double price;
        int32_t stock;
        int32_t max;  // 0: refused, the popup stays closed
    };
    // 100 gold at 30 gives 3, or 2 if the stock is 2. 1e300 divided by 1 does not fit a 32-bit
    // integer, so the stock has to limit the value before it is converted. The tiny price in the
    // last case makes an equally huge quotient, limited to 7.
    const Case cases[] = {
        {100, 30, 2147483647, 3}, {100, 30, 2, 2}, {1e300, 1, 2147483647, 2147483647},
        {1e12, 1, 5, 5},          {100, 0, 5, 0},  {100, -4, 5, 0},
        {-50, 10, 5, 0},          {100, 30, 0, 0}, {100, std::nan(""), 5, 0},
        {100, 1e-300, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gold << " gold, price " << c.price << ", stock " << c.stock);
        popup->Close();
        // An impossible value, so a limit left from the case before cannot pass as the result of
        // this one.
        popup->maxAmount = -1;
        player->gold = c.gold;
        // A copy of a real item keeps its valid item record, and only the price and the stock are
        // replaced.
        NpcShopItem item = goods[0];
        item.price = c.price;
        item.stock = c.stock;
        popup->Open(true, 0, item);
        if (c.max == 0) {
            EXPECT_FALSE(popup->IsShow());
            EXPECT_TRUE(HasMessage(GameUtil::GetLocalizedText("UIConst_Common_1")));
        } else {
            EXPECT_TRUE(popup->IsShow());
            EXPECT_EQ(popup->maxAmount, c.max);
        }
    }
}

// A null record stands for a draw the shop data does not know. The player has gems to spend, so
// the unchanged balance comes from the refusal and not from a lack of funds.
TEST_F(ShopFlowTest, ADrawWithoutItsRecordSaysSoAndSpendsNothing) {
    player->_freeGem = 5000;
    player->OnClickGacha(nullptr);
    EXPECT_TRUE(HasMessage(GameUtil::GetLocalizedText("UIConst_PurchaseFailed_10")));
    EXPECT_EQ(player->gem(), 5000);
    EXPECT_FALSE(ShopScreens::Get().gachaResultPopup->isShow);
}

TEST_F(ShopFlowTest, ThePackageListEventRefreshesTheOpenPackageTab) {
    OpenShopTab(3);
    auto* tab = dynamic_cast<UIShopPopup_package*>(ShopScreens::Get().shopPopup->contents[3].get());
    ASSERT_TRUE(tab && tab->IsShow());
    // Counts the active rows, because a child that is switched off is not shown. While the part
    // that holds the list is hidden the count is 0, whatever its children say.
    auto shown = [&] {
        if (!tab->obj_hasItem->activeSelf()) return 0;
        int n = 0;
        for (int i = 0; i < tab->content->childCount(); ++i)
            if (tab->content->GetChild(i)->gameObject()->activeSelf()) ++n;
        return n;
    };
    player->packages.clear();
    ObserverManager::Instance().Notify(PackageShowListMessage());
    EXPECT_EQ(shown(), 0);
    EXPECT_TRUE(tab->obj_empty->activeSelf());
    // Both packages are in the player's list, but the second has state 1, so one row is expected.
    player->packages.push_back({301, GameUtil::GetDaysSince1970(), 0});
    player->packages.push_back({302, GameUtil::GetDaysSince1970(), 1});  // bought: not listed
    ObserverManager::Instance().Notify(PackageShowListMessage());
    EXPECT_EQ(shown(), 1);
    // Buying it grants the package and the tab drops it at once.
    player->RewardShopPackageItem(ScriptableShop::Instance().Find<ShopPackageInfo>(301));
    // The test sends no event here: granting the package has to refresh the open tab by itself.
    EXPECT_EQ(shown(), 0);
}

// The bottom panel's tabs and the shop have to stay in step in both directions: choosing another
// tab closes the shop, and closing the shop from its own button closes the bottom panel as well.
TEST_F(ShopFlowTest, TheBottomPanelsShopTabOpensTheShopAndLeavingItClosesIt) {
    UIBottom* bottom = PanelScreens::Of(*manager).bottom.get();
    ASSERT_NE(bottom, nullptr);
    bottom->OnClickTab(BottomTabType::shop);
    world->Step();
    EXPECT_TRUE(ShopScreens::Get().shopPopup->IsShow());
    EXPECT_TRUE(ShopScreens::Get().shopPopup->panel->activeSelf());
    bottom->OnClickTab(BottomTabType::stat);
    EXPECT_FALSE(ShopScreens::Get().shopPopup->IsShow());
    bottom->OnClickTab(BottomTabType::shop);
    EXPECT_TRUE(ShopScreens::Get().shopPopup->IsShow());
    // The shop's own close button closes the panel, and with it the shop.
    ASSERT_TRUE(Tap(Find(ShopScreens::Get().shopPopup.get(), "panel/btn_close")));
    EXPECT_FALSE(bottom->IsShow());
    EXPECT_FALSE(ShopScreens::Get().shopPopup->IsShow());
}

TEST_F(ShopFlowTest, ThePackageDetailListsEachPackageOnTheSameRowsAndItsIconsOpenWhatTheyShow) {
    UIShopPopup_packageDetail* detail = ShopScreens::Get().packageDetail.get();
    ASSERT_NE(detail, nullptr);
    const ScriptableShop& shop = ScriptableShop::Instance();
    // The rows that show an entry, in entry order.
    auto rows = [&] {
        // The scroll reuses its row objects, so they are collected again at each call, left out
        // when inactive, and sorted by the entry they show, since the order of the views need not
        // be that of the entries.
        std::vector<UIShopPopup_packageDetailItem*> out;
        for (engine::GameObject* view : detail->itemScroll.rowViews())
            if (auto* row = view->GetComponent<UIShopPopup_packageDetailItem>(); row && view->activeSelf())
                out.push_back(row);
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->index < b->index; });
        return out;
    };
    auto expectContents = [&](const ShopPackageInfo& package) {
        SCOPED_TRACE(package.intKey);
        EXPECT_EQ(detail->txt_packageName->text(), package.GetName());
        EXPECT_EQ(detail->obj_packageSaleDesc->activeSelf(), package.showSaleDesc);
        EXPECT_EQ(detail->txt_price->text(), package.GetPriceText());
        const auto shown = rows();
        // The row count has to match exactly, or rows left from a longer package shown before
        // would go unnoticed.
        ASSERT_EQ(shown.size(), package.packageSlotItemInfos.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            const ScriptableItemAndAmount& entry = package.packageSlotItemInfos[i];
            EXPECT_EQ(shown[i]->txt_name->text(),
                      engine::Format("{0} X {1}", entry.itemInfo()->GetName(), entry.amount));
        }
    };

    const auto* big = shop.Find<ShopPackageInfo>(304);
    const auto* small = shop.Find<ShopPackageInfo>(302);
    // The two packages differ in their sale text, so opening one after the other shows that the
    // text is switched on and off again.
    ASSERT_TRUE(big && small && big->showSaleDesc && !small->showSaleDesc);
    detail->Open(big);
    world->Step();
    expectContents(*big);
    // Taken after the first package, to be compared after the second: an equal count shows that
    // changing packages creates no new rows.
    const int views = detail->itemScroll.rowViewCount();
    detail->Open(small);
    world->Step();
    expectContents(*small);
    EXPECT_EQ(detail->itemScroll.rowViewCount(), views) << "the list keeps its rows from one package to the next";

    // The gem row's icon opens the gem record.
    detail->Open(big);
    world->Step();
    ASSERT_EQ(big->packageSlotItemInfos[0].itemIntKey, ScriptableContents::GemIndex);
    UIContentItemDetailPopup* item = PanelScreens::Of(*manager).contentItemDetailPopup.get();
    ASSERT_TRUE(Tap(rows()[0]->btn_icon->gameObject()));
    ASSERT_TRUE(item->IsShow());
    EXPECT_EQ(item->currentItem.get(), big->packageSlotItemInfos[0].itemInfo().get());
    // Sibling indices compare only under the same parent, and there the later sibling is drawn on
    // top.
    ASSERT_EQ(item->transform()->parent(), detail->transform()->parent());
    EXPECT_GT(item->transform()->GetSiblingIndex(), detail->transform()->GetSiblingIndex())
        << "the item's popup draws over the detail";
    item->Close();

    // A season pass shows itself alone, without an amount, and its icon opens nothing.
    const auto* pass = shop.Find<ShopSeasonPassInfo>(ShopSeasonPassInfo::levelIntKey);
    ASSERT_NE(pass, nullptr);
    detail->Open(pass);
    world->Step();
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0]->txt_name->text(), pass->GetName());
    ASSERT_TRUE(Tap(rows()[0]->btn_icon->gameObject()));
    // The item popup was closed above, so finding it open here would mean that the pass icon had
    // opened it.
    EXPECT_FALSE(item->IsShow());

    // Buying asks for confirmation first and closes the detail at once.
    detail->Open(small);
    world->Step();
    ASSERT_TRUE(Tap(Find(detail, "panel/frame/btn_buy")));
    EXPECT_FALSE(detail->IsShow());
    // The test accepts either sign that the purchase went on to its confirmation: the popup is
    // open, or IsPurchaseAuth returns true.
    EXPECT_TRUE(ShopScreens::Get().purchaseAuth->IsShow() || UIPurchaseAuth::IsPurchaseAuth());
}

// Every row name of the shop's tabs shows whole in both languages: a long English name such as "Bundle of 10 enchant
// stones" is neither cut below its box nor wider than it.
TEST_F(ShopFlowTest, EveryShopRowNameShowsWholeInBothLanguages) {
    for (const char* language : {"ko", "en"}) {
        // The language is set before the tab is opened, so the tab opens with the names of that
        // language.
        ASSERT_TRUE(engine::Localization::SetLanguage(language, false));
        for (int tab : {1, 2, 3}) {
            OpenShopTab(tab);
            // Box sizes are read straight after opening, so the layout is brought up to date first
            // instead of waiting for a world step.
            engine::ui::UISystem::Of(&engine::SceneManager::GetActiveScene())->ForceUpdateCanvases();
            // Counts the names checked, so a page with no visible name fails instead of passing
            // without a single comparison.
            int names = 0;
            auto* page = ShopScreens::Get().shopPopup->contents[static_cast<size_t>(tab)].get();
            for (auto* text : page->gameObject()->GetComponentsInChildren<engine::ui::Text>(false)) {
                if (text->gameObject()->name != "txt_name" || text->visibleText().empty()) continue;
                ++names;
                // Equal counts mean that no line falls below the box. The width is measured
                // separately, with one unit of tolerance for rounding.
                EXPECT_EQ(text->shownLineCount(), text->lineCount())
                    << language << " tab " << tab << ": \"" << text->visibleText() << "\" is cut below its box";
                const engine::Vector2 laid = text->MeasureFor(text->rectTransform()->rect().width);
                EXPECT_LE(laid.x, text->rectTransform()->rect().width + 1.0f)
                    << language << " tab " << tab << ": \"" << text->visibleText() << "\" is wider than its box";
            }
            EXPECT_GT(names, 0) << language << " tab " << tab;
            // Closed so that the next tab, and the first one of the next language, is opened
            // afresh.
            ShopScreens::Get().shopPopup->Close();
        }
    }
    // The language is shared by the whole process, so it is put to Korean for the tests that run
    // after this one.
    engine::Localization::SetLanguage("ko", false);
}

}  // namespace
