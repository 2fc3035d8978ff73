/*
 * Applies chosen factors to tweens that write a scale, position, rotation, size, spacing or alpha
 * and checks what lands on the object. ApplyFactor shows a factor without any time passing, while
 * the run test goes through play calls and driver steps. The controllers gather the tweens they
 * find when they wake and pass their own calls on to them.
 */
#include "game/ui/tween/property_tweens.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/tween/tween_controller.hpp"
#include "tests/game/ui/tween_probe.hpp"
#include "tests/game/ui/uifw_fixture.hpp"

using namespace game;
using engine::Vector2;
using engine::Vector3;

namespace {

class PropertyTweenTest : public uifw_test::UiFrameworkFixture {
protected:
    template <typename T>
    T* On(engine::GameObject* go) {
        T* t = go->AddComponent<T>();
        // Keeps the tween still between the explicit calls of a test.
        t->SetEnabled(false);
        return t;
    }
};

TEST_F(PropertyTweenTest, OvershootCarriesVectorsButNotAlphas) {
    auto* scale = On<TweenScale>(world.Create("s"));
    scale->from = {1, 1, 1};
    scale->to = {2, 2, 2};
    // 1 + (2 - 1) * 1.2 = 2.2: a factor above 1 carries a vector past its end, and -0.1 below
    // carries the position to -1. The alpha stops at 1.
    scale->ApplyFactor(1.2f, false);
    EXPECT_EQ(scale->value(), Vector3(2.2f, 2.2f, 2.2f));

    engine::GameObject* g = Make("group");
    auto* group = g->AddComponent<engine::ui::CanvasGroup>();
    auto* alpha = On<TweenCanvasGroupAlpha>(g);
    alpha->from = 0.0f;
    alpha->to = 1.0f;
    alpha->ApplyFactor(1.2f, false);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    auto* move = On<TweenPosition>(world.Create("p"));
    move->to = {10, 0, 0};
    move->ApplyFactor(-0.1f, false);
    EXPECT_EQ(move->value(), Vector3(-1, 0, 0));
}

TEST_F(PropertyTweenTest, PositionOnARectangleUsesTheAnchoredPositionOnly) {
    auto* move = On<TweenPosition>(Make("rect"));
    move->isLocalPosition = true;
    move->from = {0, 0, 5};
    move->to = {100, 50, 9};
    // Halfway gives x 50 and y 25; the z values 5 and 9 have no place in the anchored position,
    // and z reads back as 0.
    move->ApplyFactor(0.5f, false);
    auto* rect = move->GetComponent<engine::ui::RectTransform>();
    EXPECT_EQ(rect->anchoredPosition(), Vector2(50, 25));
    move->SetStartToCurrentValue();
    EXPECT_EQ(move->from, Vector3(50, 25, 0));
}

TEST_F(PropertyTweenTest, PositionOnAnOrdinaryObjectMovesInWorldSpaceUnlessLocal) {
    engine::GameObject* parent = world.Create("parent");
    parent->transform()->SetPosition({100, 0, 0});
    engine::GameObject* child = world.Create("child", parent->transform());
    auto* move = On<TweenPosition>(child);
    move->to = {10, 0, 0};
    // World x 10 under a parent at 100 means local -90. With isLocalPosition the same value is
    // written relative to the parent, which puts the child at world x 110.
    move->ApplyFactor(1.0f, false);
    EXPECT_EQ(child->transform()->position(), Vector3(10, 0, 0));
    move->isLocalPosition = true;
    move->ApplyFactor(1.0f, false);
    EXPECT_EQ(child->transform()->localPosition(), Vector3(10, 0, 0));
}

TEST_F(PropertyTweenTest, GridSpacingChangesOneAxis) {
    engine::GameObject* go = Make("grid");
    auto* grid = go->AddComponent<engine::ui::GridLayoutGroup>();
    grid->spacing = {7, 10};
    auto* tween = On<TweenGridSpacing>(go);
    tween->from = 10.0f;
    tween->to = 0.0f;
    // isX is off, so y goes halfway from 10 to 0 and x keeps its 7. With isX on, x reaches 0 and y
    // keeps the 5.
    tween->ApplyFactor(0.5f, false);
    EXPECT_EQ(grid->spacing, Vector2(7, 5));
    tween->isX = true;
    tween->ApplyFactor(1.0f, false);
    EXPECT_EQ(grid->spacing, Vector2(0, 5));
}

TEST_F(PropertyTweenTest, RotationTurnsTheLongOrTheShortWay) {
    auto* turn = On<TweenRotation>(world.Create("r"));
    turn->from = {0, 0, 350};
    turn->to = {0, 0, 10};
    // Each angle is interpolated as a number, so halfway from 350 to 10 is 180, the long way
    // round. As quaternions the turn covers 20 degrees and passes 0 in the middle.
    turn->ApplyFactor(0.5f, false);
    EXPECT_NEAR(turn->value().z, 180.0f, 1e-3f);
    turn->quaternionLerp = true;
    turn->ApplyFactor(0.5f, false);
    EXPECT_NEAR(turn->value().z, 0.0f, 1e-3f);
    // The angle reads back as a positive turn, so -90 returns as 270 and becomes the start.
    turn->transform()->SetLocalEulerAngles({0, 0, -90});
    turn->SetStartToCurrentValue();
    EXPECT_NEAR(turn->from.z, 270.0f, 1e-3f);
}

TEST_F(PropertyTweenTest, RectScaleAndSizeDeltaWriteTheSize) {
    auto* scale = On<TweenRectScale>(Make("a"));
    scale->from = {100, 50, 7};
    scale->to = {200, 80, 9};
    // Only x and y reach sizeDelta; z is dropped and reads 0.
    scale->ApplyFactor(1.0f, false);
    EXPECT_EQ(scale->GetComponent<engine::ui::RectTransform>()->sizeDelta(), Vector2(200, 80));
    EXPECT_EQ(scale->value(), Vector3(200, 80, 0));
    auto* size = On<TweenSizeDelta>(Make("b"));
    size->from = {10, 10};
    size->to = {30, 50};
    size->ResetToBeginning();
    EXPECT_EQ(size->value(), Vector2(10, 10));
}

TEST_F(PropertyTweenTest, ResetShowsFromAndAForwardRunEndsOnTo) {
    auto* scale = On<TweenScale>(world.Create("s"));
    scale->from = {0.5f, 0.5f, 1};
    scale->to = {3, 3, 1};
    scale->ResetToBeginning();
    EXPECT_EQ(scale->value(), scale->from);
    uifw_test::TweenDriver driver;
    scale->Play(true);
    // Three steps of half a second outlast the run, so the value has to rest exactly on its end.
    driver.Step(*scale, 0.5f, 3);
    EXPECT_EQ(scale->value(), scale->to);
    scale->PlayReverse();
    driver.Step(*scale, 0.5f, 3);
    EXPECT_EQ(scale->value(), scale->from);
}

TEST_F(PropertyTweenTest, AnAssignedCanvasGroupIsUsedInsteadOfTheOwnOne) {
    engine::GameObject* other = Make("other");
    auto* theirs = other->AddComponent<engine::ui::CanvasGroup>();
    engine::GameObject* own = Make("own");
    auto* mine = own->AddComponent<engine::ui::CanvasGroup>();
    auto* tween = On<TweenCanvasGroupAlpha>(own);
    tween->cachedCanvasGroup = theirs;
    tween->from = 1.0f;
    tween->to = 0.0f;
    tween->ApplyFactor(1.0f, false);
    EXPECT_FLOAT_EQ(theirs->alpha, 0.0f);
    EXPECT_FLOAT_EQ(mine->alpha, 1.0f);
}

class TweenControllerTest : public uifw_test::UiFrameworkFixture {};

TEST_F(TweenControllerTest, DrivesItsOwnTweensTogether) {
    engine::GameObject* go = world.Create("c");
    // Inactive while it is built, so the controller wakes with all three tweens already in place.
    go->SetActive(false);
    auto* a = go->AddComponent<uifw_test::ProbeTween>();
    auto* b = go->AddComponent<uifw_test::ProbeTween>();
    auto* c = go->AddComponent<uifw_test::ProbeTween>();
    auto* controller = go->AddComponent<TweenController>();
    go->SetActive(true);
    ASSERT_EQ(controller->_tweens.size(), 3u);
    controller->Stop();
    EXPECT_FALSE(a->IsPlaying());
    for (auto* t : {a, b, c}) t->SetTweenFactor(0.5f);
    // Only the first collected tween goes back to 0; the other two keep 0.5.
    controller->ResetToBeginningFirstOnly();
    EXPECT_FLOAT_EQ(a->tweenFactor(), 0.0f);
    EXPECT_FLOAT_EQ(b->tweenFactor(), 0.5f);
    EXPECT_FLOAT_EQ(c->tweenFactor(), 0.5f);
    controller->SetDurationAll(0.0f);
    // With a duration of 0 all three reach factor 1 inside this call and are no longer playing.
    controller->PlayForward();
    for (auto* t : {a, b, c}) {
        EXPECT_FALSE(t->IsPlaying());
        EXPECT_FLOAT_EQ(t->tweenFactor(), 1.0f);
    }
    controller->SetEnableAll(true);
    EXPECT_TRUE(b->IsPlaying());
}

TEST_F(TweenControllerTest, SubtreeControllerSkipsChildrenInactiveAtWakeAndEmptyOnesDoNothing) {
    engine::GameObject* root = world.Create("root");
    root->SetActive(false);
    engine::GameObject* shown = world.Create("shown", root->transform());
    engine::GameObject* hidden = world.Create("hidden", root->transform());
    // Inactive by itself, so it is still inactive when the root wakes and its tween is left out;
    // shown was inactive only through its parent and is collected.
    hidden->SetActive(false);
    auto* seen = shown->AddComponent<uifw_test::ProbeTween>();
    hidden->AddComponent<uifw_test::ProbeTween>();
    auto* controller = root->AddComponent<TweensController>();
    root->SetActive(true);
    ASSERT_EQ(controller->_tweens.size(), 1u);
    EXPECT_EQ(controller->_tweens[0].get(), seen);

    auto* empty = world.Create("empty")->AddComponent<TweenController>();
    EXPECT_TRUE(empty->_tweens.empty());
    // With no tweens collected these calls have nothing to reach and must simply return.
    empty->Play();
    empty->ResetToBeginningFirstOnly();
    empty->SetDurationAll(1.0f);
}

}  // namespace
