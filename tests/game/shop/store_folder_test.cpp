#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/app/data_folder.hpp"
#include "game/shop/ui/shop_ui.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "platform/store/purchase_store.hpp"
#include "tests/engine/ui/ui_fixture.hpp"
#include "tests/game/shop/store_flow_fixture.hpp"

namespace {

namespace fs = std::filesystem;

// The shop's screens built twice in one process, as two games in turn over two data folders.
class StoreFolderTest : public ui_test::UiFixture {
protected:
    StoreFolderTest() {
        base = fs::temp_directory_path() / ("tamer-store-folder-" + std::to_string(::getpid()));
        fs::remove_all(base);
        platform::PurchaseStore::SetInstance(nullptr);
    }
    ~StoreFolderTest() override {
        platform::PurchaseStore::SetInstance(nullptr);
        game::GameUIManager::ResetForTests();
        engine::DataFolder::SetOverride({});
        fs::remove_all(base);
    }

    // The shop of a game whose data folder is `name` under the test's folder; the store it then uses.
    platform::PurchaseStore* GameOver(const std::string& name) {
        engine::DataFolder::SetOverride(base / name);
        engine::GameObject* root = Make(("UIRoot " + name).c_str());
        auto* manager = root->AddComponent<game::GameUIManager>();
        game::AttachShopUi(*manager, root->transform());
        return platform::PurchaseStore::Instance();
    }

    fs::path base;
};

TEST_F(StoreFolderTest, AGameOverAnotherDataFolderGetsTheStoreOfThatFolderAndNoneOfTheLastOnesPurchases) {
    platform::PurchaseStore* first = GameOver("a");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->stateFile(), base / "a" / "store.json");
    // Paid for and not yet granted when the first game ends.
    first->onPurchaseCompleted = nullptr;
    ASSERT_TRUE(first->Purchase(shop_test::Products().front().name));
    first->Update();
    first->Update();
    ASSERT_EQ(first->Pending().size(), 1u);

    platform::PurchaseStore* second = GameOver("b");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->stateFile(), base / "b" / "store.json");
    EXPECT_TRUE(second->Pending().empty()) << "the first game's purchase is its folder's, not this one's";

    // The same folder again, as a restart: the purchase still waits there.
    platform::PurchaseStore* again = GameOver("a");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Pending().size(), 1u);
}

}  // namespace
