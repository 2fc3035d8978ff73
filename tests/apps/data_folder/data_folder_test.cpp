#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

    // A store order the store has taken and the game has not granted yet.
    void WritePendingOrder() const {
        std::ofstream(folder / "store.json")
            << R"({"nextOrder":2,"pending":[{"storeId":"gem_100","name":"gem_100","priceText":"1,200",)"
            << R"("orderId":"order-1","receipt":"receipt-1"}]})";
    }

    fs::path folder;
};

// A second copy of the game on a data folder in use says so in the player's language, on standard error, and
// ends with a failure, leaving every file of the folder as it was: the first copy's save, and a store order it
// has pending. The first copy plays on.
TEST_F(DataFolderTest, ASecondCopyOnAFolderInUseSaysSoAndTouchesNothing) {
    WritePendingOrder();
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

// The lock goes with the folder, not with a file in it: with the lock file renamed, deleted, or a new one made in
// its place while a copy plays (a cleaning or sync tool, a person tidying up), a second copy is still refused and
// changes nothing, a pending store order included.
TEST_F(DataFolderTest, ASecondCopyIsRefusedWhateverBecameOfTheLockFile) {
    WritePendingOrder();
    tamer_tests::GameProcess first(folder, "Holder1", "5", {});
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(WaitUntilStarted(first)) << Console();
    ASSERT_EQ(::kill(first.pid(), SIGSTOP), 0);
    const fs::path lock = folder / "tamer.lock";
    const fs::path moved = folder / "tamer.lock.moved";
    ASSERT_TRUE(fs::exists(lock));

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"renamed", [&] { fs::rename(lock, moved); }},
        {"deleted", [&] { fs::remove(moved); }},
        {"replaced by a new file", [&] { std::ofstream(lock) << ""; }},
    };
    ScopedEnv locale("LC_ALL", "en_US.UTF-8");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        fs::remove(folder / "console.txt");
        const auto before = FilesOf(folder);
        tamer_tests::GameProcess second(folder, "Second1", "6", {"--quit-in-play"});
        ASSERT_TRUE(second.started());
        auto status = second.Wait(test_support::kPatience);
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0) << Console();
        EXPECT_NE(Console().find("already running"), std::string::npos) << Console();
        EXPECT_EQ(FilesOf(folder), before) << "the second copy changed the folder";
    }
    ASSERT_EQ(::kill(first.pid(), SIGCONT), 0);
    EXPECT_FALSE(first.Wait(std::chrono::milliseconds(0))) << "the first copy ended\n" << Console();
}

// Each reason a data folder cannot be used is named as it is, in the player's language, and nothing is made or
// changed for it; a valid folder at a long path (past what SQLite takes as a path) is simply used.
TEST_F(DataFolderTest, EachReasonAFolderCannotBeUsedIsNamedAsItIs) {
    const fs::path file = folder / "a-file";
    std::ofstream(file) << "not a folder";
    std::string deep = (folder / "deep").string();
    while (deep.size() < 4900) deep += "/" + std::string(200, 'd');
    const fs::path savedAsFolder = folder / "save-is-a-folder";
    fs::create_directories(savedAsFolder / "android.dump");
    const fs::path linkedLock = folder / "lock-is-a-link";
    fs::create_directories(linkedLock);
    fs::create_symlink(folder / "elsewhere", linkedLock / "tamer.lock");
    const fs::path closed = folder / "not-writable";
    fs::create_directories(closed);
    fs::permissions(closed, fs::perms::owner_read | fs::perms::owner_exec);

    struct Case {
        const char* what;
        fs::path data;
        const char* locale;
        // Words of the reason the player is told, and what the folder is named by.
        const char* reason;
        std::string named;
        // Refused before the game holds the folder: nothing at all is written. A save found to be a folder is met
        // once the game holds its folder and has begun its log.
        bool untouched = true;
    };
    const std::vector<Case> cases = {
        {"a file", file, "en_US.UTF-8", "runs through a file where a folder should be", file.string()},
        {"under a file", file / "tamer", "ko_KR.UTF-8", "폴더가 있어야 할 자리에 파일", (file / "tamer").string()},
        {"a name over 255 bytes", folder / std::string(300, 'n'), "en_US.UTF-8", "longer than the file system allows",
         (folder / std::string(300, 'n')).string()},
        {"a path of 4,900 characters", deep, "ko_KR.UTF-8", "허용하는 길이보다 길어", deep.substr(0, 40)},
        {"a folder in place of the save", savedAsFolder, "en_US.UTF-8", "is a folder where the game keeps a file",
         savedAsFolder.string(), false},
        {"a link as the lock file", linkedLock, "en_US.UTF-8", "tamer.lock is a symbolic link", linkedLock.string()},
        {"a folder the user may not write", closed, "en_US.UTF-8", "not allowed to read or write", closed.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The system lets its administrator write anywhere: the folder's rights stop no one there.
        if (c.data == closed && ::geteuid() == 0) continue;
        const auto before = FilesOf(folder);
        const fs::path console = folder.parent_path() / ("console-" + std::to_string(::getpid()) + ".txt");
        fs::remove(console);
        std::optional<int> status;
        {
            ScopedEnv locale("LC_ALL", c.locale);
            tamer_tests::GameProcess game(c.data, "Reason1", "5", {"--quit-in-play"}, console);
            ASSERT_TRUE(game.started());
            status = game.Wait(test_support::kPatience);
        }
        const std::string said = ReadFile(console);
        fs::remove(console);
        ASSERT_TRUE(status) << said;
        if (c.untouched) {
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0) << said;
        }
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_NE(said.find(c.named), std::string::npos) << said;
        EXPECT_EQ(said.find("read or write error"), std::string::npos) << said;
        EXPECT_EQ(said.find("읽기/쓰기 오류"), std::string::npos) << said;
        if (c.untouched) {
            EXPECT_EQ(FilesOf(folder), before) << "a file was made or changed";
        }
        EXPECT_TRUE(fs::is_directory(savedAsFolder / "android.dump"));
    }
    fs::permissions(closed, fs::perms::owner_all);

    // 615 characters: a folder a player may well have, which SQLite could not open its databases in by name.
    std::string longPath = (folder / "long").string();
    while (longPath.size() < 615) longPath += "/" + std::string(std::min<size_t>(60, 614 - longPath.size()), 'l');
    ASSERT_EQ(longPath.size(), 615u);
    tamer_tests::GameProcess game(longPath, "Long1", "5", {"--quit-in-play"}, folder / "console.txt");
    ASSERT_TRUE(game.started());
    auto status = game.Wait(test_support::kPatience);
    ASSERT_TRUE(status) << Console();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << Console();
    EXPECT_NE(ReadFile(fs::path(longPath) / "tamer.log").find("enters play."), std::string::npos) << Console();
    EXPECT_TRUE(fs::exists(fs::path(longPath) / "android.dump"));
    EXPECT_TRUE(fs::exists(fs::path(longPath) / "backend" / "service.db"));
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
