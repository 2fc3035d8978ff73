/*
 * Turns a double into a short text with a unit suffix, in the Korean or the letter form by the
 * language code. Both forms print the value in scientific notation, split that text into mantissa
 * and exponent, and let the exponent pick the unit from a table built on first use. Values
 * strictly between -1 and 1 and NaN give "0", and small values are printed whole without a unit.
 */
#include "game/dungeons/number_text.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "game/data/game_util.hpp"

namespace game {

namespace {

// A double reaches about 1.8e308, so e / 3 goes up to 102 and the table needs indices 0 to 102.
constexpr int kUnitCount = 103;

// Two-letter suffixes from "AA" on, in alphabetical order.
void AppendLetterUnits(std::array<std::string, kUnitCount>& units, int from) {
    // With from = 1, A to Z take indices 1 to 26 and "AA" lands on 27.
    for (int i = 0; i < 26 && from + i < kUnitCount; ++i) units[from + i] = std::string(1, static_cast<char>('A' + i));
    int at = from + 26;
    for (char first = 'A'; at < kUnitCount; ++first)
        for (char second = 'A'; second <= 'Z' && at < kUnitCount; ++second) units[at++] = std::string{first, second};
}

const std::array<std::string, kUnitCount>& ShortUnits() {
    static const std::array<std::string, kUnitCount> units = [] {
        std::array<std::string, kUnitCount> u;
        AppendLetterUnits(u, 1);
        return u;
    }();
    return units;
}

const std::array<std::string, kUnitCount>& KoreanUnits() {
    static const std::array<std::string, kUnitCount> units = [] {
        std::array<std::string, kUnitCount> u;
        const char* myriads[] = {"만", "억", "조", "경", "해", "자", "양", "구", "간", "정", "재", "극"};
        // Index 0 stays empty, so the lower group of 12345 gets no suffix from KoreanUnits()[k -
        // 1].
        for (int i = 0; i < 12; ++i) u[1 + i] = myriads[i];
        AppendLetterUnits(u, 13);
        return u;
    }();
    return units;
}

std::string Printf(const char* format, int decimals, double value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, decimals, value);
    return buffer;
}

// The value in scientific notation with the given decimals: its mantissa and decimal exponent. False for a value
// whose text has no exponent (NaN).
bool Scientific(double value, int decimals, double& mantissa, int& exponent) {
    std::string text = Printf("%.*E", decimals, value);
    size_t plus = text.find('+');
    if (plus == std::string::npos) return false;
    // from_chars accepts no plus sign, so parsing starts behind it.
    std::string_view digits = std::string_view(text).substr(plus + 1);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
    if (error != std::errc() || end != digits.data() + digits.size()) return false;
    mantissa = std::strtod(text.substr(0, text.find('E')).c_str(), nullptr);
    return true;
}

// Truncating first keeps the format from rounding 999.9 up to 1000.
std::string Truncated(double value) { return Printf("%.*f", 0, std::trunc(value)); }

}  // namespace

std::string NumberText::Format(double value) {
    return GameUtil::GetLanguageCode() == "ko" ? FormatKorean(value) : FormatShort(value);
}

std::string NumberText::FormatKorean(double value) {
    if (value > -1 && value < 1) return "0";
    if (std::isinf(value)) return "Infinity";
    double mantissa = 0;
    int e = 0;
    if (!Scientific(value, 8, mantissa, e)) return "0";
    if (e < 4) return Truncated(value);
    const int k = e / 4;
    // 12345 gives mantissa 1.2345 and e = 4, so k = 1 and fixed is "1.2345".
    const std::string fixed = Printf("%.*f", 4, mantissa * std::pow(10.0, e % 4));
    const size_t dot = fixed.find('.');
    const std::string lead = fixed.substr(0, dot);
    if (dot != std::string::npos) {
        int second = 0;
        std::string_view rest = std::string_view(fixed).substr(dot + 1);
        std::from_chars(rest.data(), rest.data() + rest.size(), second);
        // Parsing drops leading zeros: 10005 leaves "0005", read as 5, and becomes "1만5". A lower
        // group of zero is left out, so 20000 is "2만".
        if (second >= 1) return lead + KoreanUnits()[k] + std::to_string(second) + KoreanUnits()[k - 1];
    }
    return lead + KoreanUnits()[k];
}

std::string NumberText::FormatShort(double value) {
    if (value > -1 && value < 1) return "0";
    if (std::isinf(value)) return "Infinity";
    double mantissa = 0;
    int e = 0;
    if (!Scientific(value, 6, mantissa, e)) return "0";
    if (e < 3) return Truncated(value);
    // 1234567 has e = 6, so 1.234567 is printed with unit 2 as "1.235B".
    return Printf("%.*f", 3, mantissa * std::pow(10.0, e % 3)) + ShortUnits()[e / 3];
}

}  // namespace game
