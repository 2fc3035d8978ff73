/*
 * Steps the animation controller by hand and checks which sprite frame it shows. Flags in States
 * request rows; ChangeAnimation, PlayByStates or the end of a one-shot row picks a row from them,
 * and OnUpdate advances its frames by the current frame time. Looping rows wrap, one-shot rows run
 * to their end unless a change is forced, and death ends with no sprite at all. The world is
 * stepped only to set the frame time, so each OnUpdate call is one animation step.
 */
#include "game/core/animation/animation_controller.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "tests/game/core/actor_fixture.hpp"

namespace {

using namespace game;

// A sprite set whose row t has counts[t] frames named "<type>_<i>".
ScriptableCharacterSprites MakeSprites(std::array<int, kAnimationTypeCount> counts) {
    // The counts are indexed by animation type: position 0 is idle, 1 is move, 2 is attack1 and 6
    // is death. A count of zero leaves the row empty. The controller is given a pointer to the
    // result, so a test keeps the set in a local variable while it uses the controller.
    ScriptableCharacterSprites s;
    for (int t = 0; t < kAnimationTypeCount; ++t)
        for (int i = 0; i < counts[static_cast<size_t>(t)]; ++i)
            s.spriteInfos[static_cast<size_t>(t)].sprites.push_back(
                {std::string(AnimationTypeName(static_cast<AnimationType>(t))) + "_" + std::to_string(i)});
    return s;
}

class AnimationFramesTest : public actors_test::ActorTest {
protected:
    // The step of 0.125 is exactly representable in binary, so repeated additions hit frame times
    // such as 0.25 exactly and the tests can name the update on which a frame changes.
    explicit AnimationFramesTest(double frameDelta = 0.125) : ActorTest(frameDelta) {}

    // Builds a body with its controller and, on request, a disabled overlay for the hit flash.
    // Sprites and overlay are assigned before Initialize, which already shows the first idle
    // frame. The world step comes last and moves no animation forward.
    AnimationController* Make(const ScriptableCharacterSprites* sprites, bool withOverlay = false) {
        engine::GameObject* go = world->Create("Body");
        body = go->AddComponent<engine::SpriteRenderer>();
        if (withOverlay) {
            overlay = world->Create("Overlay", go->transform())->AddComponent<engine::SpriteRenderer>();
            overlay->SetEnabled(false);
        }
        ac = go->AddComponent<AnimationController>();
        ac->SpriteData = sprites;
        if (withOverlay) ac->_hitSpriteRender = overlay;
        ac->Initialize(nullptr);
        world->Step();  // the frame time the controller reads
        return ac;
    }
    std::string Shown() const { return body->sprite ? body->sprite->reference : "<none>"; }
    // Replaces the whole set of flags and does nothing else. The shown row changes only at a later
    // ChangeAnimation or PlayByStates call, or when a one-shot row ends during OnUpdate.
    void Flags(std::initializer_list<AnimationType> on) {
        ac->States = {};
        for (AnimationType t : on) ac->State(t) = true;
    }

    AnimationController* ac = nullptr;
    engine::SpriteRenderer* body = nullptr;
    engine::SpriteRenderer* overlay = nullptr;
};

TEST_F(AnimationFramesTest, EachTypePlaysItsOwnRowFromTheFirstFrame) {
    auto sprites = MakeSprites({4, 4, 4, 4, 4, 4, 4});
    Make(&sprites);
    EXPECT_EQ(Shown(), "idle_0");
    for (AnimationType t : {AnimationType::move, AnimationType::attack1, AnimationType::attack2, AnimationType::attack3,
                            AnimationType::hit, AnimationType::death, AnimationType::idle}) {
        Flags({t});
        ac->ChangeAnimation(true);
        EXPECT_EQ(ac->currentAnimationType, static_cast<int>(t));
        EXPECT_EQ(Shown(), std::string(AnimationTypeName(t)) + "_0");
    }
}

TEST_F(AnimationFramesTest, FlagsChooseByPriority) {
    auto sprites = MakeSprites({2, 2, 2, 2, 2, 2, 2});
    Make(&sprites);
    struct Case {
        std::initializer_list<AnimationType> flags;
        AnimationType plays;
    };
    const Case cases[] = {
        {{AnimationType::hit, AnimationType::move}, AnimationType::move},
        {{AnimationType::move, AnimationType::attack2}, AnimationType::attack2},
        {{AnimationType::attack3, AnimationType::attack1}, AnimationType::attack1},
        {{AnimationType::attack1, AnimationType::death}, AnimationType::death},
        {{AnimationType::hit}, AnimationType::hit},
        {{}, AnimationType::idle},
    };
    for (const Case& c : cases) {
        // With -1 no row counts as playing, so each case is decided by its flags alone and not by
        // a one-shot or death row left over from the case before.
        ac->currentAnimationType = -1;
        Flags(c.flags);
        ac->PlayByStates();
        EXPECT_EQ(ac->currentAnimationType, static_cast<int>(c.plays));
    }
}

TEST_F(AnimationFramesTest, AnEmptyRowFallsBackToIdle) {
    auto sprites = MakeSprites({3, 0, 3, 0, 0, 0, 2});
    Make(&sprites);
    Flags({AnimationType::move});
    ac->ChangeAnimation(true);
    // The type itself becomes idle, not just the picture, so the controller does not go on
    // reporting a row it cannot play.
    EXPECT_EQ(ac->currentAnimationType, static_cast<int>(AnimationType::idle));
    EXPECT_EQ(Shown(), "idle_0");
    EXPECT_FALSE(ac->HasAnimationType(AnimationType::attack2));
    EXPECT_FALSE(ac->HasAnimationType(AnimationType::max));
    // An empty row has no frames to spread a play time over, so the call reports failure. The same
    // holds for max in HasAnimationType, which is not a row.
    EXPECT_FALSE(ac->ChangeAnimationPlayTime(AnimationType::attack2, 3));
}

TEST_F(AnimationFramesTest, DeathWithoutFramesHidesTheBody) {
    auto sprites = MakeSprites({3, 0, 0, 0, 0, 0, 0});
    Make(&sprites);
    Flags({AnimationType::death});
    ac->ChangeAnimation(true);
    // Death is the exception to the idle fallback: the body is blanked, although the current type
    // still reads idle.
    EXPECT_EQ(Shown(), "<none>");
    EXPECT_EQ(ac->currentAnimationType, static_cast<int>(AnimationType::idle));
}

TEST_F(AnimationFramesTest, LoopingRowWrapsAfterItsLastFrame) {
    auto sprites = MakeSprites({4, 0, 0, 0, 0, 0, 0});
    Make(&sprites);  // idle: 1 s over 4 frames, 0.25 s each; frame steps are 0.125 s
    std::vector<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        ac->OnUpdate();
        seen.push_back(Shown());
    }
    // The timer reaches 0.25 on updates 2, 4, 6 and 8, and reaching the frame time exactly is
    // enough to advance. Update 8 would move to frame 4 of 4 and wraps to frame 0.
    EXPECT_EQ(seen, (std::vector<std::string>{"idle_0", "idle_1", "idle_1", "idle_2", "idle_2", "idle_3", "idle_3",
                                              "idle_0"}));
}

TEST_F(AnimationFramesTest, OneFrameRowsShowTheirFrameThroughout) {
    auto sprites = MakeSprites({1, 1, 1, 0, 0, 0, 0});
    Make(&sprites);
    for (int i = 0; i < 5; ++i) {
        ac->OnUpdate();
        EXPECT_EQ(Shown(), "idle_0");
    }
    // The flag stays set during the twelve updates, so each time the single frame runs out the row
    // restarts on itself and never passes through idle or an empty picture.
    Flags({AnimationType::attack1});
    ac->ChangeAnimation(true);
    for (int i = 0; i < 12; ++i) {
        ac->OnUpdate();
        EXPECT_EQ(Shown(), "attack1_0");
    }
}

TEST_F(AnimationFramesTest, OneShotRowRestartsWhileItsFlagStaysAndHandsOverWhenCleared) {
    auto sprites = MakeSprites({2, 2, 2, 0, 0, 0, 0});
    Make(&sprites);
    ac->ChangeAnimationPlayTime(AnimationType::attack1, 0.25f);  // 0.125 s a frame
    Flags({AnimationType::attack1});
    ac->ChangeAnimation(true);
    EXPECT_EQ(Shown(), "attack1_0");
    ac->OnUpdate();
    EXPECT_EQ(Shown(), "attack1_1");
    // Still flagged: the row starts again from frame 0.
    ac->OnUpdate();
    EXPECT_EQ(Shown(), "attack1_0");

    // A move flag does not cut the one-shot row unless forced.
    Flags({AnimationType::move});
    ac->ChangeAnimation(false);
    EXPECT_EQ(ac->currentAnimationType, static_cast<int>(AnimationType::attack1));
    // The restart above put the row back on frame 0, so it still has frame 1 to show. Only the
    // update after that finds the row finished and takes the next one from the flags, which now
    // say move.
    ac->OnUpdate();
    EXPECT_EQ(Shown(), "attack1_1");
    ac->OnUpdate();
    EXPECT_EQ(Shown(), "move_0");
}

TEST_F(AnimationFramesTest, ForcedChangeRestartsOnlyOneShotRows) {
    auto sprites = MakeSprites({4, 0, 4, 0, 0, 0, 0});
    Make(&sprites);
    ac->OnUpdate();
    ac->OnUpdate();
    ASSERT_EQ(Shown(), "idle_1");
    Flags({});
    ac->ChangeAnimation(true);
    // frameIndex is the frame to be shown next, so it is 2 while idle_1 is on screen. A restart
    // would have set it back.
    EXPECT_EQ(ac->frameIndex, 2);  // idle keeps looping
    Flags({AnimationType::attack1});
    ac->ChangeAnimation(true);
    ac->OnUpdate();
    ac->OnUpdate();
    ASSERT_EQ(Shown(), "attack1_1");
    ac->ChangeAnimation(true);
    EXPECT_EQ(Shown(), "attack1_0");
}

TEST_F(AnimationFramesTest, DeathPlaysOnceThenShowsNothing) {
    auto sprites = MakeSprites({2, 0, 0, 0, 0, 0, 2});
    Make(&sprites);
    // Two frames over 0.25 seconds make 0.125 each, so every OnUpdate below moves exactly one
    // frame.
    ac->ChangeAnimationPlayTime(AnimationType::death, 0.25f);
    Flags({AnimationType::death});
    ac->ChangeAnimation(true);
    EXPECT_EQ(Shown(), "death_0");
    ac->OnUpdate();
    EXPECT_EQ(Shown(), "death_1");
    ac->ChangeAnimation(true);
    EXPECT_EQ(Shown(), "death_1");  // not restarted
    ac->OnUpdate();
    EXPECT_EQ(Shown(), "<none>");
    // The flag is still set, yet neither further updates nor forced changes may bring the body
    // back once the row has finished.
    for (int i = 0; i < 4; ++i) {
        ac->OnUpdate();
        ac->ChangeAnimation(true);
        EXPECT_EQ(Shown(), "<none>");
    }
}

TEST_F(AnimationFramesTest, ALongFrameAdvancesOneFrameOnly) {
    auto sprites = MakeSprites({4, 0, 0, 0, 0, 0, 0});
    Make(&sprites);
    ac->ChangeAnimationPlayTime(AnimationType::idle, 0.4f);  // 0.1 s a frame
    world->SetFrameDelta(0.3);
    // The new frame time reaches the controller only through a world step; without it the updates
    // would still use 0.125.
    world->Step();
    ac->OnUpdate();
    EXPECT_EQ(Shown(), "idle_1");
    // The timer keeps what it could not spend: 0.3 - 0.1 leaves 0.2, and the next update gives 0.2
    // + 0.3 - 0.1 = 0.4. The backlog grows, but no sprite is skipped.
    EXPECT_NEAR(ac->frameTimer, 0.2f, 1e-6);
    ac->OnUpdate();
    EXPECT_EQ(Shown(), "idle_2");
    EXPECT_NEAR(ac->frameTimer, 0.4f, 1e-6);
}

TEST_F(AnimationFramesTest, NewSpriteSetKeepsTheOldFrameTimes) {
    auto four = MakeSprites({4, 0, 0, 0, 0, 0, 0});
    auto eight = MakeSprites({8, 0, 0, 0, 0, 0, 0});
    Make(&four);
    ac->SetSpriteData(&eight);
    // Worked out from the first set as 1 second over 4 frames. Eight frames would give 0.125 if
    // the time were recomputed, so replacing the sprites makes this row take longer in total.
    EXPECT_FLOAT_EQ(ac->animationTimes[0].frameTime, 0.25f);
    EXPECT_EQ(Shown(), "idle_0");
}

TEST_F(AnimationFramesTest, HitFlashFadesOverTheBody) {
    auto sprites = MakeSprites({2, 0, 0, 0, 0, 0, 0});
    Make(&sprites, true);
    ac->SetHitColor(false);
    EXPECT_TRUE(ac->IsHitColorTime());
    std::vector<float> alphas;
    for (int i = 0; i < 3; ++i) {
        ac->OnUpdate();
        EXPECT_TRUE(overlay->enabled());
        alphas.push_back(overlay->color.a);
    }
    // The alpha is the remaining share of the 0.5 second flash: 0.375 / 0.5 = 0.75 after one
    // update, then 0.5 and 0.25. The fourth update reaches zero and switches the overlay off.
    EXPECT_FLOAT_EQ(alphas[0], 0.75f);
    EXPECT_FLOAT_EQ(alphas[1], 0.5f);
    EXPECT_FLOAT_EQ(alphas[2], 0.25f);
    ac->OnUpdate();
    EXPECT_FALSE(overlay->enabled());
    EXPECT_FALSE(ac->IsHitColorTime());

    // A short flash never cuts a running one; a long one restarts it.
    ac->SetHitColor(true);
    EXPECT_FLOAT_EQ(ac->hitColorTimer, 0.2f);
    ac->SetHitColor(true);
    EXPECT_FLOAT_EQ(ac->hitColorTimer, 0.2f);
    ac->SetHitColor(false);
    EXPECT_FLOAT_EQ(ac->hitColorTimer, 0.5f);
}

TEST_F(AnimationFramesTest, FadeInRisesToTheRenderersAlphaInOneSecond) {
    auto sprites = MakeSprites({2, 0, 0, 0, 0, 0, 0});
    engine::GameObject* go = world->Create("Body");
    body = go->AddComponent<engine::SpriteRenderer>();
    // The object is built by hand because this alpha has to be set before Initialize, which Make
    // would already have called. It is the level the fade rises to, in place of full opacity.
    body->color.a = 0.8f;
    ac = go->AddComponent<AnimationController>();
    ac->SpriteData = &sprites;
    ac->Initialize(nullptr);
    world->Step();
    ac->StartFadeInAnimation();
    EXPECT_FLOAT_EQ(body->color.a, 0);
    for (int i = 0; i < 4; ++i) ac->OnUpdate();
    // Four updates are 0.5 seconds, half of the fade, so half of 0.8. Nine updates come to 1.125
    // seconds, and the alpha must stop at 0.8 without overshooting.
    EXPECT_FLOAT_EQ(body->color.a, 0.4f);
    for (int i = 0; i < 5; ++i) ac->OnUpdate();
    EXPECT_FLOAT_EQ(body->color.a, 0.8f);
}

TEST_F(AnimationFramesTest, TurningWritesOnlyChangedAngles) {
    auto sprites = MakeSprites({2, 0, 0, 0, 0, 0, 0});
    Make(&sprites);
    // The z angle serves as a marker: the directions passed below have z at 0, so a write would
    // wipe out the 30.
    ac->transform()->SetEulerAngles({0, 0, 30});
    ac->ChangeDirection({0, 0, 0});
    EXPECT_FLOAT_EQ(ac->transform()->eulerAngles().z, 30);  // y unchanged at 0: nothing written
    ac->ChangeDirection({0, 180, 0});
    EXPECT_FLOAT_EQ(ac->transform()->eulerAngles().y, 180);
    EXPECT_FLOAT_EQ(ac->lastDirectionY, 180);
}

TEST_F(AnimationFramesTest, MissingPartsAreReportedAndNothingPlays) {
    engine::LogCapture capture;
    engine::GameObject* bare = world->Create("Bare");
    auto* noRenderer = bare->AddComponent<AnimationController>();
    noRenderer->Initialize(nullptr);
    // Updating after a failed Initialize must simply return, as there is no renderer to draw with.
    noRenderer->OnUpdate();
    EXPECT_TRUE(capture.Contains("SpriteRenderer is Null : Bare"));

    engine::GameObject* go = world->Create("NoSprites");
    body = go->AddComponent<engine::SpriteRenderer>();
    ac = go->AddComponent<AnimationController>();
    ac->Initialize(nullptr);
    EXPECT_TRUE(capture.Contains("skillAnimationError : NoSprites"));
    Flags({AnimationType::move});
    ac->ChangeAnimation(true);
    EXPECT_EQ(ac->currentAnimationType, -1);
    auto sprites = MakeSprites({2, 0, 0, 0, 0, 0, 0});
    // The set is stored, but nothing starts by itself: the type stays -1, since the earlier
    // Initialize found no sprites and is not repeated here.
    ac->SetSpriteData(&sprites);
    EXPECT_EQ(ac->SpriteData, &sprites);
    EXPECT_EQ(ac->currentAnimationType, -1);
}

TEST_F(AnimationFramesTest, EndOfDeathSkipsTheRow) {
    auto sprites = MakeSprites({2, 0, 0, 0, 0, 0, 3});
    Make(&sprites);
    // Jumps straight to the finished state of death, with none of its three frames shown. The
    // flag, forced change and update that follow must not start the row after all.
    ac->ChangeEndDeathSprite();
    EXPECT_EQ(Shown(), "<none>");
    Flags({AnimationType::death});
    ac->ChangeAnimation(true);
    ac->OnUpdate();
    EXPECT_EQ(Shown(), "<none>");
}

}  // namespace
