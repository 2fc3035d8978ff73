/*
 * Runs tweens that pick their destination from a list by selectIndex, checking where the target
 * stands after each start call and step. The fixture places the target at x = 50 with destinations
 * 0, 100 and 200, so a start taken from the target and one left in the tween give different
 * positions.
 */
#include "game/ui/tween/multi_tweens.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "tests/game/ui/tween_probe.hpp"
#include "tests/game/ui/uifw_fixture.hpp"

using namespace game;
using engine::Vector3;

namespace {

class MultiTweenTest : public uifw_test::UiFrameworkFixture {
protected:
    MultiTweenTest() {
        go = world.Create("mover");
        go->transform()->SetPosition({50, 0, 0});
        move = go->AddComponent<TweenMultiPosition>();
        // Keeps the tween from running before a test starts it.
        move->SetEnabled(false);
        move->to = {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}};
        move->selectIndex = 2;
    }
    Vector3 At() const { return go->transform()->position(); }
    void Finish() { driver.Step(*move, 0.5f, 3); }

    engine::GameObject* go = nullptr;
    TweenMultiPosition* move = nullptr;
    uifw_test::TweenDriver driver;
};

TEST_F(MultiTweenTest, PlayAnimatesFromWhereTheTargetIs) {
    move->Play();
    EXPECT_EQ(At(), Vector3(50, 0, 0));
    // Halfway from 50 to 200 is 125; a start of 0 would give 100.
    driver.Step(*move, 0.5f);
    EXPECT_EQ(At(), Vector3(125, 0, 0));
    Finish();
    EXPECT_EQ(At(), Vector3(200, 0, 0));
}

TEST_F(MultiTweenTest, PlayForwardFirstJumpsToThePreviousStart) {
    move->PlayForward();
    EXPECT_EQ(At(), Vector3(0, 0, 0));
    driver.Step(*move, 0.5f);
    EXPECT_EQ(At(), Vector3(100, 0, 0));
}

TEST_F(MultiTweenTest, ANewDestinationWithOrWithoutANewStart) {
    move->Play();
    Finish();
    ASSERT_EQ(At(), Vector3(200, 0, 0));
    // The first Play stored 50 as the start, and PlayForward reuses it for the new destination.
    // SetFromValue below replaces it with the current 100, so halfway to 200 is 150.
    move->selectIndex = 1;
    move->PlayForward();
    EXPECT_EQ(At(), Vector3(50, 0, 0));
    Finish();
    EXPECT_EQ(At(), Vector3(100, 0, 0));
    move->selectIndex = 2;
    move->SetFromValue();
    move->PlayForward();
    EXPECT_EQ(At(), Vector3(100, 0, 0));
    driver.Step(*move, 0.5f);
    EXPECT_EQ(At(), Vector3(150, 0, 0));
}

TEST_F(MultiTweenTest, ReverseAfterAFinishedPlayStaysOnTheDestination) {
    move->Play();
    Finish();
    move->PlayReverse();
    Finish();
    EXPECT_EQ(At(), Vector3(200, 0, 0));
}

TEST_F(MultiTweenTest, EndToCurrentWritesOnlyTheSelectedEntryAndBadIndexesWriteNothing) {
    move->selectIndex = 1;
    move->SetEndToCurrentValue();
    EXPECT_EQ(move->to[0], Vector3(0, 0, 0));
    EXPECT_EQ(move->to[1], Vector3(50, 0, 0));
    EXPECT_EQ(move->to[2], Vector3(200, 0, 0));
    // Index 7 lies past the three entries, so a whole run leaves the target at 50.
    move->selectIndex = 7;
    move->Play();
    Finish();
    EXPECT_EQ(At(), Vector3(50, 0, 0));
}

TEST_F(MultiTweenTest, AlphaStaysBetweenStartAndDestination) {
    engine::GameObject* g = Make("group");
    auto* group = g->AddComponent<engine::ui::CanvasGroup>();
    group->alpha = 0.2f;
    auto* fade = g->AddComponent<TweenMultiCanvasGroupAlpha>();
    fade->SetEnabled(false);
    fade->to = {1.0f};
    fade->Play();
    // Unclamped, 0.2 + 0.8 * 1.5 would give 1.4; the alpha stops at the destination.
    fade->ApplyFactor(1.5f, false);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

}  // namespace
