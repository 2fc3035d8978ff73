#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/support/test_source_dir.hpp"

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

bool IsKeyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// String literals that start with one of the term prefixes and hold only key characters.
std::set<std::string> TermsIn(const std::string& text) {
    std::set<std::string> terms;
    for (const std::string_view prefix : {"\"UIConst_", "\"Network_", "\"UIConstCommon_", "\"UIConstEventDesc_",
                                          "\"UIGuidQuest_", "\"UIReview_", "\"NPC_Name_"}) {
        for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
            size_t end = at + 1;
            while (end < text.size() && IsKeyChar(text[end])) ++end;
            // Full keys only: a literal that ends in '_' is a prefix completed at run time.
            if (end < text.size() && text[end] == '"' && text[end - 1] != '_')
                terms.insert(text.substr(at + 1, end - at - 1));
        }
    }
    return terms;
}

std::set<std::string> TermsNamedInCode(const fs::path& root) {
    std::set<std::string> terms;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
        terms.merge(TermsIn(ReadFile(entry.path())));
    }
    return terms;
}

TEST(GameTexts, EveryTermTheCodeNamesHasKoreanAndEnglishText) {
    const fs::path source = tamer_test::TestSourceDir().parent_path();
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
