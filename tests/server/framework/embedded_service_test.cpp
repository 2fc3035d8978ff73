#include "server/embedded_service.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/app/damaged_file.hpp"
#include "platform/backend/backend_client.hpp"
#include "tests/support/disk_fault_vfs.hpp"

TEST(EmbeddedStart, ServesOnLoopbackWithItsDataKeptInTheDataFolder) {
    auto dataDir = std::filesystem::temp_directory_path() / ("tamer-embedded-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    std::string key;
    std::string accountKey;
    for (int run = 0; run < 2; ++run) {
        std::string error;
        auto embedded = server::EmbeddedService::Start(dataDir, error);
        ASSERT_TRUE(embedded) << error;
        EXPECT_EQ(embedded->Url().rfind("http://127.0.0.1:", 0), 0u);
        EXPECT_NE(embedded->port(), 0);
        if (run == 0) key = embedded->identityKey();
        // The key made on the first start is kept (owner-only) and used again.
        EXPECT_EQ(embedded->identityKey(), key);
        struct stat st {};
        ASSERT_EQ(::stat((dataDir / "backend" / "identity.key").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_TRUE(std::filesystem::exists(dataDir / "backend" / "service.db"));

        platform::BackendClient client;
        client.Initialize({embedded->Url(), {}, std::chrono::seconds(10)});
        auto result =
            run == 0 ? client.CustomSignUp("embedded", "password1") : client.CustomSignIn("embedded", "password1");
        ASSERT_TRUE(result.success) << result.ToString();
        if (run == 0) accountKey = client.AccountKey();
        EXPECT_EQ(client.AccountKey(), accountKey);
    }
    std::filesystem::remove_all(dataDir);
}

TEST(EmbeddedStart, ABadSettingsFileIsReportedNotIgnored) {
    auto dataDir = std::filesystem::temp_directory_path() / ("tamer-embedded-bad-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataDir / "backend");
    std::ofstream(dataDir / "backend" / "settings.json") << "{ not json";
    std::string error;
    EXPECT_FALSE(server::EmbeddedService::Start(dataDir, error));
    EXPECT_NE(error.find("settings.json"), std::string::npos) << error;
    std::filesystem::remove_all(dataDir);
}

// A first start killed between making the database file and its first write leaves it empty: the next start uses
// it as a new database and sets nothing aside.
TEST(EmbeddedStart, ADatabaseLeftEmptyByAStartStoppedBeforeItsFirstWriteIsUsedAsNew) {
    auto dataDir = std::filesystem::temp_directory_path() / ("tamer-embedded-empty-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir / "backend");
    std::ofstream(dataDir / "backend" / "service.db").flush();
    std::string error;
    std::vector<engine::DamagedFile> damage;
    auto embedded = server::EmbeddedService::Start(dataDir, error, &damage);
    ASSERT_TRUE(embedded) << error;
    EXPECT_TRUE(damage.empty()) << damage.front().reason;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir / "backend"))
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
    platform::BackendClient client;
    client.Initialize({embedded->Url(), {}, std::chrono::seconds(10)});
    EXPECT_TRUE(client.CustomSignUp("embedded", "password1").success);
    embedded.reset();
    std::filesystem::remove_all(dataDir);
}

namespace {

bool AnySetAside(const std::filesystem::path& folder) {
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
    return false;
}

std::string SignIn(const server::EmbeddedService& embedded, bool first) {
    platform::BackendClient client;
    client.Initialize({embedded.Url(), {}, std::chrono::seconds(10)});
    auto result = first ? client.CustomSignUp("diskfault", "password1") : client.CustomSignIn("diskfault", "password1");
    EXPECT_TRUE(result.success) << result.ToString();
    return client.AccountKey();
}

}  // namespace

// A full or read-only disk under the service's played database is not damage: the start fails naming the fault and
// the file, nothing is set aside or made again, and the next start with the disk back signs in the same account.
TEST(EmbeddedStart, AFullOrReadOnlyDiskLeavesThePlayedDatabaseWhereItIs) {
    struct Case {
        tamer_tests::DiskFault::Kind kind;
        engine::StorageFault fault;
        const char* name;
    };
    const Case cases[] = {
        {tamer_tests::DiskFault::Kind::Full, engine::StorageFault::DiskFull, "full"},
        {tamer_tests::DiskFault::Kind::ReadOnly, engine::StorageFault::ReadOnly, "read-only"},
    };
    auto dataDir = std::filesystem::temp_directory_path() / ("tamer-embedded-disk-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    std::string account;
    {
        std::string error;
        auto embedded = server::EmbeddedService::Start(dataDir, error);
        ASSERT_TRUE(embedded) << error;
        account = SignIn(*embedded, true);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            tamer_tests::DiskFault disk(c.kind, dataDir);
            std::string error;
            std::vector<engine::DamagedFile> damage;
            EXPECT_FALSE(server::EmbeddedService::Start(dataDir, error, &damage));
            EXPECT_GT(disk.failures(), 0);
            ASSERT_EQ(damage.size(), 1u) << error;
            EXPECT_EQ(damage[0].outcome, engine::DamagedFile::Outcome::LeftAsItWas);
            EXPECT_EQ(damage[0].fault, c.fault);
            EXPECT_EQ(damage[0].file, dataDir / "backend" / "service.db");
            EXPECT_NE(error.find("left as it was"), std::string::npos) << error;
        }
        EXPECT_FALSE(AnySetAside(dataDir / "backend"));
        std::string error;
        auto embedded = server::EmbeddedService::Start(dataDir, error);
        ASSERT_TRUE(embedded) << error;
        EXPECT_EQ(SignIn(*embedded, false), account);
    }
    std::filesystem::remove_all(dataDir);
}

// The first start on a full disk is told the disk is full, not that a server cannot be reached; the next start
// with room starts the service as a first start would.
TEST(EmbeddedStart, AFirstStartOnAFullDiskNamesTheFullDisk) {
    auto dataDir = std::filesystem::temp_directory_path() / ("tamer-embedded-full-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    {
        tamer_tests::DiskFault disk(tamer_tests::DiskFault::Kind::Full, dataDir);
        std::string error;
        std::vector<engine::DamagedFile> damage;
        EXPECT_FALSE(server::EmbeddedService::Start(dataDir, error, &damage));
        ASSERT_EQ(damage.size(), 1u) << error;
        EXPECT_EQ(damage[0].outcome, engine::DamagedFile::Outcome::LeftAsItWas);
        EXPECT_EQ(damage[0].fault, engine::StorageFault::DiskFull);
    }
    EXPECT_FALSE(AnySetAside(dataDir / "backend"));
    std::string error;
    auto embedded = server::EmbeddedService::Start(dataDir, error);
    ASSERT_TRUE(embedded) << error;
    SignIn(*embedded, true);
    embedded.reset();
    std::filesystem::remove_all(dataDir);
}

// The identity key cannot be read for an I/O error of its device (a file whose reads fail so, put as the key): that
// is the disk's fault, not damage. The key is left where it is, nothing is set aside or made in its place, and the
// player is told of the read error.
TEST(EmbeddedStart, AnIdentityKeyThatCannotBeReadIsLeftAsItIs) {
    auto dataDir = std::filesystem::temp_directory_path() / ("tamer-embedded-key-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    const std::filesystem::path key = dataDir / "backend" / "identity.key";
    std::filesystem::create_directories(key.parent_path());
    // Reading a process's memory from its start, where nothing is mapped, fails with EIO.
    std::filesystem::create_symlink("/proc/self/mem", key);
    std::string error;
    std::vector<engine::DamagedFile> damage;
    EXPECT_FALSE(server::EmbeddedService::Start(dataDir, error, &damage));
    ASSERT_EQ(damage.size(), 1u) << error;
    EXPECT_EQ(damage[0].outcome, engine::DamagedFile::Outcome::LeftAsItWas);
    EXPECT_EQ(damage[0].fault, engine::StorageFault::IoError);
    EXPECT_EQ(damage[0].file, key);
    EXPECT_TRUE(std::filesystem::is_symlink(key)) << "the key was moved";
    EXPECT_FALSE(AnySetAside(dataDir / "backend"));
    std::filesystem::remove_all(dataDir);
}

// A key write that a stopped start left under its process's own name is cleared by the next start.
TEST(EmbeddedStart, AKeyWriteLeftByAStoppedStartIsRemoved) {
    auto dataDir = std::filesystem::temp_directory_path() / ("tamer-embedded-litter-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir / "backend");
    const auto litter = dataDir / "backend" / "identity.key.new-4242";
    std::ofstream(litter) << "0123";
    std::string error;
    auto embedded = server::EmbeddedService::Start(dataDir, error);
    ASSERT_TRUE(embedded) << error;
    EXPECT_FALSE(std::filesystem::exists(litter));
    EXPECT_TRUE(std::filesystem::exists(dataDir / "backend" / "identity.key"));
    embedded.reset();
    std::filesystem::remove_all(dataDir);
}
