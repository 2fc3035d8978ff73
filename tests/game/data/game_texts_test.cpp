#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

// Every text term the game's code names by its full key must have a Korean and an English text; a missing one
// shows the player its raw "M_" key.
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::set<std::string> TermsNamedInCode(const fs::path& root) {
    // Full keys only: a literal that ends in '_' is a prefix completed at run time.
    static const std::regex kTerm(R"re("((?:UIConst|Network)_[A-Za-z0-9_]*[A-Za-z0-9])")re");
    std::set<std::string> terms;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
        const std::string text = ReadFile(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), kTerm); it != std::sregex_iterator(); ++it)
            terms.insert((*it)[1].str());
    }
    return terms;
}

TEST(GameTexts, EveryTermTheCodeNamesHasKoreanAndEnglishText) {
    const fs::path source = fs::path(TAMER_TEST_SOURCE_DIR).parent_path();
    const std::set<std::string> terms = TermsNamedInCode(source / "game");
    ASSERT_FALSE(terms.empty());
    for (const char* language : {"ko", "en"}) {
        const auto file = source / "content" / "localization" / (std::string(language) + ".json");
        const nlohmann::json texts = nlohmann::json::parse(ReadFile(file), nullptr, false);
        ASSERT_TRUE(texts.is_object() && texts.contains("terms")) << file;
        for (const std::string& term : terms) {
            const auto it = texts["terms"].find(term);
            EXPECT_TRUE(it != texts["terms"].end() && it->is_string() && !it->get<std::string>().empty())
                << language << " has no text for " << term;
        }
    }
}

}  // namespace
