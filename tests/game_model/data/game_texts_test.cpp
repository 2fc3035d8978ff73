#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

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

// A content item's name is what the player tells it by in the bag, the crafting list and the drop notices: two
// items named alike but for a trailing number ("Material 3", "Material 7") are stand-ins, not names.
TEST(GameTexts, EveryContentItemHasANameOfItsOwnInKoreanAndEnglish) {
    const fs::path source = tamer_test::TestSourceDir().parent_path();
    std::vector<std::string> items;
    for (const auto& entry : fs::directory_iterator(source / "content" / "tables" / "ContentItems")) {
        const nlohmann::json records = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
        ASSERT_TRUE(records.is_array()) << entry.path();
        for (const auto& record : records) items.push_back(record.value("name", std::string()));
    }
    ASSERT_GT(items.size(), 20u);
    for (const char* language : {"ko", "en"}) {
        const auto file = source / "content" / "localization" / (std::string(language) + ".json");
        const nlohmann::json texts = nlohmann::json::parse(ReadFile(file), nullptr, false);
        ASSERT_TRUE(texts.is_object() && texts.contains("terms")) << file;
        std::map<std::string, std::string> byStem;
        for (const std::string& item : items) {
            const auto it = texts["terms"].find("Item_Name_" + item);
            ASSERT_TRUE(it != texts["terms"].end() && it->is_string()) << language << " names no " << item;
            std::string stem = it->get<std::string>();
            while (!stem.empty() && (std::isdigit(static_cast<unsigned char>(stem.back())) || stem.back() == ' '))
                stem.pop_back();
            // Roman numerals and the like tell tiers of one thing apart; only a bare number stands in for a name.
            if (stem.size() == it->get<std::string>().size()) continue;
            const auto [seen, fresh] = byStem.emplace(stem, item);
            EXPECT_TRUE(fresh) << language << ": " << item << " and " << seen->second << " are both \"" << stem
                               << "\" with a number";
        }
    }
}

}  // namespace
