#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/text/format.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/server_table_util.hpp"
#include "game/data/content_info.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/dungeons/ui/ui_dungeon_result_popup.hpp"
#include "game/panel/ui/character_panel.hpp"
#include "game/save/local_database.hpp"
#include "game/save/purchase_ledger.hpp"
#include "game/shop/rewards/scriptable_rewards.hpp"
#include "game/shop/ui/back_end_save_reward.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/shop_ui.hpp"
#include "game/shop/ui/ui_daily_reward.hpp"
#include "game/shop/ui/ui_offline_reward_popup.hpp"
#include "game/shop/ui/ui_package_detail.hpp"
#include "game/shop/ui/ui_purchase_auth.hpp"
#include "game/shop/ui/ui_restore_package_popup.hpp"
#include "game/shop/ui/ui_season_pass.hpp"
#include "game/shop/ui/ui_shop_popup.hpp"
#include "game/startup/ui/startup_screens.hpp"
#include "game/startup/ui/top_menu_ui.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/hud_screens.hpp"
#include "platform/store/purchase_store.hpp"
#include "tests/game/shop/store_flow_fixture.hpp"

namespace {

using namespace game;

using shop_test::Products;

// A character in play with the real backend service, the store stand-in over a state file, and the shop's and
// rewards' screens with the options, the top menu and the confirmation on a canvas of their own; taps arrive
// through the scene's event system.
class RewardFlowTest : public shop_test::StoreFlowTest {
protected:
    RewardFlowTest() {
        EnterWithStore("Rewarded");
        // The play screen's own save reward would race the one under test.
        if (ShopScreens::Get().backEndSaveReward) ShopScreens::Get().backEndSaveReward->gameObject()->SetActive(false);
        engine::GameObject* root = ScreenRoot("RewardCanvas");
        // In the play screen's order: the menu and the options under the shop's and rewards' screens, the
        // confirmation over them.
        StartupScreens::Of(*manager).topMenu = TopMenuUI::Create(root->transform());
        StartupScreens::Of(*manager).optionPopup = UIOption::Create(root->transform());
        BuildCharacterPanel(root->transform(), *manager);
        AttachShopUi(*manager, root->transform());
        HudScreens::Of(*manager).alarmPopup = UIAlarmPopup::Create(root->transform());
        world->Step(2);
    }
    // A purchase the store completed that the game never heard of: pending under its order.
    std::string PendingPurchase(const std::string& product) {
        std::string order;
        {
            platform::PurchaseStore earlier(Products(), storeFile);
            earlier.onPurchaseCompleted = [&](const platform::StorePurchase& p) { order = p.orderId; };
            earlier.Purchase(product);
            earlier.Update();
            earlier.Update();
        }
        RestartStore();
        return order;
    }

    bool TapIn(engine::Component* root, const std::string& path) {
        engine::GameObject* button = Find(root, path);
        EXPECT_NE(button, nullptr) << path;
        const bool tapped = button && Tap(button);
        world->Step();
        return tapped;
    }
    static bool On(engine::GameObject* o) { return o && o->activeInHierarchy(); }
    static bool On(const engine::Ref<engine::GameObject>& o) { return On(o.get()); }
    // Runs a step in a child process that is killed right after it, then opens the save as the next start does and
    // loads the character from it; the caller destroys it.
    Player* KilledAfter(const std::function<void()>& step) {
        const std::string name = player->gameObject()->name;
        LocalDatabase::connection.reset();
        const pid_t child = fork();
        if (child < 0) return nullptr;
        if (child == 0) {
            if (!LocalDatabase::Open()) _exit(4);
            step();
            raise(SIGKILL);
            _exit(1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
        if (!LocalDatabase::Open()) return nullptr;
        return LocalDatabase::LoadCharacter(name);
    }
    void OpenAccountOptions() {
        StartupScreens::Of(*manager).optionPopup->Open();
        StartupScreens::Of(*manager).optionPopup->SetAccountTab(true);
        world->Step();
    }
};

TEST_F(RewardFlowTest, TheDailyRewardFromTheOptionsPaysOnceADayAndMarksTheDays) {
    const auto& days = ScriptableRewards::Instance().dailyRewardInfos;
    ASSERT_GE(days.size(), 2u);
    OpenAccountOptions();
    ASSERT_TRUE(TapIn(StartupScreens::Of(*manager).optionPopup.get(), "panel/frame/accountContent/btn_dailyReward"));
    UIDailyReward* daily = ShopScreens::Get().dailyReward.get();
    ASSERT_TRUE(daily->IsShow());
    ASSERT_EQ(daily->content->childCount(), static_cast<int>(days.size()));
    auto cell = [&](int i) { return daily->content->GetChild(i)->gameObject()->GetComponent<UIDailyReward_Slot>(); };
    EXPECT_EQ(cell(0)->txt_day->text(), "DAY 1");
    EXPECT_EQ(cell(0)->txt_amount->text(), std::to_string(days[0].amount));
    EXPECT_FALSE(On(cell(0)->obj_check));
    EXPECT_EQ(daily->txt_receiveButton->text(), GameUtil::GetLocalizedText("UIConst_DailyRewrad_02"));

    const double gold = player->gold;
    ASSERT_TRUE(TapIn(daily, "panel/frame/btn_receive"));
    EXPECT_DOUBLE_EQ(player->gold, gold + days[0].amount);
    EXPECT_TRUE(On(cell(0)->obj_check));
    EXPECT_TRUE(On(daily->obj_disableButton));
    // A second tap the same day is refused and pays nothing.
    ASSERT_TRUE(TapIn(daily, "panel/frame/btn_receive"));
    EXPECT_DOUBLE_EQ(player->gold, gold + days[0].amount);
    EXPECT_TRUE(HasMessage(GameUtil::GetLocalizedText("UIConst_DailyReward_03")));
    ASSERT_TRUE(TapIn(daily, "panel/frame/btn_close"));
    EXPECT_FALSE(daily->IsShow());

    // The next day the second day is paid; the first shows its mark.
    Wait(std::chrono::hours(24));
    OpenAccountOptions();
    ASSERT_TRUE(TapIn(StartupScreens::Of(*manager).optionPopup.get(), "panel/frame/accountContent/btn_dailyReward"));
    EXPECT_TRUE(On(cell(0)->obj_check));
    EXPECT_FALSE(On(cell(1)->obj_check));
    const int64_t ruby = player->ruby;
    ASSERT_TRUE(TapIn(daily, "panel/frame/btn_receive"));
    EXPECT_EQ(player->ruby, ruby + days[1].amount);
    EXPECT_EQ(player->GetDungeonSlot(Player::dailyRewardIndex)->PlayCount, 2);
}

TEST_F(RewardFlowTest, TheSeasonPassFromTheTopMenuPaysItsFreeStepAndAfterThePurchaseItsPaidStep) {
    player->level = 5;
    ASSERT_TRUE(TapIn(StartupScreens::Of(*manager).topMenu.get(), "panel/btn_menu"));
    world->StepSeconds(0.5);
    ASSERT_TRUE(TapIn(StartupScreens::Of(*manager).topMenu.get(), "panel/obj_openSlots/btn_seasonPass"));
    UISeasonPass* pass = ShopScreens::Get().seasonPass.get();
    ASSERT_TRUE(pass->isShow);
    // It opens on the level pass.
    EXPECT_TRUE(On(Find(pass, "panel/frame/tabOn_0")));
    EXPECT_FALSE(On(Find(pass, "panel/frame/tab_0")));
    // Both passes now have their records, and their packages are listed for a restore.
    EXPECT_NE(player->GetSeasonPassSlot(SeasonPassType::Level), nullptr);
    EXPECT_NE(player->GetSeasonPassSlot(SeasonPassType::Daily), nullptr);
    ASSERT_NE(player->GetPackageSlot(2001), nullptr);
    EXPECT_EQ(player->GetPackageSlot(2001)->State, 0);
    auto slotAt = [](engine::Transform* row, int i) {
        return row->GetChild(i)->gameObject()->GetComponent<UISeasonPassSlot>();
    };
    UISeasonPassSlot* free0 = slotAt(pass->freePassContent.get(), 0);
    UISeasonPassSlot* bm0 = slotAt(pass->bmPassContent.get(), 0);
    EXPECT_TRUE(On(free0->btn_get));
    EXPECT_TRUE(On(bm0->btn_buyPass));
    EXPECT_TRUE(On(slotAt(pass->bmPassContent.get(), 1)->btn_lock));
    EXPECT_NE(free0->txt_name->text().find("(<color=#47C83E>5</color>/<color=#FFFFFF>5</color>)"), std::string::npos);

    const double gold = player->gold;
    ASSERT_TRUE(Tap(free0->btn_get.get()));
    world->Step();
    EXPECT_DOUBLE_EQ(player->gold, gold + 1000);
    EXPECT_TRUE(On(free0->btn_disable));
    // The claimed step has no button to press again.
    EXPECT_FALSE(On(free0->btn_get));

    // The premium row is bought through the package detail and the store.
    ASSERT_TRUE(Tap(bm0->btn_buyPass.get()));
    world->Step();
    ASSERT_TRUE(ShopScreens::Get().packageDetail->IsShow());
    ASSERT_TRUE(TapIn(ShopScreens::Get().packageDetail.get(), "panel/frame/btn_buy"));
    if (ShopScreens::Get().purchaseAuth->IsShow()) {
        ASSERT_TRUE(TapIn(ShopScreens::Get().purchaseAuth.get(), "panel/frame/btn_confirm"));
    }
    world->Step(4);
    EXPECT_EQ(player->GetSeasonPassSlot(SeasonPassType::Level)->State, 1);
    EXPECT_TRUE(store->Pending().empty());
    ASSERT_TRUE(pass->isShow);
    EXPECT_TRUE(On(bm0->btn_get));
    const int64_t gem = player->gem();
    ASSERT_TRUE(Tap(bm0->btn_get.get()));
    world->Step();
    EXPECT_EQ(player->gem(), gem + 100);
    EXPECT_TRUE(On(bm0->btn_disable));
    EXPECT_TRUE(On(slotAt(pass->bmPassContent.get(), 1)->btn_lock));

    // The daily tab shows the daily pass's own steps.
    ASSERT_TRUE(TapIn(pass, "panel/frame/tab_1"));
    EXPECT_TRUE(On(slotAt(pass->freePassContent.get(), 0)->btn_lock));
    EXPECT_TRUE(On(slotAt(pass->bmPassContent.get(), 0)->btn_buyPass));
}

TEST_F(RewardFlowTest, TheOfflineRewardShowsTheTimeAwayAndWhatItGave) {
    player->LastUptMin = GameUtil::GetMinutesSince2021() - 125;
    const int64_t stones = player->enchantStone;
    player->TryGetOfflineReward();
    UIOfflineRewardPopup* popup = ShopScreens::Get().offlineRewardPopup.get();
    ASSERT_TRUE(popup->IsShow());
    EXPECT_EQ(popup->txt_offlineTime->text(),
              engine::Format(GameUtil::GetLocalizedText("UIConst_OfflineReward_02"), "02 : 05"));
    EXPECT_EQ(player->enchantStone, stones + 12);
    ASSERT_TRUE(On(popup->obj_reward));
    ASSERT_EQ(popup->content->childCount(), 2);
    auto* first = popup->content->GetChild(0)->gameObject()->GetComponent<UIDungeonResultPopupSlot>();
    auto* second = popup->content->GetChild(1)->gameObject()->GetComponent<UIDungeonResultPopupSlot>();
    EXPECT_EQ(first->txt_name->text(), GameUtil::GetLocalizedText("UIConst_OfflineReward_13"));
    const ContentInfo* stone = ScriptableContents::GetContentInfo(ScriptableContents::EnchantStoneIndex);
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(second->txt_name->text(), stone->GetName() + " x 12");
    ASSERT_TRUE(TapIn(popup, "panel/frame/btn_close"));
    EXPECT_FALSE(popup->IsShow());
    // Nothing gained shows the empty view.
    popup->Open(0, 0, 0);
    EXPECT_TRUE(On(popup->obj_empty));
    EXPECT_FALSE(On(popup->obj_reward));
}

TEST_F(RewardFlowTest, TheOfflineRewardsExperienceRowShowsNoAmountOfNoneWhileTheTamerRisesLevelsFromIt) {
    player->level = 1;
    player->experience = 0;
    player->LastUptMin = GameUtil::GetMinutesSince2021() - 480;
    player->TryGetOfflineReward();
    EXPECT_GT(player->level, 2) << "eight hours away at level 1 give 1440 experience";
    UIOfflineRewardPopup* popup = ShopScreens::Get().offlineRewardPopup.get();
    ASSERT_TRUE(popup->IsShow());
    ASSERT_EQ(popup->content->childCount(), 2);
    for (const char* language : {"ko", "en"}) {
        ASSERT_TRUE(engine::Localization::SetLanguage(language, false));
        popup->Open(480, 1440, 48);
        auto* row = popup->content->GetChild(0)->gameObject()->GetComponent<UIDungeonResultPopupSlot>();
        for (engine::ui::Text* text : row->gameObject()->GetComponentsInChildren<engine::ui::Text>(false)) {
            EXPECT_EQ(text->text().find("x 0"), std::string::npos) << language << ": " << text->text();
        }
        EXPECT_EQ(row->txt_name->text(), GameUtil::GetLocalizedText("UIConst_OfflineReward_13"));
    }
    engine::Localization::SetLanguage("ko", false);
}

// A kill right after the grant: the character on disk holds the grant and its stamp together, and the next start
// pays nothing more for the same absence.
TEST_F(RewardFlowTest, AnOfflineRewardKilledAfterItsGrantIsPaidExactlyOnce) {
    player->LastUptMin = GameUtil::GetMinutesSince2021() - 60;
    ASSERT_TRUE(LocalDatabase::RunInTransaction([&] { LocalDatabase::SaveCharacter(*player); }));
    const int64_t stones = player->enchantStone;
    Player* again = KilledAfter([&] { player->TryGetOfflineReward(); });
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->enchantStone, stones + 6);
    EXPECT_EQ(again->LastUptMin, GameUtil::GetMinutesSince2021());
    again->TryGetOfflineReward();
    EXPECT_EQ(again->enchantStone, stones + 6);
    engine::Object::Destroy(again->gameObject());
}

// The daily reward and a season pass step are saved by the save cycle together with their records: killed before
// it ran, the next start has neither and offers the claim again; killed after, it has both and refuses it. Either
// way the claim is paid exactly once.
struct KilledClaim {
    const char* what;
    bool dailyReward;
    bool savedBeforeTheKill;
};

class ClaimKillTest : public RewardFlowTest, public testing::WithParamInterface<KilledClaim> {
protected:
    // Claims once; true when something was paid.
    static bool Claim(Player& p, bool dailyReward) {
        if (dailyReward) return p.ReceiveDailyReward();
        const auto* pass = ScriptableShop::Instance().Find<ShopSeasonPassInfo>(ShopSeasonPassInfo::levelIntKey);
        const SeasonPassSlot* slot = p.GetSeasonPassSlot(SeasonPassType::Level);
        const int32_t claimed = slot ? slot->FreePassCount : 0;
        p.GetSeasonPassReward(pass, false);
        return slot && slot->FreePassCount == claimed + 1;
    }
};

TEST_P(ClaimKillTest, AClaimKilledBeforeOrAfterItsSaveIsPaidExactlyOnce) {
    const KilledClaim& c = GetParam();
    player->level = 5;
    player->AddSeasonPassSlot(SeasonPassType::Level);
    ASSERT_TRUE(LocalDatabase::RunInTransaction([&] { LocalDatabase::SaveCharacter(*player); }));
    const double gold = player->gold;
    Player* again = KilledAfter([&] {
        if (!Claim(*player, c.dailyReward)) _exit(5);
        // What the save cycle writes, without the server backups that follow it.
        if (c.savedBeforeTheKill && !LocalDatabase::RunInTransaction([&] { LocalDatabase::SaveCharacter(*player); }))
            _exit(6);
    });
    ASSERT_NE(again, nullptr);
    const double paid = c.dailyReward ? ScriptableRewards::Instance().dailyRewardInfos[0].amount : 1000;
    EXPECT_DOUBLE_EQ(again->gold, c.savedBeforeTheKill ? gold + paid : gold);
    EXPECT_EQ(Claim(*again, c.dailyReward), !c.savedBeforeTheKill);
    EXPECT_DOUBLE_EQ(again->gold, gold + paid);
    EXPECT_FALSE(Claim(*again, c.dailyReward));
    EXPECT_DOUBLE_EQ(again->gold, gold + paid);
    engine::Object::Destroy(again->gameObject());
}

INSTANTIATE_TEST_SUITE_P(Claims, ClaimKillTest,
                         testing::Values(KilledClaim{"DailyRewardUnsaved", true, false},
                                         KilledClaim{"DailyRewardSaved", true, true},
                                         KilledClaim{"SeasonPassStepUnsaved", false, false},
                                         KilledClaim{"SeasonPassStepSaved", false, true}),
                         [](const testing::TestParamInfo<KilledClaim>& info) { return info.param.what; });

TEST_F(RewardFlowTest, TheRestorePopupRestoresWhatTheStoreHoldsOnceAndWaitsTenMinutes) {
    const auto* package = ScriptableShop::Instance().Find<ShopPackageInfo>(302);
    ASSERT_NE(package, nullptr);
    // The store holds a purchase of the package whose report never reached the game (no handler listens), and the
    // package is the only one the player has a record of.
    PendingPurchase(std::string(ShopCashProductStoreName(package->productID)));
    store->onPurchaseCompleted = nullptr;
    player->packages = {{package->intKey, 0, 0}};
    OpenAccountOptions();
    ASSERT_TRUE(TapIn(StartupScreens::Of(*manager).optionPopup.get(), "panel/frame/accountContent/btn_restorePackage"));
    UIRestorePackagePopup* popup = ShopScreens::Get().restorePackagePopup.get();
    ASSERT_TRUE(popup->IsShow());
    EXPECT_FALSE(StartupScreens::Of(*manager).optionPopup->IsOpen());
    ASSERT_EQ(popup->content->childCount(), 1);
    auto* row = popup->content->GetChild(0)->gameObject()->GetComponent<UIRestorePackagePopupSlot>();
    EXPECT_EQ(row->txt_name->text(), package->GetName());

    // Cancelling the confirmation starts no wait.
    ASSERT_TRUE(Tap(row->gameObject()));
    world->Step();
    ASSERT_TRUE(HudScreens::Of(*manager).alarmPopup->panel->activeSelf());
    HudScreens::Of(*manager).alarmPopup->OnClickClose();
    const int32_t paid = player->TotalPayValue;
    ASSERT_TRUE(Tap(row->gameObject()));
    world->Step();
    ASSERT_TRUE(HudScreens::Of(*manager).alarmPopup->panel->activeSelf());
    ASSERT_TRUE(Tap(HudScreens::Of(*manager).alarmPopup->btn_confirm->gameObject()));
    world->Step();
    EXPECT_TRUE(HasMessage(GameUtil::GetLocalizedText("UIConst_PurchaseComplete_2")));
    EXPECT_EQ(player->GetPackageSlot(package->intKey)->State, 1);
    EXPECT_EQ(player->TotalPayValue, paid + package->shopPrice);
    EXPECT_FALSE(popup->IsShow());
    EXPECT_TRUE(store->Pending().empty());

    // The restored package is no longer listed; another one within ten minutes waits.
    player->packages.push_back({303, 0, 0});
    popup->Open();
    ASSERT_EQ(popup->content->childCount(), 1);
    row = popup->content->GetChild(0)->gameObject()->GetComponent<UIRestorePackagePopupSlot>();
    ASSERT_TRUE(Tap(row->gameObject()));
    world->Step();
    EXPECT_TRUE(HasMessage(GameUtil::GetLocalizedText("UIConst_Option_2")));
    EXPECT_FALSE(HudScreens::Of(*manager).alarmPopup->panel->activeSelf());
    Wait(std::chrono::minutes(9));
    ASSERT_TRUE(Tap(row->gameObject()));
    world->Step();
    EXPECT_FALSE(HudScreens::Of(*manager).alarmPopup->panel->activeSelf());
    Wait(std::chrono::minutes(1));
    ASSERT_TRUE(Tap(row->gameObject()));
    world->Step();
    EXPECT_TRUE(HudScreens::Of(*manager).alarmPopup->panel->activeSelf());
}

TEST_F(RewardFlowTest, TheSaveRewardPaysOnceAfterItsBackupAndStandsWhenTheBackupIsRefused) {
    player->level = 15;
    const double gold = player->gold;
    BackEndSaveReward* reward = ShopScreens::Get().backEndSaveReward.get();
    world->StepSeconds(21);
    ASSERT_TRUE(reward->IsShow());
    EXPECT_DOUBLE_EQ(player->gold, gold + 5000);
    EXPECT_EQ(MyRows("account_save_info").size(), 1u);
    ASSERT_TRUE(TapIn(reward, "Panel/frame/btn_get"));
    EXPECT_FALSE(reward->IsShow());
    world->StepSeconds(21);
    EXPECT_DOUBLE_EQ(player->gold, gold + 5000);
    // Due again a day later while a backup ran within the minute: the backup is refused, the reward stands.
    Wait(std::chrono::hours(24));
    ServerTableUtil::lastAccountSaveTime = engine::Clock::UtcNow();
    ASSERT_TRUE(StepUntil([&] { return reward->IsShow(); }, 25));
    EXPECT_DOUBLE_EQ(player->gold, gold + 10000);
    EXPECT_TRUE(HasMessage(GameUtil::GetLocalizedText("UIConst_Network_17")));
}

// Killed after the payment was saved and before its backup reached the server (refused here): the next start
// finds the payment in the save, pays nothing more within the reward's hours, and pays again once they are over.
TEST_F(RewardFlowTest, ASaveRewardKilledBeforeItsBackupIsPaidExactlyOnce) {
    player->level = 15;
    ASSERT_TRUE(LocalDatabase::RunInTransaction([&] { LocalDatabase::SaveCharacter(*player); }));
    const double gold = player->gold;
    ServerTableUtil::lastAccountSaveTime = engine::Clock::UtcNow();
    Player* again = KilledAfter([&] { ShopScreens::Get().backEndSaveReward->RewardPanelOpen(); });
    ASSERT_NE(again, nullptr);
    EXPECT_DOUBLE_EQ(again->gold, gold + 5000);
    engine::Object::Destroy(again->gameObject());
    // As read at sign-in: the server's record never moved on.
    ServerTableUtil::saveStateTime = {};
    world->StepSeconds(21);
    EXPECT_FALSE(ShopScreens::Get().backEndSaveReward->IsShow());
    EXPECT_DOUBLE_EQ(player->gold, gold);
    Wait(std::chrono::hours(24));
    world->StepSeconds(21);
    EXPECT_TRUE(ShopScreens::Get().backEndSaveReward->IsShow());
}

TEST_F(RewardFlowTest, TheSaveRewardWaitsForLevelFifteenAndTheField) {
    player->level = 14;
    const double gold = player->gold;
    world->StepSeconds(21);
    EXPECT_FALSE(ShopScreens::Get().backEndSaveReward->IsShow());
    EXPECT_DOUBLE_EQ(player->gold, gold);
    player->level = 15;
    world->StepSeconds(21);
    EXPECT_TRUE(ShopScreens::Get().backEndSaveReward->IsShow());
}

}  // namespace
