/*
 * Exercises the static Localization store: loading language files, looking up terms, choosing a
 * language and keeping that choice. The fixture gives every test an empty data folder and resets
 * the store and the preferences, since both are shared by the whole process. Tests either use the
 * shipped texts, which load on first use, or write small JSON files and call Load on their folder.
 * A stored choice comes first, then the system's languages, then Korean.
 */
#include "engine/text/localization.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/app/data_folder.hpp"
#include "engine/app/player_prefs.hpp"
#include "engine/log/log.hpp"
#include "engine/text/format.hpp"
#include "tests/engine/app/temp_folder.hpp"

namespace engine {
namespace {

using testing::TempFolder;
using testing::WriteRaw;

struct LocalizedTexts : ::testing::Test {
    void SetUp() override {
        // The override comes first so that preferences read or written afterwards land in the
        // temporary folder and not in the user's own.
        DataFolder::SetOverride(data.path());
        PlayerPrefs::ResetForTests();
        Localization::ResetForTests();
    }
    void TearDown() override {
        Localization::ResetForTests();
        PlayerPrefs::ResetForTests();
        DataFolder::ResetForTests();
    }
    // Stands in for a new start of the program: state in memory is dropped but the data folder
    // stays, so a setting survives only if it was stored there.
    void Restart() {
        PlayerPrefs::ResetForTests();
        Localization::ResetForTests();
    }
    // As a member it lives until after TearDown, so the folder still exists while the preferences
    // are being reset.
    TempFolder data;
};

TEST_F(LocalizedTexts, ShippedLanguagesLoadCleanly) {
    std::string error;
    EXPECT_TRUE(Localization::Load(Localization::DefaultFolder(), &error)) << error;
    ASSERT_EQ(Localization::Languages().size(), 2u);
    EXPECT_EQ(Localization::LanguageCodeOf("Korean"), "ko");
    EXPECT_EQ(Localization::LanguageCodeOf("English"), "en");
    EXPECT_EQ(Localization::LanguageCodeOf("Klingon"), "");
}

TEST_F(LocalizedTexts, KoreanByDefault) {
    // No Load was called, so this first question brings in the shipped texts by itself.
    EXPECT_EQ(Localization::CurrentLanguageCode(), "ko");
    EXPECT_EQ(Localization::CurrentLanguage(), "Korean");
    EXPECT_EQ(Format(Localization::GetText("UIConst_Grade_01"), 3), "3등급");
}

TEST_F(LocalizedTexts, MissingTermReadsItsNameWithPrefix) {
    EXPECT_EQ(Localization::GetText("Item_Name_nothing"), "M_Item_Name_nothing");
    // The prefix is added even to an empty name. FindText answers null instead, for callers that
    // must tell a missing term from a real text.
    EXPECT_EQ(Localization::GetText(""), "M_");
    EXPECT_EQ(Localization::FindText("Item_Name_nothing"), nullptr);
}

TEST_F(LocalizedTexts, MissingInTheCurrentLanguageDoesNotBorrowAnother) {
    TempFolder content;
    WriteRaw(content.path() / "ko.json", R"({"language":"Korean","terms":{"OnlyKorean":"한국어만","Blank":""}})");
    WriteRaw(content.path() / "en.json", R"({"language":"English","terms":{"Blank":""}})");
    // The gap is a content error, yet the texts there are still used.
    EXPECT_FALSE(Localization::Load(content.path()));
    EXPECT_EQ(Localization::GetText("OnlyKorean"), "한국어만");
    // The second argument false switches the language without storing it.
    ASSERT_TRUE(Localization::SetLanguage("English", false));
    EXPECT_EQ(Localization::GetText("OnlyKorean"), "M_OnlyKorean");
    // An empty text counts as missing, so an untranslated term stays visible.
    EXPECT_EQ(Localization::GetText("Blank"), "M_Blank");
}

TEST_F(LocalizedTexts, WordsTwoTermsShareAnswerTheTermTheyWereLastLookedUpBy) {
    TempFolder content;
    WriteRaw(content.path() / "ko.json",
             R"({"language":"Korean","terms":{"CardAttach":"장착","EquipAttach":"장착","Other":"다른"}})");
    ASSERT_TRUE(Localization::Load(content.path()));
    // Two terms give the same words, so the words alone cannot name a term. GetText remembers
    // which one it answered last, and until a lookup there is nothing to return.
    EXPECT_EQ(Localization::TermLastGiving("장착"), nullptr) << "not looked up yet";
    ASSERT_EQ(Localization::GetText("EquipAttach"), "장착");
    ASSERT_TRUE(Localization::TermLastGiving("장착"));
    EXPECT_EQ(*Localization::TermLastGiving("장착"), "EquipAttach");
    Localization::GetText("CardAttach");
    EXPECT_EQ(*Localization::TermLastGiving("장착"), "CardAttach");
    // "Other" is loaded and its words are unique, yet without a lookup it is not reported.
    EXPECT_EQ(Localization::TermLastGiving("다른"), nullptr);
    Localization::GetText("Missing");
    EXPECT_EQ(Localization::TermLastGiving("M_Missing"), nullptr) << "a missing term's stand-in is no term's words";
}

TEST_F(LocalizedTexts, ATermOneLanguageLacksOrLeavesEmptyIsNamedWithItsFile) {
    TempFolder content;
    WriteRaw(content.path() / "ko.json", R"({"language":"Korean","terms":{"A":"가","B":"나","C":""}})");
    WriteRaw(content.path() / "en.json", R"({"language":"English","terms":{"A":"a","B":"","C":""}})");
    std::string error;
    // "B" has a text in Korean and none in English, which makes it a gap to report. "C" is empty
    // in both and is no gap.
    EXPECT_FALSE(Localization::Load(content.path(), &error));
    EXPECT_NE(error.find("en.json"), std::string::npos) << error;
    EXPECT_NE(error.find("\"B\""), std::string::npos) << error;

    // The rewritten file lacks "C" altogether while ko.json has it empty; that counts as no gap
    // either.
    WriteRaw(content.path() / "en.json", R"({"language":"English","terms":{"A":"a","B":"b"}})");
    EXPECT_TRUE(Localization::Load(content.path(), &error)) << "a term empty in every language is no gap: " << error;
}

TEST_F(LocalizedTexts, ChosenLanguagePersistsAcrossRestarts) {
    ASSERT_TRUE(Localization::SetLanguage("English"));
    EXPECT_EQ(Localization::CurrentLanguageCode(), "en");
    // GetText returns the raw template, and filling in the placeholder is left to Format.
    EXPECT_EQ(Localization::GetText("UIConst_Grade_01"), "Grade {0}");
    Restart();
    EXPECT_EQ(Localization::CurrentLanguageCode(), "en");
    EXPECT_EQ(Localization::CurrentLanguage(), "English");

    // SetLanguage takes the code as well as the name. The stored "en" is left alone, so it is back
    // after the restart.
    ASSERT_TRUE(Localization::SetLanguage("ko", false));  // not kept
    Restart();
    EXPECT_EQ(Localization::CurrentLanguageCode(), "en");
}

// The system's languages as a locale environment of these variables names them.
std::vector<std::string> LanguagesOf(const std::map<std::string, std::string>& env) {
    // The variables come through a callback that returns null for an unset name, so no test has to
    // change the real environment. The pointers stay valid because env outlives the call.
    return Localization::LanguagesOfEnvironment([&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
}

TEST_F(LocalizedTexts, WithNoStoredChoiceTheSystemsLanguageIsTakenWhenItHasTexts) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* language;
    };
    // LC_ALL goes before LC_MESSAGES, and that before LANG; an empty LC_ALL counts as unset.
    // LANGUAGE is a list tried ahead of them: "fr:en_US:ko" passes over fr, which has no texts,
    // and settles on en. With LANG=C the list is ignored. Region, encoding and letter case play no
    // part in the match, so EN_GB gives en.
    const Case cases[] = {
        {{{"LANG", "en_US.UTF-8"}}, "en"},
        {{{"LANG", "ko_KR.UTF-8"}}, "ko"},
        {{{"LANG", "en"}}, "en"},
        {{{"LANG", "EN_GB"}}, "en"},
        {{{"LANG", "de_DE@euro"}}, "ko"},
        {{{"LANG", "fr_FR.UTF-8"}}, "ko"},
        {{{"LANG", "C"}}, "ko"},
        {{{"LANG", "C.UTF-8"}}, "ko"},
        {{{"LANG", "POSIX"}}, "ko"},
        {{}, "ko"},
        {{{"LC_ALL", "en_GB.UTF-8"}, {"LANG", "ko_KR.UTF-8"}}, "en"},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "ko_KR.UTF-8"}}, "en"},
        {{{"LC_ALL", "ko_KR.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, "ko"},
        {{{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}, "en"},
        {{{"LANG", "ko_KR.UTF-8"}, {"LANGUAGE", "fr:en_US:ko"}}, "en"},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr"}}, "en"},
        {{{"LANG", "C"}, {"LANGUAGE", "en"}}, "ko"},
    };
    for (const Case& c : cases) {
        std::string env;
        for (const auto& [name, value] : c.env) env += name + "=" + value + " ";
        SCOPED_TRACE(env);
        // Without the restart, the language settled on in the previous case could carry over into
        // this one.
        Restart();
        Localization::SetSystemLanguages(LanguagesOf(c.env));
        EXPECT_EQ(Localization::CurrentLanguageCode(), c.language);
        EXPECT_FALSE(PlayerPrefs::HasKey(Localization::kLanguageSetting)) << "the system's language is not stored";
    }
}

TEST_F(LocalizedTexts, AStoredChoiceOutweighsTheSystemsLanguage) {
    // Korean is also the default, so this stored choice shows its effect only against an English
    // system. The second half checks the reverse pairing.
    ASSERT_TRUE(Localization::SetLanguage("Korean"));
    Restart();
    Localization::SetSystemLanguages(LanguagesOf({{"LANG", "en_US.UTF-8"}}));
    EXPECT_EQ(Localization::CurrentLanguageCode(), "ko");
    ASSERT_TRUE(Localization::SetLanguage("English"));
    Restart();
    Localization::SetSystemLanguages(LanguagesOf({{"LANG", "ko_KR.UTF-8"}}));
    EXPECT_EQ(Localization::CurrentLanguageCode(), "en");
}

TEST_F(LocalizedTexts, UnknownLanguageIsRefused) {
    // The capture must exist before the call whose message it is to catch.
    LogCapture log;
    EXPECT_FALSE(Localization::SetLanguage("Klingon"));
    EXPECT_TRUE(log.Contains("Klingon"));
    EXPECT_EQ(Localization::CurrentLanguageCode(), "ko");
    EXPECT_FALSE(PlayerPrefs::HasKey(Localization::kLanguageSetting));
}

TEST_F(LocalizedTexts, StoredUnknownLanguageFallsBackToKorean) {
    // Written straight to the preferences, because SetLanguage refuses a language it does not
    // know.
    PlayerPrefs::SetString(Localization::kLanguageSetting, "xx");
    LogCapture log;
    EXPECT_EQ(Localization::CurrentLanguageCode(), "ko");
    EXPECT_TRUE(log.Contains("\"xx\""));
}

TEST_F(LocalizedTexts, BadFilesAreNamedAndSkipped) {
    TempFolder content;
    // A term whose value is not a string is dropped alone, and the rest of its file stays in use.
    // The next two files are skipped whole: en.json breaks off in the middle and fr.json names no
    // language. The text file is not a language file and is passed over.
    WriteRaw(content.path() / "ko.json", R"({"language":"Korean","terms":{"Good":"좋음","Bad":5}})");
    WriteRaw(content.path() / "en.json", R"({"language":"English","terms":{)");
    WriteRaw(content.path() / "fr.json", R"({"terms":{}})");
    WriteRaw(content.path() / "notes.txt", "ignored");
    LogCapture log;
    std::string error;
    EXPECT_FALSE(Localization::Load(content.path(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(log.Contains("term \"Bad\""));
    EXPECT_TRUE(log.Contains("en.json"));
    EXPECT_TRUE(log.Contains("fr.json"));
    ASSERT_EQ(Localization::Languages().size(), 1u);
    EXPECT_EQ(Localization::GetText("Good"), "좋음");
    EXPECT_EQ(Localization::GetText("Bad"), "M_Bad");
}

TEST_F(LocalizedTexts, NoFilesStillAnswersWithTheFallback) {
    TempFolder empty;
    // With no language loaded the code is empty, not "ko", yet lookups still give the prefixed
    // name.
    EXPECT_FALSE(Localization::Load(empty.path()));
    EXPECT_EQ(Localization::GetText("Anything"), "M_Anything");
    EXPECT_EQ(Localization::CurrentLanguageCode(), "");
}

}  // namespace
}  // namespace engine
