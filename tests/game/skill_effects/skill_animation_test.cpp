/*
 * Checks which sprite frame skill animations show at given moments, when their objects end, and
 * how the smaller effect parts turn, move and swap sprites. Most timing cases build an animation
 * through the fixture, advance the clock with StepTo and read the frame from the fixture's
 * renderer, which stands for the animation made last. StepTo takes a time on the world's clock,
 * not a duration, so cases that share one test add their own start time. Objects that may end are
 * watched through an engine::Ref.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "game/skills/animation/move_skill_particle.hpp"
#include "game/skills/animation/sub_animation.hpp"
#include "game/skills/effects/skill_effect.hpp"
#include "game/skills/effects/skill_effect_animation.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "tests/game/skill_effects/effects_fixture.hpp"

namespace {

using namespace game;
using effects_test::ShownFrame;

class SkillAnimationTiming : public effects_test::EffectsTest {
protected:
    // Four frames over 0.4 s, configured further by the case.
    template <typename SetUp>
    BaseSkillAnimation* Make(SetUp setUp) {
        // Four frames in 0.4 s give 0.1 s a frame, the unit behind the sample times below. setUp
        // runs after playTime is set, so a case can still override it.
        return MakeAnimation<BaseSkillAnimation>([&](BaseSkillAnimation& a) {
            a.playTime = 0.4f;
            setUp(a);
        });
    }
    // The frame shown at each sample time (-1 none), or 99 once the object is gone.
    std::vector<int> Sample(BaseSkillAnimation* a, const std::vector<double>& times) {
        engine::Ref<engine::GameObject> go = a->gameObject();
        std::vector<int> shown;
        // The times must rise, since the clock is only stepped forward.
        for (double t : times) {
            StepTo(t);
            // The object is tested first, so the renderer is not read for an animation that has
            // ended.
            shown.push_back(go ? ShownFrame(renderer.get()) : 99);
        }
        return shown;
    }
};

TEST_F(SkillAnimationTiming, FramesFollowThePassLoopHoldAndWait) {
    // In the one-shot, frame 0 lasts until 0.2 s, frames 1 and 2 until 0.3 and 0.4, and frame 3
    // until the object goes at 0.5. With a wait of 0.3 s, the blank lasts until 0.4, frame 0 until
    // 0.5, and the end comes at 0.8. Most samples fall midway between two changes, so the exact
    // frame in which a change lands does not matter.
    struct Case {
        const char* what;
        bool loop;
        bool selfDestroy;
        float afterTime;
        std::vector<double> times;
        std::vector<int> shown;
    } cases[] = {
        // Frame 0 stays two durations, the others one; the object goes one duration after the last frame.
        {"one-shot", false, true, 0, {0.005, 0.15, 0.25, 0.35, 0.45, 0.55}, {0, 0, 1, 2, 3, 99}},
        // After the first pass every frame, frame 0 included, stays one duration.
        {"loop", true, true, 0, {0.15, 0.45, 0.55, 0.65, 0.75, 0.85, 0.95}, {0, 3, 0, 1, 2, 3, 0}},
        {"hold", false, false, 0, {0.45, 0.55, 1.5}, {3, 3, 3}},
        // Blank through the wait and one duration more, then frame 0 for one duration only.
        {"wait", false, true, 0.3f, {0.005, 0.25, 0.35, 0.45, 0.55, 0.85}, {-1, -1, -1, 0, 1, 99}},
    };
    for (const Case& c : cases) {
        BaseSkillAnimation* a = Make([&](BaseSkillAnimation& x) {
            x.IsLoop = c.loop;
            x.isOneTimePlaySelfDestroy = c.selfDestroy;
            x.afterTime = c.afterTime;
        });
        // Earlier cases have already advanced the shared clock, so the sample offsets count from
        // here.
        const double start = engine::Time::time();
        std::vector<double> times;
        for (double t : c.times) times.push_back(start + t);
        EXPECT_EQ(Sample(a, times), c.shown) << c.what;
    }
}

TEST_F(SkillAnimationTiming, DestroyTimeFitsFramesAndEndsTheObject) {
    // In the short one-shot, 0.2 s over four frames gives 0.05 s a frame: frame 0 until 0.1, frame
    // 1 until 0.15, frame 2 until 0.2, when the object goes before frame 3 appears. In the long
    // loop the first pass takes 0.5 s and later ones 0.4 s, so the fifth starts at 1.7 and 1.95
    // falls in its frame 2.
    struct Case {
        const char* what;
        bool loop;
        bool selfDestroy;
        float destroyTime;
        std::vector<double> times;
        std::vector<int> shown;
    } cases[] = {
        // Shorter than a pass: 0.05 s a frame, gone at 0.2 s before the pass would end.
        {"short one-shot", false, true, 0.2f, {0.05, 0.125, 0.175, 0.21}, {0, 1, 2, 99}},
        // Longer on a loop: its own speed, gone at 2 s in the fifth pass.
        {"long loop", true, true, 2.0f, {0.55, 0.65, 1.95, 2.01}, {0, 1, 2, 99}},
        // Longer on a one-shot that holds: stretched to 0.25 s a frame, gone as frame 3 would come up.
        {"long hold", false, false, 1.0f, {0.45, 0.6, 0.9, 1.01}, {0, 1, 2, 99}},
        // Equal to the play time: timing unchanged, gone at the play time rather than a duration later.
        {"equal", false, true, 0.4f, {0.35, 0.41}, {2, 99}},
    };
    for (const Case& c : cases) {
        BaseSkillAnimation* a = Make([&](BaseSkillAnimation& x) {
            x.IsLoop = c.loop;
            x.isOneTimePlaySelfDestroy = c.selfDestroy;
        });
        // The animation is already active here, so the call has to adjust timing that was set up
        // on activation. No step has run yet, so start still matches the moment of creation.
        a->SetDestroyTime(c.destroyTime);
        const double start = engine::Time::time();
        std::vector<double> times;
        for (double t : c.times) times.push_back(start + t);
        EXPECT_EQ(Sample(a, times), c.shown) << c.what;
    }
}

TEST_F(SkillAnimationTiming, LifetimeDoesNotRunDuringTheWait) {
    // A loop does not end by itself, so the lifetime is what removes this one.
    BaseSkillAnimation* a = Make([](BaseSkillAnimation& x) {
        x.IsLoop = true;
        x.afterTime = 0.3f;
    });
    a->SetDestroyTime(0.5f);
    // Repeating the call must leave the end where it was: 0.3 s of wait plus 0.5 s of lifetime
    // gives 0.8, between the two checks below.
    a->SetDestroyTime(0.5f);
    engine::Ref<engine::GameObject> go = a->gameObject();
    StepTo(0.75);
    EXPECT_TRUE(go);
    StepTo(0.85);
    EXPECT_FALSE(go);
}

TEST_F(SkillAnimationTiming, HiddenEffectsStillTimeOut) {
    // Set before the animation is made, because the renderer is expected to be off before any step
    // has run.
    UIOption::ShowSkillEffect = 0;
    BaseSkillAnimation* a = Make([](BaseSkillAnimation&) {});
    engine::Ref<engine::GameObject> go = a->gameObject();
    EXPECT_FALSE(renderer->enabled());
    // The end comes at 0.5 s, just as for a visible one-shot, so hiding must not stop the frame
    // timing.
    StepTo(0.45);
    EXPECT_TRUE(go);
    StepTo(0.55);
    EXPECT_FALSE(go);
}

TEST_F(SkillAnimationTiming, ReplayRestartsOnlyALoop) {
    BaseSkillAnimation* loop = Make([](BaseSkillAnimation& x) { x.IsLoop = true; });
    StepTo(0.35);
    EXPECT_EQ(ShownFrame(renderer.get()), 2);
    // Frame 0 has to be back as soon as the call returns; no step runs before the check.
    loop->ReplayLoopAnimation();
    EXPECT_EQ(ShownFrame(renderer.get()), 0);
    EXPECT_EQ(loop->frameIndex, 0);

    BaseSkillAnimation* once = Make([](BaseSkillAnimation&) {});
    // This one was made at 0.35, so at 0.7 it is 0.35 s in and past frame 0. A restart would
    // therefore change what is compared.
    StepTo(0.7);
    const int index = once->frameIndex;
    const int shown = ShownFrame(renderer.get());
    once->ReplayLoopAnimation();
    EXPECT_EQ(once->frameIndex, index);
    EXPECT_EQ(ShownFrame(renderer.get()), shown);
}

TEST_F(SkillAnimationTiming, NoFrameTimeNeverStallsTheFrame) {
    // A play time of zero makes the frame duration zero, and time spent in steps of zero would
    // never run out. Getting through the three world steps is thus part of the test, besides the
    // frame each surviving animation rests on.
    struct Case {
        const char* what;
        bool loop;
        bool selfDestroy;
        bool alive;
        // Not read for the one-shot, whose object is gone by then.
        int shown;
    } cases[] = {
        {"one-shot ends", false, true, false, 0},
        {"hold shows its last frame", false, false, true, 3},
        {"loop stays on its frame", true, true, true, 0},
    };
    for (const Case& c : cases) {
        BaseSkillAnimation* a = MakeAnimation<BaseSkillAnimation>([&](BaseSkillAnimation& x) {
            x.playTime = 0;
            x.IsLoop = c.loop;
            x.isOneTimePlaySelfDestroy = c.selfDestroy;
        });
        engine::Ref<engine::GameObject> go = a->gameObject();
        world->Step(3);
        EXPECT_EQ(static_cast<bool>(go), c.alive) << c.what;
        if (c.alive) {
            EXPECT_EQ(ShownFrame(renderer.get()), c.shown) << c.what;
        }
    }
}

TEST_F(SkillAnimationTiming, MissingFramesAreReportedAndAOneShotEnds) {
    // Capturing must start before the animation is made, since the message is expected before the
    // first step. It carries the object's name, passed below as "Empty".
    engine::LogCapture log;
    BaseSkillAnimation* a = MakeAnimation<BaseSkillAnimation>(
        [](BaseSkillAnimation& x) {
            x.SpritesData.sprites.clear();
            x.playTime = 0.4f;
        },
        "Empty");
    engine::Ref<engine::GameObject> go = a->gameObject();
    EXPECT_TRUE(log.Contains("skillAnimationError : Empty"));
    world->Step();
    EXPECT_FALSE(go);
}

TEST_F(SkillAnimationTiming, ALifetimeOnAnAnimationWithoutFramesStillEndsIt) {
    BaseSkillAnimation* a = MakeAnimation<BaseSkillAnimation>([](BaseSkillAnimation& x) {
        x.SpritesData.sprites.clear();
        // Looping keeps the lack of frames from ending the object at once, as it does for a
        // one-shot, so the 0.2 s lifetime can be seen to end it.
        x.IsLoop = true;
    });
    a->SetDestroyTime(0.2f);
    engine::Ref<engine::GameObject> go = a->gameObject();
    StepTo(0.15);
    EXPECT_TRUE(go);
    StepTo(0.25);
    EXPECT_FALSE(go);
}

TEST_F(SkillAnimationTiming, ExtraRenderersStepWithTheMainOne) {
    engine::GameObject* extra = world->Create("Extra");
    auto* extraRenderer = extra->AddComponent<engine::SpriteRenderer>();
    BaseSkillAnimation* a = Make([&](BaseSkillAnimation& x) {
        x.isOneTimePlaySelfDestroy = false;
        BaseSkillAnimation::SubSkillAnimation sub;
        sub.spriteRenerer = extraRenderer;
        // Two frames against the main renderer's four: at 0.25 s both show frame 1, but at 0.35 s
        // the main one is on frame 2 and the extra one has run out. It must then go blank, not
        // hold its last frame.
        sub.spriteData.sprites = {effects_test::CastFrames()[0], effects_test::CastFrames()[1]};
        x.subSkillAnimations.push_back(sub);
    });
    (void)a;
    StepTo(0.25);
    EXPECT_EQ(ShownFrame(extraRenderer), 1);
    StepTo(0.35);
    EXPECT_EQ(ShownFrame(renderer.get()), 2);
    EXPECT_EQ(ShownFrame(extraRenderer), -1);
}

class SkillEffectParts : public effects_test::EffectsTest {};

TEST_F(SkillEffectParts, FollowsTheParentMountAndKeepsTheLastTurnWhenItIsGone) {
    auto* parent = MakeActor({0, 0}, "Caster");
    engine::GameObject* mount = world->Create("Mount", parent->transform());
    parent->_effectMount = mount->transform();
    mount->transform()->SetEulerAngles({0, 180, 0});
    auto* a = MakeAnimation<SkillEffectAnimation>([&](SkillEffectAnimation& x) {
        x.playTime = 0.4f;
        x.IsLoop = true;
        x.followParentDirect = true;
    });
    // Assigned after activation, so the mount's turn is picked up while stepping.
    a->parentEntity = parent;
    world->Step();
    EXPECT_FLOAT_EQ(a->transform()->eulerAngles().y, 180);
    engine::Object::Destroy(parent->gameObject());
    // With the parent and its mount gone, the effect must neither read them nor fall back to a
    // turn of zero.
    world->Step(2);
    EXPECT_FLOAT_EQ(a->transform()->eulerAngles().y, 180);
    const int before = a->frameIndex;
    // Losing the parent must not freeze the animation either, so the frame index has to move on.
    StepTo(0.45);
    EXPECT_NE(a->frameIndex, before);
}

TEST_F(SkillEffectParts, RandomRotationTurnsOnceAndSpeedTurnsEveryFrame) {
    auto make = [&](bool random) {
        engine::GameObject* go = world->Create("Spin");
        go->SetActive(false);
        engine::GameObject* part = world->Create("Part", go->transform());
        // The component sits on the outer object but turns the child given as RotateObject, which
        // is why the child's transform is returned.
        auto* r = go->AddComponent<SkillEffectRotaion>();
        r->isRandomRotate = random;
        r->RotateObject = part->transform();
        r->RotaionSpeed = 3;
        go->SetActive(true);
        return part->transform();
    };
    engine::Transform* random = make(true);
    // Read before any step, so the random turn must already have been made on activation. The
    // speed of 3 is set here as well and must have no effect in this mode.
    const float first = random->localEulerAngles().z;
    EXPECT_GE(first, 0);
    EXPECT_LE(first, 360);
    engine::Transform* steady = make(false);
    world->Step(10);
    EXPECT_FLOAT_EQ(random->localEulerAngles().z, first);
    // The speed counts degrees per frame, not per second: ten steps of 3 give 30.
    EXPECT_FLOAT_EQ(steady->localEulerAngles().z, 30);
}

TEST_F(SkillEffectParts, SubAnimationShowsTheAskedFrameOrNothing) {
    ScriptableCharacterSprites set;
    set.spriteInfos[0].sprites = {{"a0"}, {"a1"}};
    set.spriteInfos[2].sprites = {{"c0"}};
    engine::GameObject* go = world->Create("Shadow");
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    auto* sub = go->AddComponent<SubAnimation>();
    sub->renderer = r;
    struct Case {
        int type;
        int index;
        const char* shown;
    } cases[] = {{0, 1, "a1"}, {2, 0, "c0"}, {2, 1, nullptr}, {7, 0, nullptr}, {0, -1, nullptr}};
    for (const Case& c : cases) {
        // The numbers from the previous case are still held here, so setting sprites must also
        // cope with a pair that has no sprite.
        sub->SetSpritesToAnimate(&set);
        sub->ChangeSprite(c.type, c.index);
        EXPECT_EQ(sub->animationType, c.type);
        EXPECT_EQ(sub->spriteIndex, c.index);
        const std::string shown = r->sprite ? r->sprite->reference : "";
        EXPECT_EQ(shown, c.shown ? c.shown : "") << c.type << " " << c.index;
    }
    // Numbers kept without a set are shown from the next set.
    sub->SetSpritesToAnimate(nullptr);
    sub->ChangeSprite(0, 1);
    EXPECT_EQ(r->sprite, nullptr);
    sub->SetSpritesToAnimate(&set);
    ASSERT_NE(r->sprite, nullptr);
    EXPECT_EQ(r->sprite->reference, "a1");

    r->color = {0.2f, 0.4f, 0.6f, 1};
    // Fading replaces the alpha and leaves the tint as it was.
    sub->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(r->color.r, 0.2f);
    EXPECT_FLOAT_EQ(r->color.a, 0.5f);
    // The argument runs opposite to the renderer's flag: true switches the renderer off and false
    // switches it on.
    sub->IsEnable(true);
    EXPECT_FALSE(r->enabled());
    sub->IsEnable(false);
    EXPECT_TRUE(r->enabled());
}

TEST_F(SkillEffectParts, ParticleMovesToItsMarkerOverItsTime) {
    struct Case {
        float moveTime;
        double at;
        float x;
    } cases[] = {{0.5f, 0.25, 2}, {0.5f, 0.6, 4}, {0, 0.01, 4}};
    for (const Case& c : cases) {
        engine::GameObject* root = world->Create("Effect");
        engine::GameObject* marker = world->Create("End", root->transform());
        marker->transform()->SetLocalPosition({4, 0, 0});
        // Particle and marker share a parent, so their local positions can be compared directly.
        engine::GameObject* go = world->Create("Particle", root->transform());
        go->SetActive(false);
        auto* p = go->AddComponent<MoveSkillParticle>();
        p->MoveTime = c.moveTime;
        p->EndPosition = marker->transform();
        // Activated once the time and marker are set, so the move starts with both known.
        go->SetActive(true);
        const double start = engine::Time::time();
        StepTo(start + c.at);
        EXPECT_NEAR(go->transform()->localPosition().x, c.x, 0.05f) << c.moveTime << " " << c.at;
    }
}

}  // namespace
