#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "tests/game/save/save_fixture.hpp"

using namespace game;

namespace {

// The child: saves the character in a loop, each save carrying its number in the gold and in a resource, and
// reports on the pipe the number it is about to commit ('B') and the one it committed ('C').
[[noreturn]] void SaveLoop(Player& p, int fd) {
    for (int64_t n = 1;; ++n) {
        p.gold = static_cast<double>(n);
        p.ContentResources.assign(1, {static_cast<int32_t>(n % 50), n});
        p.level = static_cast<int32_t>(n % 1000);
        char begin[16];
        int len = std::snprintf(begin, sizeof begin, "B%lld\n", static_cast<long long>(n));
        if (write(fd, begin, static_cast<size_t>(len)) < 0) _exit(3);
        if (!LocalDatabase::RunInTransaction([&] { LocalDatabase::SaveCharacter(p); })) _exit(2);
        char done[16];
        len = std::snprintf(done, sizeof done, "C%lld\n", static_cast<long long>(n));
        if (write(fd, done, static_cast<size_t>(len)) < 0) _exit(3);
    }
}

}  // namespace

using save_test::SaveStoreTest;
class SaveCrashTest : public SaveStoreTest {};

TEST_F(SaveCrashTest, KilledMidSaveTheDatabaseHoldsExactlyTheLastCommittedSave) {
    Player* p = MakePlayer("Crash");
    std::mt19937 rng(20240607);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    constexpr int kRuns = 200;
    int runsWithSaves = 0;
    for (int run = 0; run < kRuns; ++run) {
        LocalDatabase::connection.reset();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            if (!LocalDatabase::Open()) _exit(4);
            SaveLoop(*p, fds[1]);
        }
        close(fds[1]);
        // Wait for the first committed save, so every kill lands while the child is saving.
        std::string out;
        char buf[4096];
        while (out.find('C') == std::string::npos) {
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, static_cast<size_t>(n));
        }
        // The kill lands at a random moment; the sleep only spreads the moments, nothing waits on timing.
        usleep(static_cast<useconds_t>(delayMicros(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "run " << run << " child ended by itself: " << status;
        int64_t lastBegun = 0, lastCommitted = 0;
        size_t pos = 0;
        while (pos < out.size()) {
            size_t end = out.find('\n', pos);
            if (end == std::string::npos) break;
            int64_t v = std::stoll(out.substr(pos + 1, end - pos - 1));
            (out[pos] == 'B' ? lastBegun : lastCommitted) = v;
            pos = end + 1;
        }

        ASSERT_TRUE(LocalDatabase::Open()) << "run " << run;
        ASSERT_EQ(LocalDatabase::connection->IntegrityCheck(), "ok") << "run " << run;
        auto rows = LocalDatabase::ExecuteQuery("SELECT gold FROM characters WHERE name='Crash'");
        int64_t stored = 0;
        if (!rows.empty()) stored = static_cast<int64_t>(std::get<double>(rows[0][0]));
        // A save whose commit finished but whose report was cut off may be there too; nothing else may.
        bool inFlightCommitted = lastBegun == lastCommitted + 1 && stored == lastBegun;
        ASSERT_TRUE(stored == lastCommitted || inFlightCommitted)
            << "run " << run << ": stored " << stored << ", committed " << lastCommitted << ", begun " << lastBegun;
        if (stored > 0) {
            ++runsWithSaves;
            Player* back = LocalDatabase::LoadCharacter("Crash");
            ASSERT_NE(back, nullptr);
            ASSERT_EQ(back->ContentResources.size(), 1u) << "run " << run;
            EXPECT_EQ(back->ContentResources[0].Amount, stored) << "run " << run;
            EXPECT_EQ(back->level, static_cast<int32_t>(stored % 1000));
            engine::Object::DestroyImmediate(back->gameObject());
        }
        LocalDatabase::ExecuteNonQuery("DELETE FROM characters");
    }
    EXPECT_EQ(runsWithSaves, kRuns);
}
