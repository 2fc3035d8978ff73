#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "engine/app/damaged_file.hpp"
#include "engine/core/clock.hpp"
#include "engine/log/log.hpp"
#include "game/save/local_database.hpp"
#include "game/save/save_reward_ledger.hpp"
#include "tests/game/save/save_fixture.hpp"
#include "tests/support/disk_fault_vfs.hpp"

using namespace game;
using save_test::SaveStoreTest;
using tamer_tests::DiskFault;

namespace {

// Every file of the folder by name with its bytes, but SQLite's passing companions (its log and shared memory),
// which come and go with a connection.
std::map<std::string, std::string> FilesOf(const std::filesystem::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.ends_with("-wal") || name.ends_with("-shm") || !e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        out[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
}

}  // namespace

// A full or read-only disk under a played save is not damage: the save and its good copy stay where and as they
// are, the game is told which fault of which folder and does not go on, and once the disk is back the next start
// finds the same character.
TEST_F(SaveStoreTest, AFullOrReadOnlyDiskLeavesTheSaveAndItsGoodCopyAsTheyWere) {
    struct Case {
        DiskFault::Kind kind;
        engine::StorageFault fault;
        const char* name;
    };
    const Case cases[] = {
        {DiskFault::Kind::Full, engine::StorageFault::DiskFull, "full"},
        {DiskFault::Kind::ReadOnly, engine::StorageFault::ReadOnly, "read-only"},
    };
    Player* hero = MakePlayer("Hero");
    hero->level = 12;
    ASSERT_TRUE(LocalDatabase::ServerSave(*hero));
    ASSERT_TRUE(std::filesystem::exists(LocalDatabase::GetBackupPath()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocalDatabase::connection.reset();
        const auto before = FilesOf(folder);
        {
            DiskFault disk(c.kind, folder);
            engine::LogCapture log;
            EXPECT_FALSE(LocalDatabase::Open());
            EXPECT_GT(disk.failures(), 0);
            ASSERT_EQ(LocalDatabase::openDamage.size(), 1u);
            const engine::DamagedFile& told = LocalDatabase::openDamage.front();
            EXPECT_EQ(told.outcome, engine::DamagedFile::Outcome::LeftAsItWas);
            EXPECT_EQ(told.fault, c.fault);
            EXPECT_EQ(told.file.parent_path(), folder);
            EXPECT_TRUE(told.setAside.empty());
            EXPECT_GE(log.Count("left as it was"), 1);
            EXPECT_EQ(log.Count("moved to"), 0);
        }
        EXPECT_EQ(FilesOf(folder), before) << "a file was moved, made or changed";
        ASSERT_TRUE(LocalDatabase::Open());
        EXPECT_TRUE(LocalDatabase::openDamage.empty());
        Player* back = LocalDatabase::LoadCharacter("Hero");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->level, 12);
    }
}

// The first start on a full disk makes no save it cannot write, and says why; the next start with room makes it.
TEST_F(SaveStoreTest, AFirstStartOnAFullDiskIsToldTheDiskIsFullNotThatTheSaveIsDamaged) {
    LocalDatabase::connection.reset();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        DiskFault disk(DiskFault::Kind::Full, folder);
        EXPECT_FALSE(LocalDatabase::Open());
        ASSERT_EQ(LocalDatabase::openDamage.size(), 1u);
        EXPECT_EQ(LocalDatabase::openDamage.front().outcome, engine::DamagedFile::Outcome::LeftAsItWas);
        EXPECT_EQ(LocalDatabase::openDamage.front().fault, engine::StorageFault::DiskFull);
    }
    for (const auto& e : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
    ASSERT_TRUE(LocalDatabase::Open());
    EXPECT_TRUE(LocalDatabase::openDamage.empty());
    EXPECT_TRUE(LocalDatabase::ServerSave(*MakePlayer("Hero")));
}

// The save reward's time is asked for every frame of play; on a disk that filled before its table was made, the
// question is answered (no reward is due) rather than ending the game.
TEST_F(SaveStoreTest, TheSaveRewardsTimeOnAFullDiskIsAnsweredWithNoRewardDue) {
    LocalDatabase::connection.reset();
    tamer_tests::DiskFault::Prepare();
    ASSERT_TRUE(LocalDatabase::Open());
    tamer_tests::DiskFault disk(DiskFault::Kind::Full, folder);
    SaveRewardLedger::Time last{};
    EXPECT_NO_THROW(last = SaveRewardLedger::LastPaid());
    EXPECT_GT(disk.failures(), 0);
    EXPECT_GE(last, engine::Clock::UtcNow() - std::chrono::minutes(1)) << "a reward would be due";
}
