#include "engine/text/korean_particles.hpp"

#include <array>
#include <optional>

#include "engine/text/utf.hpp"

namespace engine {
namespace {

enum class Final { None, Rieul, Other };

// One particle written with both forms: how it is written, the form after a final consonant, the form after a
// vowel, and whether a final ㄹ counts as a vowel (as it does before 로).
struct Pair {
    std::string_view written;
    std::string_view afterConsonant;
    std::string_view afterVowel;
    bool rieulAsVowel = false;
};

constexpr std::array<Pair, 24> kPairs{{
    {"(으)로", "으로", "로", true},
    {"으로(로)", "으로", "로", true},
    {"(이)라고", "이라고", "라고"},
    {"(이)라", "이라", "라"},
    {"(이)나", "이나", "나"},
    {"(이)며", "이며", "며"},
    {"(이)다", "이다", "다"},
    {"(이)여", "이여", "여"},
    {"(이)가", "이", "가"},
    {"이(가)", "이", "가"},
    {"가(이)", "이", "가"},
    {"(을)를", "을", "를"},
    {"을(를)", "을", "를"},
    {"를(을)", "을", "를"},
    {"(은)는", "은", "는"},
    {"은(는)", "은", "는"},
    {"는(은)", "은", "는"},
    {"(과)와", "과", "와"},
    {"과(와)", "과", "와"},
    {"와(과)", "과", "와"},
    {"(아)야", "아", "야"},
    {"아(야)", "아", "야"},
    {"(이)", "이", ""},
    {"(와)과", "과", "와"},
}};

Final FinalOfSyllable(char32_t c) {
    const int jong = static_cast<int>(c - 0xAC00) % 28;
    if (jong == 0) return Final::None;
    return jong == 8 ? Final::Rieul : Final::Other;
}

// Korean readings of the digits: 영 일 이 삼 사 오 육 칠 팔 구.
Final FinalOfDigit(char32_t c) {
    constexpr std::array<Final, 10> finals{Final::Other, Final::Rieul, Final::None,  Final::Other, Final::None,
                                           Final::None,  Final::Other, Final::Rieul, Final::Rieul, Final::None};
    return finals[static_cast<size_t>(c - U'0')];
}

// A Latin word as it is usually read: a closing l as ㄹ; m, n and the stops b, k, p, t as other finals.
Final FinalOfLatin(char32_t c) {
    if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
    switch (c) {
        case U'l':
            return Final::Rieul;
        case U'm':
        case U'n':
        case U'b':
        case U'k':
        case U'p':
        case U't':
            return Final::Other;
        default:
            return Final::None;
    }
}

// The final sound of the word that ends at byte `end` of the text, looking through tags and closing marks.
std::optional<Final> FinalBefore(std::string_view text, size_t end) {
    while (end > 0) {
        const char last = text[end - 1];
        if (last == '>') {
            const size_t open = text.rfind('<', end - 1);
            if (open == std::string_view::npos) return std::nullopt;
            end = open;
            continue;
        }
        if (last == '"' || last == '\'' || last == ')' || last == ']' || last == ' ') {
            if (last == ' ') return std::nullopt;
            --end;
            continue;
        }
        size_t start = end - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        size_t at = start;
        const char32_t c = DecodeUtf8(text, at);
        if (c >= 0xAC00 && c <= 0xD7A3) return FinalOfSyllable(c);
        if (c >= U'0' && c <= U'9') return FinalOfDigit(c);
        if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) return FinalOfLatin(c);
        return std::nullopt;
    }
    return std::nullopt;
}

const Pair* PairAt(std::string_view text, size_t at) {
    for (const Pair& pair : kPairs)
        if (text.substr(at, pair.written.size()) == pair.written) return &pair;
    return nullptr;
}

}  // namespace

std::string ResolveKoreanParticles(std::string_view text) {
    if (text.find('(') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // A pair begins with '(' or with a Hangul syllable (three bytes, the first 0xEA to 0xED).
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '(' || (c >= 0xEA && c <= 0xED)) {
            if (const Pair* pair = PairAt(text, i)) {
                // The particle follows the text already written, whose last word decides the form.
                const std::optional<Final> final = FinalBefore(out, out.size());
                const bool consonant =
                    final && (*final == Final::Other || (*final == Final::Rieul && !pair->rieulAsVowel));
                out += consonant ? pair->afterConsonant : pair->afterVowel;
                i += pair->written.size();
                continue;
            }
        }
        out += text[i];
        ++i;
    }
    return out;
}

bool HasUnresolvedKoreanParticle(std::string_view text) {
    for (size_t i = text.find('('); i != std::string_view::npos; i = text.find('(', i + 1)) {
        // "을(를)" and its kind: the pair's first form ends right before '('.
        for (const Pair& pair : kPairs) {
            const size_t paren = pair.written.find('(');
            if (i < paren) continue;
            if (text.substr(i - paren, pair.written.size()) == pair.written) return true;
        }
    }
    return false;
}

}  // namespace engine
