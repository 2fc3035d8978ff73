// Rules on the words and numbers a screen shows, apart from where they lie: one language at a time, no Korean
// particle left with both its forms, amounts written as the game writes them.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace layout_rules {

struct ShownText {
    std::string where;
    std::string text;
};

struct TextRules {
    // The language the game was switched from in this session, if it was: no table text of it may still show.
    std::string switchedFrom;
    // Texts that may show in any language: the languages' own names, players' typed words.
    std::set<std::string> anyLanguage;
    // An amount the screens show (the tamer's gold) and how the game writes it.
    std::optional<double> amount;
    std::string amountText;
    // Only these rules, not where the texts lie.
    bool onlyWords = false;
};

// A text with Korean letters while the game is in another language; a text of the language switched from whose
// term reads otherwise in the current one.
std::vector<std::string> LanguageProblems(const std::vector<ShownText>& texts, const TextRules& rules);
// A term shown as its key because its language has no text for it ("M_Skill_Desc_...").
std::vector<std::string> RawTermProblems(const std::vector<ShownText>& texts);
// A Korean particle still written with both its forms, as "을(를)".
std::vector<std::string> ParticleProblems(const std::vector<ShownText>& texts);
// A letter-unit amount not in its one shape ("4,350A"), the amount written otherwise than the game's formatter
// writes it ("2400" for "2.400A"). A label that is a distance alone, whole metres ("44M"), is no amount.
std::vector<std::string> NumberProblems(const std::vector<ShownText>& texts, const TextRules& rules);

}  // namespace layout_rules
