#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// Monotonic seconds.
class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual double Now() const = 0;
};

// Wall time: the current UTC time and the local offset from UTC at a given time.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::chrono::system_clock::time_point UtcNow() const = 0;
    virtual std::chrono::seconds LocalOffset(std::chrono::system_clock::time_point at) const = 0;
};

// A monotonic clock moved by hand: headless turbo runs advance it by each frame's delta so that game time follows
// simulated time; tests step it.
class ManualClock final : public MonotonicClock {
public:
    explicit ManualClock(double start = 0.0) : now_(start) {}
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }
    void Set(double seconds) { now_ = seconds; }

private:
    double now_;
};

// A wall clock set by hand (tests): a fixed UTC time and a fixed local offset.
class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(std::chrono::system_clock::time_point utc = {},
                             std::chrono::seconds localOffset = std::chrono::seconds(0))
        : utc_(utc), offset_(localOffset) {}
    std::chrono::system_clock::time_point UtcNow() const override { return utc_; }
    std::chrono::seconds LocalOffset(std::chrono::system_clock::time_point) const override { return offset_; }
    void Set(std::chrono::system_clock::time_point utc) { utc_ = utc; }
    void Advance(std::chrono::milliseconds d) { utc_ += d; }
    void SetLocalOffset(std::chrono::seconds offset) { offset_ = offset; }
    // Seconds since the Unix epoch.
    static std::chrono::system_clock::time_point FromEpochSeconds(int64_t s) {
        return std::chrono::system_clock::time_point(std::chrono::seconds(s));
    }

private:
    std::chrono::system_clock::time_point utc_;
    std::chrono::seconds offset_;
};

// A wall clock that moves with a monotonic clock from the instant it is made. A headless turbo run's calendar then
// follows its simulated time, so what compares the two (the guard against a device clock far from the server's,
// timers by date) sees one clock instead of a game time racing ahead of the calendar.
class FollowingWallClock final : public WallClock {
public:
    explicit FollowingWallClock(const MonotonicClock& clock);
    std::chrono::system_clock::time_point UtcNow() const override;
    std::chrono::seconds LocalOffset(std::chrono::system_clock::time_point at) const override;

private:
    const MonotonicClock& clock_;
    double start_;
    std::chrono::system_clock::time_point utcStart_;
};

// Calendar fields of a time point.
struct DateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfYear = 1;  // 1..366
    int dayOfWeek = 4;  // 0 = Sunday
    bool operator==(const DateTime&) const = default;
};

// The clocks the game reads. The game clock is monotonic seconds since the program started; the wall clocks give
// UTC and local calendar time. Tests inject their own (pointers are not owned; reset before they die).
class Clock {
public:
    static double GameTime();
    static std::chrono::system_clock::time_point UtcNow();
    static double UtcNowSeconds();  // since the Unix epoch
    static DateTime UtcDateTime();
    static DateTime LocalNow();
    static DateTime ToUtc(std::chrono::system_clock::time_point t);
    static DateTime ToLocal(std::chrono::system_clock::time_point t);

    // Null restores the system's clock.
    static void SetGameClock(const MonotonicClock* clock);
    static void SetWallClock(const WallClock* clock);
    static void SetUtcClockForTests(const WallClock* clock) { SetWallClock(clock); }
    static void ResetForTests();
};

}  // namespace engine
