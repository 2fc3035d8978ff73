#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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

TEST(IdGenerator, InstancesSharingADatabaseNeverMakeTheSameId) {
    // 2021-12-29T06:04:29.999995Z
    const int64_t start = 1640757869999995;
    server::ManualClock clock(At(start));
    server::IdGenerator first(clock, 3);
    server::IdGenerator second(clock, 7);
    EXPECT_EQ(first.Next(), "2021-12-29T06:04:30.000003Z");
    EXPECT_EQ(second.Next(), "2021-12-29T06:04:29.999997Z");
    std::set<std::string> seen;
    std::string lastFirst, lastSecond;
    for (int i = 0; i < 2000; ++i) {
        // The clock steps by less than ten microseconds, stands still and steps back now and then.
        clock.Advance(std::chrono::microseconds(i % 7 == 0 ? -40 : i % 4));
        for (auto* ids : {&first, &second}) {
            const std::string id = ids->Next();
            ASSERT_EQ(id.size(), 27u) << id;
            EXPECT_EQ(id[25], ids == &first ? '3' : '7') << id;
            std::string& last = ids == &first ? lastFirst : lastSecond;
            EXPECT_LT(last, id);
            last = id;
            EXPECT_TRUE(seen.insert(id).second) << id;
        }
    }
    EXPECT_THROW(server::IdGenerator(clock, 10), std::invalid_argument);
    EXPECT_THROW(server::IdGenerator(clock, -1), std::invalid_argument);
}

TEST(IdGenerator, ThreadsMakingIdsAtOnceNeverMakeTheSameOne) {
    // The clock stands still: every id past the first is one taken by counting on from the last.
    server::ManualClock clock(At(1640757869999000));
    server::IdGenerator ids(clock, 4);
    constexpr int kThreads = 8;
    constexpr int kEach = 2000;
    std::vector<std::vector<std::string>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) made[static_cast<std::size_t>(t)].push_back(ids.Next());
        });
    }
    for (auto& thread : threads) thread.join();
    std::set<std::string> seen;
    for (const auto& mine : made) {
        for (std::size_t i = 0; i < mine.size(); ++i) {
            EXPECT_EQ(mine[i][25], '4') << mine[i];
            if (i > 0) {
                EXPECT_LT(mine[i - 1], mine[i]);
            }
            seen.insert(mine[i]);
        }
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kEach));
}

TEST(IdGenerator, IdsComeAfterOneKeptWhateverTheClockSays) {
    // 2021-12-29T06:04:29.999998Z
    const int64_t start = 1640757869999998;
    server::ManualClock clock(At(start));
    server::IdGenerator ids(clock);
    // The newest id stored, an hour ahead of the clock.
    ids.KeepAfter("2021-12-29T07:04:29.123456Z");
    EXPECT_EQ(ids.Next(), "2021-12-29T07:04:29.123457Z");
    // Keeping an older one changes nothing; seeded rows' shorter fractions and texts that are no id are read or
    // left alone.
    ids.KeepAfter("2021-12-29T06:00:00.000000Z");
    EXPECT_EQ(ids.Next(), "2021-12-29T07:04:29.123458Z");
    ids.KeepAfter("2021-12-29T08:00:00.5Z");
    EXPECT_EQ(ids.Next(), "2021-12-29T08:00:00.500001Z");
    ids.KeepAfter("2021-12-29T09:00:00Z");
    EXPECT_EQ(ids.Next(), "2021-12-29T09:00:00.000001Z");
    for (const char* none : {"", "x", "2099-12-29 09:00:00.000000Z", "2099-12-29T09:00:00.0000000Z",
                             "2099-12-29T09:00:00.12a456Z", "2099-13-29T09:00:00.000000Z", "2099-12-29T09:00:00"}) {
        ids.KeepAfter(none);
    }
    EXPECT_EQ(ids.Next(), "2021-12-29T09:00:00.000002Z");
    // An instance's ids keep their last digit.
    server::IdGenerator third(clock, 3);
    third.KeepAfter("2021-12-29T07:04:29.123456Z");
    EXPECT_EQ(third.Next(), "2021-12-29T07:04:29.123463Z");
}
