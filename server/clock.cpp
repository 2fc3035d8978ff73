#include "server/clock.hpp"

#include <fmt/format.h>

#include <charconv>
#include <ctime>
#include <stdexcept>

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

YearRange DateYears() {
    using namespace std::chrono;
    static const YearRange years{
        static_cast<int>(year_month_day(floor<days>(TimePoint::min())).year()) + 1,
        static_cast<int>(year_month_day(floor<days>(TimePoint::max())).year()) - 1,
    };
    return years;
}

std::string DateTimeRule() {
    return fmt::format("a date and time of the calendar from year {} to {}, yyyy-MM-ddTHH:mm:ss", DateYears().first,
                       DateYears().last);
}

std::optional<TimePoint> ParseDateTime(std::string_view text) {
    constexpr std::string_view shape = "0000-00-00T00:00:00";
    if (text.size() != shape.size()) return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == '0' ? !digit : text[i] != shape[i] && !(shape[i] == 'T' && text[i] == ' ')) {
            return std::nullopt;
        }
    }
    auto number = [text](std::size_t at, std::size_t digits) {
        int value = 0;
        std::from_chars(text.data() + at, text.data() + at + digits, value);
        return value;
    };
    using namespace std::chrono;
    const year_month_day date{year{number(0, 4)}, month{static_cast<unsigned>(number(5, 2))},
                              day{static_cast<unsigned>(number(8, 2))}};
    const int h = number(11, 2), m = number(14, 2), s = number(17, 2);
    if (!date.ok() || h > 23 || m > 59 || s > 59) return std::nullopt;
    if (number(0, 4) < DateYears().first || number(0, 4) > DateYears().last) return std::nullopt;
    return sys_days(date) + hours(h) + minutes(m) + seconds(s);
}

IdGenerator::IdGenerator(const Clock& clock, std::optional<int> instance) : clock_(clock) {
    if (!instance) return;
    if (*instance < 0 || *instance >= kMaxInstances) {
        throw std::invalid_argument(fmt::format("the instance number must be 0 to {}", kMaxInstances - 1));
    }
    step_ = kMaxInstances;
    digit_ = *instance;
}

void IdGenerator::KeepAfter(std::string_view id) {
    // "yyyy-MM-ddTHH:mm:ss" with a fraction of up to six digits and the "Z"; as Next makes them (and seeded rows).
    if (id.size() < 20 || id.back() != 'Z') return;
    const auto second = ParseDateTime(id.substr(0, 19));
    if (!second || id[10] != 'T') return;
    int64_t fraction = 0;
    const std::string_view digits = id.substr(19, id.size() - 20);
    if (!digits.empty()) {
        if (digits.front() != '.' || digits.size() < 2 || digits.size() > 7) return;
        for (const char c : digits.substr(1)) {
            if (c < '0' || c > '9') return;
            fraction = fraction * 10 + (c - '0');
        }
        for (std::size_t shown = digits.size() - 1; shown < 6; ++shown) fraction *= 10;
    }
    const int64_t micros = Micros(*second) + fraction;
    int64_t last = lastMicros_.load(std::memory_order_relaxed);
    do {
        if (last >= micros) return;
    } while (!lastMicros_.compare_exchange_weak(last, micros, std::memory_order_relaxed));
}

std::string IdGenerator::Next() {
    const int64_t now = Micros(clock_.Now());
    int64_t last = lastMicros_.load(std::memory_order_relaxed);
    int64_t next = 0;
    do {
        next = now > last ? now : last + 1;
        if (step_ > 1) {
            // Up to the next microsecond whose last digit is the instance's.
            const int64_t digit = ((next % step_) + step_) % step_;
            next += (digit_ - digit + step_) % step_;
        }
    } while (!lastMicros_.compare_exchange_weak(last, next, std::memory_order_relaxed));
    // Ids come many to a second: the date and time of the second are formatted once for all of a thread's ids in it.
    struct Shown {
        bool set = false;
        int64_t second = 0;
        std::string text;
    };
    thread_local Shown shown;
    const int64_t second = next >= 0 ? next / 1000000 : (next - 999999) / 1000000;
    if (!shown.set || second != shown.second) {
        shown.text = Format(second * 1000000, 0);
        shown.text.pop_back();  // the 'Z'
        shown.second = second;
        shown.set = true;
    }
    const auto micros = static_cast<unsigned>(next - second * 1000000);
    std::string id;
    id.reserve(shown.text.size() + 8);
    id.append(shown.text);
    char fraction[8] = {'.', 0, 0, 0, 0, 0, 0, 'Z'};
    for (int i = 6, rest = static_cast<int>(micros); i >= 1; --i, rest /= 10)
        fraction[i] = static_cast<char>('0' + rest % 10);
    id.append(fraction, sizeof fraction);
    return id;
}

}  // namespace server
