/*
 * Checks that a purchase store which cannot parse its state file moves it aside with the content
 * intact.
 */
#include "platform/store/purchase_store.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(PurchaseStoreState, AStateFileThatCannotBeReadIsSetAsideBeforeAnythingWritesOverIt) {
    // The process id keeps runs that go on side by side apart.
    const fs::path folder = fs::temp_directory_path() / ("tamer-store-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "store.json";
    const std::string garbage = "{\"pending\": [ {\"orderId\": \"TAMER.7\"";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // store opens it.
    std::ofstream(file) << garbage;
    {
        platform::PurchaseStore store({{"tamer.gem1", "gem1", "1000"}}, file);
        // Checked while the store lives, before its destructor runs.
        EXPECT_FALSE(fs::exists(file));
    }
    int aside = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().filename().string().rfind("store.json.damaged-", 0) != 0) continue;
        ++aside;
        std::ifstream in(e.path());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
    }
    EXPECT_EQ(aside, 1);
    fs::remove_all(folder);
}

}  // namespace
