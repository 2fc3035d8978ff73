#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/apps/game_process.hpp"
#include "tests/support/patience.hpp"

namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file below the folder with its bytes, but the console the test itself keeps there.
std::map<std::string, std::string> FilesOf(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file() || e.path().filename() == "console.txt") continue;
        out[fs::relative(e.path(), folder).string()] = ReadFile(e.path());
    }
    return out;
}

// Sets an environment variable for the scope; the game started meanwhile inherits it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class DataFolderTest : public ::testing::Test {
protected:
    DataFolderTest() {
        folder = fs::temp_directory_path() / ("tamer-folder-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~DataFolderTest() override {
        if (!HasFailure()) fs::remove_all(folder);
    }

    std::string Console() const { return ReadFile(folder / "console.txt"); }
    // Until the game's log says it holds the folder and has started (it writes nothing there before), or it ended.
    bool WaitUntilStarted(tamer_tests::GameProcess& game) {
        const auto until = Steady::now() + test_support::kPatience;
        while (Steady::now() < until && !game.Wait({})) {
            if (ReadFile(folder / "tamer.log").find("starting") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    fs::path folder;
};

// A second copy of the game on a data folder in use says so in the player's language, on standard error, and
// ends with a failure, leaving every file of the folder as it was: the first copy's save, and a store order it
// has pending. The first copy plays on.
TEST_F(DataFolderTest, ASecondCopyOnAFolderInUseSaysSoAndTouchesNothing) {
    std::ofstream(folder / "store.json")
        << R"({"nextOrder":2,"pending":[{"storeId":"gem_100","name":"gem_100","priceText":"1,200",)"
        << R"("orderId":"order-1","receipt":"receipt-1"}]})";
    tamer_tests::GameProcess first(folder, "Holder1", "5", {});
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(WaitUntilStarted(first)) << Console();
    // Held still, the first copy writes nothing while the second runs: every change would be the second's.
    ASSERT_EQ(::kill(first.pid(), SIGSTOP), 0);
    const auto before = FilesOf(folder);
    ASSERT_TRUE(before.count("store.json"));

    struct Case {
        const char* locale;
        const char* words;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "already running"},
        {"ko_KR.UTF-8", "이미"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        fs::remove(folder / "console.txt");
        ScopedEnv locale("LC_ALL", c.locale);
        tamer_tests::GameProcess second(folder, "Second1", "6", {"--quit-in-play"});
        ASSERT_TRUE(second.started());
        auto status = second.Wait(test_support::kPatience);
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0) << Console();
        const std::string said = Console();
        EXPECT_NE(said.find(c.words), std::string::npos) << said;
        EXPECT_NE(said.find(folder.string()), std::string::npos) << said;
        EXPECT_EQ(FilesOf(folder), before) << "the second copy changed the folder";
    }
    ASSERT_EQ(::kill(first.pid(), SIGCONT), 0);
    EXPECT_FALSE(first.Wait(std::chrono::milliseconds(0))) << "the first copy ended\n" << Console();
}

// The folder is held by the kernel for the process: a copy killed without warning holds nothing, and the next
// start plays at once.
TEST_F(DataFolderTest, ACopyKilledHardNeverBlocksTheNextStart) {
    {
        tamer_tests::GameProcess first(folder, "Killed1", "5", {});
        ASSERT_TRUE(first.started());
        ASSERT_TRUE(WaitUntilStarted(first)) << Console();
        ASSERT_TRUE(first.KillHard());
    }
    ASSERT_TRUE(fs::exists(folder / "tamer.lock"));
    tamer_tests::GameProcess next(folder, "Killed1", "5", {"--quit-in-play"});
    ASSERT_TRUE(next.started());
    auto status = next.Wait(test_support::kPatience);
    ASSERT_TRUE(status) << Console();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << Console();
    EXPECT_NE(ReadFile(folder / "tamer.log").find("enters play."), std::string::npos) << Console();
}

// Under the usual umask 022 a new data folder and what the game makes in it are the user's only, and the
// temporary files a stopped run's whole-file writes left are gone after the next start.
TEST_F(DataFolderTest, ANewFolderIsTheUsersOnlyAndLitterOfAStoppedRunIsCleared) {
    // A folder that does not exist yet, so the game makes it (and its parent) itself.
    const fs::path data = folder / "new" / "tamer";
    const mode_t old = ::umask(022);
    std::optional<int> status;
    {
        tamer_tests::GameProcess game(data, "Modes1", "5", {"--quit-in-play"}, folder / "console.txt");
        ::umask(old);
        ASSERT_TRUE(game.started());
        status = game.Wait(test_support::kPatience);
    }
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << Console();

    auto mode = [](const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 0777) : 0u;
    };
    EXPECT_EQ(mode(data), 0700u);
    EXPECT_EQ(mode(data / "savedgames"), 0700u);
    EXPECT_EQ(mode(data / "backend"), 0700u);
    EXPECT_EQ(mode(data / "tamer.log"), 0600u);
    for (const auto& e : fs::recursive_directory_iterator(data)) {
        const unsigned m = mode(e.path());
        EXPECT_EQ(m & 077, 0u) << e.path() << " is open to others: " << std::oct << m;
    }

    // A stopped run's writes, left half-way.
    const std::vector<fs::path> litter = {data / "backend" / "identity.key.new-4242", data / "settings.json.tmp-Ab12Cd",
                                          data / "backend_token.tmp-Zz09Qq",
                                          data / "savedgames" / "GPGSGameSave.save.tmp-q1w2e3"};
    for (const auto& f : litter) std::ofstream(f) << "half";
    tamer_tests::GameProcess again(data, "Modes1", "5", {"--quit-in-play"});
    ASSERT_TRUE(again.started());
    auto ended = again.Wait(test_support::kPatience);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0) << ReadFile(data / "console.txt");
    for (const auto& f : litter) EXPECT_FALSE(fs::exists(f)) << f;
}

}  // namespace
