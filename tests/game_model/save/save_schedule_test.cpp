/*
 * Checks when a save goes beyond the local database and what happens when stored data can't be
 * used. The fixture joins a movable clock, a file-based cloud save and, where a test asks for it,
 * a real backend service whose stored game logs are read back. The first tests follow uploads and
 * log batches over time, the next ones restore characters from cloud documents, and the last ones
 * damage the database file or its rows before opening it again. Cloud answers arrive only when the
 * fixture polls for them, so a test pumps before it looks at the result.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/app/atomic_file.hpp"
#include "engine/log/log.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/save/save_character_db.hpp"
#include "server/service.hpp"
#include "server/store/store.hpp"
#include "tests/game/save/save_fixture.hpp"
#include "tests/support/backend_service_fixture.hpp"
#include "tests/support/patience.hpp"

using namespace game;
using save_test::SaveStoreTest;

class SaveScheduleTest : public SaveStoreTest {
protected:
    // Call it once per test: opened must go from 0 to exactly 1. The ASSERT lines end only this
    // helper on failure, not the test that called it.
    void OpenCloud() {
        // Set before the open request, which works on this cloud store.
        LocalDatabase::savedGames = &games;
        ASSERT_TRUE(LocalDatabase::OpenCloudSave([this](bool) { ++opened; }));
        EXPECT_EQ(opened, 0);  // never inside the request
        Pump();
        ASSERT_EQ(opened, 1);
        ASSERT_TRUE(LocalDatabase::cloudSaveGame.has_value());
    }
    void Pump() {
        // Several polls, so an answer that takes more than one to arrive is delivered too.
        for (int i = 0; i < 3; ++i) games.Poll();
    }
    // Reads the file that the cloud store writes below the test folder. Gives an empty string when
    // there is no file to read.
    std::string CloudText() {
        return engine::AtomicFile::Read(folder / "savedgames" / "GPGSGameSave.save").value_or("");
    }
    // Moves the test's clock instead of waiting, so ten minutes of play take no real time.
    void Advance(int seconds) { wall().Advance(std::chrono::seconds(seconds)); }
    // The backend link signed in to a real service, whose game logs the tests read back.
    void ConnectService() {
        service = std::make_unique<test_support::BackendService>();
        client = service->Client();
        ASSERT_TRUE(client->CustomSignUp("saver01", "password1").IsSuccess());
        // The component only borrows the client; the fixture owns it and must keep it alive as
        // long as the component may use it.
        link = world->Create("BackEndServerManager")->AddComponent<BackEndServerManager>();
        link->client = client.get();
    }
    using Log = std::pair<std::string, std::string>;
    // The game logs the service holds, oldest first, once every queued one has been answered.
    std::vector<Log> SentLogs() {
        // Without a connected service there are no logs to wait for.
        if (!client) return {};
        // The wait has a limit, so an answer that never comes ends in a failed expectation and not
        // in a hanging test.
        const auto giveUp = std::chrono::steady_clock::now() + test_support::kPatience;
        while (client->PendingDeferred() > 0 && std::chrono::steady_clock::now() < giveUp) {
            client->Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return service->service().store().Read([](server::db::Connection& db) {
            std::vector<Log> logs;
            // Ordered by id, so the logs come back in the order in which the service stored them.
            auto q = db.Cached("SELECT type, data FROM feature_game_logs ORDER BY id");
            while (q->Step()) {
                // The second column holds JSON, whose "Data" member is the log text. If the member
                // is absent, the text is empty.
                auto data = nlohmann::json::parse(q->Text(1));
                logs.emplace_back(q->Text(0), data.value("Data", std::string()));
            }
            return logs;
        });
    }
    int OverallLogs() {
        int n = 0;
        for (auto& [type, text] : SentLogs()) n += type == "Overall";
        return n;
    }
    ~SaveScheduleTest() override {
        // This body runs before the members and the base class are destroyed, so the link, its
        // client and the world still exist. Switching the link off here keeps it from using the
        // client afterwards.
        if (link) link->gameObject()->SetActive(false);
        BackEndServerManager::ResetForTests();
    }
    // Declared before the client, so it is destroyed after it: members go in reverse order, and
    // the client's service outlives it.
    std::unique_ptr<test_support::BackendService> service;
    std::unique_ptr<platform::BackendClient> client;
    BackEndServerManager* link = nullptr;
    // Made from the base class's folder when the fixture is constructed, so the folder must have
    // its value before SetUp runs.
    platform::FileSavedGames games{folder / "savedgames"};
    int opened = 0;
};

TEST_F(SaveScheduleTest, FirstLocalSavePushesThenAtMostEveryTenMinutes) {
    ConnectService();
    OpenCloud();
    Player* p = MakePlayer("Hero");
    struct Step {
        // Seconds since the previous step, followed by the totals expected after the save.
        int advance;
        int uploads;
        int overall;
    };
    // The saves fall at 0, 5, 599, 600, 999, 1000, 1198 and 1200 seconds. Uploads go up at 0, 600
    // and 1200, not at 599 or 1198. The Overall log has its own interval: its second entry comes
    // at 1000, when no upload is due.
    const Step steps[] = {{0, 1, 1}, {5, 1, 1}, {594, 1, 1}, {1, 2, 1}, {399, 2, 1}, {1, 2, 2}, {198, 2, 2}, {2, 3, 2}};
    for (const auto& s : steps) {
        Advance(s.advance);
        ASSERT_TRUE(LocalDatabase::LocalSave(*p));
        EXPECT_EQ(LocalDatabase::serverSaveStepCount, s.uploads) << "after +" << s.advance;
        EXPECT_EQ(OverallLogs(), s.overall) << "after +" << s.advance;
    }
    // The uploads finish in the polls, so the cloud file is read only after them.
    Pump();
    auto doc = CloudDB::FromJsonText(CloudText());
    ASSERT_TRUE(doc.has_value());
    ASSERT_EQ(doc->Characters.size(), 1u);
    EXPECT_EQ(doc->Characters[0].name, "Hero");
    // The player's level is also kept in the preferences, apart from the database and the cloud
    // document.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("DBCheck_PlayerLevel"), p->level);
}

TEST_F(SaveScheduleTest, QueuedGameLogsAreSentOneBatchPerCategoryAtTheServerSave) {
    ConnectService();
    Player* p = MakePlayer("Hero");
    // The two UnlockEquip entries have another category between them, to show that they are still
    // joined in one batch. The batches follow the order in which each category was first used.
    LocalDatabase::AddServerLog("UnlockEquip", "a");
    LocalDatabase::AddServerLog("BMUnlock", "x");
    LocalDatabase::AddServerLog("UnlockEquip", "b");
    ASSERT_TRUE(LocalDatabase::ServerSave(*p));
    std::vector<Log> expected{{"UnlockEquip", "Hero : a / b / "}, {"BMUnlock", "Hero : x / "}};
    std::vector<Log> sent;
    for (auto& log : SentLogs())
        if (log.first != "Overall") sent.push_back(log);
    EXPECT_EQ(sent, expected);
    // The queue is emptied by the send, so the next server save won't repeat these entries.
    EXPECT_TRUE(LocalDatabase::pendingServerLogs.empty());
}

TEST_F(SaveScheduleTest, CloudRestoreFollowsTheSaveTimeRule) {
    OpenCloud();
    // The time that the documents are measured against. The parse result is used unchecked, which
    // is fine for a valid literal.
    LocalDatabase::SetCloudSaveTime(*ParseSaveTime("2024-01-01 10:00:00"));
    Player* p = MakePlayer("Cloudy");
    p->level = 9;
    // Builds the same document with another time, so the time alone decides whether it is
    // accepted.
    auto docAt = [&](const char* time) {
        CloudDB doc;
        doc.SaveTime = time;
        doc.Characters.push_back(SaveCharacterDB::FromPlayer(*p));
        return doc.ToJsonText();
    };
    // One second older than the stored time is refused, and so is a time that can't be parsed. An
    // equal time is accepted, so the rule is "not older" rather than "newer".
    EXPECT_FALSE(LocalDatabase::CloudLoad(docAt("2024-01-01 09:59:59")));
    EXPECT_FALSE(LocalDatabase::CharacterExists("Cloudy"));
    EXPECT_FALSE(LocalDatabase::CloudLoad(docAt("not a time")));
    EXPECT_TRUE(LocalDatabase::CloudLoad(docAt("2024-01-01 10:00:00")));
    EXPECT_TRUE(LocalDatabase::CharacterExists("Cloudy"));
}

TEST_F(SaveScheduleTest, RestoreWithABadRecordLeavesTheLocalCharactersIntact) {
    OpenCloud();
    Player* local = MakePlayer("Local");
    local->level = 30;
    ASSERT_TRUE(LocalDatabase::ServerSave(*local));
    std::string doc =
        R"({"SaveTime":"","Characters":[{"name":"A","level":2},{"name":"B","level":"bad"},{"name":"C"}]})";
    EXPECT_FALSE(LocalDatabase::CloudLoad(doc));
    EXPECT_EQ(LocalDatabase::GetCharacterNames(), std::vector<std::string>{"Local"});
    // No template to rebuild the characters with: refused before anything is deleted.
    LocalDatabase::SetPlayerTemplatesForTests({nullptr});
    EXPECT_FALSE(LocalDatabase::CloudLoad(R"({"SaveTime":"","Characters":[{"name":"A"}]})"));
    EXPECT_EQ(LocalDatabase::GetCharacterNames(), std::vector<std::string>{"Local"});
}

TEST_F(SaveScheduleTest, RestoreFailingOnTheThirdWriteKeepsTheStateFromBefore) {
    OpenCloud();
    Player* local = MakePlayer("Local");
    ASSERT_TRUE(LocalDatabase::ServerSave(*local));
    // A trigger makes the third restored character's row fail, as a full disk would.
    LocalDatabase::ExecuteNonQuery(
        "CREATE TRIGGER fail_c BEFORE INSERT ON characters WHEN NEW.name = 'C' BEGIN SELECT RAISE(ABORT, 'disk'); END");
    // The empty SaveTime is no obstacle here: the same text is accepted below.
    std::string doc = R"({"SaveTime":"","Characters":[{"name":"A"},{"name":"B"},{"name":"C"}]})";
    EXPECT_FALSE(LocalDatabase::CloudLoad(doc));
    EXPECT_EQ(LocalDatabase::GetCharacterNames(), std::vector<std::string>{"Local"});
    // With the trigger gone the same document goes through, so the failed write caused the refusal
    // and not the document. Local is then gone, as a restore replaces the characters.
    LocalDatabase::ExecuteNonQuery("DROP TRIGGER fail_c");
    EXPECT_TRUE(LocalDatabase::CloudLoad(doc));
    auto names = LocalDatabase::GetCharacterNames();
    // Sorted because the order of the names isn't what is checked.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(SaveScheduleTest, AccountCheckBindsTheFirstAccountAndRefusesOthers) {
    LocalDatabase::signedInUserId = "player-1";
    EXPECT_TRUE(LocalDatabase::CheckAccount());
    // The second call finds the account already bound and passes without adding a row. The refused
    // player-2 adds none either, so the table still has one row at the end.
    EXPECT_TRUE(LocalDatabase::CheckAccount());
    LocalDatabase::signedInUserId = "player-2";
    EXPECT_FALSE(LocalDatabase::CheckAccount());
    EXPECT_EQ(LocalDatabase::ExecuteQuery("SELECT * FROM account_certify").size(), 1u);
}

TEST_F(SaveScheduleTest, CloudSaveTimeKeepsOneRowAndDefaultsToTheEpoch) {
    // With nothing stored, the answer is the clock's zero point, which is earlier than the time of
    // any present-day save.
    EXPECT_EQ(LocalDatabase::GetCloudSaveTime(), std::chrono::system_clock::time_point{});
    LocalDatabase::SetCloudSaveTime(*ParseSaveTime("2024-02-03 04:05:06"));
    // One second later than the first, to show that the second call replaces the stored value and
    // that whole seconds survive the round trip.
    LocalDatabase::SetCloudSaveTime(*ParseSaveTime("2024-02-03 04:05:07"));
    EXPECT_EQ(LocalDatabase::ExecuteQuery("SELECT * FROM cloud_loadTime").size(), 1u);
    EXPECT_EQ(FormatSaveTime(LocalDatabase::GetCloudSaveTime()), "2024-02-03 04:05:07");
}

TEST_F(SaveScheduleTest, DamagedDatabaseIsSetAsideAndTheLastGoodCopyTakesOver) {
    Player* p = MakePlayer("Hero");
    p->level = 12;
    ASSERT_TRUE(LocalDatabase::ServerSave(*p));
    // Closed before the file is overwritten, so no open connection still works on it.
    LocalDatabase::connection.reset();
    {
        std::ofstream f(folder / "android.dump", std::ios::binary | std::ios::trunc);
        f << "this is not a database, just damaged bytes that are long enough to be read as a header........";
    }
    // SQLite could otherwise read intact pages from a leftover log in place of the damaged ones.
    // Removing a file that isn't there is no error.
    std::filesystem::remove(folder / "android.dump-wal");
    engine::LogCapture capture;
    ASSERT_TRUE(LocalDatabase::Open());
    EXPECT_TRUE(LocalDatabase::CharacterExists("Hero"));
    // Counts the files set aside: the damaged bytes must be kept under a new name, and only once.
    int damaged = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        damaged += e.path().filename().string().starts_with("android.dump.damaged-");
    EXPECT_EQ(damaged, 1);
    EXPECT_GE(capture.Count("moved to"), 1);
}

TEST_F(SaveScheduleTest, DamagedDatabaseWithoutAGoodCopyStartsEmpty) {
    // No server save comes first, so there is no good copy to fall back on.
    LocalDatabase::connection.reset();
    {
        std::ofstream f(folder / "android.dump", std::ios::binary | std::ios::trunc);
        f << "garbage garbage garbage garbage garbage garbage garbage garbage garbage garbage garbage garbage!";
    }
    std::filesystem::remove(folder / "android.dump-wal");
    ASSERT_TRUE(LocalDatabase::Open());
    EXPECT_TRUE(LocalDatabase::GetCharacterNames().empty());
}

// A first start stopped between making the save file and its first write leaves it empty, with no good copy: the
// next start makes a new save in its place and tells of no damage.
TEST_F(SaveScheduleTest, ASaveLeftEmptyBeforeItsFirstWriteIsANewSaveNotADamagedOne) {
    LocalDatabase::connection.reset();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // A temporary stream makes the file with no bytes in it and closes it at the end of the
    // statement.
    std::ofstream(folder / "android.dump").flush();
    ASSERT_TRUE(LocalDatabase::Open());
    EXPECT_TRUE(LocalDatabase::openDamage.empty());
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
    EXPECT_TRUE(LocalDatabase::ServerSave(*MakePlayer("Hero")));
}

// Adds damage inside a readable database: the file opens, but a row holds a value that its column
// can't take.
class DamagedSaveTest : public SaveScheduleTest {
protected:
    // A level-12 hero with 50 gold saved with its good copy, then `damage` run on the save, which is closed after.
    void SaveHeroThenDamage(const std::string& damage) {
        Player* p = MakePlayer("Hero");
        p->level = 12;
        p->gold = 50;
        ASSERT_TRUE(LocalDatabase::ServerSave(*p));
        // Run after the server save, so the good copy still holds the values from before the
        // damage.
        LocalDatabase::ExecuteNonQuery(damage);
        LocalDatabase::connection.reset();
    }
};

TEST_F(DamagedSaveTest, AValueItsColumnCannotHoldIsNamedAndTheRestOfTheRowKeptWhenThereIsNoGoodCopy) {
    // SQLite stores text even in a numeric column when it can't convert it, so this update
    // succeeds and the fault shows only when the row is checked.
    SaveHeroThenDamage("UPDATE characters SET gold = 'lots'");
    // With the copy gone, the row itself has to be used: level 12 survives, while gold falls back
    // to 0 instead of the 50 that was saved.
    std::filesystem::remove(LocalDatabase::GetBackupPath());
    engine::LogCapture capture;
    ASSERT_TRUE(LocalDatabase::Open());
    ASSERT_EQ(LocalDatabase::openDamage.size(), 1u);
    const engine::DamagedFile& d = LocalDatabase::openDamage[0];
    EXPECT_EQ(d.outcome, engine::DamagedFile::Outcome::CloudOffered);
    EXPECT_TRUE(std::filesystem::exists(d.setAside));
    EXPECT_GE(capture.Count("table characters, row"), 1);
    EXPECT_GE(capture.Count("column gold: 'lots'"), 1);
    Player* loaded = LocalDatabase::LoadCharacter("Hero");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->level, 12);
    EXPECT_EQ(loaded->gold, 0);
}

TEST_F(DamagedSaveTest, AValueItsColumnCannotHoldBringsBackTheGoodCopyWhole) {
    // 2147483648 is one more than a signed 32-bit integer can hold. The gold of 1 is valid in
    // itself, yet 50 must come back: the good copy replaces the save as a whole, not just the bad
    // column.
    SaveHeroThenDamage("UPDATE characters SET level = 2147483648, gold = 1");
    ASSERT_TRUE(LocalDatabase::Open());
    ASSERT_EQ(LocalDatabase::openDamage.size(), 1u);
    EXPECT_EQ(LocalDatabase::openDamage[0].outcome, engine::DamagedFile::Outcome::RestoredFromBackup);
    EXPECT_EQ(std::filesystem::status(LocalDatabase::GetDatabasePath()).permissions(), std::filesystem::perms(0600))
        << "the save brought back from its good copy is private as well";
    Player* loaded = LocalDatabase::LoadCharacter("Hero");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->level, 12);
    EXPECT_EQ(loaded->gold, 50);
}

TEST_F(SaveScheduleTest, TheOverallLogWritesTheExperienceShareRoundedHalfToEven) {
    Player* p = MakePlayer("Tamer");
    // A level whose need divides by eight, so that one eighth is exactly 0.125.
    while (p->GetNeedExperience() % 8 != 0 && p->level < 100) ++p->level;
    const int64_t need = p->GetNeedExperience();
    // The search above stops at level 100 even without a match, so the result is checked before
    // the shares rely on it.
    ASSERT_EQ(need % 8, 0);
    struct Case {
        int64_t experience;
        const char* share;
    } cases[] = {{need / 8, "exp: 0.12 /"}, {need * 3 / 8, "exp: 0.38 /"}, {need / 2, "exp: 0.5 /"}};
    // 0.125 becomes 0.12 and 0.375 becomes 0.38, as a tie goes to the even digit; rounding half up
    // would give 0.13 for the first. The " /" in the searched text marks the end of the number, so
    // 0.50 wouldn't pass for 0.5.
    for (const Case& c : cases) {
        p->experience = c.experience;
        EXPECT_NE(LocalDatabase::BuildOverallLog(*p).find(c.share), std::string::npos)
            << LocalDatabase::BuildOverallLog(*p);
    }
}
