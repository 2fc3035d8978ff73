/*
 * Drives the reward popup in a headless world and checks what a player would see at given moments.
 * A test adds rewards, advances the world by frames or seconds, and reads back the active slots,
 * their texts and the scale of the panel. Content changes as soon as a reward is added, while
 * growth, slot reveals and hiding need the world to be stepped. Slot pointers are fetched again
 * after an add, because the page may show a different set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/data/item_info.hpp"
#include "game/shop/ui/ui_common_reward_popup.hpp"
#include "tests/support/headless_world.hpp"

namespace {

using namespace game;
using Info = UICommonRewardPopup::CommonRewardInfo;

// googletest constructs a new fixture for each test, so no rewards or elapsed time carry over from
// one test to the next.
class CommonRewardPopupTest : public ::testing::Test {
protected:
    CommonRewardPopupTest() { popup = UICommonRewardPopup::Create(world.Create("UIRoot")->transform()); }

    void Add(const std::string& amount) { popup->AddCommonRewardInfo(std::make_shared<Info>(Info{{}, amount})); }
    // Children that are switched off are skipped, so the result holds the slots on show, in child
    // order. A slot listed here may still be waiting for its reveal, which Revealed reads from
    // targetObject instead.
    std::vector<UICommonRewardPopup_Slot*> Slots() const {
        std::vector<UICommonRewardPopup_Slot*> out;
        for (int i = 0; i < popup->contents->childCount(); ++i) {
            engine::GameObject* go = popup->contents->GetChild(i)->gameObject();
            if (go->activeSelf()) out.push_back(go->GetComponent<UICommonRewardPopup_Slot>());
        }
        return out;
    }
    std::vector<std::string> Amounts() const {
        std::vector<std::string> out;
        for (UICommonRewardPopup_Slot* slot : Slots()) out.push_back(slot->txt_amount->text());
        return out;
    }
    bool PanelShown() const { return popup->panel->activeSelf(); }
    float PanelScale() const { return popup->panel->transform()->localScale().x; }
    static bool Revealed(const UICommonRewardPopup_Slot* slot) { return slot->targetObject->activeSelf(); }
    static float FaceScale(const UICommonRewardPopup_Slot* slot) {
        return slot->targetObject->transform()->localScale().x;
    }

    tamer_test::HeadlessWorld world;
    UICommonRewardPopup* popup = nullptr;
};

TEST_F(CommonRewardPopupTest, ASingleRewardGrowsIntoViewRevealsItsSlotAfterAFifthOfASecondAndHidesAfterTwo) {
    Add("25");
    world.Step(1);
    ASSERT_TRUE(PanelShown());
    EXPECT_LT(PanelScale(), 1.0f) << "the panel is still growing";
    auto slots = Slots();
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_FALSE(Revealed(slots[0]));

    // A frame is a sixtieth of a second and the times are running sums: 1 + 10 frames make 0.18 s,
    // and two more make 0.22 s, either side of the 0.2 s reveal.
    world.Step(10);  // 0.18 s
    EXPECT_FLOAT_EQ(PanelScale(), 1.0f);
    EXPECT_FALSE(Revealed(slots[0])) << "before 0.2 s";
    world.Step(2);  // 0.22 s
    ASSERT_TRUE(Revealed(slots[0]));
    EXPECT_LT(FaceScale(slots[0]), 1.0f) << "the face pops up from a smaller size";
    world.Step(20);  // 0.55 s
    EXPECT_FLOAT_EQ(FaceScale(slots[0]), 1.0f);
    EXPECT_EQ(Amounts(), std::vector<std::string>{"25"});

    world.Step(82);  // 1.92 s
    EXPECT_TRUE(PanelShown()) << "before two seconds";
    world.Step(10);  // 2.08 s
    EXPECT_FALSE(PanelShown());
    // Hiding also empties the queue; otherwise the next reward would bring these back with it.
    EXPECT_TRUE(popup->rewardInfos.empty());
}

TEST_F(CommonRewardPopupTest, EachNewRewardShowsThePageAgainAndItsRevealsStartOver) {
    Add("1");
    world.StepSeconds(0.5);
    ASSERT_TRUE(Revealed(Slots()[0]));
    Add("2");
    world.Step(1);
    auto slots = Slots();
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_FALSE(Revealed(slots[0])) << "the first slot's reveal starts over";
    EXPECT_LT(PanelScale(), 1.0f) << "the show animation restarts";
    world.StepSeconds(0.5);
    Add("3");
    world.StepSeconds(0.9);
    EXPECT_EQ(Amounts(), (std::vector<std::string>{"1", "2", "3"}));
    for (UICommonRewardPopup_Slot* slot : Slots()) {
        EXPECT_TRUE(Revealed(slot));
        EXPECT_FLOAT_EQ(FaceScale(slot), 1.0f);
    }
    // This makes 1.9 s since the third reward but about 2.9 s since the first, so a timer that was
    // not restarted by each add would have hidden the panel by now.
    world.StepSeconds(1.0);
    EXPECT_TRUE(PanelShown()) << "two seconds count from the last reward";
    world.StepSeconds(0.2);
    EXPECT_FALSE(PanelShown());
}

TEST_F(CommonRewardPopupTest, ASeventhRewardPushesOutTheOldestAndNothingBelowOneIsQueued) {
    for (int i = 1; i <= 7; ++i) Add(std::to_string(i));
    // No frame has run since the adds, so the rows must be rebuilt within the call itself.
    EXPECT_EQ(Amounts(), (std::vector<std::string>{"2", "3", "4", "5", "6", "7"}));
    popup->AddCommonRewardInfo(nullptr, 5);
    EXPECT_EQ(popup->rewardInfos.size(), UICommonRewardPopup::maxRewardInfoCount);
    // The panel has to be hidden and the queue empty first, or the checks below could not tell a
    // refused amount from rewards still on show.
    world.StepSeconds(2.1);
    ASSERT_FALSE(PanelShown());
    ItemInfo none;
    popup->AddCommonRewardInfo(&none, 0);
    popup->AddCommonRewardInfo(&none, -3);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(popup->rewardInfos.empty());
    popup->AddCommonRewardInfo(&none, 4);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Amounts(), std::vector<std::string>{"4"});
}

TEST_F(CommonRewardPopupTest, RewardsDuringALevelUpWaitAndAreShownWithTheEarlierOnesAfterIt) {
    Add("10");
    Add("20");
    world.StepSeconds(0.5);
    // From level 4 to 6: the level, six stat points, and the level-5 reward's ten gems waiting in the mailbox.
    popup->AddLevelUpInfo(6, 2);
    // The arguments are the new level and the levels gained: 6 - 2 gives the old level 4, and six
    // stat points over two levels are three for each.
    EXPECT_TRUE(popup->isLevelUpShown);
    auto text = [](const char* term, int value) { return engine::Format(GameUtil::GetLocalizedText(term), value); };
    const std::vector<std::string> levelUp = {text("CommonReward_Level", 6), text("CommonReward_StatPoint", 6),
                                              text("CommonReward_Mailbox", 10)};
    EXPECT_EQ(Amounts(), levelUp);
    Add("30");
    EXPECT_EQ(Amounts(), levelUp) << "only queued meanwhile";
    // The level-up page has run its own two seconds. The rewards then return as a fresh page with
    // a full two seconds, although 10 and 20 had already been visible for half a second.
    world.StepSeconds(2.05);
    EXPECT_FALSE(popup->isLevelUpShown);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(Amounts(), (std::vector<std::string>{"10", "20", "30"}));
    world.StepSeconds(2.05);
    EXPECT_FALSE(PanelShown());
}

}  // namespace
