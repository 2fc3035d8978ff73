/*
 * Checks double-to-integer conversion, hex colour parsing and small vector and scalar helpers
 * against fixed expected values. The first two tests walk a table of cases, with SCOPED_TRACE
 * naming the input in a failure, while the last calls the helpers directly. No test uses a result
 * of another.
 */
#include "engine/core/math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

TEST(MathCore, FloatToIntConversionsSaturateAndNaNGivesZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double v;
        int32_t floor, trunc, round, ceil;
    };
    // For 2147483647.5, floor and truncation land exactly on INT32_MAX, while round and ceil reach
    // 2147483648 and must be clamped back to it.
    const Case cases[] = {
        {2.7, 2, 2, 3, 3},
        {-2.7, -3, -2, -3, -2},
        {2.5, 2, 2, 2, 3},  // half to even
        {3.5, 3, 3, 4, 4},
        {-2.5, -3, -2, -2, -2},
        {nan, 0, 0, 0, 0},
        {inf, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {-inf, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
        {3e9, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {-3e9, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
        {2147483647.5, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(FloorToInt32(c.v), c.floor);
        EXPECT_EQ(TruncToInt32(c.v), c.trunc);
        // Shares the trunc column because it drops the fraction too: -2.7 becomes -2, not -3.
        EXPECT_EQ(SaturateToInt32(c.v), c.trunc);
        EXPECT_EQ(RoundToInt32(c.v), c.round);
        EXPECT_EQ(CeilToInt32(c.v), c.ceil);
    }
    EXPECT_EQ(FloorToInt64(1e30), INT64_MAX);
    EXPECT_EQ(TruncToInt64(-1e30), INT64_MIN);
    EXPECT_EQ(SaturateToInt64(nan), 0);
    EXPECT_EQ(FloorToInt64(-0.5), -1);
}

TEST(MathCore, ColorHexParsing) {
    struct Case {
        const char* text;
        bool ok;
        Color expected;
    };
    // The hash is optional, and eight digits add alpha: hex 80 is 128. Three or seven digits are
    // refused.
    const Case cases[] = {
        {"#FF0000", true, Color(1, 0, 0, 1)},
        {"00ff0080", true, Color::FromRGBA32(0, 255, 0, 128)},
        {"#fff", false, {}},
        {"#GG0000", false, {}},
        {"", false, {}},
        {"#FF00000", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = Color::ParseHex(c.text);
        // ASSERT leaves the test on a mismatch, so the dereference below can't meet an empty
        // result.
        ASSERT_EQ(parsed.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*parsed, c.expected);
        }
    }
    EXPECT_EQ(Color::FromRGBA32(18, 52, 86, 120).ToHexRGBA(), "12345678");
}

TEST(MathCore, VectorAndScalarHelpers) {
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 10), Vector2(3, 4));
    // The distance is 5, so a step of 2.5 goes halfway, while the step of 10 above stops at the
    // target.
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 2.5f), Vector2(1.5f, 2));
    EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(Vector2().normalized(), Vector2());
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    float vel = 0;
    float v = 0;
    // vel carries the speed from one call to the next; 200 steps of 0.02 cover 4 seconds.
    for (int i = 0; i < 200; ++i) v = Mathf::SmoothDamp(v, 10.0f, vel, 0.3f, Mathf::Infinity, 0.02f);
    EXPECT_NEAR(v, 10.0f, 0.01f);
}
