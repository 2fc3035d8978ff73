#include <gtest/gtest.h>

#include <chrono>

#include "server/clock.hpp"

using namespace std::chrono_literals;

namespace {

server::TimePoint At(int64_t micros) { return server::TimePoint(std::chrono::microseconds(micros)); }

}  // namespace

TEST(IdGenerator, IdsAreTheClockWithMicrosecondsAndStrictlyIncreasing) {
    // 2021-12-29T06:04:29.999998Z
    const int64_t start = 1640757869999998;
    server::ManualClock clock(At(start));
    server::IdGenerator ids(clock);
    // The clock standing still or stepping back still gives increasing ids, across the turn of a second.
    EXPECT_EQ(ids.Next(), "2021-12-29T06:04:29.999998Z");
    EXPECT_EQ(ids.Next(), "2021-12-29T06:04:29.999999Z");
    EXPECT_EQ(ids.Next(), "2021-12-29T06:04:30.000000Z");
    clock.Set(At(start - 5'000'000));
    EXPECT_EQ(ids.Next(), "2021-12-29T06:04:30.000001Z");
    clock.Set(At(start + 60'000'000 + 2));
    EXPECT_EQ(ids.Next(), "2021-12-29T06:05:30.000000Z");
    EXPECT_EQ(ids.Next(), server::FormatUtc(At(start + 60'000'000 + 3), 6));
    clock.Advance(std::chrono::hours(24 * 3) + 123456us);
    EXPECT_EQ(ids.Next(), "2022-01-01T06:05:30.123456Z");
}
