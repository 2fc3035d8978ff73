#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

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

// Row and account ids: UTC time texts with microseconds, strictly increasing within the process.
class IdGenerator {
public:
    explicit IdGenerator(const Clock& clock) : clock_(clock) {}
    std::string Next();

private:
    const Clock& clock_;
    std::mutex mutex_;
    int64_t lastMicros_ = 0;
    // The last id's second, and its text without the fraction.
    int64_t secondShown_ = 0;
    std::string secondText_;
};

}  // namespace server
