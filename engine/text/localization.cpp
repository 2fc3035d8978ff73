/*
 * Loads one JSON file per language into a single process-wide state and answers term lookups from
 * it. Lookups first pass through EnsureLoaded, which runs Load on the default folder unless a Load
 * has already run; Load fills the state and ends by choosing the current language. The system's
 * language list lives outside that state, so it can be set before loading and still counts after a
 * reload. GetText also records, per thread, which term gave each text, and TermLastGiving reads
 * that record.
 */
#include "engine/text/localization.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/app/atomic_file.hpp"
#include "engine/app/player_prefs.hpp"
#include "engine/assets/content_root.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

// The transparent std::less<> lets terms be looked up by string_view without building a
// std::string.
struct Language {
    LanguageInfo info;
    std::map<std::string, std::string, std::less<>> terms;
};

// infos repeats the info of languages in the same order, so an index from FindLanguage fits both.
// current is an index into them, or -1 when no language is loaded.
struct LocalizationState {
    bool loaded = false;
    std::vector<Language> languages;
    std::vector<LanguageInfo> infos;
    int current = -1;
};

LocalizationState& State() {
    static LocalizationState state;
    return state;
}

// Kept apart from the loaded texts: a reload keeps what the system asks for.
std::vector<std::string>& SystemLanguages() {
    static std::vector<std::string> codes;
    return codes;
}

// "ko_KR.UTF-8", "en@euro" and "en" all name their language first; "C" and "POSIX" name none.
std::string LanguageOfLocale(std::string_view locale) {
    // Without a separator, end is npos and the whole locale is kept. "en_US.UTF-8" is cut at index
    // 2 to "en".
    const size_t end = locale.find_first_of("_.@");
    std::string code(locale.substr(0, end));
    // Tested after the cut, so "C.UTF-8" also names no language, and before lowercasing, which
    // would turn "C" into "c".
    if (code == "C" || code == "POSIX") return {};
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

// Logs each problem but hands only the first to the caller: ok is still true just for that one, so
// error must be written before ok is cleared.
void Note(std::string* error, bool& ok, const std::string& problem) {
    Log::Error("{}", problem);
    if (ok && error != nullptr) *error = problem;
    ok = false;
}

// Compares exactly, case included, and the first match wins. It does not load anything, because
// ChooseStartLanguage calls it from within Load; other callers run EnsureLoaded first.
int FindLanguage(std::string_view nameOrCode) {
    const auto& languages = State().languages;
    for (size_t i = 0; i < languages.size(); ++i) {
        if (languages[i].info.code == nameOrCode || languages[i].info.name == nameOrCode) return static_cast<int>(i);
    }
    return -1;
}

// Tries the stored setting, the system's languages, the default code and then index 0. With
// en.json and ko.json loaded, "fr" stored and the system asking for "de" then "en", "fr" and "de"
// both give -1 and "en" gives 0. Nothing is written to the settings here.
void ChooseStartLanguage() {
    auto& s = State();
    s.current = -1;
    if (s.languages.empty()) return;
    std::string stored = PlayerPrefs::GetString(Localization::kLanguageSetting);
    if (!stored.empty()) {
        s.current = FindLanguage(stored);
        if (s.current < 0) Log::Warning("Stored language \"{}\" has no texts; using the default.", stored);
    }
    // The check at the top of the loop lets a stored language that was found win over the whole
    // list.
    for (const std::string& code : SystemLanguages()) {
        if (s.current >= 0) break;
        s.current = FindLanguage(code);
    }
    if (s.current < 0) s.current = FindLanguage(Localization::kDefaultLanguageCode);
    if (s.current < 0) s.current = 0;
}

// The result of Load can be dropped here: its problems are already logged, and loaded is set even
// when it fails, so a bad folder is not read again at every lookup.
void EnsureLoaded() {
    auto& s = State();
    if (s.loaded) return;
    Localization::Load(Localization::DefaultFolder());
}

}  // namespace

bool Localization::Load(const std::filesystem::path& folder, std::string* error) {
    auto& s = State();
    // Replaces the state in place, so the reference s stays valid, but pointers handed out earlier
    // by FindText and TermsOf do not.
    s = LocalizationState{};
    s.loaded = true;
    bool ok = true;

    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With an error_code, a folder that cannot be opened ends the loop instead of throwing, and
    // the empty list is then reported below.
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() == ".json") files.push_back(it->path());
    }
    if (files.empty()) Note(error, ok, "No localisation files in " + folder.string());
    // Directory order is unspecified; sorting keeps language indices, and the fallback to index 0,
    // the same from run to run.
    std::sort(files.begin(), files.end());

    for (const auto& file : files) {
        std::string reason;
        auto text = AtomicFile::Read(file, &reason);
        if (!text) {
            Note(error, ok, file.string() + ": " + reason);
            continue;
        }
        // The last argument turns exceptions off, so malformed JSON comes back as a discarded
        // value.
        auto doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            Note(error, ok, file.string() + ": not a JSON object");
            continue;
        }
        if (!doc.contains("language") || !doc["language"].is_string() || doc["language"].get<std::string>().empty()) {
            Note(error, ok, file.string() + ": field \"language\" must be the language's name");
            continue;
        }
        if (!doc.contains("terms") || !doc["terms"].is_object()) {
            Note(error, ok, file.string() + ": field \"terms\" must be an object");
            continue;
        }
        Language language;
        // The name comes from the file's content, the code from its file name: ko.json gives "ko".
        language.info = {doc["language"].get<std::string>(), file.stem().string()};
        for (const auto& [term, value] : doc["terms"].items()) {
            if (!value.is_string()) {
                Note(error, ok, file.string() + ": term \"" + term + "\" is not a text");
                continue;
            }
            language.terms.emplace(term, value.get<std::string>());
        }
        s.languages.push_back(std::move(language));
    }
    for (const auto& language : s.languages) s.infos.push_back(language.info);
    // Every screen shows its terms in whichever language is chosen: a term one language has and another lacks
    // (or leaves empty) would show as a raw key there.
    for (const auto& language : s.languages) {
        // Each ordered pair is compared, so a gap is found whichever side has it. With three
        // languages, a term two of them have and the third lacks is noted twice, once for each
        // language that has it.
        for (const auto& other : s.languages) {
            if (&other == &language) continue;
            for (const auto& [term, text] : other.terms) {
                if (text.empty()) continue;
                auto it = language.terms.find(term);
                if (it == language.terms.end() || it->second.empty())
                    Note(error, ok,
                         (folder / (language.info.code + ".json")).string() + ": term \"" + term +
                             "\" has no text in " + language.info.name + ", which " + other.info.name + " has");
            }
        }
    }
    // Must follow the reading of all files, since it stores an index into the finished list.
    ChooseStartLanguage();
    return ok;
}

std::filesystem::path Localization::DefaultFolder() { return ContentRoot() / "localization"; }

// The pointer leads into the loaded texts and holds until Load or ResetForTests replaces them.
// SetLanguage only moves the index, so a pointer taken before it still shows the former language's
// text.
const std::string* Localization::FindText(std::string_view term) {
    EnsureLoaded();
    auto& s = State();
    if (s.current < 0) return nullptr;
    const auto& terms = s.languages[static_cast<size_t>(s.current)].terms;
    auto it = terms.find(term);
    // An empty text counts as missing, so an untranslated term shows up as such.
    if (it == terms.end() || it->second.empty()) return nullptr;
    return &it->second;
}

namespace {

// is_transparent, together with std::equal_to<>, allows lookup by string_view without a temporary
// string.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Per thread, as labels are written on the thread that looked their words up; bounded by the number of texts.
std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>& LastTermOfText() {
    thread_local std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> terms;
    return terms;
}

}  // namespace

// The result points into the thread's record, so a later GetText that gives the same words for
// another term changes the string behind it.
const std::string* Localization::TermLastGiving(std::string_view text) {
    auto& terms = LastTermOfText();
    auto it = terms.find(text);
    return it == terms.end() ? nullptr : &it->second;
}

// If "ok" and "confirm" both read "OK", asking for one and then the other leaves "OK" recorded
// under "confirm". The "M_" placeholder is returned without being recorded.
std::string Localization::GetText(std::string_view term) {
    if (const std::string* text = FindText(term)) {
        auto& terms = LastTermOfText();
        auto it = terms.find(*text);
        if (it == terms.end())
            terms.emplace(*text, term);
        else if (it->second != term)
            it->second = term;
        return *text;
    }
    std::string missing(kMissingPrefix);
    missing += term;
    return missing;
}

std::string Localization::CurrentLanguage() {
    EnsureLoaded();
    auto& s = State();
    return s.current < 0 ? std::string() : s.languages[static_cast<size_t>(s.current)].info.name;
}

std::string Localization::CurrentLanguageCode() {
    EnsureLoaded();
    auto& s = State();
    return s.current < 0 ? std::string() : s.languages[static_cast<size_t>(s.current)].info.code;
}

const std::vector<LanguageInfo>& Localization::Languages() {
    EnsureLoaded();
    return State().infos;
}

int Localization::GetLanguageIndex(std::string_view nameOrCode) {
    EnsureLoaded();
    return FindLanguage(nameOrCode);
}

// Matches names only, unlike FindLanguage: a code passed here is not recognised as one.
std::string Localization::LanguageCodeOf(std::string_view languageName) {
    EnsureLoaded();
    for (const auto& language : State().languages) {
        if (language.info.name == languageName) return language.info.code;
    }
    return {};
}

// The code is stored even when the caller gave a name. With persist false the choice lasts until
// ChooseStartLanguage runs again, on a Load or a SetSystemLanguages.
bool Localization::SetLanguage(std::string_view languageNameOrCode, bool persist) {
    EnsureLoaded();
    int index = FindLanguage(languageNameOrCode);
    if (index < 0) {
        Log::Warning("Language \"{}\" has no texts; the language stays {}.", languageNameOrCode, CurrentLanguage());
        return false;
    }
    auto& s = State();
    s.current = index;
    if (persist) {
        PlayerPrefs::SetString(kLanguageSetting, s.languages[static_cast<size_t>(index)].info.code);
        PlayerPrefs::Save();
    }
    return true;
}

// The map belongs to the loaded state, so the pointer ends with the next Load or ResetForTests.
const std::map<std::string, std::string, std::less<>>* Localization::TermsOf(std::string_view languageNameOrCode) {
    EnsureLoaded();
    const int index = FindLanguage(languageNameOrCode);
    return index < 0 ? nullptr : &State().languages[static_cast<size_t>(index)].terms;
}

void Localization::SetSystemLanguages(std::vector<std::string> codes) {
    SystemLanguages() = std::move(codes);
    // Once texts are loaded the whole choice is made anew, where a stored language still comes
    // first. Before that, Load will make it.
    if (State().loaded) ChooseStartLanguage();
}

// With LANG "de_DE.UTF-8" and LANGUAGE "fr:de", own is "de", the list adds "fr" and "de", and the
// last add drops the repeated "de", giving {"fr", "de"}.
std::vector<std::string> Localization::LanguagesOfEnvironment(const std::function<const char*(const char*)>& getenv) {
    auto read = [&](const char* name) {
        const char* value = getenv(name);
        return std::string_view(value ? value : "");
    };
    // The first of these that is set and not empty is the messages locale, as the C library takes it.
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = read(name);
        if (!locale.empty()) break;
    }
    const std::string own = LanguageOfLocale(locale);
    // Returns before LANGUAGE is read, so that list has no effect under an unset, C or POSIX
    // locale.
    if (own.empty()) return {};
    std::vector<std::string> codes;
    auto add = [&](std::string code) {
        // Skips the empty codes that "::" or "C" in the list produce, and keeps a repeated code at
        // its first, most wanted place.
        if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    };
    std::string_view list = read("LANGUAGE");
    while (!list.empty()) {
        const size_t colon = list.find(':');
        add(LanguageOfLocale(list.substr(0, colon)));
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    add(own);
    return codes;
}

// The record of terms is thread-local, so only the calling thread's copy is cleared. The next
// lookup loads the default folder again.
void Localization::ResetForTests() {
    State() = LocalizationState{};
    LastTermOfText().clear();
    SystemLanguages().clear();
}

}  // namespace engine
