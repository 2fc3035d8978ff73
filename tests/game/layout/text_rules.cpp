/*
 * Checks the texts a screen shows and returns readable messages, an empty vector meaning nothing
 * was found. Each check walks the same list of shown texts and appends in list order, so callers
 * can rely on the order of the messages. The language and number checks look at a text with its
 * tags removed, the term and particle checks at the text as it stands. LanguageProblems reads the
 * engine's current language when it is called, so the language must be set before the call.
 */
#include "tests/game/layout/text_rules.hpp"

#include <cmath>
#include <regex>
#include <unordered_map>

#include "engine/text/korean_particles.hpp"
#include "engine/text/localization.hpp"
#include "engine/text/utf.hpp"

namespace layout_rules {
namespace {

std::string Quoted(const ShownText& t) { return t.where + " \"" + t.text + "\""; }

// The words a text shows, without its rich-text tags.
std::string Words(const std::string& text) {
    // Brackets are barred inside a tag, so a match ends at the nearest ">" and "<b>12</b>" becomes
    // "12", not an empty string.
    static const std::regex tag("<[^<>]*>");
    return std::regex_replace(text, tag, "");
}

bool HasHangul(const std::string& text) {
    // Goes by code points, as a Korean letter is several bytes in UTF-8. The ranges are whole
    // syllables, single jamo and compatibility jamo.
    for (char32_t c : engine::CodePoints(text))
        if ((c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F)) return true;
    return false;
}

}  // namespace

std::vector<std::string> LanguageProblems(const std::vector<ShownText>& texts, const TextRules& rules) {
    std::vector<std::string> out;
    const std::string now = engine::Localization::CurrentLanguageCode();
    // The texts of the language switched from whose term reads otherwise now.
    std::unordered_map<std::string, std::string> before;
    // With no switch, or a switch back to the same language, the map stays empty and only the
    // Korean letters are checked.
    if (!rules.switchedFrom.empty() && rules.switchedFrom != now) {
        const auto* from = engine::Localization::TermsOf(rules.switchedFrom);
        const auto* current = engine::Localization::TermsOf(now);
        if (from && current) {
            for (const auto& [term, text] : *from) {
                // A term counts as left over only if both tables have it and the wordings differ;
                // otherwise a correct text would be reported.
                auto it = current->find(term);
                // Short texts such as "X" or "-" read alike in every language.
                if (it == current->end() || it->second == text || engine::Utf16Length(text) < 3) continue;
                // Keyed by text, since a screen gives only the text. Where several terms share a
                // text, the first one met stays and is the one named in the message.
                before.emplace(text, term);
            }
        }
    }
    for (const ShownText& t : texts) {
        if (rules.anyLanguage.count(t.text)) continue;
        const std::string words = Words(t.text);
        // This rule and the next are independent, so one Korean text left on an English screen can
        // give two messages.
        if (now != "ko" && HasHangul(words)) out.push_back("Korean letters in " + now + ": " + Quoted(t));
        if (auto it = before.find(words); it != before.end())
            out.push_back("left in " + rules.switchedFrom + " (" + it->second + "): " + Quoted(t));
    }
    return out;
}

std::vector<std::string> RawTermProblems(const std::vector<ShownText>& texts) {
    std::vector<std::string> out;
    // The prefix must start a word and be followed by a letter. It goes into the pattern
    // unescaped, so a prefix with regex metacharacters would change what is matched.
    static const std::regex key(std::string("(^|[^A-Za-z0-9])") + std::string(engine::Localization::kMissingPrefix) +
                                "[A-Za-z][A-Za-z0-9_]*");
    for (const ShownText& t : texts)
        if (std::regex_search(t.text, key)) out.push_back("a term's key in place of its text: " + Quoted(t));
    return out;
}

std::vector<std::string> ParticleProblems(const std::vector<ShownText>& texts) {
    std::vector<std::string> out;
    for (const ShownText& t : texts)
        if (engine::HasUnresolvedKoreanParticle(t.text)) out.push_back("a particle with both its forms: " + Quoted(t));
    return out;
}

std::vector<std::string> NumberProblems(const std::vector<ShownText>& texts, const TextRules& rules) {
    std::vector<std::string> out;
    // A number as a token of its own: digits with separators, maybe a letter unit right after.
    static const std::regex number(R"((^|[^0-9A-Za-z.,:/#+-])([0-9][0-9.,]*[0-9]|[0-9])([A-Z]{0,2})(?![A-Za-z0-9:]))");
    // One to three digits, a point and exactly three digits: "2.400" passes, "4,350" and "2.40" do
    // not.
    static const std::regex unitShape(R"([0-9]{1,3}\.[0-9]{3})");
    // A distance label: whole metres and "M", the label's only words ("44M"), as the mission walk shows it.
    static const std::regex distance(R"(\s*(0|[1-9][0-9]*)M\s*)");
    for (const ShownText& t : texts) {
        const std::string words = Words(t.text);
        // Must come before the token loop, where the "44M" of a distance would be reported as a
        // unit out of shape.
        if (std::regex_match(words, distance)) continue;
        // In "08:30" neither half is a token: the colon after 08 and the colon before 30 both rule
        // out a match.
        for (auto it = std::sregex_iterator(words.begin(), words.end(), number); it != std::sregex_iterator(); ++it) {
            const std::string digits = (*it)[2];
            const std::string unit = (*it)[3];
            const std::string token = digits + unit;
            if (!unit.empty() && !std::regex_match(digits, unitShape))
                out.push_back("an amount with a unit out of its shape (" + token + "): " + Quoted(t));
            // The shape rule above needs no amount; everything below compares with it.
            if (!rules.amount || token == rules.amountText) continue;
            // The amount written some other way: grouped, bare, or with another separator.
            std::string plain;
            for (char c : digits)
                if (c != ',' && c != '.') plain += c;
            double value = std::atof(plain.c_str());
            // Without a unit a point only groups digits, so "2.400" reads as 2400. With one letter
            // it is a decimal point: "2.400A" has three decimals, giving 2400 / 1000 * 1000 =
            // 2400, and B multiplies by a million.
            if (!unit.empty() && unit.size() == 1) {
                const size_t point = digits.find('.');
                const size_t decimals = point == std::string::npos ? 0 : digits.size() - point - 1;
                value = value / std::pow(10.0, static_cast<double>(decimals)) *
                        std::pow(1000.0, static_cast<double>(unit[0] - 'A' + 1));
            }
            // The amount's fraction is dropped first, so 2400.7 still matches "2400". Tokens under
            // four characters are let through, as a small number on a screen may well count
            // something else.
            if (std::fabs(value - std::trunc(*rules.amount)) < 0.5 && token.size() >= 4)
                out.push_back("the gold amount written " + token + " where the game writes " + rules.amountText + ": " +
                              Quoted(t));
        }
    }
    return out;
}

}  // namespace layout_rules
