/*
 * Plays the game against a running test service and compares what the player holds with the rows
 * the service keeps for the account. A save sends its server part as a deferred update, so each
 * case saves, calls Settle and only then reads rows. Other rows are planted or changed by posting
 * to the service directly, past the game's own code, and a restart over the same data folder shows
 * how the game reconciles them. The character, status and index rows are tied together by their
 * inDate keys, which the game also holds in its server link between saves.
 */
#include <gtest/gtest.h>

#include "game/backend/back_end_player_status.hpp"
#include "protocol/typed_value.hpp"
#include "tests/game/startup/startup_fixture.hpp"
#include "tests/support/patience.hpp"

using namespace startup_test;
using game::BackEndServerManager;
using game::Player;
using game::ServerTableUtil;

namespace {

// A column that cannot be read as text comes back empty, so a missing key fails a comparison
// instead of throwing.
std::string S(const json& row, const char* column) { return protocol::ReadS(row, column).value_or(""); }

}  // namespace

class ServerCopyTest : public StartupFlowTest {
protected:
    Player* Enter(const std::string& nick) {
        StartService();
        return EnterPlay(nick);
    }
    // Lets the deferred update of a server save reach the service.
    void Settle() {
        // The limit runs on real time, not on the world's clock, so an update that never completes
        // ends in a failed expectation and not in a hang.
        const auto giveUp = std::chrono::steady_clock::now() + test_support::kPatience;
        while (client->PendingDeferred() > 0 && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            world->Step();
        }
        // Two more frames run after the queue is empty, before the caller looks at the result.
        world->Step(2);
    }
    // Uses the signed-in client's own token, so the row belongs to the account under test. Callers
    // take the new row's key from the returned body's inDate.
    json Insert(const std::string& table, const json& columns) {
        auto r =
            backend->Post(protocol::op::kTableInsert, {{"table", table}, {"columns", columns}}, client->AccessToken());
        EXPECT_EQ(r.status, 200) << r.body.dump();
        return r.body;
    }
    void Update(const std::string& table, const std::string& inDate, const json& columns) {
        auto r = backend->Post(protocol::op::kTableUpdate, {{"table", table}, {"inDate", inDate}, {"columns", columns}},
                               client->AccessToken());
        EXPECT_EQ(r.status, 200) << r.body.dump();
    }
    // The game again over the same data folder, pressing start.
    Player* Restart() {
        // Gives null when the start button or the player does not appear in time, so callers check
        // the result first. They go on with the returned player and not with the pointer from
        // before the restart.
        StartGame();
        if (!PressStart()) return nullptr;
        if (!StepUntil([] { return static_cast<bool>(Player::localPlayer); })) return nullptr;
        return Player::localPlayer.get();
    }
};

TEST_F(ServerCopyTest, TheForcedSaveReachesTheLocalDatabaseAndTheServerCopyWithItsSnapshotAndIndexRow) {
    Player* p = Enter("Copy1");
    ASSERT_NE(p, nullptr);
    p->level = 4;
    p->gold = 321;
    p->PlayerLocalSave(game::SaveTiming::Force);
    Settle();
    EXPECT_TRUE(game::LocalDatabase::CharacterExists("Copy1"));
    json characters = MyRows("characters");
    json status = MyRows("character_status_data");
    json index = MyRows("character_indate_info");
    ASSERT_EQ(characters.size(), 1u);
    ASSERT_EQ(status.size(), 1u);
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(protocol::ReadInt32(characters[0], "Level").value_or(0), 4);
    EXPECT_EQ(protocol::ReadDouble(characters[0], "Gold").value_or(0), 321);
    // The index row holds the inDate keys of the other two rows. If either differed, a later
    // session would follow the index to the wrong row or to none.
    EXPECT_EQ(S(index[0], "characters"), S(characters[0], "inDate"));
    EXPECT_EQ(S(index[0], "character_status_data"), S(status[0], "inDate"));
    // StatusData is a JSON document stored as text in one column, so it has to be parsed before
    // its fields can be compared.
    auto snapshot = game::BackEndPlayerStatus::FromJsonText(S(status[0], "StatusData"));
    ASSERT_TRUE(snapshot.has_value());
    EXPECT_EQ(snapshot->equipCostumeIndex, p->AttachCostumeIndex);
    json ranking = MyRows("ranking_overall");
    ASSERT_EQ(ranking.size(), 1u);
    EXPECT_EQ(protocol::ReadInt64(ranking[0], "Overall").value_or(0), ServerTableUtil::GetOverallRankScore(*p));

    // A later server save only updates the same rows.
    p->level = 6;
    // This save goes straight to ServerSave. The new level must arrive while each table still has
    // one row, which shows that the save found its existing rows and did not insert again.
    ASSERT_TRUE(game::LocalDatabase::ServerSave(*p));
    Settle();
    characters = MyRows("characters");
    ASSERT_EQ(characters.size(), 1u);
    EXPECT_EQ(protocol::ReadInt32(characters[0], "Level").value_or(0), 6);
    EXPECT_EQ(MyRows("character_status_data").size(), 1u);
    EXPECT_EQ(MyRows("character_indate_info").size(), 1u);
    EXPECT_EQ(MyRows("ranking_overall").size(), 1u);
}

TEST_F(ServerCopyTest, ARestartWithTheSameDataFolderRestoresCharacterLevelPositionAndHoldings) {
    Player* p = Enter("Keep1");
    ASSERT_NE(p, nullptr);
    p->level = 7;
    p->gold = 1234;
    p->ruby = 5;
    p->_freeGem = 40;
    p->WarpPosition({31.0f, -12.0f});
    p->PlayerLocalSave(game::SaveTiming::Force);
    // The server part is finished before the restart, so the next run does not start with an
    // update still under way.
    Settle();
    Player* back = Restart();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->gameObject()->name, "Keep1");
    EXPECT_EQ(back->level, 7);
    EXPECT_EQ(back->gold, 1234);
    EXPECT_EQ(back->ruby, 5);
    EXPECT_EQ(back->_freeGem, 40);
    EXPECT_NEAR(back->transform()->position().x, 31.0f, 0.01f);
    EXPECT_NEAR(back->transform()->position().y, -12.0f, 0.01f);
}

TEST_F(ServerCopyTest, AForcedServerValueMergesEveryNumberItWritesAndLeavesTheRestLocal) {
    Player* p = Enter("Force1");
    ASSERT_NE(p, nullptr);
    p->level = 20;
    p->StatLevel_HealthRecovery = 3;
    p->PlayerLocalSave(game::SaveTiming::Force);
    Settle();
    json characters = MyRows("characters");
    ASSERT_EQ(characters.size(), 1u);
    // The local save has level 20 and health recovery 3. With ManagerForce set, the restart takes
    // level 30, gold 77 and the paid total of 1200 from the row, but keeps the local 3 over the
    // row's 9.
    Update("characters", S(characters[0], "inDate"),
           {{"ManagerForce", 2},
            {"Level", 30},
            {"UseTotalPayValue", 1200},
            {"StatLevel_HealthRecovery", 9},
            {"Gold", 77}});
    Player* back = Restart();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->level, 30);
    EXPECT_EQ(back->gold, 77);
    EXPECT_EQ(back->UseTotalPayValue, 1200) << "what the player spent is read back like the other numbers";
    EXPECT_EQ(back->StatLevel_HealthRecovery, 3);
    ASSERT_TRUE(Link()->characterInfo.has_value());
    // The mark is back at 0 after the merge, so the forced values are not due to be applied again
    // on a later start.
    EXPECT_EQ(Link()->characterInfo->managerForce, 0);
}

TEST_F(ServerCopyTest, SelectionRemovesStaleAndDuplicateRecordsButKeepsTheOneItSelects) {
    Player* p = Enter("Dup1");
    ASSERT_NE(p, nullptr);
    p->PlayerLocalSave(game::SaveTiming::Force);
    Settle();
    // A second record of the same name and a record of a character this device does not have.
    std::string extra = Insert("characters", {{"NickName", "Dup1"}, {"Level", 99}})["inDate"];
    // The index row is what makes the duplicate visible to selection; without it the extra
    // character row would be listed under no name.
    Insert("character_indate_info", {{"NickName", "Dup1"}, {"characters", extra}});
    std::string ghost = Insert("characters", {{"NickName", "Ghost"}, {"Level", 5}})["inDate"];
    Insert("character_indate_info", {{"NickName", "Ghost"}, {"characters", ghost}});
    std::string kept;
    // The expected survivor is taken from the same listing function before the restart: the first
    // entry named Dup1, whose index key must outlive the others.
    for (const auto& r : ServerTableUtil::LoadMyCharacterIndates()) {
        if (r.nickName == "Dup1" && kept.empty()) kept = r.indateInfoIndate;
    }
    ASSERT_FALSE(kept.empty());
    ASSERT_NE(Restart(), nullptr);
    json index = MyRows("character_indate_info");
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(S(index[0], "inDate"), kept) << "the first record of the name is the one selection takes";
    ASSERT_TRUE(Link()->IndateDatas.has_value());
    EXPECT_EQ(Link()->IndateDatas->indateInfoIndate, kept);
    ASSERT_TRUE(Link()->characterInfo.has_value());
    // Two character rows were added to the saved one, so a count of one shows that the rows behind
    // the removed index entries went as well.
    EXPECT_EQ(MyRows("characters").size(), 1u);
    // And the server save still writes.
    Player::localPlayer->level = 3;
    ASSERT_TRUE(game::LocalDatabase::ServerSave(*Player::localPlayer));
    Settle();
    EXPECT_EQ(protocol::ReadInt32(MyRows("characters")[0], "Level").value_or(0), 3);
}

TEST_F(ServerCopyTest, ARepairedStatusKeyTakesTheCharactersOwnRowOnly) {
    StartService();
    // Another character's status row comes first on the account.
    auto a = Account();
    // Inserted before the character enters play, so this row is older than the character's own. A
    // repair that took the account's first status row would pick it by mistake.
    auto r = backend->Post(
        protocol::op::kTableInsert,
        {{"table", "character_status_data"}, {"columns", {{"NickName", "Other"}, {"StatusData", "keep"}}}},
        a.accessToken);
    ASSERT_EQ(r.status, 200);
    Player* p = EnterPlay("Mine1");
    ASSERT_NE(p, nullptr);
    p->PlayerLocalSave(game::SaveTiming::Force);
    Settle();
    std::string own;
    for (const json& row : MyRows("character_status_data"))
        if (S(row, "NickName") == "Mine1") own = S(row, "inDate");
    ASSERT_FALSE(own.empty());
    // Forgetting the key makes the next save look for the row again. It has to match on the
    // nickname, and the index row must end up naming the row found.
    Link()->IndateDatas->statusDataIndate.clear();
    p->gold = 999;
    ASSERT_TRUE(game::LocalDatabase::ServerSave(*p));
    Settle();
    EXPECT_EQ(Link()->IndateDatas->statusDataIndate, own);
    for (const json& row : MyRows("character_status_data")) {
        if (S(row, "NickName") == "Other") {
            EXPECT_EQ(S(row, "StatusData"), "keep");
        }
    }
    EXPECT_EQ(S(MyRows("character_indate_info")[0], "character_status_data"), own);
}

TEST_F(ServerCopyTest, AFailedIndexRowTakesBackTheRowsJustMade) {
    StartService([](const std::filesystem::path& dir) {
        // The service runs without the index table, so the last of the linked inserts has nowhere
        // to go.
        EditJson(dir / "tables.json", [](json& j) {
            json kept = json::array();
            for (const json& t : j["tables"])
                if (t["name"] != "character_indate_info") kept.push_back(t);
            j["tables"] = kept;
        });
    });
    Player* p = EnterPlay("Fail1");
    ASSERT_NE(p, nullptr);
    // ServerSave still reports success each time although its server copy cannot be completed.
    // Three rounds show that every attempt cleans up after itself; otherwise up to three character
    // rows would pile up.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(game::LocalDatabase::ServerSave(*p));
        Settle();
    }
    EXPECT_TRUE(MyRows("characters").empty());
    EXPECT_TRUE(MyRows("character_status_data").empty());
    EXPECT_FALSE(Link()->characterInfo.has_value());
}

// Ten real rows are mixed with two empty keys, placed after the fourth and the eighth row. They
// become the 5th and 10th of the twelve pairs, the last places of the first two groups if pairs
// were counted in fives as they stand. Every row must still go, so an empty key may neither fail
// its group nor cost a real row its deletion.
TEST_F(ServerCopyTest, DeletionsSkipEmptyKeysAndGoFiveToATransaction) {
    ASSERT_NE(Enter("Del1"), nullptr);
    std::vector<game::TableIndate> pairs;
    for (int i = 0; i < 10; ++i) {
        pairs.push_back({"characters", Insert("characters", {{"NickName", "X"}})["inDate"]});
        if (i == 3 || i == 7) pairs.push_back({"characters", ""});
    }
    ASSERT_EQ(pairs.size(), 12u);
    ServerTableUtil::DeleteRows(pairs);
    EXPECT_TRUE(MyRows("characters").empty());
}
