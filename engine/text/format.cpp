/*
 * Turns numbers, booleans and text into strings under format specifiers, and fills composite
 * strings with items such as {0,8:N2}. FormatComposite parses the items and hands each argument to
 * FormatValue, which picks plain text, a standard letter form or a custom pattern. Most number
 * forms pass through Decimal, a digit string with a decimal scale: the value is converted, rounded
 * there if needed, then split into integer and fraction text. Unusable specifiers fall back to
 * plain text and unusable items are copied through. The two rounding functions at the end work on
 * doubles, apart from the formatting.
 */
#include "engine/text/format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/text/korean_particles.hpp"
#include "engine/text/utf.hpp"

namespace engine {
namespace {

// A larger requested precision is cut to this, so F500 prints 99 decimals.
constexpr int kMaxPrecision = 99;
// This limit and kMaxIndex are exclusive: {0,100000} does not parse as an item and is copied out
// as text.
constexpr int kMaxAlignment = 100000;
constexpr int kMaxIndex = 1000000;

// A decimal number: 0.digits x 10^scale, no leading or trailing zeros in `digits`; zero has no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    // 1234 is stored as "1234" with scale 4, and 0.05 as "5" with scale -1.
    int scale = 0;
};

// Dropping a leading zero moves the point, so scale falls with it, while trailing zeros go without
// a change: "00120" with scale 5 becomes "12" with scale 3. The sign is kept even when the value
// is zero.
void Trim(Decimal& d) {
    size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    d.digits.erase(0, lead);
    d.scale -= static_cast<int>(lead);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

Decimal FromUnsigned(uint64_t value, bool negative) {
    Decimal d;
    d.negative = negative;
    d.digits = std::to_string(value);
    d.scale = static_cast<int>(d.digits.size());
    Trim(d);
    return d;
}

Decimal FromInteger(const FormatArg& arg) {
    if (arg.kind() == FormatArg::Kind::UInt) return FromUnsigned(arg.uintValue(), false);
    int64_t v = arg.intValue();
    // Negating in unsigned arithmetic also gives the right magnitude for the lowest int64_t, where
    // -v would overflow.
    uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    return FromUnsigned(magnitude, v < 0);
}

// The pattern must take an int precision followed by a double. snprintf returns the full length
// even when the buffer is too short, so a long result, such as 1e300 with two decimals at 304
// characters, is printed again into a string with room for it and the terminator. A failure gives
// an empty string.
std::string Printf(const char* pattern, int precision, double value) {
    char small[128];
    int n = std::snprintf(small, sizeof small, pattern, precision, value);
    if (n < 0) return {};
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), pattern, precision, value);
    big.resize(static_cast<size_t>(n));
    return big;
}

// Parses "d.ddde+XX" (no sign) into a Decimal.
Decimal FromScientific(std::string_view text, bool negative) {
    Decimal d;
    d.negative = negative;
    size_t e = text.find_first_of("eE");
    std::string_view mantissa = text.substr(0, e);
    int exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view exp = text.substr(e + 1);
        // from_chars does not accept a leading plus sign.
        if (!exp.empty() && exp[0] == '+') exp.remove_prefix(1);
        std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    }
    for (char c : mantissa) {
        if (c != '.') d.digits += c;
    }
    // The mantissa has one digit before the point and Decimal has none, hence the extra one:
    // "1.25e+03" gives "125" with scale 4, which is 1250.
    d.scale = exponent + 1;
    Trim(d);
    return d;
}

// The value's digits, correctly rounded to `significant` digits.
Decimal FromDoubleSignificant(double value, int significant) {
    // %e prints one digit ahead of the point, so it is asked for one decimal fewer. signbit keeps
    // the sign of -0.0, which a comparison with zero would lose.
    return FromScientific(Printf("%.*e", significant - 1, std::fabs(value)), std::signbit(value));
}

// The shortest digits that read back as the same value (of a float when `single`).
Decimal FromDoubleShortest(double value, bool single) {
    char buf[64];
    double magnitude = std::fabs(value);
    // The cast back to float matters: 0.1f treated as a double would come out with many more
    // digits than 0.1.
    auto result =
        single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(magnitude), std::chars_format::scientific)
               : std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    return FromScientific(std::string_view(buf, static_cast<size_t>(result.ptr - buf)), std::signbit(value));
}

// Keeps the first `keep` digits, rounding half away from zero.
void RoundAwayAt(Decimal& d, int keep) {
    // Custom passes scale plus its decimals here. A negative sum means that the value is below a
    // tenth of the last kept place, so it becomes zero.
    if (keep < 0) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    if (static_cast<size_t>(keep) >= d.digits.size()) return;
    bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
            d.digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<size_t>(i)];
        } else {
            // Either all kept digits were nines or none were kept, so a new leading 1 appears and
            // the point moves. 9.96 kept to two digits turns "99" into "100" with scale 2, which
            // Trim cuts to "1": the value 10.
            d.digits.insert(d.digits.begin(), '1');
            ++d.scale;
        }
    }
    Trim(d);
}

std::string Group(std::string_view integer) {
    std::string out;
    size_t n = integer.size();
    for (size_t i = 0; i < n; ++i) {
        out += integer[i];
        // The comma depends on how many digits are still to come, so 1234567 becomes 1,234,567.
        size_t left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

// Integer and fraction digits of a Decimal rounded to `decimals` places.
void SplitFixed(const Decimal& d, int decimals, std::string& integer, std::string& fraction) {
    integer.clear();
    fraction.clear();
    auto digitAt = [&](int position) {  // position 0 is the first digit of `digits`
        return position >= 0 && static_cast<size_t>(position) < d.digits.size()
                   ? d.digits[static_cast<size_t>(position)]
                   : '0';
    };
    for (int i = 0; i < d.scale; ++i) integer += digitAt(i);
    if (integer.empty()) integer = "0";
    // For 0.05, with digits "5" and scale -1, two decimals read positions -1 and 0 and give "05".
    for (int i = 0; i < decimals; ++i) fraction += digitAt(d.scale + i);
}

// The sign is written even when the digits are all zero, so -0.001 under F2 comes out as "-0.00".
std::string Join(bool negative, const std::string& integer, const std::string& fraction) {
    std::string out = negative ? "-" : "";
    out += integer;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

std::string ExponentText(int exponent, char letter, int minDigits) {
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    return std::string(1, letter) + (exponent < 0 ? "-" : "+") + digits;
}

// The digits must already be rounded to decimals + 1. Here `decimals` only pads with zeros, and
// trimZeros turns that padding off.
std::string Scientific(const Decimal& d, int decimals, char letter, int minExponentDigits, bool trimZeros) {
    std::string mantissa = d.digits.empty() ? "0" : d.digits;
    std::string out = d.negative ? "-" : "";
    out += mantissa[0];
    std::string rest = mantissa.substr(1);
    if (!trimZeros && static_cast<int>(rest.size()) < decimals) rest.append(decimals - rest.size(), '0');
    if (!rest.empty()) out += "." + rest;
    // Moving the point behind the first digit lowers the exponent by one.
    int exponent = d.digits.empty() ? 0 : d.scale - 1;
    return out + ExponentText(exponent, letter, minExponentDigits);
}

// The "G" form: fixed notation unless the exponent is large or very small for the given digit budget.
std::string General(const Decimal& d, int maxDigits, char letter) {
    if (d.digits.empty()) return d.negative ? "-0" : "0";
    // With maxDigits 7, 1234567 has scale 7 and stays fixed, while 12345678 has scale 8 and
    // becomes 1.2345678E+07. At the low end 0.0001 has scale -3 and stays fixed, and 0.00001
    // becomes 1E-05. maxDigits only picks the notation and does not shorten the digits.
    if (d.scale > maxDigits || d.scale < -3) return Scientific(d, 0, letter, 2, true);
    std::string integer, fraction;
    int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.scale);
    SplitFixed(d, decimals, integer, fraction);
    return Join(d.negative, integer, fraction);
}

std::optional<std::string> NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return std::nullopt;
}

bool IsInteger(const FormatArg& a) { return a.kind() == FormatArg::Kind::Int || a.kind() == FormatArg::Kind::UInt; }
bool IsFloating(const FormatArg& a) {
    return a.kind() == FormatArg::Kind::Float || a.kind() == FormatArg::Kind::Double;
}

std::string PlainText(const FormatArg& a) {
    switch (a.kind()) {
        case FormatArg::Kind::Int:
            return std::to_string(a.intValue());
        case FormatArg::Kind::UInt:
            return std::to_string(a.uintValue());
        case FormatArg::Kind::Bool:
            return a.intValue() ? "True" : "False";
        case FormatArg::Kind::Text:
            return std::string(a.text());
        case FormatArg::Kind::Float:
        case FormatArg::Kind::Double:
            break;
    }
    // This has to come first, because Decimal has no form for NaN or infinity.
    if (auto special = NonFinite(a.doubleValue())) return *special;
    bool single = a.kind() == FormatArg::Kind::Float;
    return General(FromDoubleShortest(a.doubleValue(), single), single ? 7 : 15, 'E');
}

// A precision of -1 means that the format gave none. An empty result means that the letter does
// not apply to this kind of value, such as D for a double, and FormatValue then uses plain text.
std::optional<std::string> Standard(const FormatArg& a, char letter, int precision) {
    // Clearing bit 0x20 uppercases an ASCII letter, and ParseStandard has already made sure that
    // it is one.
    char upper = static_cast<char>(letter & ~0x20);
    bool hasPrecision = precision >= 0;
    precision = std::min(precision, kMaxPrecision);
    if (IsFloating(a)) {
        double v = a.doubleValue();
        if (auto special = NonFinite(v)) return *special;
        bool negative = std::signbit(v);
        switch (upper) {
            case 'F':
            case 'N': {
                std::string fixed = Printf("%.*f", hasPrecision ? precision : 2, std::fabs(v));
                size_t point = fixed.find('.');
                std::string integer = fixed.substr(0, point);
                std::string fraction = point == std::string::npos ? "" : fixed.substr(point + 1);
                return Join(negative, upper == 'N' ? Group(integer) : integer, fraction);
            }
            case 'E': {
                int decimals = hasPrecision ? precision : 6;
                return Scientific(FromDoubleSignificant(v, decimals + 1), decimals, letter == 'e' ? 'e' : 'E', 3,
                                  false);
            }
            case 'G': {
                bool single = a.kind() == FormatArg::Kind::Float;
                char e = letter == 'g' ? 'e' : 'E';
                // G0 means the same as G: the shortest digits that read back as the same value.
                if (!hasPrecision || precision == 0) return General(FromDoubleShortest(v, single), single ? 7 : 15, e);
                return General(FromDoubleSignificant(v, precision), precision, e);
            }
            default:
                return std::nullopt;
        }
    }
    if (!IsInteger(a)) return std::nullopt;
    Decimal d = FromInteger(a);
    switch (upper) {
        case 'D': {
            std::string integer, fraction;
            SplitFixed(d, 0, integer, fraction);
            // The zeros go in before the sign and do not count it: -5 under D3 gives "-005".
            if (hasPrecision && static_cast<int>(integer.size()) < precision) {
                integer.insert(0, precision - integer.size(), '0');
            }
            return Join(d.negative, integer, "");
        }
        case 'F':
        case 'N': {
            std::string integer, fraction;
            SplitFixed(d, hasPrecision ? precision : 2, integer, fraction);
            return Join(d.negative, upper == 'N' ? Group(integer) : integer, fraction);
        }
        case 'E': {
            int decimals = hasPrecision ? precision : 6;
            // 15 under E0 keeps one digit, rounds it up to "2" and prints 2E+001.
            RoundAwayAt(d, decimals + 1);
            return Scientific(d, decimals, letter == 'e' ? 'e' : 'E', 3, false);
        }
        case 'G': {
            char e = letter == 'g' ? 'e' : 'E';
            if (!hasPrecision || precision == 0) return PlainText(a);
            // 1234 under G2 rounds to "12" with scale 4, which exceeds the budget of 2 and prints
            // as 1.2E+03.
            RoundAwayAt(d, precision);
            return General(d, precision, e);
        }
        default:
            return std::nullopt;
    }
}

// A custom pattern such as "0,0", "#,##0.00", "00" or "0.#%".
std::string Custom(const FormatArg& a, std::string_view pattern) {
    enum class Tok { Zero, Hash, Point, Comma, Percent, Literal };
    struct Token {
        Tok kind;
        std::string text;
    };
    std::vector<Token> tokens;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        switch (c) {
            case '0':
                tokens.push_back({Tok::Zero, {}});
                break;
            case '#':
                tokens.push_back({Tok::Hash, {}});
                break;
            case '.':
                tokens.push_back({Tok::Point, {}});
                break;
            case ',':
                tokens.push_back({Tok::Comma, {}});
                break;
            case '%':
                tokens.push_back({Tok::Percent, {}});
                break;
            case '\\':
                // The next character loses its special meaning; a backslash at the very end is
                // dropped.
                if (i + 1 < pattern.size()) tokens.push_back({Tok::Literal, std::string(1, pattern[++i])});
                break;
            case '\'':
            case '"': {
                size_t close = pattern.find(c, i + 1);
                // An unclosed quote takes the rest of the pattern as literal text.
                if (close == std::string_view::npos) close = pattern.size();
                tokens.push_back({Tok::Literal, std::string(pattern.substr(i + 1, close - i - 1))});
                i = close;
                break;
            }
            default:
                tokens.push_back({Tok::Literal, std::string(1, c)});
        }
    }

    // Only the first point separates integer from fraction, and later ones print nothing. Without
    // a point the index stays past the last token, so the whole pattern is the integer part.
    size_t point = tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Tok::Point) {
            point = i;
            break;
        }
    }
    auto isDigit = [](const Token& t) { return t.kind == Tok::Zero || t.kind == Tok::Hash; };
    // Commas right after the last integer placeholder divide by 1000 each; a comma after a placeholder elsewhere in
    // the integer part turns on grouping.
    int lastIntDigit = -1;
    for (size_t i = 0; i < point; ++i) {
        if (isDigit(tokens[i])) lastIntDigit = static_cast<int>(i);
    }
    int scaling = 0;
    bool grouping = false;
    bool seenDigit = false;
    for (size_t i = 0; i < point; ++i) {
        if (isDigit(tokens[i])) seenDigit = true;
        if (tokens[i].kind != Tok::Comma) continue;
        bool trailing = static_cast<int>(i) > lastIntDigit;
        if (trailing && lastIntDigit >= 0) {
            bool adjacent = true;
            // A literal between the last placeholder and the comma breaks the run, and that comma
            // then has no effect.
            for (size_t j = static_cast<size_t>(lastIntDigit) + 1; j < i; ++j) adjacent &= tokens[j].kind == Tok::Comma;
            if (adjacent) {
                // The two commas of "0,," make 1234567 print as 1.
                ++scaling;
                continue;
            }
        }
        if (seenDigit && !trailing) grouping = true;
    }
    int intPlaces = 0;
    int intMin = 0;
    bool seenZero = false;
    for (size_t i = 0; i < point; ++i) {
        if (!isDigit(tokens[i])) continue;
        ++intPlaces;
        if (tokens[i].kind == Tok::Zero) seenZero = true;
        // Once a '0' is seen, a later '#' counts as required too: "#0#" shows at least two digits.
        if (seenZero) ++intMin;
    }
    int fracPlaces = 0;
    int fracMin = 0;
    for (size_t i = point + 1; i < tokens.size(); ++i) {
        if (!isDigit(tokens[i])) continue;
        ++fracPlaces;
        // The last '0' decides, so ".0#0" shows at least three decimals.
        if (tokens[i].kind == Tok::Zero) fracMin = fracPlaces;
    }
    int percents = 0;
    for (const auto& t : tokens) percents += t.kind == Tok::Percent;

    Decimal d;
    if (IsFloating(a)) {
        double v = a.doubleValue();
        if (auto special = NonFinite(v)) return *special;
        // Limiting the digits first hides binary noise: the double 1.005 becomes "1005" and prints
        // as 1.01 under "0.00", while F2 works from the slightly smaller binary value and prints
        // 1.00.
        d = FromDoubleSignificant(v, a.kind() == FormatArg::Kind::Float ? 7 : 15);
    } else if (IsInteger(a)) {
        d = FromInteger(a);
    } else {
        return PlainText(a);
    }
    // Multiplying by 100 or dividing by 1000 only moves the point. Zero must keep scale 0, or "0%"
    // would split it into "00".
    if (!d.digits.empty()) d.scale += 2 * percents - 3 * scaling;
    // Scale counts the digits ahead of the point, so the sum is how many digits survive. 0.256
    // under "0.#%" has scale 2 by now and keeps three digits: 25.6%.
    RoundAwayAt(d, d.scale + fracPlaces);

    std::string integer, fraction;
    SplitFixed(d, fracPlaces, integer, fraction);
    // A lone zero is dropped so that the pattern decides: 0.5 gives ".5" under "#.0", but "0.5"
    // under "0.0", where the next line puts the zero back.
    if (integer == "0") integer.clear();
    if (static_cast<int>(integer.size()) < intMin) integer.insert(0, intMin - integer.size(), '0');
    // Trailing zeros are hidden back to the last '0' placeholder: 1.5 under "0.0##" has the
    // fraction "500" and shows only the 5.
    int fracShown = fracPlaces;
    while (fracShown > fracMin && fraction[static_cast<size_t>(fracShown - 1)] == '0') --fracShown;

    // A value that rounded to zero loses its sign here: -0.001 under "0.00" gives "0.00".
    std::string out = (d.negative && !d.digits.empty()) ? "-" : "";
    // Integer placeholders take the digits from the right; the first one also takes any surplus digits.
    int digitCount = static_cast<int>(integer.size());
    int placeIndex = 0;
    auto emitDigit = [&](int position) {  // position counted from the right, 0 = units
        out += integer[static_cast<size_t>(digitCount - 1 - position)];
        if (grouping && position > 0 && position % 3 == 0) out += ',';
    };
    for (size_t i = 0; i < point; ++i) {
        const Token& t = tokens[i];
        if (isDigit(t)) {
            // 1234567 under "#,##0" has four places, so the first placeholder stands at position
            // 3. It first writes positions 6 to 4 as "1,23", then its own "4,".
            int position = intPlaces - 1 - placeIndex;
            if (placeIndex == 0) {
                for (int p = digitCount - 1; p > position; --p) emitDigit(p);
            }
            // A place beyond the number's length prints nothing; zeros that the pattern demands
            // are already in `integer`.
            if (position < digitCount) emitDigit(position);
            ++placeIndex;
        } else if (t.kind == Tok::Literal || t.kind == Tok::Percent) {
            out += t.kind == Tok::Percent ? "%" : t.text;
        }
    }
    // Without integer placeholders the integer digits stand at the point; without any placeholder no digit shows.
    if (intPlaces == 0 && fracPlaces > 0) {
        for (int p = digitCount - 1; p >= 0; --p) emitDigit(p);
    }
    if (point < tokens.size()) {
        // The point shows only together with a decimal: 3 under "0.#" is "3".
        if (fracShown > 0) out += '.';
        int fracIndex = 0;
        for (size_t i = point + 1; i < tokens.size(); ++i) {
            const Token& t = tokens[i];
            if (isDigit(t)) {
                if (fracIndex < fracShown) out += fraction[static_cast<size_t>(fracIndex)];
                ++fracIndex;
            } else if (t.kind == Tok::Literal || t.kind == Tok::Percent) {
                out += t.kind == Tok::Percent ? "%" : t.text;
            }
        }
    }
    return out;
}

bool ParseStandard(std::string_view format, char& letter, int& precision) {
    // One letter and at most three digits, so the precision stays within 999. Other formats, such
    // as "0.00", go to Custom.
    if (format.empty() || format.size() > 4) return false;
    char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    precision = -1;
    if (format.size() > 1) {
        int value = 0;
        for (char d : format.substr(1)) {
            if (d < '0' || d > '9') return false;
            value = value * 10 + (d - '0');
        }
        precision = value;
    }
    letter = c;
    return true;
}

bool ReadNumber(std::string_view text, size_t& i, int limit, int& value) {
    size_t start = i;
    value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        // Checking after each digit keeps the value below the limit before the next
        // multiplication, so a long run of digits cannot overflow. On failure i stays inside the
        // number, and the caller goes back to its own saved position.
        if (value >= limit) return false;
        ++i;
    }
    return i > start;
}

void SkipSpaces(std::string_view text, size_t& i) {
    while (i < text.size() && text[i] == ' ') ++i;
}

}  // namespace

std::string FormatValue(const FormatArg& value, std::string_view format) {
    // Text and booleans ignore the format.
    if (format.empty() || value.kind() == FormatArg::Kind::Text || value.kind() == FormatArg::Kind::Bool) {
        return PlainText(value);
    }
    char letter;
    int precision;
    if (ParseStandard(format, letter, precision)) {
        if (auto text = Standard(value, letter, precision)) return *text;
        return PlainText(value);
    }
    return Custom(value, format);
}

std::string FormatComposite(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '}') {
            out += '}';
            // A doubled brace prints one, and a stray single one is copied as it is.
            i += (i + 1 < format.size() && format[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // A format item: {index[,alignment][:format]}
        size_t start = i;
        size_t p = i + 1;
        int index = 0;
        int alignment = 0;
        std::string_view spec;
        bool ok = ReadNumber(format, p, kMaxIndex, index);
        if (ok) {
            SkipSpaces(format, p);
            if (p < format.size() && format[p] == ',') {
                ++p;
                SkipSpaces(format, p);
                bool left = p < format.size() && format[p] == '-';
                if (left) ++p;
                ok = ReadNumber(format, p, kMaxAlignment, alignment);
                // A negative alignment stands for left-aligned text, padded on the right.
                alignment = left ? -alignment : alignment;
                SkipSpaces(format, p);
            }
        }
        if (ok && p < format.size() && format[p] == ':') {
            // Either brace ends the specifier, so a format cannot contain one, not even in quotes.
            size_t specStart = ++p;
            while (p < format.size() && format[p] != '}' && format[p] != '{') ++p;
            spec = format.substr(specStart, p - specStart);
        }
        ok = ok && p < format.size() && format[p] == '}';
        if (!ok) {
            // Only the brace is written and reading resumes right behind it, so the rest of a
            // broken item is ordinary text and a valid item inside it is still found, as in
            // "{x{0}".
            out += '{';
            i = start + 1;
            continue;
        }
        i = p + 1;
        if (static_cast<size_t>(index) >= args.size()) {
            // An item without an argument stays visible as written, such as {3} when two arguments
            // are given.
            out.append(format.substr(start, i - start));
            continue;
        }
        std::string text = FormatValue(args[static_cast<size_t>(index)], spec);
        size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        size_t length = Utf16Length(text);
        // The width is compared with Utf16Length, not with the byte count, and text that is
        // already wider is kept whole. {0,6:0.0} with 3.14159 gives three spaces and 3.1.
        if (length < width && alignment > 0) out.append(width - length, ' ');
        out += text;
        if (length < width && alignment < 0) out.append(width - length, ' ');
    }
    // A Korean text built around a name takes the particle that name calls for.
    return ResolveKoreanParticles(out);
}

double RoundHalfToEven(double value, int digits) {
    digits = std::clamp(digits, 0, 15);
    if (!std::isfinite(value)) return value;
    double scale = std::pow(10.0, digits);
    // Doubles this large are above 2^53 and hold no fraction, so there is nothing to round and
    // scaling could only lose accuracy.
    if (std::fabs(value) >= 1e16) return value;
    double scaled = value * scale;
    double rounded = std::round(scaled);
    // std::round takes ties away from zero, so a tie is redone at half size, which makes the
    // result even: 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
    if (std::fabs(scaled - rounded) == 0.5) rounded = 2.0 * std::round(scaled / 2.0);
    return rounded / scale;
}

// With 0 digits -2.5 becomes -3, where RoundHalfToEven gives -2. Digit counts outside 0 to 15 are
// clamped, and NaN and infinities come back unchanged.
double RoundHalfAwayFromZero(double value, int digits) {
    digits = std::clamp(digits, 0, 15);
    if (!std::isfinite(value)) return value;
    double scale = std::pow(10.0, digits);
    if (std::fabs(value) >= 1e16) return value;
    return std::round(value * scale) / scale;
}

}  // namespace engine
