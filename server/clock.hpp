#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace server {

using TimePoint = std::chrono::system_clock::time_point;

// The service's UTC clock; tests inject a fixed or stepped one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint Now() const = 0;
};

class SystemClock final : public Clock {
public:
    TimePoint Now() const override { return std::chrono::system_clock::now(); }
};

// A clock that stays where it is set (tests).
class ManualClock final : public Clock {
public:
    explicit ManualClock(TimePoint start) : now_(start) {}
    TimePoint Now() const override {
        std::lock_guard lock(mutex_);
        return now_;
    }
    void Set(TimePoint t) {
        std::lock_guard lock(mutex_);
        now_ = t;
    }
    void Advance(std::chrono::system_clock::duration d) {
        std::lock_guard lock(mutex_);
        now_ += d;
    }

private:
    mutable std::mutex mutex_;
    TimePoint now_;
};

// "2021-12-29T06:04:29.681Z" with the given number of fraction digits (0, 3 or 6).
std::string FormatUtc(TimePoint t, int fractionDigits = 3);
int64_t UnixSeconds(TimePoint t);
// A wall-clock date and time "yyyy-MM-ddTHH:mm:ss" (or with a space for the "T") that exists on the calendar (no 13th
// month, no 30 February, no 25th hour) in a year of DateYears, read as if it were UTC; nothing for any other text.
std::optional<TimePoint> ParseDateTime(std::string_view text);
// The first and last whole years a TimePoint holds (1678 to 2261): the game keeps the service's dates as such time
// points too, and one beyond them would overflow.
struct YearRange {
    int first;
    int last;
};
YearRange DateYears();
// What ParseDateTime takes, for refusals: "a date and time of the calendar from year 1678 to 2261, ...".
std::string DateTimeRule();

// Several service instances sharing one database tell their ids apart by the last digit of the microseconds.
inline constexpr int kMaxInstances = 10;

// Row and account ids: UTC time texts with microseconds, strictly increasing within the process. An instance
// number (0 .. kMaxInstances - 1) makes every id's last digit that number, so ids of instances sharing a database
// never meet (each still makes 100,000 ids a second before running ahead of its clock); without one any digit is
// used.
class IdGenerator {
public:
    explicit IdGenerator(const Clock& clock, std::optional<int> instance = std::nullopt);
    std::string Next();
    // Every id made from now on comes after `id` (one made before, such as the newest stored one), whatever the
    // clock says: after a restart with the clock behind, ids still rise. A text that is no id changes nothing.
    void KeepAfter(std::string_view id);

private:
    const Clock& clock_;
    int step_ = 1;
    int digit_ = 0;
    // The last id's microsecond: taken by compare-and-swap, so that writers on many threads never queue for it.
    std::atomic<int64_t> lastMicros_{0};
};

}  // namespace server
