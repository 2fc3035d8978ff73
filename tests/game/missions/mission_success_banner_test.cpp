/*
 * Steps the world to check how long the mission success banner and its line stay up, that opening
 * it again restarts both, and that an Open while it is disabled changes nothing.
 */
#include <gtest/gtest.h>

#include "tests/game/missions/mission_fixture.hpp"

namespace {

using mission_test::MissionTest;

using MissionSuccessBanner = MissionTest;

TEST_F(MissionSuccessBanner, ASecondOpenRestartsTheBannerWithTheNewName) {
    game::UIMissionSuccessPopup& banner = Banner();
    banner.Open("First");
    EXPECT_TRUE(banner.IsShow());
    EXPECT_TRUE(banner.obj_line->activeSelf());
    world->StepSeconds(1.0);
    EXPECT_FALSE(banner.obj_line->activeSelf()) << "the line hides when its tween ends";
    banner.Open("Second");
    EXPECT_EQ(banner.txt_missionName->text(), "Second");
    EXPECT_TRUE(banner.obj_line->activeSelf());
    // Now 3 seconds after the first Open but 2 after the second. The banner is hidden by 3 seconds
    // after an Open, so still showing here proves that the first end tween was replaced.
    world->StepSeconds(2.0);
    EXPECT_TRUE(banner.IsShow()) << "the restarted end tween has not ended yet";
    world->StepSeconds(1.0);
    EXPECT_FALSE(banner.IsShow());
}

TEST_F(MissionSuccessBanner, AnOpenWhileDisabledIsDroppedAndDisablingHidesIt) {
    game::UIMissionSuccessPopup& banner = Banner();
    banner.Open("Shown");
    banner.SetEnabled(false);
    EXPECT_FALSE(banner.IsShow());
    banner.Open("Dropped");
    EXPECT_FALSE(banner.IsShow());
    banner.SetEnabled(true);
    EXPECT_FALSE(banner.IsShow()) << "nothing is replayed";
    EXPECT_EQ(banner.txt_missionName->text(), "Shown");
}

}  // namespace
