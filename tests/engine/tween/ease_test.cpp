/*
 * Checks the functions that map a tween's time to its progress, and the keyframe curves that can
 * be evaluated in a similar way. Known points of the ease formulas are compared in a table, and a
 * loop over the enum then checks the rules the eases share: start at 0, end at 1, clamp the time.
 * Flashes get a test of their own because their end value depends on a parameter. The curve tests
 * cover interpolation between keys, the values held outside them and the ordering of keys.
 */
#include "engine/tween/ease.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/fields.hpp"
#include "engine/tween/animation_curve.hpp"

using namespace engine;

TEST(TweenEase, TableOfValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The Out form mirrors the In form, 1 - In(1 - t): InQuad gives 0.25 at 0.5 and OutQuad 0.75.
    // The InOut forms squeeze In into the first half at half height, so InOutQuad at 0.25 is
    // InQuad(0.5) / 2 = 0.125. OutBounce at 1 / 2.75 is the moment it first touches 1.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.75f, 0.984375f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InOutCirc, 0.25f, (1.0f - std::sqrt(0.75f)) * 0.5f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::InOutBounce, 0.75f, 0.8828125f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " t " << c.t);
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 2e-5f);
    }
}

TEST(TweenEase, EveryCurveRunsFromZeroToOneAndClampsTime) {
    // Walks the enum by number, so it depends on the eases being numbered without gaps; a value
    // placed after InOutFlash would not be covered.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutFlash); ++e) {
        Ease ease = static_cast<Ease>(e);
        SCOPED_TRACE(e);
        // One flash, so the flashes end at 1 too.
        const EaseParams p{1.0f, 0.0f};
        EXPECT_NEAR(EvaluateEase(ease, 0.0f, p), 0.0f, 1e-6f);
        EXPECT_NEAR(EvaluateEase(ease, 1.0f, p), 1.0f, 1e-6f);
        EXPECT_EQ(EvaluateEase(ease, -2.0f, p), EvaluateEase(ease, 0.0f, p));
        EXPECT_EQ(EvaluateEase(ease, 3.0f, p), EvaluateEase(ease, 1.0f, p));
        // NaN time counts as 0. Equality also proves that the result isn't NaN, since NaN compares
        // unequal to everything.
        EXPECT_EQ(EvaluateEase(ease, std::numeric_limits<float>::quiet_NaN(), p), EvaluateEase(ease, 0.0f, p));
    }
}

TEST(TweenEase, BackAndElasticLeaveTheRange) {
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f), 1.0f);
    // A smaller overshoot stays closer to the line.
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f, {0.5f, 0.0f}), 1.0f);
    EXPECT_LT(EvaluateEase(Ease::OutBack, 0.7f, {0.5f, 0.0f}), EvaluateEase(Ease::OutBack, 0.7f));
    float highest = 0.0f;
    // Samples t from 0.01 to 0.99 and keeps the peak, because the test cares that the curve passes
    // 1, not where it does so.
    for (int i = 1; i < 100; ++i) highest = std::max(highest, EvaluateEase(Ease::OutElastic, i / 100.0f, {1.0f, 0.3f}));
    EXPECT_GT(highest, 1.0f);
}

TEST(TweenEase, FlashCountDecidesWhereItEnds) {
    struct Case {
        Ease ease;
        EaseParams params;
        float t;
        float expected;
    };
    // The first parameter is the number of flashes, each a straight run up or down. With 2 the
    // value climbs to 1 at t 0.5, is back at 0.5 by 0.75 and ends at 0; with 3 it ends at 1.
    // InFlash at 0.25 is halfway through its first flash, and 0.5 squared gives 0.25.
    const Case cases[] = {
        {Ease::Flash, {1.0f, 0.0f}, 0.5f, 0.5f},
        {Ease::Flash, {2.0f, 0.0f}, 0.5f, 1.0f},
        {Ease::Flash, {2.0f, 0.0f}, 0.75f, 0.5f},
        {Ease::Flash, {2.0f, 0.0f}, 1.0f, 0.0f},
        {Ease::Flash, {3.0f, 0.0f}, 2.0f / 3.0f, 0.0f},
        {Ease::Flash, {3.0f, 0.0f}, 1.0f, 1.0f},
        {Ease::Flash, {3.0f, 1.0f}, 2.0f / 3.0f, 2.0f / 3.0f},
        {Ease::InFlash, {2.0f, 0.0f}, 0.25f, 0.25f},
        {Ease::OutFlash, {2.0f, 0.0f}, 0.25f, 0.75f},
        {Ease::InOutFlash, {2.0f, 0.0f}, 0.75f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " flashes "
                                        << c.params.overshootOrAmplitude << " t " << c.t);
        EXPECT_NEAR(EvaluateEase(c.ease, c.t, c.params), c.expected, 1e-5f);
    }
}

TEST(TweenAnimationCurve, HermiteBetweenKeysAndHeldOutside) {
    AnimationCurve straight{Keyframe(0, 0, 0, 1), Keyframe(1, 1, 1, 0)};
    AnimationCurve flat{Keyframe(0, 0), Keyframe(1, 1)};
    // Grows past full size at 80 % and settles at 1.
    AnimationCurve overshoot{Keyframe(0, 0, 0.5f, 0.5f), Keyframe(0.8f, 1.05f), Keyframe(1, 1, 0.5f, 0.5f)};
    // An infinite tangent turns the segment into a step: the value stays 2 right up to the next
    // key, then becomes 5.
    AnimationCurve step{Keyframe(0, 2, 0, std::numeric_limits<float>::infinity()), Keyframe(1, 5)};
    struct Case {
        const AnimationCurve* curve;
        float t;
        float expected;
    };
    // Flat tangents give 3t² - 2t³, so 0.25 yields 0.1875 - 0.03125 = 0.15625. Tangents are slopes
    // per unit of time and scale with the segment's length: overshoot at 0.4 is halfway through a
    // 0.8 segment, so 1.05 / 2 + 0.125 * 0.8 * 0.5 = 0.575.
    const Case cases[] = {
        {&straight, 0.3f, 0.3f}, {&straight, -1.0f, 0.0f},   {&straight, 2.0f, 1.0f},   {&flat, 0.25f, 0.15625f},
        {&flat, 0.5f, 0.5f},     {&overshoot, 0.4f, 0.575f}, {&overshoot, 0.8f, 1.05f}, {&overshoot, 1.0f, 1.0f},
        {&step, 0.99f, 2.0f},    {&step, 1.0f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f);
    }
    // A curve without keys evaluates to 0, and one with a single key holds that key's value at any
    // time.
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_EQ(AnimationCurve{Keyframe(0.5f, 3.0f)}.Evaluate(9.0f), 3.0f);
}

TEST(TweenAnimationCurve, KeysStaySortedHoweverTheyAreAdded) {
    AnimationCurve curve{Keyframe(1, 10), Keyframe(0, 0)};
    EXPECT_EQ(curve.keys().front().time, 0.0f);
    // AddKey returns the index where the key landed after sorting, here between times 0 and 1.
    EXPECT_EQ(curve.AddKey(0.5f, 20.0f), 1);
    EXPECT_EQ(curve.length(), 3);
    EXPECT_NEAR(curve.Evaluate(0.5f), 20.0f, 1e-5f);
    curve.RemoveKey(1);
    // An index out of range is ignored, so the length drops by one, not two.
    curve.RemoveKey(7);
    EXPECT_EQ(curve.length(), 2);
    // The arguments are start time, start value, end time, end value. Time 0.5 is a quarter of the
    // way, so 2 + 4 / 4 = 3.
    EXPECT_EQ(AnimationCurve::Linear(0, 2, 2, 6).Evaluate(0.5f), 3.0f);
    EXPECT_EQ(AnimationCurve::Constant(0, 1, 4).Evaluate(0.5f), 4.0f);
    EXPECT_NEAR(AnimationCurve::EaseInOut(0, 0, 2, 1).Evaluate(0.5f), 0.15625f, 1e-5f);
}
