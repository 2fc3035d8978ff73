#include "server/clock.hpp"

#include <fmt/format.h>

#include <ctime>

namespace server {

namespace {
std::string Format(int64_t micros, int fractionDigits) {
    int64_t seconds = micros / 1000000;
    int64_t fraction = micros % 1000000;
    if (fraction < 0) {
        fraction += 1000000;
        seconds -= 1;
    }
    std::time_t tt = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    std::string out = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    if (fractionDigits == 3) out += fmt::format(".{:03}", fraction / 1000);
    if (fractionDigits == 6) out += fmt::format(".{:06}", fraction);
    out += 'Z';
    return out;
}

int64_t Micros(TimePoint t) {
    return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}
}  // namespace

std::string FormatUtc(TimePoint t, int fractionDigits) { return Format(Micros(t), fractionDigits); }

int64_t UnixSeconds(TimePoint t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

std::string IdGenerator::Next() {
    int64_t now = Micros(clock_.Now());
    std::lock_guard lock(mutex_);
    lastMicros_ = now > lastMicros_ ? now : lastMicros_ + 1;
    return Format(lastMicros_, 6);
}

}  // namespace server
