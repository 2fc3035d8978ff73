/*
 * Checks the names players go by: nicknames as UTF-8 text, login ids as plain ASCII. The nickname
 * checks rest on one strict decoder that moves its index only after a whole code point proves
 * good, so a loop over it either advances or stops. IsValidNickname measures the text first, then
 * decodes it again to classify each character. NicknameLess stands apart and compares bytes
 * without decoding.
 */
#include "protocol/names.hpp"

#include <locale.h>

#include <algorithm>
#include <clocale>
#include <cwctype>

namespace protocol {

namespace {

// Decodes one code point; false on malformed, overlong or surrogate sequences.
bool Decode(std::string_view s, std::size_t& i, char32_t& out) {
    // char may be signed; the mask and range tests below need values from 0 to 255.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        out = b0;
        ++i;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return false;
    }
    // The last continuation byte sits at i + extra, so a three-byte character at i = 0 needs a
    // size of at least 3.
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Smallest value each length may carry: C0 80 decodes to 0, below 0x80, and is refused as
    // overlong.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    out = cp;
    i += extra + 1;
    return true;
}

locale_t Utf8Locale() {
    static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return loc;
}

bool IsLetterOrDigit(char32_t cp) {
    if (cp < 0x80) {
        return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9');
    }
    // Hangul syllables and jamo are letters whatever the C library knows.
    if ((cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3131 && cp <= 0x318E)) {
        return true;
    }
    locale_t loc = Utf8Locale();
    // Without the locale, non-ASCII characters other than the Hangul above are refused.
    if (loc == static_cast<locale_t>(0)) return false;
    auto wc = static_cast<wint_t>(cp);
    return iswalpha_l(wc, loc) || iswdigit_l(wc, loc);
}

}  // namespace

int Utf16Length(std::string_view utf8) {
    int units = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        if (!Decode(utf8, i, cp)) return -1;
        // Code points from U+10000 up take a surrogate pair, so "a" followed by U+1F600 counts 3.
        units += cp >= 0x10000 ? 2 : 1;
    }
    return units;
}

bool IsValidNickname(std::string_view utf8, int maxLength) {
    int length = Utf16Length(utf8);
    if (length < 1 || length > maxLength) return false;
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        if (!Decode(utf8, i, cp) || !IsLetterOrDigit(cp)) return false;
    }
    return true;
}

bool IsLoginId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                  c == '.' || c == '@';
        if (!ok) return false;
    }
    return true;
}

bool NicknameLess::operator()(std::string_view a, std::string_view b) const {
    // Bytes compare as unsigned, so non-ASCII characters sort after ASCII ones.
    auto fold = [](char c) { return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = fold(a[i]), y = fold(b[i]);
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

}  // namespace protocol
