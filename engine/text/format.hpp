#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// One argument of a composite format: an integer, a floating-point number, a bool or a text.
class FormatArg {
public:
    enum class Kind { Int, UInt, Float, Double, Bool, Text };

    template <std::signed_integral T>
    FormatArg(T value) : kind_(Kind::Int), int_(value) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>) FormatArg(T value) : kind_(Kind::UInt), uint_(value) {}
    FormatArg(bool value) : kind_(Kind::Bool), int_(value ? 1 : 0) {}
    // A character is shown as itself, not as its code.
    FormatArg(const char& value) : kind_(Kind::Text), text_(&value, 1) {}
    FormatArg(float value) : kind_(Kind::Float), double_(value) {}
    FormatArg(double value) : kind_(Kind::Double), double_(value) {}
    FormatArg(std::string_view value) : kind_(Kind::Text), text_(value) {}
    FormatArg(const std::string& value) : kind_(Kind::Text), text_(value) {}
    FormatArg(const char* value) : kind_(Kind::Text), text_(value != nullptr ? value : "") {}

    Kind kind() const { return kind_; }
    int64_t intValue() const { return int_; }
    uint64_t uintValue() const { return uint_; }
    double doubleValue() const { return double_; }
    std::string_view text() const { return text_; }

private:
    Kind kind_;
    int64_t int_ = 0;
    uint64_t uint_ = 0;
    double double_ = 0;
    std::string_view text_;
};

// Composite formatting in the .NET manner: "{index[,alignment][:format]}", "{{" and "}}" for braces.
//
// Numeric formats: standard ones (D, F, N, E, G with an optional precision; F and N default to 2 decimals) and
// custom patterns of 0, #, '.', ',' (grouping, or dividing by 1000 right before the point), '%', quoted literals and
// backslash escapes. Rounding, as in .NET Core 3.0 and later:
//  - standard formats of float and double start from the exact binary value, correctly rounded, so F2 of 2.675
//    (stored as 2.67499999...) is "2.67"; an exact tie, such as F0 of 2.5, goes to the even digit ("2");
//  - custom patterns first take 15 significant digits of a double (7 of a float), then round half away from zero,
//    so "0.00" of 2.675 is "2.68" and "0" of 2.5 is "3";
//  - integers are exact and round half away from zero (E1 of 25 is "2.5E+001", E0 of 25 is "3E+001").
// Separators are "," and "." whatever the language. NaN and infinities read "NaN", "Infinity" and "-Infinity".
//
// Korean particles written with both forms, as "{0}을(를)", come out in the form the text before them calls for
// (engine/text/korean_particles.hpp).
//
// Formatting never fails: an item with a bad index or shape is copied to the output as it stands.
std::string FormatComposite(std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatComposite(format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatComposite(format, list);
    }
}

// One value with one format, as `value.ToString("F2")`; an empty format gives the value's plain text.
std::string FormatValue(const FormatArg& value, std::string_view format = {});

// Rounding to `digits` decimals (0 to 15) by scaling with 10^digits, as .NET's Math.Round does: 2.675 to 2 decimals
// is 2.68 both ways, since 2.675 * 100 comes out as exactly 267.5 (unlike F2, which reads the stored value).
double RoundHalfToEven(double value, int digits = 0);
double RoundHalfAwayFromZero(double value, int digits = 0);

}  // namespace engine
