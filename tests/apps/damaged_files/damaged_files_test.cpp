/*
 * Starts the real game on copies of a played folder whose save, backup, settings or backend files
 * have been damaged, and checks what the game recovers, sets aside and reports. The suite set-up
 * plays once to make the prepared folder; each case copies it, applies its damage, records the
 * damaged bytes and runs the game again. The checks then read the console, the log and the files
 * left in the folder. The order matters: the bytes are recorded after the damage and before the
 * run, which may move or rewrite the files.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/save/sqlite_database.hpp"
#include "tests/apps/game_process.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kNickname = "Hero";
// Differs from 1, the level expected when save and backup are both lost, so the log shows which of
// the two happened.
constexpr int kLevel = 7;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string RandomBytes(size_t n, unsigned seed) {
    // A fixed seed makes the same bytes in every run, so a failing case can be repeated.
    std::mt19937 random(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(random() & 0xff);
    return out;
}

// The game as a player starts it, headless, pressing through the start screen; its exit status once it ended.
struct GameRun {
    // The raw status from waitpid, to be read with WIFEXITED and WEXITSTATUS; unset when the game
    // did not start or did not end in time.
    std::optional<int> status;
    std::string console;
    std::string log;
};

GameRun RunGame(const fs::path& folder) {
    GameRun run;
    {
        std::error_code ec;
        // GameProcess opens the console file for appending, so text of an earlier run, such as one
        // copied from the prepared folder, would otherwise be taken for this run's.
        std::filesystem::remove(folder / "console.txt", ec);
        // The inner scope ends the process object before the files are read: its destructor kills
        // a game that outlasted the wait, so a hung game does not go on writing.
        tamer_tests::GameProcess game(folder, kNickname, "1", {"--frames", "600"});
        if (game.started()) run.status = game.Wait(test_support::kPatience);
    }
    run.console = ReadFile(folder / "console.txt");
    run.log = ReadFile(folder / "tamer.log");
    return run;
}

// Gives nothing for a missing file, a database error, no row of that name or a level that is not
// stored as an integer, so callers can treat all of these as "no good save".
std::optional<int64_t> SavedLevel(const fs::path& file) {
    if (!fs::exists(file)) return std::nullopt;
    try {
        game::SqliteDatabase db(file, game::SqliteDatabase::Mode::Inspect);
        auto& row = db.Prepared("SELECT level FROM characters WHERE name = @name");
        row.Bind("@name", std::string_view(kNickname));
        if (!row.Step()) return std::nullopt;
        game::SqlValue v = row.Column(0);
        if (const auto* level = std::get_if<int64_t>(&v)) return *level;
    } catch (const game::SqliteError&) {
    }
    return std::nullopt;
}

// The connection lives only for this call, so a second call opens the file afresh and reads its
// schema again.
void Sql(const fs::path& file, const std::vector<std::string>& statements) {
    game::SqliteDatabase db(file);
    for (const auto& s : statements) db.Exec(s);
}

// The files of the folder whose name is `name` followed by the set-aside mark.
std::vector<fs::path> SetAside(const fs::path& folder, const std::string& name) {
    std::vector<fs::path> out;
    // The name may hold a folder: "backend/service.db" is looked for in backend/ with the prefix
    // "service.db.damaged-".
    const fs::path dir = (folder / name).parent_path();
    const std::string prefix = fs::path(name).filename().string() + ".damaged-";
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string file = e.path().filename().string();
        // The name must begin with the prefix, so a set-aside "android.dump.backup" does not count
        // for "android.dump". SQLite's -wal and -shm companions are left out, as the test expects
        // exactly one file.
        if (file.rfind(prefix, 0) == 0 && file.find("-wal") == std::string::npos &&
            file.find("-shm") == std::string::npos)
            out.push_back(e.path());
    }
    return out;
}

// Searches the text instead of parsing JSON, and gives an empty string when the key is absent.
std::string DeviceId(const fs::path& settings) {
    const std::string text = ReadFile(settings);
    const std::string key = "\"CerityGuid\"";
    auto at = text.find(key);
    if (at == std::string::npos) return {};
    // In "CerityGuid": {"string": "abc"} this steps from the key to "string", past the next colon
    // to the opening quote, and returns abc, the text up to the closing quote.
    at = text.find("\"string\"", at);
    at = text.find('"', text.find(':', at) + 1);
    return text.substr(at + 1, text.find('"', at + 1) - at - 1);
}

// One folder played into by a first start, its character raised to a level of its own and a good backup of its
// save beside it: each case starts from a copy.
class DamagedFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps two test runs at the same time out of each other's folders.
        root = fs::temp_directory_path() / ("tamer-damaged-" + std::to_string(::getpid()));
        fs::remove_all(root);
        prepared = root / "prepared";
        fs::create_directories(prepared);
        GameRun first = RunGame(prepared);
        ASSERT_TRUE(first.status && WIFEXITED(*first.status) && WEXITSTATUS(*first.status) == 0) << first.console;
        // There is no WHERE, so every character in the save gets this level and gold.
        Sql(prepared / "android.dump", {"UPDATE characters SET level = " + std::to_string(kLevel) + ", gold = 1234.5"});
        // The first start may have left a backup of its own as it closed: the good one is this raised save.
        fs::copy_file(prepared / "android.dump", prepared / "android.dump.backup",
                      fs::copy_options::overwrite_existing);
        // Without an id to begin with, the later check that the id was kept could not tell a loss
        // from one that was never there.
        ASSERT_FALSE(DeviceId(prepared / "settings.json").empty());
    }
    static void TearDownTestSuite() {
        if (!::testing::Test::HasFailure()) fs::remove_all(root);
    }

    static inline fs::path root;
    // Only copied from once the set-up is done, so no case sees another's damage.
    static inline fs::path prepared;
};

using Damage = std::function<void(const fs::path& folder)>;

Damage Statements(std::vector<std::string> statements, bool dropBackup = false) {
    // The statements are captured by value because the function runs later, in the case loop, when
    // the arguments here are gone.
    return [statements, dropBackup](const fs::path& folder) {
        Sql(folder / "android.dump", statements);
        if (dropBackup) fs::remove(folder / "android.dump.backup");
    };
}

// NOT NULL keeps a NULL out of a column; a file edited by hand has no such guard.
Damage NullIn(const std::string& column) {
    return [column](const fs::path& folder) {
        // With writable_schema on, the table's stored CREATE text can be edited directly. An open
        // connection keeps using the schema it has already parsed, so the NULL is written through
        // a second one, which reads the text without NOT NULL.
        Sql(folder / "android.dump", {"PRAGMA writable_schema = ON",
                                      "UPDATE sqlite_master SET sql = replace(sql, 'NOT NULL', '') WHERE name = "
                                      "'characters'"});
        Sql(folder / "android.dump", {"UPDATE characters SET " + column + " = NULL"});
    };
}

Damage Bytes(const std::string& file, std::function<std::string(const std::string& was)> make) {
    // The old bytes are read in full before WriteFile truncates the file, so `make` can cut or
    // measure them.
    return [file, make](const fs::path& folder) { WriteFile(folder / file, make(ReadFile(folder / file))); };
}

// Puts the entry first inside "values", with a comma after it, so another entry has to follow for
// the file to stay valid JSON. Text without that exact spelling, space included, comes back
// unchanged.
Damage SettingsEntry(const std::string& entry) {
    return Bytes("settings.json", [entry](const std::string& was) {
        std::string text = was;
        const std::string values = "\"values\": {";
        auto at = text.find(values);
        if (at != std::string::npos) text.insert(at + values.size(), entry + ",");
        return text;
    });
}

TEST_F(DamagedFilesTest, EachDamagedFileIsSetAsideToldAndNothingGoodIsLost) {
    struct Case {
        const char* name;
        Damage damage;
        // The files, relative to the folder, that must be found set aside holding the damaged bytes.
        std::vector<std::string> setAside;
        // The level the character enters play with (unset: not checked).
        std::optional<int> level;
        // Whether the good backup is still there and good afterwards (a save in the run may write it again).
        bool backupKept = true;
        // Whether the settings file was readable, so the device id in it must be kept.
        bool deviceIdKept = true;
    };
    // Trailing fields left out take their defaults: no level check needs an explicit nullopt, and
    // a lost backup an explicit false. SQLite keeps a value that does not convert to the column's
    // type, which is how 'seven' or 2.5 gets into an integer column. 2147483648 is one more than a
    // signed 32-bit integer holds.
    const std::vector<Case> cases = {
        {"text in a real column", Statements({"UPDATE characters SET gold = 'lots'"}), {"android.dump"}, kLevel},
        {"text in a 32-bit column", Statements({"UPDATE characters SET level = 'seven'"}), {"android.dump"}, kLevel},
        {"text in a 64-bit column",
         Statements({"UPDATE characters SET experience = 'much'"}),
         {"android.dump"},
         kLevel},
        {"real in an integer column",
         Statements({"UPDATE characters SET stat_attack = 2.5"}),
         {"android.dump"},
         kLevel},
        {"blob in a text column of a side table",
         Statements({"UPDATE character_summons SET character = x'00'"}),
         {"android.dump"},
         kLevel},
        {"integer past 32 bits", Statements({"UPDATE characters SET level = 2147483648"}), {"android.dump"}, kLevel},
        {"NULL", NullIn("gold"), {"android.dump"}, kLevel},
        {"blob", Statements({"UPDATE characters SET level = x'0102'"}), {"android.dump"}, kLevel},
        {"missing column",
         Statements({"ALTER TABLE characters DROP COLUMN PostRewardCount"}),
         {"android.dump"},
         kLevel},
        {"extra column", Statements({"ALTER TABLE characters ADD COLUMN extra INTEGER"}), {"android.dump"}, kLevel},
        {"other table shape",
         Statements({"DROP TABLE characters", "CREATE TABLE characters (name TEXT, data BLOB)",
                     "INSERT INTO characters VALUES ('Hero', x'00')"}),
         {"android.dump"},
         kLevel},
        {"empty file",
         Bytes("android.dump", [](const std::string&) { return std::string(); }),
         {"android.dump"},
         kLevel},
        {"truncated file",
         Bytes("android.dump", [](const std::string& was) { return was.substr(0, was.size() / 3); }),
         {"android.dump"},
         kLevel},
        {"random bytes",
         Bytes("android.dump", [](const std::string& was) { return RandomBytes(was.size(), 1); }),
         {"android.dump"},
         kLevel},
        {"wrong type and no backup: what can be read is kept",
         Statements({"UPDATE characters SET gold = 'lots'"}, true),
         {"android.dump"},
         kLevel,
         false},
        {"wrong side-table value and no backup",
         Statements({"UPDATE character_summons SET level = 'x'"}, true),
         {"android.dump"},
         kLevel,
         false},
        {"a good file with a bad backup",
         Bytes("android.dump.backup", [](const std::string&) { return RandomBytes(8192, 2); }),
         {"android.dump.backup"},
         kLevel,
         false},
        {"both bad",
         [](const fs::path& folder) {
             // Neither file has anything to recover, so this case expects level 1 instead of 7.
             WriteFile(folder / "android.dump", RandomBytes(9000, 3));
             WriteFile(folder / "android.dump.backup", std::string());
         },
         {"android.dump", "android.dump.backup"},
         1,
         false},
        {"a setting of the wrong type", SettingsEntry(R"("Volume": {"float": "loud"})"), {}, kLevel},
        {"a setting past 32 bits", SettingsEntry(R"("Volume": {"int": 1099511627776})"), {}, kLevel},
        {"settings that are not JSON",
         Bytes("settings.json", [](const std::string&) { return std::string("{ no"); }),
         {"settings.json"},
         std::nullopt,
         true,
         false},
        {"garbage game-services profile",
         Bytes("gameservices.json", [](const std::string&) { return RandomBytes(300, 4); }),
         {"gameservices.json"},
         kLevel},
        {"garbage service database",
         Bytes("backend/service.db", [](const std::string&) { return RandomBytes(20000, 5); }),
         {"backend/service.db"},
         kLevel},
        {"garbage identity key",
         Bytes("backend/identity.key", [](const std::string&) { return RandomBytes(64, 6); }),
         {"backend/identity.key"},
         kLevel},
    };

    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = root / ("case-" + std::to_string(n++));
        fs::copy(prepared, folder, fs::copy_options::recursive);
        // Everything found in the log afterwards was then written by this case's run, not by the
        // first start.
        fs::remove(folder / "tamer.log");
        c.damage(folder);
        // Kept in the order of setAside, so index i below means the same file in both.
        std::vector<std::string> damagedBytes;
        for (const auto& file : c.setAside) damagedBytes.push_back(ReadFile(folder / file));

        GameRun run = RunGame(folder);
        // An ASSERT ends the whole test, later cases included; the EXPECT checks let the loop go
        // on.
        ASSERT_TRUE(run.status) << "the game did not end\n" << run.console;
        EXPECT_TRUE(WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == 0) << run.console;
        // The C++ runtime prints these words when an exception leaves the program uncaught.
        EXPECT_EQ(run.console.find("terminate called"), std::string::npos) << run.console;
        EXPECT_NE(run.log.find("The player is told of damaged files:"), std::string::npos) << run.log;

        for (size_t i = 0; i < c.setAside.size(); ++i) {
            auto aside = SetAside(folder, c.setAside[i]);
            // Exactly one: none means the damaged file was lost or left in place, and the check
            // also guards aside[0] below.
            ASSERT_EQ(aside.size(), 1u) << c.setAside[i] << " is not set aside\n" << run.log;
            EXPECT_EQ(ReadFile(aside[0]), damagedBytes[i]) << aside[0];
            EXPECT_NE(run.log.find(fs::path(c.setAside[i]).filename().string()), std::string::npos);
        }
        if (c.level) {
            // For level 7 the line sought is "The character Hero (level 7) enters play." The log
            // must match exactly, while the save may be higher, since play goes on after entering.
            // An unreadable save counts as 0 and fails.
            const std::string entered =
                std::string("The character ") + kNickname + " (level " + std::to_string(*c.level) + ") enters play.";
            EXPECT_NE(run.log.find(entered), std::string::npos) << run.log;
            EXPECT_GE(SavedLevel(folder / "android.dump").value_or(0), *c.level);
        }
        if (c.backupKept) {
            EXPECT_GE(SavedLevel(folder / "android.dump.backup").value_or(0), kLevel);
        }
        // The device id is what lets this device in again at once: a start that lost it is refused for a while,
        // so entering play above shows it was kept.
        if (c.deviceIdKept) {
            EXPECT_FALSE(DeviceId(folder / "settings.json").empty());
        }
    }
}

}  // namespace
