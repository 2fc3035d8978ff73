/*
 * Drives saving, loading and the connection probe of BackEndServerManager against the test
 * service, and checks when a device is let in, refused or made to quit. The tests set the id kept
 * in the device's preferences against the guid inside the account's account_certy row, changing
 * either side by hand to stage a case. A successful save renews both sides together. Where a test
 * has altered the row or the ids directly, it runs a version check before it loads.
 */
#include <gtest/gtest.h>

#include "protocol/typed_value.hpp"
#include "tests/game/startup/startup_fixture.hpp"

using namespace startup_test;
using game::BackEndServerManager;

namespace {

// Counts the callbacks as well as keeping the last one, so a test can tell a single answer from
// none or a repeated one.
struct Answer {
    int calls = 0;
    bool ok = false;
    std::string message;
};

// The callback writes into a local, so the answer has to arrive before SaveData returns; calls
// stays 0 if none did.
Answer Save() {
    Answer a;
    BackEndServerManager::SaveData([&](bool ok, const std::string& message) {
        ++a.calls;
        a.ok = ok;
        a.message = message;
    });
    return a;
}

// A null message is recorded as "(none)", which keeps it apart from an empty text.
Answer Load() {
    Answer a;
    BackEndServerManager::LoadData([&](bool ok, const std::string* message) {
        ++a.calls;
        a.ok = ok;
        a.message = message ? *message : "(none)";
    });
    return a;
}

// The column holds JSON as text, so it is parsed a second time. A row without it gives an empty
// object, and lookups on that fall back to their defaults.
json CertyOf(const json& row) { return json::parse(protocol::ReadS(row, "CertyString").value_or("{}")); }

}  // namespace

class CertificationTest : public StartupFlowTest {
protected:
    // A fatal failure here keeps the test body from running, so each body can count on Hero1 being
    // in play.
    void SetUp() override {
        StartService();
        ASSERT_NE(EnterPlay("Hero1"), nullptr);
        ASSERT_FALSE(engine::Application::quitRequested());
    }
};

TEST_F(CertificationTest, AnOperatorLockInPlayEndsTheGameAtTheNextCertificationAndHolds) {
    auto op = backend->Operator();
    auto r =
        backend->Post(protocol::op::kOperatorCertyBan,
                      {{"inDate", client->AccountKey()}, {"ban", true}, {"banMessage", "잠긴 계정"}}, op.accessToken);
    ASSERT_EQ(r.status, 200) << r.body.dump();
    int savesBefore = game::LocalDatabase::serverSaveStepCount;
    // The lock was posted to the service alone. This call is where the client meets it, and the
    // quit is expected by the time it returns.
    BackEndServerManager::CertifyVersionCheck();
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_TRUE(game::LocalDatabase::CharacterExists("Hero1")) << "saved before the quit";
    EXPECT_GE(game::LocalDatabase::serverSaveStepCount, savesBefore);
    json rows = MyRows("account_certy");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(CertyOf(rows[0]).value("ban", false)) << "the client's write does not clear the lock";
    Answer load = Load();
    EXPECT_EQ(load.calls, 1);
    EXPECT_FALSE(load.ok);
    EXPECT_EQ(load.message, "잠긴 계정");
}

TEST_F(CertificationTest, AFailedCertificationWriteKeepsTheDeviceIdSoThisDeviceIsStillLetIn) {
    std::string before = engine::PlayerPrefs::GetString("CerityGuid");
    ASSERT_FALSE(before.empty());
    std::string realRow = BackEndServerManager::certyIndate;
    // Points the client at a row it cannot write, so the save meets a failed update while the real
    // row keeps its guid.
    BackEndServerManager::certyIndate = "2020-01-01T00:00:00.000000Z";
    Answer save = Save();
    EXPECT_EQ(save.calls, 1);
    EXPECT_TRUE(save.ok) << "a failure other than 401 is passed over";
    // The kept id must still equal the guid in the untouched row, or the load below would be
    // refused.
    EXPECT_EQ(engine::PlayerPrefs::GetString("CerityGuid"), before);
    // Without the real row's key back, the later save could not renew the guid there.
    BackEndServerManager::certyIndate = realRow;
    Answer load = Load();
    EXPECT_TRUE(load.ok);
    // A write that succeeds renews the id on both sides.
    EXPECT_TRUE(Save().ok);
    std::string after = engine::PlayerPrefs::GetString("CerityGuid");
    EXPECT_NE(after, before);
    EXPECT_EQ(CertyOf(MyRows("account_certy")[0]).value("guid", ""), after);
}

TEST_F(CertificationTest, AGameStoppedBetweenTheRowWriteAndKeepingItsIdIsStillLetInOnThisDevice) {
    ASSERT_TRUE(Save().ok);
    const std::string written = CertyOf(MyRows("account_certy")[0]).value("guid", "");
    ASSERT_FALSE(written.empty());
    // As left by a run killed after the service took the row and before the device kept the new id.
    engine::PlayerPrefs::SetString("CerityGuid", "the-id-before");
    // The row's guid now matches only the waiting id. The load is let in on that match, after
    // which the waiting id has become the kept one and its key is gone.
    engine::PlayerPrefs::SetString("CerityGuidPending", written);
    BackEndServerManager::VersionCheck(nullptr);
    Answer load = Load();
    EXPECT_TRUE(load.ok);
    EXPECT_EQ(engine::PlayerPrefs::GetString("CerityGuid"), written);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("CerityGuidPending"));
    // An id that was only waiting is no pass for another device's row.
    engine::PlayerPrefs::SetString("CerityGuidPending", "an-unsent-id");
    // The row gets a guid equal to neither the kept id nor the waiting one, so the load has
    // nothing to match.
    json columns = {{"NickName", "Hero1"}, {"CertyString", json{{"guid", "other-device"}}.dump()}};
    auto r =
        backend->Post(protocol::op::kTableUpdate,
                      {{"table", "account_certy"}, {"inDate", BackEndServerManager::certyIndate}, {"columns", columns}},
                      client->AccessToken());
    ASSERT_EQ(r.status, 200) << r.body.dump();
    BackEndServerManager::VersionCheck(nullptr);
    EXPECT_FALSE(Load().ok);
}

TEST_F(CertificationTest, MaintenanceInPlayAnswersOnceSavesAndWritesNoCertification) {
    json before = MyRows("account_certy");
    SetGameInfo("0.1.0", 1);
    int saves = game::LocalDatabase::serverSaveStepCount;
    Answer save = Save();
    EXPECT_EQ(save.calls, 1);
    EXPECT_FALSE(save.ok);
    EXPECT_EQ(save.message, "점검으로 인하여 접속을 종료합니다.");
    // The refused save still runs one server save step; only the certification is held back, as
    // the unchanged rows show.
    EXPECT_EQ(game::LocalDatabase::serverSaveStepCount, saves + 1);
    EXPECT_EQ(MyRows("account_certy"), before);
    SetGameInfo("99.0.0", 0);
    save = Save();
    EXPECT_EQ(save.calls, 1);
    EXPECT_EQ(save.message, "업데이트가 완료되어 접속을 종료합니다.");
    EXPECT_EQ(MyRows("account_certy"), before);
}

TEST_F(CertificationTest, AnotherDeviceIsRefusedWithinThirtyMinutesAndTakesOverAfter) {
    struct Case {
        int minutesLater;
        bool allowed;
    };
    // The two waits sit either side of the thirty-minute limit. Each pass writes the row and the
    // ids afresh, so the 31 minutes count from the second write and do not add to the first 29.
    for (const Case& c : {Case{29, false}, Case{31, true}}) {
        SCOPED_TRACE(c.minutesLater);
        // The other device wrote the row now; this device keeps its own id.
        engine::PlayerPrefs::SetString("CerityGuid", "this-device");
        // Set to 1 beforehand so the end of the pass can tell a load that was let in, which leaves
        // 0, from a refused one, which leaves it alone.
        engine::PlayerPrefs::SetInt("GPGSLoad", 1);
        json columns = {{"NickName", "Hero1"}, {"CertyString", json{{"guid", "other-device"}}.dump()}};
        auto r = backend->Post(
            protocol::op::kTableUpdate,
            {{"table", "account_certy"}, {"inDate", BackEndServerManager::certyIndate}, {"columns", columns}},
            client->AccessToken());
        ASSERT_EQ(r.status, 200) << r.body.dump();
        Wait(std::chrono::minutes(c.minutesLater));
        BackEndServerManager::VersionCheck(nullptr);
        Answer load = Load();
        EXPECT_EQ(load.ok, c.allowed);
        // Refusal for another device comes with a null message, unlike the operator's lock, which
        // brings its own text.
        EXPECT_EQ(load.message, "(none)");
        EXPECT_EQ(engine::PlayerPrefs::GetInt("GPGSLoad"), c.allowed ? 0 : 1);
    }
}

TEST_F(CertificationTest, TheConnectionProbeRepeatsItsLastAnswerForTenSeconds) {
    // Drops any answer kept from earlier probes, so the first call below really asks the service.
    game::ResetConnectProbeForTests();
    // An unknown log type is refused by the service.
    EXPECT_FALSE(BackEndServerManager::GetIsServerConnect("no such log!", "Msg", "draw"));
    // This type is accepted when really asked, as the call after the wait shows, so false here is
    // the kept answer. The last call is the reverse: a refused type gets the true kept a moment
    // before, whatever its arguments.
    EXPECT_FALSE(BackEndServerManager::GetIsServerConnect("GachaStart", "Msg", "draw"));
    Wait(std::chrono::seconds(11));
    EXPECT_TRUE(BackEndServerManager::GetIsServerConnect("GachaStart", "Msg", "draw"));
    EXPECT_TRUE(BackEndServerManager::GetIsServerConnect("no such log!", "Msg", "draw"));
}
