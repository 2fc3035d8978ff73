/*
 * Checks that calendar fields come out right for given epoch seconds, and that game time and
 * calendar time follow whatever clocks are injected. Time moves here when a test steps the world
 * or advances a manual clock, so exact values can be expected. The wall clock that Clock uses is
 * shared static state, so a test that installs its own has to take it out again.
 */
#include "engine/core/clock.hpp"

#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "tests/support/headless_world.hpp"

using namespace engine;
using tamer_test::HeadlessWorld;

TEST(ClockCore, CalendarFieldsOfUtcTimes) {
    struct Case {
        int64_t epoch;
        DateTime expected;
    };
    // The last two fields are the day of the year, from 1, and the weekday, with Sunday as 0: 29
    // February 2000 is day 31 + 29 = 60, a Tuesday. -1 must land on the last second of 1969.
    const Case cases[] = {
        {0, {1970, 1, 1, 0, 0, 0, 0, 1, 4}},
        {951782400, {2000, 2, 29, 0, 0, 0, 0, 60, 2}},
        {1704067199, {2023, 12, 31, 23, 59, 59, 0, 365, 0}},
        {1735689599, {2024, 12, 31, 23, 59, 59, 0, 366, 2}},
        {-1, {1969, 12, 31, 23, 59, 59, 0, 365, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.epoch);
        EXPECT_EQ(Clock::ToUtc(ManualWallClock::FromEpochSeconds(c.epoch)), c.expected);
    }
}

TEST(ClockCore, InjectedClocksDriveGameAndWallTime) {
    HeadlessWorld world(0.5);
    world.wallClock().SetLocalOffset(std::chrono::hours(9));
    double start = Clock::GameTime();
    world.Step(4);
    EXPECT_DOUBLE_EQ(Clock::GameTime() - start, 2.0);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 2.0);
    EXPECT_DOUBLE_EQ(Clock::UtcNowSeconds(), HeadlessWorld::kDefaultUtcStart + 2.0);
    DateTime local = Clock::LocalNow();
    EXPECT_EQ(local.hour, 9);
    EXPECT_EQ(local.second, 2);
    EXPECT_EQ(Clock::UtcDateTime().hour, 0);
}

TEST(ClockCore, AFollowingCalendarMovesWithItsGameClockFromWhereTheCalendarStood) {
    ManualWallClock wall(ManualWallClock::FromEpochSeconds(1'800'000'000), std::chrono::hours(9));
    Clock::SetWallClock(&wall);
    ManualClock game(100.0);
    // Takes its starting point from the wall clock installed by now, so SetWallClock has to come
    // first.
    FollowingWallClock calendar(game);
    // The calendar it started from moves on by itself; the following one only with its game clock.
    wall.Advance(std::chrono::milliseconds(5000));
    EXPECT_EQ(calendar.UtcNow(), ManualWallClock::FromEpochSeconds(1'800'000'000));
    game.Advance(900.25);
    EXPECT_EQ(calendar.UtcNow(), ManualWallClock::FromEpochSeconds(1'800'000'900) + std::chrono::milliseconds(250));
    // wall is a local, so Clock must let go of its pointer before the test returns.
    Clock::SetWallClock(nullptr);
}
