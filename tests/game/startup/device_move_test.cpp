/*
 * Drives the move of an account's save from one device to another through the real game start, a
 * backend service and the local database. SaveAccountToServer uploads the characters and a state
 * row whose saveFlag marks a move as pending; LoadDeviceMoveSave, standing in for the second
 * device, takes the upload and clears the flag. Tests play both devices in one process by deleting
 * the local character between the two calls. The clock is moved between steps, because both the
 * upload and the taking depend on elapsed time. A parameterized test breaks the taking at
 * different steps and then retries it.
 */
#include <gtest/gtest.h>

#include "game/save/save_character_db.hpp"
#include "protocol/typed_value.hpp"
#include "tests/game/startup/startup_fixture.hpp"
#include "tests/support/answer_dropping_proxy.hpp"

using namespace startup_test;
using game::DeviceMoveLoadResult;
using game::Player;
using game::ServerTableUtil;

class DeviceMoveTest : public StartupFlowTest {
protected:
    // Gives the account's first state row, or a null json when there is none, so is_object() on
    // the result tells whether a row exists.
    json State() {
        json rows = MyRows("account_save_state_info");
        return rows.empty() ? json() : rows[0];
    }
    // Moves time on and then runs a version check, so the check has been made at the new time
    // before the next save or load call.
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
    // An argument of 1 asks for a move: it leaves saveFlag at 1 and ends the game. The tests pass
    // 0 for a plain backup.
    ServerTableUtil::SaveAccountToServer(1);
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MoveServerSaveValue"), 1);
    EXPECT_TRUE(MyRows("account_certy").empty());
    ASSERT_TRUE(State().is_object());
    EXPECT_EQ(protocol::ReadInt32(State(), "saveFlag").value_or(-1), 1);

    // The taking device: its own characters are replaced once the upload is 10 seconds old.
    game::LocalDatabase::DeleteCharacter("Move1");
    // No time has passed since the upload, so it is younger than 10 seconds and the answer is
    // Wait; the 11 seconds added next take it past that limit.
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
    // The rows are written by hand because saveData must be broken: its JSON stops inside the name
    // of the first character.
    auto save = backend->Post(
        protocol::op::kTableInsert,
        {{"table", "account_save_info"},
         {"columns", {{"NickName", "Move2"}, {"Level", 3}, {"saveData", R"({"SaveTime":"x","Characters":[{"name":)"}}}},
        client->AccessToken());
    ASSERT_EQ(save.status, 200) << save.body.dump();
    // DataIndate ties the state row to the document just inserted, through that row's inDate.
    auto state =
        backend->Post(protocol::op::kTableInsert,
                      {{"table", "account_save_state_info"},
                       {"columns", {{"NickName", "Move2"}, {"saveFlag", 1}, {"DataIndate", save.body["inDate"]}}}},
                      client->AccessToken());
    ASSERT_EQ(state.status, 200);
    // Thirty seconds is well past the settling time, so the result below comes from the unreadable
    // document and not from Wait.
    Later(std::chrono::seconds(30));
    // Nothing is also the answer when no move is pending, so the flag is checked afterwards to
    // tell the two apart.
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
    // The condition is never true, so this steps the full 2 seconds, giving a late cloud answer
    // time to create a character if it could.
    StepUntil([] { return false; }, 2);
    EXPECT_TRUE(game::LocalDatabase::GetCharacterNames().empty());
    EXPECT_FALSE(Player::localPlayer);
}

namespace {

struct FailingStep {
    const char* what;
    // Calls of this operation cannot reach the service while the move is taken (none when empty).
    std::string_view cut;
    // The local save refuses the write that replaces the characters.
    bool localWriteFails;
    // What the first attempt returns; the retry is expected to return Loaded in each case.
    DeviceMoveLoadResult result;
    // Whether the character is back in the local save after the first attempt. It also decides the
    // level expected at the end.
    bool charactersReplaced;
};

// The row's index is the test parameter and part of the character's name, and the range below
// follows the array's size, so a new row is run without further changes.
const FailingStep kFailingSteps[] = {
    {"the move's state cannot be read", protocol::op::kTableMine, false, DeviceMoveLoadResult::Nothing, false},
    {"the document cannot be read", protocol::op::kTableGet, false, DeviceMoveLoadResult::Nothing, false},
    {"the characters cannot be stored", {}, true, DeviceMoveLoadResult::Nothing, false},
    {"the service cannot be told the move is done", protocol::op::kTableUpdate, false, DeviceMoveLoadResult::Failed,
     true},
};

class DeviceMoveStepTest : public DeviceMoveTest, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(DeviceMoveStepTest, AMoveFailingAtAStepReportsItAndIsNeverAppliedTwice) {
    const FailingStep& c = kFailingSteps[GetParam()];
    SCOPED_TRACE(c.what);
    const std::string name = "Step" + std::to_string(GetParam());
    StartService();
    test_support::AnswerDroppingProxy proxy(backend->port());
    // The proxy's address has to be in place before EnterPlay, so that the game's requests pass
    // through it.
    url = proxy.url();
    Player* p = EnterPlay(name);
    ASSERT_NE(p, nullptr);
    p->level = 12;
    p->PlayerLocalSave(game::SaveTiming::Force);
    Later(std::chrono::seconds(120));
    ServerTableUtil::SaveAccountToServer(1);
    ASSERT_EQ(protocol::ReadInt32(State(), "saveFlag").value_or(-1), 1);
    game::LocalDatabase::DeleteCharacter(name);
    Later(std::chrono::seconds(11));

    // One request plus its resends are cut, so a single call fails completely while the retry
    // further down gets through.
    if (!c.cut.empty()) proxy.CutNextRequests(c.cut, 1 + platform::HttpConnection::kResends);
    // The write fails at its last statement, after the characters were replaced inside it.
    if (c.localWriteFails) {
        // A temporary trigger belongs to the database connection and is not stored in the save
        // file. Its abort makes the insert fail, and the character must then be absent, which
        // shows that the replacement was rolled back with it.
        game::LocalDatabase::ExecuteNonQuery(
            "CREATE TEMP TRIGGER refuse_moves BEFORE INSERT ON device_moves_taken BEGIN SELECT RAISE(ABORT, 'disk "
            "full'); END");
    }
    EXPECT_EQ(ServerTableUtil::LoadDeviceMoveSave(), c.result);
    // Dropped before the retry, which has to write the same table.
    if (c.localWriteFails) game::LocalDatabase::ExecuteNonQuery("DROP TRIGGER refuse_moves");
    EXPECT_EQ(game::LocalDatabase::CharacterExists(name), c.charactersReplaced);
    EXPECT_EQ(protocol::ReadInt32(State(), "saveFlag").value_or(-1), 1) << "the move is still pending";

    // Played on meanwhile: what was played must survive the move being finished.
    if (c.charactersReplaced) {
        Player* moved = game::LocalDatabase::LoadCharacter(name);
        ASSERT_NE(moved, nullptr);
        // The upload holds level 12, so 20 can only survive if the retry finishes the move without
        // applying the document again.
        moved->level = 20;
        ASSERT_TRUE(game::LocalDatabase::RunInTransaction([&] { game::LocalDatabase::SaveCharacter(*moved); }));
        engine::Object::Destroy(moved->gameObject());
    }
    EXPECT_EQ(ServerTableUtil::LoadDeviceMoveSave(), DeviceMoveLoadResult::Loaded);
    Player* taken = game::LocalDatabase::LoadCharacter(name);
    ASSERT_NE(taken, nullptr);
    // With the characters already replaced, the retry just completes the move and 20 stays;
    // otherwise it applies the upload and gives 12.
    EXPECT_EQ(taken->level, c.charactersReplaced ? 20 : 12);
    engine::Object::Destroy(taken->gameObject());
    EXPECT_EQ(protocol::ReadInt32(State(), "saveFlag").value_or(-1), 0);
    EXPECT_EQ(ServerTableUtil::LoadDeviceMoveSave(), DeviceMoveLoadResult::Nothing);
}

INSTANTIATE_TEST_SUITE_P(EachStep, DeviceMoveStepTest,
                         ::testing::Range(0, static_cast<int>(std::size(kFailingSteps))));

TEST_F(DeviceMoveTest, ABackupThatCannotBeStoredSavesLocallyBeforeTheGameQuits) {
    StartService();
    test_support::AnswerDroppingProxy proxy(backend->port());
    url = proxy.url();
    Player* p = EnterPlay("Backup1");
    ASSERT_NE(p, nullptr);
    // Changed in memory and not saved by the test, so finding 30 in the database shows that the
    // failed backup wrote it.
    p->level = 30;
    Later(std::chrono::seconds(120));
    proxy.CutNextRequests(protocol::op::kTableInsert, 1 + platform::HttpConnection::kResends);
    ServerTableUtil::SaveAccountToServer(0);
    // A backup that succeeds does not ask for the quit; this one does because its insert could not
    // reach the service.
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_TRUE(MyRows("account_save_info").empty());
    Player* saved = game::LocalDatabase::LoadCharacter("Backup1");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->level, 30) << "what was played is saved before the quit";
    engine::Object::Destroy(saved->gameObject());
}
