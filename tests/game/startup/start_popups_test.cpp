#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/scripted_input_device.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/guide/ui/guide_screens.hpp"
#include "game/guide/ui/ui_guide_manager.hpp"
#include "game/missions/ui/mission_screens.hpp"
#include "game/missions/ui/ui_mission_success_popup.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/ui_common_reward_popup.hpp"
#include "game/shop/ui/ui_daily_reward.hpp"
#include "game/shop/ui/ui_offline_reward_popup.hpp"
#include "game/startup/ui/certify_login_ui.hpp"
#include "game/startup/ui/ui_game_exit_popup.hpp"
#include "game/ui/system_message.hpp"
#include "tests/game/startup/play_screen_fixture.hpp"

namespace {

using namespace game;

// What a returning player meets as play starts.
class StartPopupsTest : public startup_test::PlayScreenFlowTest {
protected:
    static GameUIManager& UI() { return *GameUIManager::Instance(); }
    static UIAccountSaveWarningPopup* Warning() {
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            for (auto* found : root->GetComponentsInChildren<UIAccountSaveWarningPopup>(true)) return found;
        return nullptr;
    }
    // The start popups that show now, in their order.
    static std::string ShownNow() {
        std::string s;
        if (ShopScreens::Get().offlineRewardPopup->IsShow()) s += "offline ";
        if (ShopScreens::Get().dailyReward->IsShow()) s += "daily ";
        if (Shown(Warning()->Panel)) s += "warning ";
        if (Shown(Warning()->ClosePanel)) s += "leave ";
        return s;
    }
    static engine::GameObject* ButtonNamed(const engine::Ref<engine::GameObject>& root, const char* name) {
        return ButtonIn(root.get(), name);
    }
    static engine::Rect ScreenRect(const engine::Ref<engine::GameObject>& o) {
        const auto corners = o->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        return engine::Rect(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
    }
};

TEST_F(StartPopupsTest, AReturningPlayerMeetsThemOneAtATimeInTheirOrderAndTheGuideAfterThem) {
    StartService();
    Player* tamer = EnterPlay("Back1");
    ASSERT_TRUE(tamer);
    // Grown past the daily reward's level, then away for three hours.
    tamer->level = 20;
    ASSERT_TRUE(SaveAndQuit());
    serverClock.Set(serverClock.Now() + std::chrono::hours(3));
    StartGame();
    ASSERT_TRUE(PressStart());
    ASSERT_TRUE(StepUntil([] { return GameUIManager::Instance() && Warning() && Warning()->levelChecked; }));
    StepUntil([] { return false; }, 1);
    UIGuideManager& guide = *GuideScreens::Get().guideManager;

    // The offline reward first, alone.
    EXPECT_EQ(ShownNow(), "offline ");
    EXPECT_FALSE(guide.isFirstCheckDone) << "the guide waits for the start popups";
    ASSERT_TRUE(Tap(ButtonNamed(ShopScreens::Get().offlineRewardPopup->panel, "btn_close")));
    // Then the daily reward, once the notice of what the time away gave has gone.
    ASSERT_TRUE(StepUntil([] { return ShownNow() != ""; }, 4));
    EXPECT_EQ(ShownNow(), "daily ");
    ASSERT_TRUE(Tap(ButtonNamed(ShopScreens::Get().dailyReward->panel, "btn_close")));
    // Then the account-save warning.
    ASSERT_TRUE(StepUntil([] { return ShownNow() != ""; }, 1));
    EXPECT_EQ(ShownNow(), "warning ");
    EXPECT_FALSE(guide.isFirstCheckDone);

    // Its cancel asks whether to leave, in the warning's place: nothing of the warning shows beside the question.
    ASSERT_TRUE(Tap(ButtonNamed(Warning()->Panel, "CancelButton")));
    EXPECT_EQ(ShownNow(), "warning leave ");
    const engine::Rect warning = ScreenRect(Warning()->Panel), leave = ScreenRect(Warning()->ClosePanel);
    EXPECT_LE(leave.xMin(), warning.xMin());
    EXPECT_GE(leave.xMax(), warning.xMax());
    EXPECT_LE(leave.yMin(), warning.yMin());
    EXPECT_GE(leave.yMax(), warning.yMax());
    // Back goes to the warning, and its confirmation closes it for good.
    ASSERT_TRUE(Tap(ButtonNamed(Warning()->ClosePanel, "BackButton")));
    EXPECT_EQ(ShownNow(), "warning ");
    ASSERT_TRUE(Tap(ButtonNamed(Warning()->Panel, "AgreeButton")));
    EXPECT_EQ(ShownNow(), "");
    // Only now the guide looks at the main mission.
    EXPECT_TRUE(StepUntil([&] { return guide.isFirstCheckDone; }, 1));
    StepUntil([] { return false; }, 2);
    EXPECT_EQ(ShownNow(), "");
}

// A hand-in that lifts the tamer to the daily reward's level brings the mission banner, the notice of its rewards
// and level-up and the daily reward at once, with the message of the next mission accepted: the banner and the
// notice (the level-up page, then the rewards page) show first, the daily reward once both are gone, and no message
// (the accepted mission's, what the daily reward gave) covers the daily reward's window.
TEST_F(StartPopupsTest, TheDailyRewardALevelUpBringsWaitsForTheHandInsBannerAndNotice) {
    StartService();
    Player* tamer = EnterPlay("Ten1");
    ASSERT_TRUE(tamer);
    StepUntil([] { return false; }, 2);
    ASSERT_EQ(ShownNow(), "") << "a new tamer meets no start popup";
    tamer->level = UIDailyReward::RewardMinLevel - 1;
    tamer->experience = 0;
    UICommonRewardPopup& notice = *ShopScreens::Get().commonRewardPopup;
    MissionScreens::Get().missionSuccessPopup->Open("mission");
    const ContentInfo* gold = ScriptableContents::GetContentInfo(1);
    ASSERT_TRUE(gold);
    notice.AddCommonRewardInfo(gold, 100);
    tamer->GainExperience(tamer->GetNeedExperience(), tamer->level, false);
    // The hand-in accepts the next mission, and says so, in the same step.
    UISystemMessage* messages = UISystemMessage::Instance();
    ASSERT_TRUE(messages);
    messages->CreateMessagePopup(engine::Format(GameUtil::GetLocalizedText("UIConst_AcceptMission"), "next"));
    ASSERT_EQ(tamer->level, UIDailyReward::RewardMinLevel);
    ASSERT_TRUE(notice.isShowing && notice.isLevelUpShown) << "the level-up page shows";
    engine::GameObject* frame =
        ButtonNamed(ShopScreens::Get().dailyReward->panel, "btn_receive")->transform()->parent()->gameObject();
    bool together = false, noticeOver = false, rewardsPage = false, toastOver = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            const bool banner = MissionScreens::Get().missionSuccessPopup->IsShow();
            const bool daily = ShopScreens::Get().dailyReward->IsShow();
            together = together || (banner && daily);
            noticeOver = noticeOver || (daily && notice.panel->activeInHierarchy());
            rewardsPage = rewardsPage || (!daily && notice.isShowing && !notice.isLevelUpShown &&
                                          notice.txt_desc->text() == GameUtil::GetLocalizedText("CommonReward_01"));
            const engine::Rect window = ScreenRect(engine::Ref<engine::GameObject>(frame));
            for (const auto& popup : messages->activePopups()) {
                if (!daily || !popup || !popup->gameObject()->activeInHierarchy()) continue;
                engine::Transform* back = popup->transform()->Find("backing");
                toastOver = toastOver ||
                            (back && ScreenRect(engine::Ref<engine::GameObject>(back->gameObject())).Overlaps(window));
            }
            return !banner && daily;
        },
        8))
        << "the daily reward never came";
    EXPECT_FALSE(together) << "the daily reward opened over the mission banner";
    EXPECT_FALSE(noticeOver) << "the notice of the hand-in shows with the daily reward";
    EXPECT_TRUE(rewardsPage) << "the hand-in's rewards page was never shown before the daily reward";
    EXPECT_FALSE(toastOver) << "the message of the accepted mission covers the daily reward";

    ASSERT_TRUE(Tap(ButtonNamed(ShopScreens::Get().dailyReward->panel, "btn_receive")));
    // From its first moment to its fade the message that tells what the day gave keeps off the window's frame.
    const engine::Rect window = ScreenRect(engine::Ref<engine::GameObject>(frame));
    bool told = false;
    for (int look = 0; look < 8; ++look) {
        StepUntil([] { return false; }, 0.25);
        for (const auto& popup : messages->activePopups()) {
            if (!popup || !popup->gameObject()->activeInHierarchy()) continue;
            told = true;
            engine::Transform* back = popup->transform()->Find("backing");
            ASSERT_TRUE(back);
            EXPECT_FALSE(ScreenRect(engine::Ref<engine::GameObject>(back->gameObject())).Overlaps(window))
                << "the message \"" << popup->text->text() << "\" covers the daily reward at " << look;
        }
    }
    EXPECT_TRUE(told) << "no message told what the day gave";
}

}  // namespace
