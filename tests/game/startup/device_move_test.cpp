#include <gtest/gtest.h>

#include "game/save/save_character_db.hpp"
#include "protocol/typed_value.hpp"
#include "tests/game/startup/startup_fixture.hpp"

using namespace startup_test;
using game::DeviceMoveLoadResult;
using game::Player;
using game::ServerTableUtil;

class DeviceMoveTest : public StartupFlowTest {
protected:
    json State() {
        json rows = MyRows("account_save_state_info");
        return rows.empty() ? json() : rows[0];
    }
    void Later(std::chrono::seconds s) {
        Wait(s);
        game::BackEndServerManager::VersionCheck(nullptr);
    }
};

TEST_F(DeviceMoveTest, AMoveUploadsTheAccountEndsTheGameAndIsTakenOnceItHasSettled) {
    StartService();
    Player* p = EnterPlay("Move1");
    ASSERT_NE(p, nullptr);
    p->level = 12;
    p->PlayerLocalSave(game::SaveTiming::Force);
    Later(std::chrono::seconds(120));
    ServerTableUtil::SaveAccountToServer(1);
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MoveServerSaveValue"), 1);
    EXPECT_TRUE(MyRows("account_certy").empty());
    ASSERT_TRUE(State().is_object());
    EXPECT_EQ(protocol::ReadInt32(State(), "saveFlag").value_or(-1), 1);

    // The taking device: its own characters are replaced once the upload is 10 seconds old.
    game::LocalDatabase::DeleteCharacter("Move1");
    EXPECT_EQ(ServerTableUtil::LoadDeviceMoveSave(), DeviceMoveLoadResult::Wait);
    Later(std::chrono::seconds(11));
    EXPECT_EQ(ServerTableUtil::LoadDeviceMoveSave(), DeviceMoveLoadResult::Loaded);
    ASSERT_TRUE(game::LocalDatabase::CharacterExists("Move1"));
    Player* moved = game::LocalDatabase::LoadCharacter("Move1");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->level, 12);
    EXPECT_EQ(protocol::ReadInt32(State(), "saveFlag").value_or(-1), 0);
    EXPECT_EQ(ServerTableUtil::LoadDeviceMoveSave(), DeviceMoveLoadResult::Nothing);
}

TEST_F(DeviceMoveTest, AnUnreadableMoveChangesNothingAndStaysPending) {
    StartService();
    Player* p = EnterPlay("Move2");
    ASSERT_NE(p, nullptr);
    p->PlayerLocalSave(game::SaveTiming::Force);
    auto save = backend->Post(
        protocol::op::kTableInsert,
        {{"table", "account_save_info"},
         {"columns", {{"NickName", "Move2"}, {"Level", 3}, {"saveData", R"({"SaveTime":"x","Characters":[{"name":)"}}}},
        client->AccessToken());
    ASSERT_EQ(save.status, 200) << save.body.dump();
    auto state =
        backend->Post(protocol::op::kTableInsert,
                      {{"table", "account_save_state_info"},
                       {"columns", {{"NickName", "Move2"}, {"saveFlag", 1}, {"DataIndate", save.body["inDate"]}}}},
                      client->AccessToken());
    ASSERT_EQ(state.status, 200);
    Later(std::chrono::seconds(30));
    EXPECT_EQ(ServerTableUtil::LoadDeviceMoveSave(), DeviceMoveLoadResult::Nothing);
    EXPECT_TRUE(game::LocalDatabase::CharacterExists("Move2"));
    EXPECT_EQ(protocol::ReadInt32(State(), "saveFlag").value_or(-1), 1) << "offered again at the next start";
}

TEST_F(DeviceMoveTest, UploadsAreRefusedWithinAMinuteOfTheLastOne) {
    StartService();
    ASSERT_NE(EnterPlay("Move3"), nullptr);
    Later(std::chrono::seconds(120));
    ServerTableUtil::SaveAccountToServer(0);
    json first = State();
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(MyRows("account_save_info").size(), 1u);
    ServerTableUtil::SaveAccountToServer(0);
    EXPECT_EQ(MyRows("account_save_info").size(), 1u);
    // A backup with a state row only clears the flag.
    Later(std::chrono::seconds(120));
    ServerTableUtil::SaveAccountToServer(0);
    EXPECT_EQ(MyRows("account_save_info").size(), 1u);
    EXPECT_FALSE(engine::Application::quitRequested());
}

TEST_F(DeviceMoveTest, QuittingDuringTheCloudLoadOffersItAgainAndMakesNoCharacter) {
    StartService();
    Account("Cloud1");
    StartGame();
    ASSERT_TRUE(PressStart());
    ASSERT_TRUE(StepUntil(
        [] { return Start() && Start()->UICharacterSelect && Shown(Start()->UICharacterSelect->WarningCloudWindow); }));
    // The game is closed before the cloud copy answered.
    StartGame();
    ASSERT_TRUE(PressStart());
    ASSERT_TRUE(StepUntil(
        [] { return Start() && Start()->UICharacterSelect && Shown(Start()->UICharacterSelect->WarningCloudWindow); }));
    StepUntil([] { return false; }, 2);
    EXPECT_TRUE(game::LocalDatabase::GetCharacterNames().empty());
    EXPECT_FALSE(Player::localPlayer);
}
