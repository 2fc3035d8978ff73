#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/save/sqlite_database.hpp"
#include "tests/apps/game_process.hpp"

namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

constexpr const char* kNickname = "Kill1";

// The game started as a player would, pressing through the start screen as the test's player.
class GameProcess : public tamer_tests::GameProcess {
public:
    GameProcess(const fs::path& folder, const std::vector<std::string>& extra)
        : tamer_tests::GameProcess(folder, kNickname, "7", extra) {}
};

// What the save database holds of the character, read the way the game opens it.
struct Saved {
    bool exists = false;
    int64_t level = 0;
    int64_t experience = 0;
    int64_t summons = 0;
    int64_t characters = 0;
    double gold = 0;
};

std::string IntegrityOf(const fs::path& file) {
    if (!fs::exists(file)) return "ok";
    game::SqliteDatabase db(file);
    return db.IntegrityCheck();
}

int64_t Int(const game::SqlValue& v) { return std::holds_alternative<int64_t>(v) ? std::get<int64_t>(v) : -1; }

Saved ReadSave(const fs::path& file) {
    Saved s;
    if (!fs::exists(file)) return s;
    game::SqliteDatabase db(file);
    auto& tables = db.Prepared("SELECT count(*) FROM sqlite_master WHERE name = 'characters'");
    if (!tables.Step() || Int(tables.Column(0)) == 0) return s;
    auto& count = db.Prepared("SELECT count(*) FROM characters");
    if (count.Step()) s.characters = Int(count.Column(0));
    auto& row = db.Prepared("SELECT level, experience, gold FROM characters WHERE name = @name");
    row.Bind("@name", std::string_view(kNickname));
    if (row.Step()) {
        s.exists = true;
        s.level = Int(row.Column(0));
        s.experience = Int(row.Column(1));
        const game::SqlValue gold = row.Column(2);
        s.gold = std::holds_alternative<double>(gold) ? std::get<double>(gold) : static_cast<double>(Int(gold));
    }
    auto& summons = db.Prepared("SELECT count(*) FROM character_summons WHERE character = @name");
    summons.Bind("@name", std::string_view(kNickname));
    if (summons.Step()) s.summons = Int(summons.Column(0));
    return s;
}

void SetGold(const fs::path& file, double gold) {
    game::SqliteDatabase db(file);
    auto& update = db.Prepared("UPDATE characters SET gold = @gold WHERE name = @name");
    update.Bind("@gold", gold);
    update.Bind("@name", std::string_view(kNickname));
    update.Step();
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

bool AnySetAside(const fs::path& folder) {
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
    return false;
}

class KillRestartTest : public ::testing::Test {
protected:
    KillRestartTest() {
        folder = fs::temp_directory_path() / ("tamer-kill-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~KillRestartTest() override {
        if (!HasFailure()) fs::remove_all(folder);
    }

    std::string Console() const { return ReadFile(folder / "console.txt"); }
    std::string Log() const { return ReadFile(folder / "tamer.log"); }

    fs::path folder;
};

// The game is killed at random moments from its first start to well into play, ten times over one data folder.
// After every kill both databases pass their integrity check, nothing is set aside, and what was saved before a
// kill is still there: the character once made stays made, never goes back in level or experience, and keeps the
// two monsters it was given once. Between runs the gold of the character is raised in its save, standing for the
// progress of the last session; each start has to bring it back and keep it through its own saves and the next
// kill. A last start with nothing killed brings the same character into play.
TEST_F(KillRestartTest, KilledAtRandomMomentsTheGameRestartsWithItsLastSaveIntact) {
    std::mt19937 random(20261230);
    // Early kills land in the start screen and the making of the character; later ones in play.
    std::uniform_int_distribution<int> earlyMs(20, 600);
    std::uniform_int_distribution<int> playFrames(0, 1500);
    Saved last;
    double committedGold = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const size_t playsBefore = Count(Log(), "enters play.");
        GameProcess game(folder, {});
        ASSERT_TRUE(game.started());
        if (round % 3 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(earlyMs(random)));
        } else {
            // Into play, then a random stretch more of it.
            const auto until = Steady::now() + test_support::kPatience;
            while (Count(Log(), "enters play.") == playsBefore && Steady::now() < until && !game.Wait({}))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ASSERT_GT(Count(Log(), "enters play."), playsBefore) << Console();
            std::this_thread::sleep_for(std::chrono::microseconds(playFrames(random) * 1000));
        }
        ASSERT_TRUE(game.KillHard()) << "the game ended before it was killed\n" << Console();

        EXPECT_EQ(IntegrityOf(folder / "android.dump"), "ok");
        EXPECT_EQ(IntegrityOf(folder / "service.db"), "ok");
        EXPECT_FALSE(AnySetAside(folder)) << Console();
        Saved now = ReadSave(folder / "android.dump");
        if (last.exists) {
            ASSERT_TRUE(now.exists) << "the character saved before the kill is gone";
            EXPECT_TRUE(now.level > last.level || (now.level == last.level && now.experience >= last.experience))
                << "level " << last.level << " exp " << last.experience << " became level " << now.level << " exp "
                << now.experience;
            EXPECT_GE(now.gold, last.gold) << "the gold of the last commit was lost";
        }
        if (now.exists) {
            EXPECT_EQ(now.characters, 1) << "the character was made again";
            EXPECT_EQ(now.summons, 2) << "a saved character holds its first two monsters, no more, no fewer";
        }
        last = now;
        if (now.exists) {
            // The last session's progress, as a commit the next start has to bring back.
            committedGold = 1000.0 * (round + 1);
            SetGold(folder / "android.dump", committedGold);
            last.gold = committedGold;
        }
    }

    GameProcess again(folder, {"--quit-in-play"});
    ASSERT_TRUE(again.started());
    auto status = again.Wait(test_support::kPatience);
    ASSERT_TRUE(status) << Console();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << Console();
    const std::string log = Log();
    const std::string entered =
        std::string("The character ") + kNickname + " (level " + std::to_string(last.level) + ") enters play.";
    EXPECT_NE(log.rfind(entered), std::string::npos) << log;
    EXPECT_FALSE(AnySetAside(folder));
    Saved final = ReadSave(folder / "android.dump");
    EXPECT_TRUE(final.exists);
    EXPECT_EQ(final.characters, 1);
    EXPECT_GE(final.level, last.level);
    EXPECT_GE(final.gold, committedGold);
}

}  // namespace
