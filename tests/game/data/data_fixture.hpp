/*
 * Gives data tests two starting points: the content as shipped, or a temporary copy that a test
 * may damage on disk. ShippedContent clears the loaded state on both sides of a test. ContentCopy
 * changes nothing in the running program until Use() points the resources at its folder and drops
 * the tables, so an edit to a table that has been loaded since needs another Use(). Both share
 * ResetTables, because the tables are static and would otherwise carry over from one test to the
 * next.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "engine/assets/content_root.hpp"
#include "engine/assets/resources.hpp"
#include "engine/text/localization.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/data/scriptable_dialogue.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/shop/scriptable_shop.hpp"

namespace data_test {

inline void ResetTables() {
    game::ScriptableContents::ResetForTests();
    game::ScriptableWeapon::ResetForTests();
    game::ScriptableArmor::ResetForTests();
    game::ScriptableCostume::ResetForTests();
    game::ScriptableDialogue::ResetForTests();
    game::ScriptableMonster::ResetForTests();
    game::ScriptableCustomMonster::ResetForTests();
    game::ScriptableShop::ResetForTests();
    game::GameUtil::ResetForTests();
}

// Tables and texts of the shipped content, in Korean unless a test switches.
class ShippedContent : public ::testing::Test {
protected:
    // The resets run here as well as in TearDown, so tables loaded earlier by a test without this
    // fixture do not leak in.
    void SetUp() override {
        engine::Resources::ResetForTests();
        engine::Localization::ResetForTests();
        ResetTables();
        engine::Localization::SetLanguage("ko", false);
    }
    void TearDown() override {
        ResetTables();
        engine::Localization::ResetForTests();
        engine::Resources::ResetForTests();
    }
};

// A copy of the shipped content in a temporary folder, edited by a test to carry one defect.
class ContentCopy {
public:
    // The name joins two random numbers because create_directories accepts an existing folder, and
    // two test processes running at once must not edit the same copy.
    ContentCopy() {
        std::random_device rd;
        root_ =
            std::filesystem::temp_directory_path() / ("tamer_content_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root_);
        const std::filesystem::path shipped = engine::ContentRoot();
        std::filesystem::copy(shipped / "tables", root_ / "tables", std::filesystem::copy_options::recursive);
        for (const char* folder : {"localization", "sprites", "skills", "templates"})
            std::filesystem::copy(shipped / folder, root_ / folder, std::filesystem::copy_options::recursive);
    }
    ~ContentCopy() {
        // The error_code form does not report a failed removal by throwing, which in a destructor
        // would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // Two objects with the same root_ would both delete the folder, the first while the second
    // still needs it.
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // A file that is absent or not valid JSON makes parse throw, which fails the test.
    nlohmann::json Read(const std::string& relative) const {
        std::ifstream in(root_ / relative);
        return nlohmann::json::parse(in);
    }
    void Write(const std::string& relative, const nlohmann::json& doc) const { WriteText(relative, doc.dump(2)); }
    // Takes raw text, so a test can also store something that is not valid JSON, and makes the
    // parent folders for a new file.
    void WriteText(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }
    // The file is written only after the change returns; if it throws, for example from
    // RowWithKey, the file stays as it was.
    void Edit(const std::string& relative, const std::function<void(nlohmann::json&)>& change) const {
        nlohmann::json doc = Read(relative);
        change(doc);
        Write(relative, doc);
    }
    void Remove(const std::string& relative) const { std::filesystem::remove_all(root_ / relative); }

    // Makes this copy the content folder and forgets every loaded table.
    void Use() const {
        engine::Resources::SetContentRoot(root_);
        ResetTables();
    }

private:
    std::filesystem::path root_;
};

// Finds the row of a list whose key field has the value.
inline nlohmann::json& RowWithKey(nlohmann::json& list, const char* keyField, int key) {
    // A row without the field reads as 0, so key 0 also matches such a row. The result refers into
    // the list, so changes to it land in the document being edited.
    for (auto& row : list)
        if (row.value(keyField, 0) == key) return row;
    throw std::runtime_error("no row with that key");
}

}  // namespace data_test
