/*
 * Runs the text rules on small hand-made lists of texts, with the engine's real language tables
 * behind the language test. The expected sizes count messages, not texts, since one text can break
 * two rules. The current language is shared engine state, so the fixture puts Korean back after
 * each test.
 */
#include "tests/game/layout/text_rules.hpp"

#include <gtest/gtest.h>

#include "engine/text/localization.hpp"

namespace {

using layout_rules::ShownText;
using layout_rules::TextRules;

class TextRulesTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early, so a test that stops in English does not pass
    // that language on.
    void TearDown() override { engine::Localization::SetLanguage("ko", false); }
};

TEST_F(TextRulesTest, KoreanLettersInEnglishAndTextsLeftFromTheLanguageBeforeAreFound) {
    ASSERT_TRUE(engine::Localization::SetLanguage("en", false));
    const auto* korean = engine::Localization::TermsOf("ko");
    ASSERT_TRUE(korean);
    TextRules rules;
    rules.switchedFrom = "ko";
    // Exempts the language's own name, which would otherwise be reported for its Korean letters.
    rules.anyLanguage = {"한국어"};
    const std::vector<ShownText> texts = {
        {"rank", "1 등"},
        {"title", korean->at("UIConst_LanguageSetting_01")},
        {"offer", "한국어"},
        {"fine", engine::Localization::GetText("UIConst_LanguageSetting_01")},
    };
    const auto problems = layout_rules::LanguageProblems(texts, rules);
    // "1 등" gives one message for its letters. The title gives two, for its letters and as a
    // leftover term. The exempt name and the English text give none.
    ASSERT_EQ(problems.size(), 3u) << "two Korean texts, one of them a term of the language before";
    for (const std::string& p : problems) EXPECT_EQ(p.find("offer"), std::string::npos) << p;

    // Back in Korean, an English text of a term that reads otherwise now is left over; Latin letters are not.
    ASSERT_TRUE(engine::Localization::SetLanguage("ko", false));
    rules.switchedFrom = "en";
    const auto* english = engine::Localization::TermsOf("en");
    // The current language is Korean now, so the letter rule is off and only the leftover lookup
    // can report. "Haneul" is no text of the English table and passes.
    EXPECT_EQ(layout_rules::LanguageProblems({{"title", english->at("UIConst_LanguageSetting_01")}, {"name", "Haneul"}},
                                             rules)
                  .size(),
              1u);
}

TEST_F(TextRulesTest, ParticlesWithBothFormsAndRawTermKeysAreFound) {
    // In the second text the particle already has a single form, so it is not reported.
    EXPECT_EQ(layout_rules::ParticleProblems({{"a", "마을 촌장와(과) 대화"}, {"b", "슬라임을 4마리"}}).size(), 1u);
    // "HP_M_3" has a digit where a key needs a letter after the prefix.
    EXPECT_EQ(layout_rules::RawTermProblems({{"a", "M_Skill_Desc_MonsterEmber"}, {"b", "HP_M_3"}}).size(), 1u);
}

TEST_F(TextRulesTest, AmountsOutOfTheFormattersShapeAreFound) {
    TextRules rules;
    rules.amount = 2400;
    rules.amountText = "2.400A";
    // Among those that pass, "2.400A" is the expected wording itself, "1200" is another value, and
    // "12.345B" has the right shape but is worth 12,345,000.
    const std::vector<ShownText> texts = {
        {"shop", "4,350A"}, {"stat", "2.400A"}, {"reward", "Gold x 2400"}, {"grouped", "2,400"}, {"time", "08 : 30"},
        {"other", "1200"},  {"ratio", "25/10"}, {"unit", "12.345B"},       {"distance", "593M"}, {"distance", "0M"},
    };
    const auto problems = layout_rules::NumberProblems(texts, rules);
    ASSERT_EQ(problems.size(), 3u);
    // The indexes follow the order of the list above. "4,350A" breaks only the shape rule, as its
    // value is 4,350,000; the other two are 2400 written without the unit.
    EXPECT_NE(problems[0].find("4,350A"), std::string::npos);
    EXPECT_NE(problems[1].find("Gold x 2400"), std::string::npos);
    EXPECT_NE(problems[2].find("2,400"), std::string::npos);

    // A distance is whole metres and stands alone: a letter unit anywhere else is still an amount out of shape.
    EXPECT_EQ(
        layout_rules::NumberProblems({{"a", "6.5M"}, {"b", "1,200M"}, {"c", "Gold x 6M"}, {"d", "06M"}}, {}).size(),
        4u);
}

}  // namespace
