/*
 * Steps sprite rows through a small world and checks which frame is shown, when a row finishes and
 * whether it still plays. The fixture makes one frame of the world equal one fixed step of 1/16
 * second, so timing can be counted in steps. Rows are set up on a switched-off object that is then
 * enabled, and the shown frame is read back from the renderer as a name such as hit_2.
 */
#include "game/core/animation/sprite_animation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "tests/game/core/actor_fixture.hpp"

namespace {

using namespace game;

std::vector<SpriteRef> Frames(const char* name, int n) {
    std::vector<SpriteRef> out;
    for (int i = 0; i < n; ++i) out.push_back({std::string(name) + "_" + std::to_string(i)});
    return out;
}

class SpriteRowsTest : public actors_test::ActorTest {
protected:
    SpriteRowsTest() { engine::Time::SetFixedDeltaTime(1.0f / 16.0f); }

    // Fixed steps run one per frame when the frame lasts exactly one step.
    void FixedSteps(int n) {
        world->SetFrameDelta(1.0 / 16.0);
        world->Step(n);
    }
    std::string Shown() const { return renderer->sprite ? renderer->sprite->reference : "<none>"; }

    // A list built before it wakes, as a template would make it.
    SpriteAnimationList* MakeList(std::vector<SpriteAnimationInfo> infos) {
        engine::GameObject* go = world->Create("Box");
        go->SetActive(false);
        renderer = go->AddComponent<engine::SpriteRenderer>();
        auto* list = go->AddComponent<SpriteAnimationList>();
        list->rendererComponent = renderer;
        list->infos = std::move(infos);
        go->SetActive(true);
        return list;
    }

    engine::SpriteRenderer* renderer = nullptr;
};

SpriteAnimationInfo Row(const char* name, int frames, float playTime, bool loop, float delay = 0) {
    SpriteAnimationInfo info;
    info.sprites = Frames(name, frames);
    info.playTime = playTime;
    info.isLoop = loop;
    info.delayTime = delay;
    return info;
}

// Four frames in 0.5 s give 0.125 s each, which is two steps. The one-shot row has finished by its
// eighth step, still showing hit_3; the looping row wraps to open_0 on the ninth.
TEST_F(SpriteRowsTest, FramesChangeOnStrictlyLaterSteps) {
    int finished = 0;
    auto* list = MakeList({Row("hit", 4, 0.5f, false), Row("open", 4, 0.5f, true)});
    list->SetOnFinished(0, [&] { ++finished; });
    list->SetFirstSprite(0);
    list->PlayAnimation(0);
    std::vector<std::string> seen;
    for (int step = 1; step <= 8; ++step) {
        FixedSteps(1);
        seen.push_back(Shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"hit_0", "hit_0", "hit_1", "hit_1", "hit_2", "hit_2", "hit_3", "hit_3"}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(list->IsPlay());

    list->SetFirstSprite(1);
    list->PlayAnimation(1);
    FixedSteps(8);
    EXPECT_EQ(Shown(), "open_3");
    FixedSteps(1);
    EXPECT_EQ(Shown(), "open_0");
    EXPECT_TRUE(list->IsPlay());
}

// Playing leaves the old picture in place until a step runs, so a caller that wants frame 0 at
// once calls SetFirstSprite as well.
TEST_F(SpriteRowsTest, PlayDoesNotShowTheFirstFrame) {
    auto* list = MakeList({Row("hit", 3, 0.3f, false)});
    list->SetLastSprite(0);
    list->PlayAnimation(0);
    EXPECT_EQ(Shown(), "hit_2");
}

TEST_F(SpriteRowsTest, LoopingRowHoldsItsLastFrameForTheDelay) {
    auto* list = MakeList({Row("idle", 2, 0.2f, true, 1.0f)});
    list->PlayAnimation(0);
    FixedSteps(3);
    ASSERT_EQ(Shown(), "idle_1");
    int held = 0;
    // The cap of 100 ends the loop if the row never wraps. The delay of 1 s is 16 steps, and the
    // tolerance of 0.15 s accepts 14 to 18.
    while (Shown() == "idle_1" && held < 100) {
        FixedSteps(1);
        ++held;
    }
    EXPECT_EQ(Shown(), "idle_0");
    EXPECT_NEAR(held / 16.0, 1.0, 0.15);
}

// The row finishes after 0.0625 s although its play time is 0.1 s: with a single sprite there is
// no next frame to wait for.
TEST_F(SpriteRowsTest, OneSpriteOneShotFinishesOnItsFirstStep) {
    int finished = 0;
    auto* list = MakeList({Row("pop", 1, 0.1f, false)});
    list->SetOnFinished(0, [&] { ++finished; });
    list->PlayAnimation(0);
    FixedSteps(1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(list->IsPlay());
}

// The list has one play state, so the index passed to stop need not be the playing one, and
// currentIndex is kept.
TEST_F(SpriteRowsTest, StoppingAnyEntryStopsTheList) {
    auto* list = MakeList({Row("a", 2, 0.2f, true), Row("b", 2, 0.2f, true)});
    list->PlayAnimation(0);
    list->StopAniamtion(1);
    EXPECT_FALSE(list->IsPlay());
    EXPECT_EQ(list->currentIndex, 0);
}

// The stop that goes with finishing wins over a play started inside the callback, so a replay has
// to be started from elsewhere.
TEST_F(SpriteRowsTest, PlayingFromTheFinishCallbackDoesNotKeepItPlaying) {
    auto* list = MakeList({Row("hit", 1, 0.1f, false)});
    list->SetOnFinished(0, [&] {
        list->SetFirstSprite(0);
        list->PlayAnimation(0);
    });
    list->PlayAnimation(0);
    FixedSteps(1);
    EXPECT_FALSE(list->IsPlay());
}

// Enabling with isStartPlay carries on from the end instead of starting over, so the callback runs
// a second time after a single step.
TEST_F(SpriteRowsTest, EnablingAgainResumesAFinishedEntry) {
    int finished = 0;
    auto* list = MakeList({Row("hit", 2, 0.125f, false)});
    list->SetOnFinished(0, [&] { ++finished; });
    list->isStartPlay = true;
    list->PlayAnimation(0);
    FixedSteps(4);
    ASSERT_EQ(finished, 1);
    list->gameObject()->SetActive(false);
    list->gameObject()->SetActive(true);
    EXPECT_TRUE(list->IsPlay());
    FixedSteps(1);
    EXPECT_EQ(finished, 2);
}

TEST_F(SpriteRowsTest, OutOfRangeIndexesAreIgnored) {
    auto* list = MakeList({Row("a", 2, 0.2f, true)});
    list->PlayAnimation(3);
    list->SetFirstSprite(-1);
    list->SetOnFinished(9, [] {});
    EXPECT_FALSE(list->IsPlay());
    EXPECT_EQ(Shown(), "<none>");
}

TEST_F(SpriteRowsTest, SingleRowStartsFromItsSettingsWhenEnabled) {
    engine::GameObject* go = world->Create("Sign");
    go->SetActive(false);
    renderer = go->AddComponent<engine::SpriteRenderer>();
    auto* anim = go->AddComponent<SpriteAnimation>();
    anim->rendererComponent = renderer;
    anim->sprites = Frames("glow", 4);
    anim->playTime = 0.5f;
    anim->isStartPlay = true;
    anim->isLoop = false;
    int finished = 0;
    anim->SetOnFinished([&] { ++finished; });
    go->SetActive(true);
    EXPECT_TRUE(anim->IsPlay());
    // Unlike PlayAnimation on a list, enabling with isStartPlay shows the first frame at once.
    EXPECT_EQ(Shown(), "glow_0");
    FixedSteps(8);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(anim->IsPlay());

    // A new play time only counts from the next reset.
    anim->SetPlayTime(1.0f);
    EXPECT_FLOAT_EQ(anim->changeTime, 0.125f);
    // Playing resets the row, and only then does the frame time become 1.0 / 4 = 0.25 instead of
    // 0.5 / 4 = 0.125.
    anim->PlayAnimation();
    EXPECT_FLOAT_EQ(anim->changeTime, 0.25f);
    anim->StopAniamtion();
    EXPECT_FALSE(anim->IsPlay());
    anim->SetLastSprite();
    EXPECT_EQ(Shown(), "glow_3");
}

// An empty row has no frame to show, so asking it to play must leave the list idle.
TEST_F(SpriteRowsTest, RowWithoutSpritesNeverPlays) {
    auto* list = MakeList({Row("none", 0, 0.5f, true)});
    list->PlayAnimation(0);
    FixedSteps(1);
    EXPECT_FALSE(list->IsPlay());
    EXPECT_EQ(Shown(), "<none>");
}

}  // namespace
