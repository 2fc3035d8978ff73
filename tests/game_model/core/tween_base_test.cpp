/*
 * Checks how a tween's factor moves between 0 and 1: timing, easing, loop styles, turns, the
 * finish callback and restarts. A probe tween records each sample as a value and a finished flag,
 * and a driver advances a clock and steps the tween by hand, so the expected factors can be worked
 * out on paper. The play call makes a step of its own that fixes the start time, so it can already
 * produce a sample. Tests that set no duration count on a default of one second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.hpp"
#include "tests/game/ui/tween_probe.hpp"
#include "tests/support/headless_world.hpp"

using namespace game;
using uifw_test::ProbeTween;
using uifw_test::TweenDriver;

namespace {

class TweenBaseTest : public ::testing::Test {
protected:
    TweenBaseTest() {
        tween = world.Create("tween")->AddComponent<ProbeTween>();
        // Off until a test starts it, so it stays idle when the last test steps the whole world.
        tween->SetEnabled(false);
        tween->onFinished = [this] { ++tween->finished; };
    }
    tamer_test::HeadlessWorld world;
    ProbeTween* tween = nullptr;
    TweenDriver driver;
};

TEST_F(TweenBaseTest, DelayAndDurationDecideWhenTheFactorMovesAndEnds) {
    struct Case {
        const char* name;
        float delay;
        float duration;
        float dt;
        int frames;
        float factor;
        bool playing;
        int finished;
        size_t samples;  // including the one from the play call itself
    };
    // A tween ends when the factor passes 1, not when it reaches it. With steps of 0.25 over one
    // second, step 4 lands on 1.0 and still plays; step 5 would give 1.25, which is clamped to 1
    // and finishes. With a delay of 0.5, step 1 stands at 0.25 and samples nothing, while step 2
    // reaches 0.5 and moves by its full 0.25.
    const Case cases[] = {
        {"runs its duration", 0.0f, 1.0f, 0.25f, 4, 1.0f, true, 0, 5},
        {"ends on the step past 1", 0.0f, 1.0f, 0.25f, 5, 1.0f, false, 1, 6},
        {"waits out its delay untouched", 0.5f, 1.0f, 0.25f, 1, 0.0f, true, 0, 0},
        {"moves on the step that reaches the start time", 0.5f, 1.0f, 0.25f, 2, 0.25f, true, 0, 1},
        {"zero duration ends at once", 0.0f, 0.0f, 0.25f, 0, 1.0f, false, 1, 1},
        {"zero duration ends after its delay", 0.5f, 0.0f, 0.25f, 2, 1.0f, false, 1, 1},
        {"a half-second tween", 0.0f, 0.5f, 0.125f, 5, 1.0f, false, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tween->samples.clear();
        tween->finished = 0;
        tween->delay = c.delay;
        tween->duration = c.duration;
        tween->ResetToBeginning();
        // Emptied again after the reset, so that the count begins with the play call.
        tween->samples.clear();
        driver.time = 0.0f;
        tween->Play(true);
        driver.Step(*tween, c.dt, c.frames);
        EXPECT_NEAR(tween->factorNow(), c.factor, 1e-5f);
        EXPECT_EQ(tween->IsPlaying(), c.playing);
        EXPECT_EQ(tween->finished, c.finished);
        EXPECT_EQ(tween->samples.size(), c.samples);
        if (c.finished) {
            EXPECT_TRUE(tween->samples.back().second);
        }
        tween->Stop();
    }
}

TEST_F(TweenBaseTest, EachMethodShapesTheFactor) {
    struct Case {
        TweenMethod method;
        bool steeper;
        float x;
        float expected;
    };
    // EaseIn at 0.5 is 1 - sin(45 degrees) = 0.292893, and the steeper form squares it to
    // 0.085786. Steeper EaseInOut starts from x itself and not from the sine result: 2 * 0.25 *
    // 0.25 = 0.125, mirrored to 0.875 at 0.75. BounceOut mirrors BounceIn, so at 0.5 it gives 1 -
    // 0.765625 = 0.234375.
    const Case cases[] = {
        {TweenMethod::Linear, false, 0.25f, 0.25f},
        {TweenMethod::Linear, true, 0.7f, 0.7f},
        {TweenMethod::EaseIn, false, 0.5f, 0.292893f},
        {TweenMethod::EaseIn, true, 0.5f, 0.085786f},
        {TweenMethod::EaseOut, false, 0.5f, 0.707107f},
        {TweenMethod::EaseOut, true, 0.5f, 0.914214f},
        {TweenMethod::EaseInOut, false, 0.25f, 0.090845f},
        {TweenMethod::EaseInOut, false, 0.5f, 0.5f},
        {TweenMethod::EaseInOut, true, 0.25f, 0.125f},
        {TweenMethod::EaseInOut, true, 0.75f, 0.875f},
        {TweenMethod::BounceIn, false, 0.0f, 0.0f},
        {TweenMethod::BounceIn, false, 0.5f, 0.765625f},
        {TweenMethod::BounceIn, false, 1.0f, 1.0f},
        {TweenMethod::BounceIn, false, 0.2f, 0.3025f},
        {TweenMethod::BounceOut, false, 0.0f, 0.0f},
        {TweenMethod::BounceOut, false, 0.5f, 0.234375f},
        {TweenMethod::BounceOut, false, 1.0f, 1.0f},
        // Outside 0..1 the factor is clamped before easing.
        {TweenMethod::Linear, false, 1.7f, 1.0f},
        {TweenMethod::EaseOut, false, -0.3f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " steep " << c.steeper << " x " << c.x);
        tween->method = c.method;
        tween->steeperCurves = c.steeper;
        tween->Sample(c.x, false);
        EXPECT_NEAR(tween->last(), c.expected, 1e-4f);
    }
}

TEST_F(TweenBaseTest, CurveMapsTheEasedFactorAndMayLeaveTheRange) {
    // The curve doubles its input and the result is not clamped. The default method has to leave
    // 0.5 unchanged for the first check to hold.
    tween->animationCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
    tween->Sample(0.5f, false);
    EXPECT_NEAR(tween->last(), 1.0f, 1e-5f);
    tween->Sample(1.0f, true);
    EXPECT_NEAR(tween->last(), 2.0f, 1e-5f);
}

TEST_F(TweenBaseTest, StylesLoopAndTurn) {
    struct Case {
        const char* name;
        TweenStyle style;
        bool loopDelay;
        std::vector<float> factors;  // after each 0.4 s step
        bool playing;
    };
    // The third step would reach 1.2. Once clamps it to 1, Loop keeps the fraction 0.2, and
    // PingPong reflects it to 1 - 0.2 = 0.8 and turns. With loop delay the end value is held for
    // that step, and the next one starts again at 0.
    const Case cases[] = {
        {"once", TweenStyle::Once, false, {0.4f, 0.8f, 1.0f}, false},
        {"loop keeps the fraction", TweenStyle::Loop, false, {0.4f, 0.8f, 0.2f, 0.6f}, true},
        {"loop with loop delay holds the end, then starts again",
         TweenStyle::Loop,
         true,
         {0.4f, 0.8f, 1.0f, 0.0f, 0.4f},
         true},
        {"ping-pong turns at both ends", TweenStyle::PingPong, false, {0.4f, 0.8f, 0.8f, 0.4f, 0.0f, 0.4f, 0.8f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tween->style = c.style;
        tween->isLoopDelay = c.loopDelay;
        tween->duration = 1.0f;
        tween->finished = 0;
        driver.time = 0.0f;
        // Playing forward starts again from 0, so the factor on which the previous case ended does
        // not carry over.
        tween->PlayForward();
        std::vector<float> seen;
        for (size_t i = 0; i < c.factors.size(); ++i) {
            driver.Step(*tween, 0.4f);
            seen.push_back(tween->factorNow());
        }
        ASSERT_EQ(seen.size(), c.factors.size());
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.factors[i], 1e-4f) << "step " << i;
        EXPECT_EQ(tween->IsPlaying(), c.playing);
        EXPECT_EQ(tween->finished, c.style == TweenStyle::Once ? 1 : 0);
        tween->Stop();
    }
}

TEST_F(TweenBaseTest, PingPongReversesTheDirection) {
    tween->style = TweenStyle::PingPong;
    tween->PlayForward();
    EXPECT_EQ(tween->direction(), 1);
    driver.Step(*tween, 0.6f, 2);
    EXPECT_EQ(tween->direction(), -1);
    EXPECT_NEAR(tween->factorNow(), 0.8f, 1e-5f);
}

TEST_F(TweenBaseTest, ReverseRunsBackFromWhereItStands) {
    tween->PlayForward();
    driver.Step(*tween, 0.25f, 2);
    ASSERT_NEAR(tween->factorNow(), 0.5f, 1e-5f);
    // Only the direction turns; the factor stays at 0.5. Two steps bring it to 0, which is not yet
    // past the end, so a third is needed to finish.
    tween->PlayReverse();
    EXPECT_EQ(tween->direction(), -1);
    EXPECT_NEAR(tween->factorNow(), 0.5f, 1e-5f);
    driver.Step(*tween, 0.25f, 2);
    EXPECT_NEAR(tween->factorNow(), 0.0f, 1e-5f);
    EXPECT_TRUE(tween->IsPlaying());
    driver.Step(*tween, 0.25f);
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_EQ(tween->finished, 1);
    EXPECT_EQ(tween->samples.back(), std::make_pair(0.0f, true));
}

TEST_F(TweenBaseTest, ReverseAtZeroFinishesOnItsFirstMovingStep) {
    tween->ResetToBeginning();
    tween->PlayReverse();
    // The play call's own step fixes the start; the first moving step takes the factor below 0.
    EXPECT_TRUE(tween->IsPlaying());
    driver.Step(*tween, 0.1f);
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_EQ(tween->finished, 1);
    EXPECT_EQ(tween->samples.back(), std::make_pair(0.0f, true));
}

TEST_F(TweenBaseTest, PlayForwardAfterReverseRestartsFromZero) {
    tween->PlayForward();
    driver.Step(*tween, 0.25f, 3);
    tween->PlayReverse();
    driver.Step(*tween, 0.25f);
    // The factor is 0.5 here, yet playing forward rewinds to 0, while PlayReverse goes on from
    // where the tween stands.
    tween->PlayForward();
    EXPECT_EQ(tween->direction(), 1);
    EXPECT_NEAR(tween->factorNow(), 0.0f, 1e-5f);
    driver.Step(*tween, 0.25f);
    EXPECT_NEAR(tween->factorNow(), 0.25f, 1e-5f);
}

TEST_F(TweenBaseTest, FinishCallbackRunsOncePerRunAndMayRestart) {
    int runs = 0;
    // Replaces the fixture's counter. The tween must have stopped before the callback runs, or a
    // restart from inside it could be undone. A run takes four steps of 0.3, so 20 steps would
    // reveal an unwanted third run.
    tween->onFinished = [&] {
        ++runs;
        EXPECT_FALSE(tween->IsPlaying());
        if (runs == 1) tween->PlayForward();
    };
    tween->PlayForward();
    driver.Step(*tween, 0.3f, 20);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(tween->IsPlaying());
    driver.Step(*tween, 0.3f, 5);
    EXPECT_EQ(runs, 2);
}

TEST_F(TweenBaseTest, StoppingClearsTheStartSoTheDelayIsWaitedAgain) {
    tween->delay = 0.5f;
    tween->PlayForward();
    driver.Step(*tween, 0.25f, 3);
    ASSERT_NEAR(tween->factorNow(), 0.5f, 1e-5f);
    tween->Stop();
    EXPECT_FALSE(tween->started());
    // Enabling is enough to start again: the next step sets a start time one full delay ahead, and
    // the factor waits at 0.5, where Stop left it.
    tween->SetEnabled(true);
    driver.Step(*tween, 0.25f);
    EXPECT_TRUE(tween->started());
    EXPECT_NEAR(tween->startAt(), driver.time + 0.5f, 1e-5f);
    EXPECT_NEAR(tween->factorNow(), 0.5f, 1e-5f);
}

TEST_F(TweenBaseTest, DelaySetFromValueShowsTheStartAtOnce) {
    tween->delay = 1.0f;
    tween->isDelaySetFromValue = true;
    tween->SetTweenFactor(0.6f);
    tween->PlayReverse();
    ASSERT_FALSE(tween->samples.empty());
    // The sample shows 0, although the factor stood at 0.6 and the run goes backwards.
    EXPECT_EQ(tween->samples.back(), std::make_pair(0.0f, false));
    tween->isDelaySetFromValue = false;
    tween->samples.clear();
    tween->Stop();
    tween->PlayReverse();
    EXPECT_TRUE(tween->samples.empty());
}

TEST_F(TweenBaseTest, AmountPerDeltaFollowsDurationChangesAndKeepsTheDirection) {
    struct Case {
        float duration;
        bool forward;
        float amount;
    };
    // The amount is 1 divided by the size of the duration, signed by the direction: 0.25 backwards
    // gives -4, and -0.5 counts as 0.5 and gives 2. A zero duration gives 1000, positive even when
    // played backwards.
    const Case cases[] = {{2.0f, true, 0.5f}, {0.25f, false, -4.0f}, {0.0f, false, 1000.0f}, {-0.5f, true, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        tween->Stop();
        tween->duration = c.duration;
        tween->Play(c.forward);
        EXPECT_NEAR(tween->amountPerDelta(), c.amount, 1e-4f);
    }
}

TEST_F(TweenBaseTest, ToggleTurnsBackWhenPartWay) {
    tween->PlayForward();
    driver.Step(*tween, 0.25f);
    tween->Stop();
    tween->Toggle();
    EXPECT_TRUE(tween->IsPlaying());
    EXPECT_EQ(tween->direction(), -1);
    tween->ResetToBeginning();
    tween->Toggle();
    EXPECT_EQ(tween->direction(), 1);
}

TEST_F(TweenBaseTest, TheFrameLoopPlaysAnEnabledTweenToItsEnd) {
    tamer_test::HeadlessWorld* w = &world;
    // There is no play call: a newly added tween starts by itself. One second of frames leaves
    // room beyond its half second for the step that passes the end.
    auto* live = w->Create("live")->AddComponent<ProbeTween>();
    live->duration = 0.5f;
    int done = 0;
    live->onFinished = [&] { ++done; };
    w->StepSeconds(1.0);
    EXPECT_FALSE(live->IsPlaying());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(live->samples.back(), std::make_pair(1.0f, true));
}

}  // namespace
