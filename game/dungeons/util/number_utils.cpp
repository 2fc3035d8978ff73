/*
 * Turns a number into a short text by finding its decimal exponent, dividing by the largest
 * fitting unit step and appending a suffix from a table. Steps are four digits in Korean and three
 * otherwise. The two suffix tables are built on first use and then shared by all calls.
 */
#include "game/dungeons/util/number_utils.hpp"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/missions/util/game_util.hpp"

namespace game {

namespace {

// Enough for the whole range of a double: its largest exponent is 308, and 308 / 3 gives index
// 102, the last of 103 entries.
constexpr int UnitCount = 103;

// Letter suffixes counted like spreadsheet columns: A..Z, AA..AZ, BA..
std::string LetterSuffix(int n) {
    std::string s;
    ++n;
    while (n > 0) {
        --n;
        s.insert(s.begin(), static_cast<char>('A' + n % 26));
        n /= 26;
    }
    return s;
}

const std::vector<std::string>& KoreanUnits() {
    static const std::vector<std::string> units = [] {
        std::vector<std::string> u{"", "만", "억", "조", "경", "해", "자", "양", "구", "간", "정", "재", "극"};
        // After the thirteen written units, index 13 onwards continues with A, B and so on.
        for (int i = 0; static_cast<int>(u.size()) < UnitCount; ++i) u.push_back(LetterSuffix(i));
        return u;
    }();
    return units;
}

const std::vector<std::string>& LetterUnits() {
    static const std::vector<std::string> units = [] {
        std::vector<std::string> u{""};
        for (int i = 0; static_cast<int>(u.size()) < UnitCount; ++i) u.push_back(LetterSuffix(i));
        return u;
    }();
    return units;
}

// The value's decimal exponent as its scientific form with `decimals` decimals reads it (rounding may carry).
int ScientificExponent(double value, int decimals) {
    const std::string s = fmt::format("{:.{}e}", value, decimals);
    return std::atoi(s.c_str() + s.find('e') + 1);
}

// Cut off before printing, since the format alone would round 999.6 up to 1000.
std::string Truncated(double value) { return fmt::format("{:.0f}", std::trunc(value)); }

const std::string& Unit(const std::vector<std::string>& units, int index) {
    // An index outside the table gives an empty suffix; it is static because a reference to it is
    // returned.
    static const std::string none;
    return index >= 0 && index < static_cast<int>(units.size()) ? units[index] : none;
}

}  // namespace

std::string NumberUtils::ToUnitString(double value) { return ToUnitString(value, GameUtil::GetLanguageCode() == "ko"); }

std::string NumberUtils::ToUnitString(double value, bool korean) {
    if (std::isnan(value)) return "0";
    // Catches small negative values too, which would otherwise be cut to "-0".
    if (value > -1 && value < 1) return "0";
    // Must come before the exponent is read, as the printed form of infinity has none. Negative
    // infinity gives the same text.
    if (std::isinf(value)) return "Infinity";
    const int step = korean ? 4 : 3;
    const int e = ScientificExponent(value, korean ? 8 : 6);
    if (e < step) return Truncated(value);
    // Leaves a number with up to step digits before the point. In letters, 12345 has exponent 4,
    // is divided by 1000 and becomes "12.345A".
    const double scaled = value / std::pow(10.0, e - e % step);
    if (!korean) return fmt::format("{:.3f}", scaled) + Unit(LetterUnits(), e / step);
    // The four decimals are exactly the next lower unit. 123456789 scales to 1.2346, so 1 takes
    // the unit at index 2 and 2346 the one at index 1: "1억2346만".
    const std::string fixed = fmt::format("{:.4f}", scaled);
    const size_t point = fixed.find('.');
    const std::string head = fixed.substr(0, point);
    const int tail = std::atoi(fixed.c_str() + point + 1);
    std::string text = head + Unit(KoreanUnits(), e / step);
    // A zero tail is dropped, so 20000 reads "2만". Leading zeros vanish in the conversion, as 0050
    // means 50 of the lower unit.
    if (tail > 0) text += std::to_string(tail) + Unit(KoreanUnits(), e / step - 1);
    return text;
}

}  // namespace game
