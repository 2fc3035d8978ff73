/*
 * Parses the service's date and version texts and makes random GUIDs. ParseServerDate works from
 * left to right: fixed-position fields first, then an optional fraction, then an optional zone,
 * and it yields a UTC time point. The functions keep no state, and bad input shows in the return
 * value rather than as an exception.
 */
#include "game/data/server_date.hpp"

#include <sodium.h>

#include <charconv>
#include <string>

namespace game {

namespace {

// Checks the digits first because from_chars alone would accept a minus sign or stop early at a
// stray character. On failure out keeps its value.
bool ReadNumber(std::string_view text, size_t at, size_t digits, int& out) {
    if (at + digits > text.size()) return false;
    for (size_t i = at; i < at + digits; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    std::from_chars(text.data() + at, text.data() + at + digits, out);
    return true;
}

}  // namespace

std::optional<std::chrono::system_clock::time_point> ParseServerDate(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The length test must come before text[4] and the later separators are read, since shorter
    // texts would be indexed past their end.
    if (!ReadNumber(text, 0, 4, y) || text.size() < 19 || text[4] != '-' || !ReadNumber(text, 5, 2, mo) ||
        text[7] != '-' || !ReadNumber(text, 8, 2, d) || (text[10] != 'T' && text[10] != ' ') ||
        !ReadNumber(text, 11, 2, h) || text[13] != ':' || !ReadNumber(text, 14, 2, mi) || text[16] != ':' ||
        !ReadNumber(text, 17, 2, s))
        return std::nullopt;
    // Second 60 is let through for leap seconds and rolls over: 23:59:60 becomes 00:00:00 of the
    // next day.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return std::nullopt;
    size_t at = 19;
    int64_t micros = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        // Each digit is worth a tenth of the one before: ".25" gives 200000 + 50000 microseconds.
        // After six digits scale is 0, so further digits are consumed but ignored.
        int64_t scale = 100000;
        size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            if (scale > 0) micros += (text[at] - '0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == start) return std::nullopt;
    }
    int offsetMinutes = 0;
    if (at < text.size()) {
        if (text[at] == 'Z' && at + 1 == text.size()) {
            ++at;
        } else if ((text[at] == '+' || text[at] == '-') && text.size() == at + 6 && text[at + 3] == ':') {
            int oh = 0, om = 0;
            if (!ReadNumber(text, at + 1, 2, oh) || !ReadNumber(text, at + 4, 2, om)) return std::nullopt;
            // Kept as minutes ahead of UTC and subtracted at the end: 12:00 with "+09:00" gives
            // 540, hence 03:00 UTC.
            offsetMinutes = (oh * 60 + om) * (text[at] == '-' ? -1 : 1);
            at = text.size();
        } else {
            return std::nullopt;
        }
    }
    using namespace std::chrono;
    year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Catches days the plain range test allows, such as 31 April.
    if (!ymd.ok()) return std::nullopt;
    system_clock::time_point t = sys_days(ymd) + hours(h) + minutes(mi) + seconds(s) + microseconds(micros);
    return t - minutes(offsetMinutes);
}

int MajorVersionOf(std::string_view version) {
    std::string_view head = version.substr(0, version.find('.'));
    int value = 0;
    auto [end, ec] = std::from_chars(head.data(), head.data() + head.size(), value);
    // The whole head must be digits: "2.10" gives 2, but "2b.1" gives 0, as do an empty head and
    // an overflowing number.
    if (ec != std::errc() || end != head.data() + head.size()) return 0;
    return value;
}

std::string NewGuidText() {
    unsigned char b[16];
    // A negative result means failure; 1 only says the library was already initialised. Failure
    // gives an empty string.
    if (sodium_init() < 0) return {};
    randombytes_buf(b, sizeof b);
    // Sets the version 4 and variant bits of a random GUID; the other 122 bits stay random.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += hex[b[i] >> 4];
        out += hex[b[i] & 15];
    }
    return out;
}

}  // namespace game
