/*
 * Steps tweens through a headless world in quarter-second frames and checks the values they write,
 * how often their callbacks fire and what their handles answer. Tweens on plain variables read and
 * write locals through captured references, while others move, scale or rotate the transform of a
 * created object. The usual path is to build the world, make the tween, step some frames and then
 * read the variable, the counters and the handle. A handle tests false once its tween is dead,
 * which is how kills are told from pauses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/tween/tweens.hpp"
#include "tests/support/headless_world.hpp"

using namespace engine;
using tamer_test::HeadlessWorld;

namespace {

// Quarter-second frames add up exactly, so positions land on the times the tests name.
constexpr double kFrame = 0.25;

// Counts calls through a lambda that holds this, so a Counter must stay where it is for as long as
// a tween may still call it; a copy would not see the calls.
struct Counter {
    int calls = 0;
    TweenCallback Callback() {
        return [this] { ++calls; };
    }
};

// Eases linearly, so expected values can be worked out by hand: start + (end - start) * time /
// duration. From 2 to 6 over one second, the first frame gives 2 + 4 * 0.25 = 3. The start is
// whatever the variable holds, as no start value is passed in.
TweenHandle LinearFloat(float& value, float end, float duration) {
    return Tweens::To<float>([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
        .SetEase(Ease::Linear);
}

}  // namespace

TEST(TweenPlay, ValueReachesItsEndAndCompletesOnce) {
    HeadlessWorld world(kFrame);
    float value = 0.0f;
    Counter completed;
    TweenHandle tween = LinearFloat(value, 10.0f, 1.0f).OnComplete(completed.Callback());
    // Two frames are 0.5 s of 1 s, so the value is 10 * 0.5 = 5.
    world.Step(2);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_TRUE(tween.IsPlaying());
    world.Step(2);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completed.calls, 1);
    EXPECT_FALSE(tween) << "killed on completion";
    world.Step(4);
    EXPECT_EQ(completed.calls, 1);
    tween.Restart();
    tween.Complete();
    EXPECT_EQ(completed.calls, 1) << "a dead handle does nothing";
}

TEST(TweenPlay, CompletionFiresOnceWhenKeptAlive) {
    HeadlessWorld world(kFrame);
    float value = 0.0f;
    Counter completed;
    // Auto-kill is turned off so the handle outlives the end and can be completed, moved and
    // restarted afterwards.
    TweenHandle tween = LinearFloat(value, 4.0f, 0.5f).SetAutoKill(false).OnComplete(completed.Callback());
    // Five frames make 1.25 s, well past the 0.5 s end. The Complete and Goto below land on an end
    // already reached and must not report it a second time.
    world.Step(5);
    tween.Complete();
    tween.Goto(0.5);
    world.Step(2);
    EXPECT_EQ(completed.calls, 1);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsPlaying());
    tween.Restart();
    world.Step(2);
    EXPECT_EQ(completed.calls, 2) << "a new run completes anew";
}

TEST(TweenPlay, LoopsRestartYoyoAndIncremental) {
    struct Case {
        LoopType type;
        int loops;
        double time;
        float expected;
    };
    // Loops last one second, so the whole part of the time is the loop and the rest the place in
    // it. Yoyo at 1.25 is 0.25 into the way back: 10 - 2.5 = 7.5. Incremental at 1.5 adds one full
    // loop: 10 + 5 = 15. At the very end the last loop's final value holds, so Restart with 2
    // loops gives 10 at 2.0, not 0, and Yoyo ends at 0 after two loops but at 10 after three.
    const Case cases[] = {
        {LoopType::Restart, 2, 0.5, 5.0f},      {LoopType::Restart, 2, 1.25, 2.5f},
        {LoopType::Restart, 2, 2.0, 10.0f},     {LoopType::Yoyo, 2, 0.75, 7.5f},
        {LoopType::Yoyo, 2, 1.25, 7.5f},        {LoopType::Yoyo, 2, 1.75, 2.5f},
        {LoopType::Yoyo, 2, 2.0, 0.0f},         {LoopType::Yoyo, 3, 3.0, 10.0f},
        {LoopType::Incremental, 3, 1.5, 15.0f}, {LoopType::Incremental, 3, 3.0, 30.0f},
        {LoopType::Yoyo, -1, 5.5, 5.0f},        {LoopType::Restart, -1, 7.25, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " loops " << c.loops << " at "
                                        << c.time);
        // A new world for each case keeps the tween of one case from running on in the next.
        HeadlessWorld world(kFrame);
        float value = 0.0f;
        LinearFloat(value, 10.0f, 1.0f).SetLoops(c.loops, c.type);
        world.StepSeconds(c.time);
        EXPECT_FLOAT_EQ(value, c.expected);
    }
}

TEST(TweenPlay, InfiniteLoopsNeverCompleteButCountEachLoop) {
    HeadlessWorld world(kFrame);
    float value = 0.0f;
    Counter completed, loops;
    // A count of -1 loops without end. Ten seconds of half-second loops make 20 step completions,
    // the last one falling exactly on the final frame.
    TweenHandle tween = LinearFloat(value, 1.0f, 0.5f)
                            .SetLoops(-1, LoopType::Yoyo)
                            .OnComplete(completed.Callback())
                            .OnStepComplete(loops.Callback());
    world.StepSeconds(10.0);
    EXPECT_EQ(completed.calls, 0);
    EXPECT_EQ(loops.calls, 20);
    EXPECT_EQ(tween.CompletedLoops(), 20);
    tween.Complete();
    EXPECT_TRUE(tween.IsPlaying()) << "infinite loops cannot be completed";
}

TEST(TweenPlay, GotoShowsThatTimeAndPausesUnlessAsked) {
    HeadlessWorld world(kFrame);
    float value = 0.0f;
    Counter completed;
    TweenHandle tween = LinearFloat(value, 10.0f, 2.0f).SetDelay(5.0f).OnComplete(completed.Callback());
    // Goto counts from the end of the delay, not from the creation of the tween: 0.5 s of 2 s
    // gives 2.5 although 5 s of delay are still unserved.
    tween.Goto(0.5);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_FALSE(tween.IsPlaying());
    world.Step(4);
    EXPECT_FLOAT_EQ(value, 2.5f);
    // With the second argument true the tween plays on: 1.0 s plus two frames is 1.5 s of 2 s, so
    // 7.5.
    tween.Goto(1.0, true);
    world.Step(2);
    EXPECT_FLOAT_EQ(value, 7.5f) << "playing on from there, the delay skipped";
    // A time before the start is held at 0.
    tween.Goto(-3.0);
    EXPECT_FLOAT_EQ(value, 0.0f);
    // Moves the value off zero first, so the check after the NaN shows that NaN goes to the start
    // and does not merely leave the value alone.
    tween.Goto(1.0);
    tween.Goto(std::nan(""));
    EXPECT_FLOAT_EQ(value, 0.0f);
    // A time past the end is held at the end, and getting there by Goto completes and kills the
    // tween at once, with no frame stepped.
    tween.Goto(99.0);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completed.calls, 1);
    EXPECT_FALSE(tween);
}

TEST(TweenPlay, DelayIsWaitedBeforeTheFirstLoopAndAgainOnRestart) {
    HeadlessWorld world(kFrame);
    float value = 0.0f;
    Counter started;
    TweenHandle tween = LinearFloat(value, 1.0f, 1.0f).SetDelay(0.5f).SetLoops(2).OnStart(started.Callback());
    world.Step(1);
    EXPECT_EQ(started.calls, 0);
    // The second frame uses up the delay exactly and leaves no time for the tween itself: OnStart
    // fires while the value is still 0.
    world.Step(1);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(started.calls, 1) << "started as the delay ends";
    world.Step(1);
    EXPECT_FLOAT_EQ(value, 0.25f);
    // Five frames after the delay make 1.25 s, which is 0.25 s into the second loop. Another delay
    // between the loops would hold the value back.
    world.Step(4);
    EXPECT_FLOAT_EQ(value, 0.25f) << "the second loop starts without the delay";
    tween.Restart();
    EXPECT_EQ(value, 0.0f);
    // The restart waits the 0.5 s delay again, so these two frames move nothing and the third
    // gives 0.25.
    world.Step(2);
    EXPECT_EQ(value, 0.0f);
    world.Step(1);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(started.calls, 2);
    // Passing false leaves the delay out, so a single frame is enough to reach 0.25.
    tween.Restart(false);
    world.Step(1);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST(TweenPlay, ReversesFromWhereItStands) {
    HeadlessWorld world(kFrame);
    float value = 0.0f;
    Counter completed, rewound;
    TweenHandle tween = LinearFloat(value, 10.0f, 1.0f).OnComplete(completed.Callback()).OnRewind(rewound.Callback());
    world.Step(2);
    // Turns round at 0.5 s, so one frame leads back to 0.25 s and the value 2.5; it does not jump
    // to the end first.
    tween.PlayBackwards();
    world.Step(1);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_TRUE(tween.IsBackwards());
    world.Step(1);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_EQ(rewound.calls, 1);
    EXPECT_FALSE(tween.IsPlaying());
    // Reaching the start backwards stops the tween but keeps it alive: OnRewind does not repeat in
    // later frames, OnComplete stays silent, and the handle can still play forward.
    world.Step(3);
    EXPECT_EQ(rewound.calls, 1);
    EXPECT_EQ(completed.calls, 0);
    tween.PlayForward();
    world.Step(4);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completed.calls, 1);
}

TEST(TweenPlay, PauseHoldsAndRewindShowsTheStart) {
    HeadlessWorld world(kFrame);
    float value = 2.0f;
    Counter started;
    TweenHandle tween = LinearFloat(value, 6.0f, 1.0f).OnStart(started.Callback());
    world.Step(1);
    tween.Pause();
    world.Step(3);
    EXPECT_FLOAT_EQ(value, 3.0f);
    tween.TogglePause();
    world.Step(1);
    EXPECT_FLOAT_EQ(value, 4.0f);
    // Rewind writes the start value straight away and leaves the tween paused, so it takes Play to
    // go on.
    tween.Rewind();
    EXPECT_FLOAT_EQ(value, 2.0f);
    EXPECT_FALSE(tween.IsPlaying());
    world.Step(2);
    EXPECT_FLOAT_EQ(value, 2.0f);
    tween.Play();
    world.Step(2);
    EXPECT_FLOAT_EQ(value, 4.0f) << "the start captured at the first run is kept";
    // A run after Rewind counts as a new start, so OnStart has fired twice.
    EXPECT_EQ(started.calls, 2);
}

TEST(TweenPlay, SpeedBasedDurationsComeFromTheDistance) {
    HeadlessWorld world(kFrame);
    GameObject* go = world.Create("mover");
    // With SetSpeedBased the 5 is a speed in units per second. The distance from the origin to (3,
    // 4, 0) is 5, so the tween lasts one second and is halfway, at (1.5, 2), after two frames.
    TweenHandle tween = Tweens::Move(go->transform(), Vector3(3, 4, 0), 5.0f).SetSpeedBased().SetEase(Ease::Linear);
    world.Step(2);
    EXPECT_DOUBLE_EQ(tween.Duration(), 1.0);
    EXPECT_NEAR(go->transform()->position().x, 1.5f, 1e-5f);
    EXPECT_NEAR(go->transform()->position().y, 2.0f, 1e-5f);
    world.Step(2);
    EXPECT_EQ(go->transform()->position(), Vector3(3, 4, 0));
    EXPECT_FALSE(tween);

    float value = 1.0f;
    Counter completed;
    // Start and end are both 1, so the 2 is a speed over no distance and the duration comes out as
    // zero.
    LinearFloat(value, 1.0f, 2.0f).SetSpeedBased().OnComplete(completed.Callback());
    world.Step(1);
    EXPECT_EQ(completed.calls, 1) << "no distance, no time";
}

TEST(TweenPlay, UnscaledTweensIgnoreTheTimeScale) {
    HeadlessWorld world(kFrame);
    float scaled = 0.0f, unscaled = 0.0f;
    LinearFloat(scaled, 1.0f, 1.0f);
    // SetUpdate(true) makes this tween run on unscaled time.
    LinearFloat(unscaled, 1.0f, 1.0f).SetUpdate(true);
    Time::SetTimeScale(0.0f);
    world.Step(2);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    Time::SetTimeScale(2.0f);
    // At scale 2 one frame is 0.5 s for the scaled tween, which had stood at 0, but still 0.25 s
    // for the other: 0.5 + 0.25 = 0.75.
    world.Step(1);
    EXPECT_FLOAT_EQ(scaled, 0.5f);
    EXPECT_FLOAT_EQ(unscaled, 0.75f);
}

TEST(TweenPlay, KilledWithItsTargetWithoutTouchingIt) {
    HeadlessWorld world(kFrame);
    GameObject* go = world.Create("icon");
    Ref<Transform> transform = go->transform();
    Counter completed, killed;
    TweenHandle scale =
        Tweens::Scale(go->transform(), 0.0f, 1.0f).OnComplete(completed.Callback()).OnKill(killed.Callback());
    int writes = 0;
    // The lambdas say nothing about an object, so the target is passed by hand; that link is what
    // ends this tween along with the object.
    TweenHandle generic = Tweens::To<float>(
        go, [] { return 0.0f; }, [&writes](float) { ++writes; }, 1.0f, 1.0f);
    world.Step(1);
    EXPECT_EQ(writes, 1);
    Object::Destroy(go);
    world.Step(1);
    EXPECT_FALSE(transform);
    int writesAtDeath = writes;
    // Eight frames are two seconds, longer than either tween, so one that was still alive would
    // have written again or completed by now.
    world.Step(8);
    EXPECT_EQ(writes, writesAtDeath);
    EXPECT_FALSE(scale);
    EXPECT_FALSE(generic);
    EXPECT_EQ(completed.calls, 0);
    EXPECT_EQ(killed.calls, 1);
}

TEST(TweenPlay, PausedTweensAlsoDieWithTheirTarget) {
    HeadlessWorld world(kFrame);
    GameObject* go = world.Create("icon");
    TweenHandle tween = Tweens::LocalMove(go->transform(), Vector3(1, 0, 0), 1.0f);
    tween.Pause();
    // A paused tween writes nothing, yet it must still leave the manager when its target goes, or
    // dead entries would pile up.
    Object::Destroy(go);
    world.Step(2);
    EXPECT_FALSE(tween);
    EXPECT_EQ(TweenManager::Get(world.scene()).activeCount(), 0u);
}

TEST(TweenPlay, KillByTargetStopsOrCompletes) {
    HeadlessWorld world(kFrame);
    GameObject* a = world.Create("a");
    GameObject* b = world.Create("b");
    Tweens::LocalMove(a->transform(), Vector3(4, 0, 0), 1.0f).SetEase(Ease::Linear);
    Tweens::Scale(a->transform(), 2.0f, 1.0f);
    Tweens::LocalMove(b->transform(), Vector3(4, 0, 0), 1.0f).SetEase(Ease::Linear);
    world.Step(1);
    EXPECT_TRUE(Tweens::IsTweening(a->transform()));
    // Kill answers how many tweens it ended: the move and the scale on a. Without the second
    // argument the values stay where they are, so x keeps the 4 * 0.25 = 1 of the first frame.
    EXPECT_EQ(Tweens::Kill(a->transform()), 2);
    EXPECT_FALSE(Tweens::IsTweening(a->transform()));
    // Passing true takes the tween to its end before it dies, so x is 4 rather than 1.
    EXPECT_EQ(Tweens::Kill(b->transform(), true), 1);
    world.Step(2);
    EXPECT_FLOAT_EQ(a->transform()->localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(b->transform()->localPosition().x, 4.0f);
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

TEST(TweenPlay, RotationTakesTheShortWayUnlessToldOtherwise) {
    HeadlessWorld world(kFrame);
    GameObject* a = world.Create("a");
    GameObject* b = world.Create("b");
    a->transform()->SetLocalEulerAngles(Vector3(0, 0, 350));
    // From 350 to 10 the short way is 20 degrees forward, so the angle runs to 370 and passes 360
    // halfway instead of turning back by 340. The angles read back are not wrapped to one turn.
    Tweens::LocalRotate(a->transform(), Vector3(0, 0, 10), 1.0f).SetEase(Ease::Linear);
    // FastBeyond360 takes the 720 as written: two whole turns, one of them done at half time.
    Tweens::LocalRotate(b->transform(), Vector3(0, 0, 720), 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    world.Step(2);
    EXPECT_NEAR(a->transform()->localEulerAngles().z, 360.0f, 1e-3f);
    EXPECT_NEAR(b->transform()->localEulerAngles().z, 360.0f, 1e-3f);
    world.Step(2);
    EXPECT_NEAR(a->transform()->localEulerAngles().z, 370.0f, 1e-3f);
    EXPECT_NEAR(b->transform()->localEulerAngles().z, 720.0f, 1e-3f);
}

TEST(TweenPlay, PlainValuesOfEveryKind) {
    HeadlessWorld world(kFrame);
    int32_t count = 0;
    Vector2 point;
    Color color = Color::white();
    Color faded = Color(1, 0, 0, 1);
    Tweens::To<int32_t>([&] { return count; }, [&](int32_t v) { count = v; }, 3, 1.0f).SetEase(Ease::Linear);
    Tweens::To<Vector2>([&] { return point; }, [&](Vector2 v) { point = v; }, Vector2(2, -4), 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To<Color>([&] { return color; }, [&](Color c) { color = c; }, Color::black(), 1.0f).SetEase(Ease::Linear);
    // Fade moves alpha alone, so the red stays while alpha falls to 0.5. The null target ties the
    // tween to no object.
    Tweens::Fade(
        nullptr, [&] { return faded; }, [&](Color c) { faded = c; }, 0.0f, 1.0f)
        .SetEase(Ease::Linear);
    world.Step(2);
    EXPECT_EQ(count, 2) << "1.5 rounds half to even";
    EXPECT_EQ(point, Vector2(1, -2));
    EXPECT_EQ(color, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(faded, Color(1, 0, 0, 0.5f));
}

TEST(TweenPlay, CustomCurvesShapeTheTime) {
    HeadlessWorld world(kFrame);
    float byCurve = 0.0f, byFunction = 0.0f;
    // The curve is back at 0 when time runs out, so this tween finishes on its start value: 10 at
    // half time, 0 at the end. An ease need not end at 1.
    LinearFloat(byCurve, 10.0f, 1.0f).SetEase(AnimationCurve{Keyframe(0, 0), Keyframe(0.5f, 1), Keyframe(1, 0)});
    LinearFloat(byFunction, 10.0f, 1.0f).SetEase([](float t) { return t * t; });
    world.Step(2);
    EXPECT_FLOAT_EQ(byCurve, 10.0f);
    EXPECT_FLOAT_EQ(byFunction, 2.5f);
    world.Step(2);
    EXPECT_FLOAT_EQ(byCurve, 0.0f);
    EXPECT_FLOAT_EQ(byFunction, 10.0f);
}

TEST(TweenPlay, ZeroDurationCompletesOnTheFirstStep) {
    HeadlessWorld world(kFrame);
    float value = 0.0f;
    Counter completed;
    // The delay still applies to a tween without duration. The frame that ends it, the second,
    // also writes the end value and completes.
    LinearFloat(value, 7.0f, 0.0f).SetDelay(0.5f).OnComplete(completed.Callback());
    world.Step(1);
    EXPECT_EQ(value, 0.0f);
    world.Step(1);
    EXPECT_EQ(value, 7.0f);
    EXPECT_EQ(completed.calls, 1);
}

TEST(TweenPlay, CallbacksMayKillOrRestartTheirOwnTween) {
    HeadlessWorld world(kFrame);
    float a = 0.0f, b = 0.0f;
    // Declared before it is assigned because the callback captures the handle itself; the callback
    // first runs in a later Step, when the handle is set.
    TweenHandle killer;
    killer = LinearFloat(a, 1.0f, 1.0f).OnUpdate([&] { killer.Kill(); });
    // OnUpdate comes after the value is written, so the first frame's 0.25 stays, and the second
    // frame finds the tween dead.
    world.Step(2);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FALSE(killer);

    int runs = 0;
    TweenHandle again;
    // A restart from OnComplete has to win over auto-kill, so the kill can only be settled after
    // the callback returns. Three runs of two frames fill the six steps, and the third, not
    // restarted, is killed.
    again = LinearFloat(b, 1.0f, 0.5f).OnComplete([&] {
        if (++runs < 3) again.Restart();
    });
    world.Step(6);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(again);
    EXPECT_FLOAT_EQ(b, 1.0f);
}

TEST(TweenPlay, TweensMadeByCallbacksStartNextFrame) {
    HeadlessWorld world(kFrame);
    float first = 0.0f, second = 0.0f;
    LinearFloat(first, 1.0f, 0.25f).OnComplete([&] { LinearFloat(second, 1.0f, 1.0f); });
    // The first tween ends within this frame and its callback creates the second, which gets no
    // time from the frame it was born in; otherwise it would already stand at 0.25.
    world.Step(1);
    EXPECT_EQ(first, 1.0f);
    EXPECT_EQ(second, 0.0f);
    world.Step(1);
    EXPECT_FLOAT_EQ(second, 0.25f);
}

TEST(TweenPlay, SceneUnloadEndsTweensQuietly) {
    HeadlessWorld world(kFrame);
    SceneManager::RegisterScene("Other", [](Scene&) {});
    GameObject* kept = world.Create("kept");
    Object::DontDestroyOnLoad(kept);
    GameObject* dropped = world.Create("dropped");
    Counter killed;
    TweenHandle keptTween = Tweens::LocalMove(kept->transform(), Vector3(1, 0, 0), 1.0f).SetEase(Ease::Linear);
    TweenHandle droppedTween = Tweens::LocalMove(dropped->transform(), Vector3(1, 0, 0), 1.0f);
    float value = 0.0f;
    // Has no target object, so it ends with the scene in which it was made.
    TweenHandle free = LinearFloat(value, 1.0f, 1.0f).OnKill(killed.Callback());
    SceneManager::LoadScene("Other");
    world.Step(2);
    EXPECT_FALSE(droppedTween);
    EXPECT_FALSE(free);
    // An unload drops tweens without calling OnKill, unlike the destruction of a target, which
    // does call it.
    EXPECT_EQ(killed.calls, 0);
    EXPECT_TRUE(keptTween);
    // The tween on the kept object loses no time to the load: both frames count, 2 * 0.25 = 0.5.
    EXPECT_FLOAT_EQ(kept->transform()->localPosition().x, 0.5f);
}
