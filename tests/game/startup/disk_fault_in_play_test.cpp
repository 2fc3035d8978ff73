#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/application.hpp"
#include "engine/log/log.hpp"
#include "engine/text/format.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/text.hpp"
#include "game/core/screens/storage_fault_screen.hpp"
#include "game/save/local_database.hpp"
#include "game/startup/ui/ui_local_damage_popup.hpp"
#include "tests/game/startup/startup_fixture.hpp"
#include "tests/support/disk_fault_vfs.hpp"

namespace {

// The gold the save database holds for the character.
double SavedGold(const std::string& name) {
    auto rows = game::LocalDatabase::ExecuteQuery("SELECT gold FROM characters WHERE name = @name", {{"name", name}});
    if (rows.empty()) return -1;
    const game::SqlValue& v = rows.front().front();
    return std::holds_alternative<double>(v) ? std::get<double>(v) : static_cast<double>(std::get<int64_t>(v));
}

class DiskFaultInPlayTest : public startup_test::StartupFlowTest {
protected:
    // The save is opened as the game starts, long before the disk fills.
    DiskFaultInPlayTest() { tamer_tests::DiskFault::Prepare(); }

    static game::UILocalDamagePopup* Popup() {
        return dynamic_cast<game::UILocalDamagePopup*>(game::StorageFaultScreen::Installed());
    }
    static bool PopupOpen() { return Popup() && Popup()->IsOpen(); }
    static std::string PopupText() {
        return PopupOpen() && Popup()->MessageText ? Popup()->MessageText->text() : std::string();
    }
    static std::string PopupTitle() {
        return PopupOpen() && Popup()->TitleText ? Popup()->TitleText->text() : std::string();
    }
    // The words the player is given for a fault of the folder, as at the start.
    static std::string Told(const char* term, const std::filesystem::path& folder) {
        return engine::Format(engine::Localization::GetText(term), folder.string());
    }
};

// The disk fills while the player plays: the next save is refused, and at once the popup of the data folder's disk
// says which folder is full, over the game, in the player's language, with the button that ends the game; the save
// on disk stays the last good one.
TEST_F(DiskFaultInPlayTest, ADiskThatFillsInPlayIsToldAtTheNextSave) {
    StartService();
    game::Player* player = EnterPlay("Fill");
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(engine::Localization::SetLanguage("en"));
    ASSERT_TRUE(player->PlayerLocalSave(game::SaveTiming::Force));
    const double kept = SavedGold("Fill");
    ASSERT_FALSE(PopupOpen());

    player->gold += 500;
    {
        tamer_tests::DiskFault disk(tamer_tests::DiskFault::Kind::Full, folder);
        engine::LogCapture log;
        EXPECT_FALSE(player->PlayerLocalSave(game::SaveTiming::Force));
        EXPECT_GT(disk.failures(), 0);
        ASSERT_TRUE(PopupOpen()) << "a refused save was only logged";
        EXPECT_EQ(PopupTitle(), engine::Localization::GetText("UIConst_Storage_Title"));
        const std::string text = PopupText();
        EXPECT_NE(text.find(Told("UIConst_Storage_Full", folder)), std::string::npos) << text;
        EXPECT_NE(text.find(engine::Localization::GetText("UIConst_Storage_InPlay")), std::string::npos) << text;

        // Later refusals while it is open add nothing over it, and the frames go on under it.
        EXPECT_FALSE(player->PlayerLocalSave(game::SaveTiming::Force));
        world->Step(30);
        EXPECT_EQ(PopupText(), text);
    }
    EXPECT_DOUBLE_EQ(SavedGold("Fill"), kept);
    ASSERT_TRUE(Tap(Popup()->ContinueButton.get()));
    EXPECT_TRUE(engine::Application::quitRequested());
}

// The same in Korean, the language the player chose.
TEST_F(DiskFaultInPlayTest, TheDiskPopupInPlaySpeaksThePlayersLanguage) {
    StartService();
    game::Player* player = EnterPlay("Fill");
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(engine::Localization::SetLanguage("ko"));
    tamer_tests::DiskFault disk(tamer_tests::DiskFault::Kind::Full, folder);
    EXPECT_FALSE(player->PlayerLocalSave(game::SaveTiming::Force));
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(PopupTitle(), "게임 데이터 폴더를 사용할 수 없습니다");
    EXPECT_NE(PopupText().find(folder.string()), std::string::npos) << PopupText();
    EXPECT_NE(PopupText().find("가득"), std::string::npos) << PopupText();
}

// The cloud copy in the saved games folder cannot be written (a folder stands where its file goes): the player is
// told as for the save, naming the saved games' folder and the reason, while the save itself is kept.
TEST_F(DiskFaultInPlayTest, ACloudCopyThatCannotBeWrittenIsToldAsTheSaveIs) {
    StartService();
    game::Player* player = EnterPlay("Cloud");
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(engine::Localization::SetLanguage("en"));
    const std::filesystem::path savedGames = folder / "savedgames";
    std::filesystem::remove_all(savedGames / "GPGSGameSave.save");
    std::filesystem::create_directories(savedGames / "GPGSGameSave.save" / "in the way");
    ASSERT_FALSE(PopupOpen());

    player->gold += 300;
    player->PlayerServerSave();
    EXPECT_DOUBLE_EQ(SavedGold("Cloud"), player->gold) << "the save itself was written";
    ASSERT_TRUE(StepUntil([] { return PopupOpen(); }, 5)) << "the cloud copy stopped without a word";
    const std::string text = PopupText();
    const std::string told = engine::Format(engine::Localization::GetText("UIConst_Storage_FolderInPlace"),
                                            savedGames.string(), std::string("GPGSGameSave.save"));
    EXPECT_NE(text.find(told), std::string::npos) << text;
}

}  // namespace
