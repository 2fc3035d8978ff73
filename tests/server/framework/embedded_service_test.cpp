#include "server/embedded_service.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/app/damaged_file.hpp"
#include "platform/backend/backend_client.hpp"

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
