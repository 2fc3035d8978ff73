/*
 * Checks sequences, which place tweens, pauses and callbacks on one timeline and drive them
 * together. Most tests build a sequence, step a headless world in frames of 0.25 s and compare
 * plain floats or logged events with the position reached. Once placed, a tween is ruled by its
 * sequence: it follows the sequence's time, loops and ease, and dies with it. Sequences have to be
 * filled before they start, as later additions are refused.
 */
#include "engine/tween/sequence.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/tween/tweens.hpp"
#include "tests/support/headless_world.hpp"

using namespace engine;
using tamer_test::HeadlessWorld;

namespace {

constexpr double kFrame = 0.25;

// Tweens a caller's float with linear ease, so expected values are simple proportions. The float
// is captured by reference and must stay alive while the tween can still run.
TweenHandle Linear(float& value, float end, float duration) {
    return Tweens::To<float>([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
        .SetEase(Ease::Linear);
}

}  // namespace

TEST(TweenSequence, AppendJoinInsertAndCallbacksKeepTheirTimes) {
    HeadlessWorld world(kFrame);
    float x = 0.0f, y = 0.0f, z = 0.0f;
    std::vector<std::string> events;
    SequenceHandle seq = Tweens::Sequence();
    // Append puts a tween at the end of the timeline, while Join starts it together with the one
    // appended last. So x runs 0 to 1 s and 1 to 2 s, y runs 1 to 1.5 s, and the interval moves
    // the end to 2.5 s, where the callback sits. Insert uses an absolute time and the delay adds
    // to it, so z runs from 0.75 to 1.25 s.
    seq.Append(Linear(x, 1.0f, 1.0f))
        .Append(Linear(x, 3.0f, 1.0f))
        .Join(Linear(y, 4.0f, 0.5f))
        .AppendInterval(0.5)
        .AppendCallback([&] { events.push_back("callback"); })
        .Insert(0.5, Linear(z, 1.0f, 0.5f).SetDelay(0.25f))
        .OnComplete([&] { events.push_back("complete"); });
    EXPECT_DOUBLE_EQ(seq.Duration(), 2.5);
    struct Expect {
        double time;
        float x, y, z;
    };
    const Expect expects[] = {
        {0.25, 0.25f, 0, 0},      {0.75, 0.75f, 0, 0},     {1.0, 1.0f, 0, 0.5f},
        {1.25, 1.5f, 2.0f, 1.0f}, {1.5, 2.0f, 4.0f, 1.0f}, {2.0, 3.0f, 4.0f, 1.0f},
    };
    double now = 0.0;
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.time);
        // The table holds absolute times, so the world is stepped by the difference from the
        // previous row.
        world.StepSeconds(e.time - now);
        now = e.time;
        EXPECT_FLOAT_EQ(x, e.x);
        EXPECT_FLOAT_EQ(y, e.y);
        EXPECT_FLOAT_EQ(z, e.z);
    }
    EXPECT_TRUE(events.empty());
    world.Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"callback", "complete"}));
    // Without SetAutoKill(false) a finished sequence is removed and its handle turns false.
    EXPECT_FALSE(seq);
}

TEST(TweenSequence, JumpingToTheEndRunsEveryEntryInOrder) {
    HeadlessWorld world(kFrame);
    GameObject* go = world.Create("mover");
    std::vector<std::string> events;
    SequenceHandle seq = Tweens::Sequence();
    seq.Append(Tweens::LocalMove(go->transform(), Vector3(1, 0, 0), 1.0f).OnComplete([&] { events.push_back("a"); }))
        .AppendCallback([&] { events.push_back("middle"); })
        .Append(Tweens::LocalMove(go->transform(), Vector3(1, 5, 0), 1.0f).SetEase(Ease::Linear).OnStart([&] {
            events.push_back("b starts at x " + std::to_string(static_cast<int>(go->transform()->localPosition().x)));
        }))
        .SetAutoKill(false);
    seq.Complete();
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 5, 0));
    // A jump must still play the entries one after another: the second move reads its start value
    // when it begins, and x is 1 only if the first move has already ended.
    EXPECT_EQ(events, (std::vector<std::string>{"a", "middle", "b starts at x 1"}));
    seq.Goto(1.5);
    EXPECT_EQ(go->transform()->localPosition().y, 2.5f) << "the second move started from the first one's end";
    seq.Rewind();
    EXPECT_EQ(go->transform()->localPosition(), Vector3(0, 0, 0));
}

TEST(TweenSequence, CallbacksRunOncePerPassInEitherDirection) {
    HeadlessWorld world(kFrame);
    float value = 0.0f;
    int atStart = 0, atMiddle = 0;
    SequenceHandle seq = Tweens::Sequence();
    seq.AppendCallback([&] { ++atStart; })
        .Append(Linear(value, 1.0f, 1.0f))
        .AppendCallback([&] { ++atMiddle; })
        .Append(Linear(value, 0.0f, 1.0f))
        .SetAutoKill(false);
    world.Step(1);
    EXPECT_EQ(atStart, 1);
    // Five frames make 1.25 s, past the callback at 1 s. The next four run beyond the end at 2 s
    // and must not fire it again.
    world.Step(4);
    EXPECT_EQ(atMiddle, 1);
    world.Step(4);
    EXPECT_EQ(atMiddle, 1);
    seq.PlayBackwards();
    // Eight frames cover the full 2 s backwards, passing the middle callback and the one at time 0
    // once more.
    world.Step(8);
    EXPECT_EQ(atMiddle, 2);
    EXPECT_EQ(atStart, 2);
    EXPECT_EQ(value, 0.0f);
    seq.Restart();
    world.Step(1);
    EXPECT_EQ(atStart, 3);
}

TEST(TweenSequence, RestartLoopsResetTheirTweensAndYoyoPlaysBack) {
    HeadlessWorld world(kFrame);
    float restart = 0.0f, yoyo = 0.0f;
    int restartCalls = 0;
    SequenceHandle r = Tweens::Sequence();
    r.Append(Linear(restart, 1.0f, 0.5f)).Append(Linear(restart, 3.0f, 0.5f)).AppendCallback([&] { ++restartCalls; });
    r.SetLoops(3);
    SequenceHandle y = Tweens::Sequence();
    y.Append(Linear(yoyo, 1.0f, 0.5f)).Append(Linear(yoyo, 3.0f, 0.5f)).SetLoops(2, LoopType::Yoyo);
    // After 1.25 s the restarting sequence is 0.25 s into its second run, so its first tween is
    // half done at 0.5 and starts from 0 again, not from 3. The yoyo is 0.25 s into its way back,
    // at timeline position 0.75, halfway between 1 and 3.
    world.Step(5);
    EXPECT_FLOAT_EQ(restart, 0.5f);
    EXPECT_FLOAT_EQ(yoyo, 2.0f);
    EXPECT_EQ(restartCalls, 1);
    world.Step(2);
    EXPECT_FLOAT_EQ(restart, 2.0f) << "second run of the second tween";
    EXPECT_FLOAT_EQ(yoyo, 0.5f);
    world.Step(5);
    EXPECT_EQ(restartCalls, 3);
    EXPECT_FLOAT_EQ(restart, 3.0f);
    EXPECT_FLOAT_EQ(yoyo, 0.0f);
}

TEST(TweenSequence, NestedSequencesAndEasedTimelines) {
    HeadlessWorld world(kFrame);
    float a = 0.0f, b = 0.0f;
    SequenceHandle inner = Tweens::Sequence();
    inner.Append(Linear(a, 2.0f, 1.0f));
    SequenceHandle outer = Tweens::Sequence();
    // The ease bends the whole timeline of 2 s, not the single tweens. At 1 s, progress 0.5
    // squared is 0.25, which is position 0.5 s and still inside the interval. At 1.5 s, 0.75
    // squared is 0.5625, or 1.125 s, so b is at 0.125 and a at 0.25.
    outer.AppendInterval(1.0).Append(inner).Join(Linear(b, 1.0f, 1.0f)).SetEase(Ease::InQuad);
    world.Step(4);
    EXPECT_FLOAT_EQ(b, 0.0f) << "a quarter of the eased timeline is not yet at the second second";
    world.Step(2);
    EXPECT_FLOAT_EQ(b, 0.125f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    world.Step(2);
    EXPECT_FLOAT_EQ(a, 2.0f);
}

TEST(TweenSequence, NestedTweensIgnoreTheirOwnControls) {
    HeadlessWorld world(kFrame);
    float value = 0.0f;
    TweenHandle tween = Linear(value, 1.0f, 1.0f);
    SequenceHandle seq = Tweens::Sequence();
    seq.Append(tween);
    // None of these three calls may take effect, as the tween now belongs to the sequence; the
    // value stays at 0 and the handle stays active.
    tween.Pause();
    tween.Kill();
    tween.Goto(1.0);
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(tween.IsActive());
    world.Step(2);
    EXPECT_FLOAT_EQ(value, 0.5f);
    seq.Kill();
    EXPECT_FALSE(tween) << "killed with its sequence";
}

TEST(TweenSequence, RefusesWhatItCannotHold) {
    HeadlessWorld world(kFrame);
    LogCapture log;
    float value = 0.0f;
    SequenceHandle a = Tweens::Sequence();
    SequenceHandle b = Tweens::Sequence();
    // Four refusals follow from here: b can't hold a, which already holds it, a can't hold itself,
    // fresh already belongs to b, and running has been moved off its start. Each sequence
    // therefore ends up with one entry.
    a.Append(b);
    b.Append(a);
    a.Append(a);
    TweenHandle fresh = Linear(value, 1.0f, 1.0f);
    b.Append(fresh);
    a.Append(fresh);
    TweenHandle running = Linear(value, 1.0f, 1.0f);
    running.Goto(0.5, true);
    a.Append(running);
    EXPECT_EQ(log.Count("Sequence Append refused"), 4);
    EXPECT_EQ(static_cast<Sequence*>(a.get())->tweens().size(), 1u);
    EXPECT_EQ(static_cast<Sequence*>(b.get())->tweens().size(), 1u);
    // One frame is enough to start the sequence, and from then on its contents are fixed.
    world.Step(1);
    ASSERT_TRUE(a);
    a.Append(Linear(value, 1.0f, 1.0f));
    EXPECT_TRUE(log.Contains("the sequence has already started"));
}

TEST(TweenSequence, ATweenWhoseTargetDiesIsSkippedAndTheRestPlaysOn) {
    HeadlessWorld world(kFrame);
    GameObject* doomed = world.Create("doomed");
    float value = 0.0f;
    SequenceHandle seq = Tweens::Sequence();
    seq.Append(Tweens::LocalMove(doomed->transform(), Vector3(5, 0, 0), 1.0f)).Join(Linear(value, 1.0f, 1.0f));
    world.Step(1);
    // Destroyed in the middle of its move. The joined tween must go on to 0.75 after three frames,
    // and the sequence must still finish on time.
    Object::Destroy(doomed);
    world.Step(2);
    EXPECT_FLOAT_EQ(value, 0.75f);
    world.Step(1);
    EXPECT_FALSE(seq);
}

TEST(TweenSequence, ALoopingOrSpeedBasedTweenInsideBecomesFinite) {
    HeadlessWorld world(kFrame);
    LogCapture log;
    float a = 0.0f, b = 0.0f;
    SequenceHandle seq = Tweens::Sequence();
    // An endless loop would leave the sequence without an end, so it is counted as a single run of
    // 1 s. The speed-based tween keeps 0.5 as a plain duration, which makes 1.5 s in total, and
    // each of the two changes is logged.
    seq.Append(Linear(a, 1.0f, 1.0f).SetLoops(-1)).Append(Linear(b, 1.0f, 0.5f).SetSpeedBased());
    EXPECT_DOUBLE_EQ(seq.Duration(), 1.5);
    EXPECT_EQ(log.Count("placed in a sequence"), 2);
}
