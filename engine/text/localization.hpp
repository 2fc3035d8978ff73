#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LanguageInfo {
    std::string name;  // such as "Korean"
    std::string code;  // such as "ko"
};

// Localised texts: one file per language, content/localization/<code>.json, holding
// {"language": "<name>", "terms": {"<term>": "<text>", ...}}. The files are read on first use. The current language
// is the one kept in the stored settings, else the first of the system's languages that has texts, else Korean.
class Localization {
public:
    static constexpr std::string_view kMissingPrefix = "M_";
    static constexpr std::string_view kDefaultLanguageCode = "ko";
    // The stored setting holding the chosen language's code.
    static constexpr std::string_view kLanguageSetting = "Language";

    // The term's text in the current language, or "M_" followed by the term when that language has no text for it.
    static std::string GetText(std::string_view term);
    // The term's text in the current language, or nullptr.
    static const std::string* FindText(std::string_view term);
    // The term of the last GetText on this thread that gave exactly these words, or nullptr: a label written with
    // them remembers the term, so a language switch rewrites it by its own term where other terms share its words.
    static const std::string* TermLastGiving(std::string_view text);

    static std::string CurrentLanguage();
    static std::string CurrentLanguageCode();
    static const std::vector<LanguageInfo>& Languages();
    // Index of a language by name or code in Languages(), or -1.
    static int GetLanguageIndex(std::string_view nameOrCode);
    // The code of the language with this name, or an empty text.
    static std::string LanguageCodeOf(std::string_view languageName);
    // Makes the language with this name (or code) current; with `persist` the choice is stored in the settings and
    // saved. False (logged) for a language that has no file.
    static bool SetLanguage(std::string_view languageNameOrCode, bool persist = true);

    // The languages the system asks for, most wanted first (codes such as "en"), taken when no language is stored.
    // Set by the game before its texts are loaded; nothing is stored until the player chooses a language.
    static void SetSystemLanguages(std::vector<std::string> codes);
    // The languages a locale environment asks for, most wanted first: the messages locale (LC_ALL, else LC_MESSAGES,
    // else LANG; "en_US.UTF-8" asks for "en"), after the list in LANGUAGE; none for the C or POSIX locale.
    // `getenv` reads one variable (null when unset).
    static std::vector<std::string> LanguagesOfEnvironment(const std::function<const char*(const char*)>& getenv);

    // Every term with its text in the language of this name or code; null for a language that has no file.
    static const std::map<std::string, std::string, std::less<>>* TermsOf(std::string_view languageNameOrCode);

    // Reads every <code>.json of the folder, replacing what was loaded. A file that cannot be read, or a term whose
    // text is not a string, is logged with its file (and term) and skipped; the result is then false and `error`
    // holds the first problem.
    static bool Load(const std::filesystem::path& folder, std::string* error = nullptr);
    // The folder read on first use: the content folder's "localization".
    static std::filesystem::path DefaultFolder();
    // Forgets the loaded texts, the current language and the system's languages.
    static void ResetForTests();
};

}  // namespace engine
