/*
 * Decodes and encodes UTF-8, and measures and cuts text by UTF-16 units. The measuring and cutting
 * functions walk the text with CodePoints, which calls DecodeUtf8 at each step, so they agree on
 * how malformed bytes count. They add up units but cut at byte offsets taken from the iterator.
 * The character tests answer ASCII directly and search the range tables for the rest.
 */
#include "engine/text/utf.hpp"

#include <algorithm>

#include "engine/text/unicode_tables.hpp"

namespace engine {
namespace {

// Finds the last range that starts at or below c, then checks its end. The ranges must be sorted
// and must not overlap, or the binary search can miss a match.
bool InRanges(std::span<const unicode_tables::CodePointRange> ranges, char32_t c) {
    auto it = std::upper_bound(ranges.begin(), ranges.end(), c,
                               [](char32_t value, const unicode_tables::CodePointRange& r) { return value < r.first; });
    return it != ranges.begin() && c <= std::prev(it)->last;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

char32_t DecodeUtf8(std::string_view text, size_t& offset) {
    if (offset >= text.size()) {
        offset = text.size();
        return kReplacementCharacter;
    }
    auto at = [&](size_t i) { return static_cast<unsigned char>(text[offset + i]); };
    unsigned char lead = at(0);
    if (lead < 0x80) {
        ++offset;
        return lead;
    }
    size_t length;
    char32_t value;
    char32_t minimum;
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 only values past
    // U+10FFFF, so neither gets a branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++offset;
        return kReplacementCharacter;
    }
    if (offset + length > text.size()) {
        ++offset;
        return kReplacementCharacter;
    }
    for (size_t i = 1; i < length; ++i) {
        if (!IsContinuation(at(i))) {
            // A bad sequence uses up its lead byte only, so the next call can still find a valid
            // character right after it.
            ++offset;
            return kReplacementCharacter;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (at(i) & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not valid UTF-8.
    if (value < minimum || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
        ++offset;
        return kReplacementCharacter;
    }
    offset += length;
    return value;
}

void AppendUtf8(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementCharacter;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    for (char32_t c : CodePoints(text)) units += Utf16Units(c);
    return units;
}

std::string TruncateUtf16(std::string_view text, size_t maxUnits) {
    size_t units = 0;
    for (auto it = CodePoints(text).begin(); it.offset() < text.size(); ++it) {
        units += Utf16Units(*it);
        if (units > maxUnits) return std::string(text.substr(0, it.offset()));
    }
    return std::string(text);
}

std::string SubstringUtf16(std::string_view text, size_t start, size_t length) {
    // The default length is the largest size_t, so a plain sum would wrap round for any start
    // above 0.
    size_t stop = length > SIZE_MAX - start ? SIZE_MAX : start + length;
    size_t unit = 0;
    size_t from = text.size();
    size_t to = text.size();
    bool started = false;
    for (auto it = CodePoints(text).begin(); it.offset() < text.size(); ++it) {
        size_t next = unit + Utf16Units(*it);
        // A start inside a pair moves on to the next code point: with widths 1, 2, 1 and start 2,
        // the text begins at unit 3.
        if (!started && unit >= start) {
            from = it.offset();
            started = true;
        }
        if (started && next > stop) {
            to = it.offset();
            break;
        }
        unit = next;
    }
    // Also covers a length of 0, where the first code point reached already passes stop and from
    // equals to.
    if (!started || from >= to) return {};
    return std::string(text.substr(from, to - from));
}

bool IsLetter(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return InRanges(unicode_tables::Letters(), c);
}

bool IsDigit(char32_t c) {
    if (c < 0x80) return c >= '0' && c <= '9';
    return InRanges(unicode_tables::DecimalDigits(), c);
}

}  // namespace engine
