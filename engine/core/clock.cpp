/*
 * Supplies game time and calendar time through two replaceable clocks. Reads go through Game() and
 * Wall(), which pick the injected clock if one is set and otherwise the system's. Calendar fields
 * come from one routine, Split, which treats its input as UTC; local time is made by shifting the
 * instant before splitting it. The injected pointers are shared by the whole program and are not
 * owned.
 */
#include "engine/core/clock.hpp"

#include <ctime>

namespace engine {
namespace {

class SystemMonotonic final : public MonotonicClock {
public:
    SystemMonotonic() : start_(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

std::chrono::seconds SystemLocalOffset(std::chrono::system_clock::time_point at) {
    std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

class SystemWall final : public WallClock {
public:
    std::chrono::system_clock::time_point UtcNow() const override { return std::chrono::system_clock::now(); }
    std::chrono::seconds LocalOffset(std::chrono::system_clock::time_point at) const override {
        return SystemLocalOffset(at);
    }
};

const SystemMonotonic& DefaultMonotonic() {
    // Zero is the moment of the first call here, not of program load. The object is never deleted,
    // so it can still be read while other statics are being destroyed.
    static const SystemMonotonic* clock = new SystemMonotonic;
    return *clock;
}
const SystemWall& DefaultWall() {
    static const SystemWall clock;
    return clock;
}

const MonotonicClock* g_game = nullptr;
const WallClock* g_wall = nullptr;

const MonotonicClock& Game() { return g_game ? *g_game : DefaultMonotonic(); }
const WallClock& Wall() { return g_wall ? *g_wall : DefaultWall(); }

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    // Counts days from 1 March of year 0, so a leap day falls at the end of its counted year and
    // month lengths follow one formula. For z = 0: era 4, doe 135080, yoe 369, doy 306, mp 10,
    // which gives day 1, month 1, year 369 + 1600 + 1 = 1970.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

DateTime Split(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    const int64_t ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
    // Rounds down for times before 1970, where plain division would round towards zero. For ms =
    // -1 this gives day -1, leaving msOfDay = 86399999, that is 23:59:59.999 on 31 December 1969.
    int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    int64_t msOfDay = ms - days * 86400000;
    DateTime dt;
    CivilFromDays(days, dt.year, dt.month, dt.day);
    dt.hour = static_cast<int>(msOfDay / 3600000);
    dt.minute = static_cast<int>(msOfDay / 60000 % 60);
    dt.second = static_cast<int>(msOfDay / 1000 % 60);
    dt.millisecond = static_cast<int>(msOfDay % 1000);
    static const int kCumulative[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    dt.dayOfYear = kCumulative[dt.month - 1] + dt.day + (dt.month > 2 && IsLeap(dt.year) ? 1 : 0);
    // Adding 11 after the first remainder keeps the sum positive for negative days: day 0 gives 4
    // and day -1 gives 3, a Wednesday.
    dt.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    return dt;
}

}  // namespace

// The starting UTC comes from whichever wall clock is installed at this moment and is not read
// again, so later changes to that clock have no effect. The monotonic clock is held by reference
// and must outlive this object.
FollowingWallClock::FollowingWallClock(const MonotonicClock& clock)
    : clock_(clock), start_(clock.Now()), utcStart_(Clock::UtcNow()) {}

std::chrono::system_clock::time_point FollowingWallClock::UtcNow() const {
    return utcStart_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                           std::chrono::duration<double>(clock_.Now() - start_));
}

std::chrono::seconds FollowingWallClock::LocalOffset(std::chrono::system_clock::time_point at) const {
    return SystemLocalOffset(at);
}

double Clock::GameTime() { return Game().Now(); }
std::chrono::system_clock::time_point Clock::UtcNow() { return Wall().UtcNow(); }
double Clock::UtcNowSeconds() { return std::chrono::duration<double>(UtcNow().time_since_epoch()).count(); }
DateTime Clock::UtcDateTime() { return ToUtc(UtcNow()); }
DateTime Clock::LocalNow() { return ToLocal(UtcNow()); }
DateTime Clock::ToUtc(std::chrono::system_clock::time_point t) { return Split(t); }
// The offset is asked for at t itself, not at the present, so a date in another season gets the
// offset that applied then.
DateTime Clock::ToLocal(std::chrono::system_clock::time_point t) { return Split(t + Wall().LocalOffset(t)); }
void Clock::SetGameClock(const MonotonicClock* clock) { g_game = clock; }
void Clock::SetWallClock(const WallClock* clock) { g_wall = clock; }
void Clock::ResetForTests() {
    g_game = nullptr;
    g_wall = nullptr;
}

}  // namespace engine
