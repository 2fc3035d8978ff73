/*
 * Checks that a player survives being saved and loaded, both through the local SQLite database and
 * through the JSON cloud document. FillEveryKind gives a player values that differ from field to
 * field, the save and load under test carry them over, and ExpectSameRecord compares the two
 * players. Other tests cover file permissions, purchase grants per save, refused input, time texts
 * and a commit that fails. LocalDatabase, PurchaseLedger and the Scriptable dictionaries hold
 * state shared by the whole process, so tests that switch the data folder, the umask or the commit
 * veto set it back before going on.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "game/backend/back_end_server_manager.hpp"
#include "game/save/purchase_ledger.hpp"
#include "game/save/save_character_db.hpp"
#include "tests/game/save/save_fixture.hpp"

using namespace game;
using save_test::SaveStoreTest;

namespace {

// Returns the n smallest keys in ascending order, or all of them when the dictionary holds fewer.
// An empty dictionary gives an empty list, and the callers' loops then add no records.
template <typename Dict>
std::vector<int32_t> Keys(const Dict& dict, size_t n) {
    std::vector<int32_t> keys;
    for (const auto& [k, v] : dict) keys.push_back(k);
    // Sorting has to come before the cut. Cutting first would keep whichever keys the dictionary
    // happens to yield first, so the choice could depend on its iteration order.
    std::sort(keys.begin(), keys.end());
    if (keys.size() > n) keys.resize(n);
    return keys;
}

// Works like Keys but keeps only monsters with enableSummon set. It first writes two such entries
// into the shared dictionary, so for n up to 2 the result always has n keys, whatever data was
// loaded before. The entries stay in the dictionary after the call.
std::vector<int32_t> SummonableKeys(size_t n) {
    auto& dict = ScriptableMonster::Instance().dict;
    for (int32_t k : {900001, 900002}) {
        MonsterInfo info;
        info.intKey = k;
        info.enableSummon = true;
        dict[k] = info;
    }
    std::vector<int32_t> keys;
    for (const auto& [k, v] : ScriptableMonster::Instance().dict)
        if (v.enableSummon) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    if (keys.size() > n) keys.resize(n);
    return keys;
}

// A player holding at least one record of every kind, with values that tell the columns apart.
void FillEveryKind(Player& p) {
    // Several values here do not fit in 32 bits: experience is 9,000,000,000 and _bmGem is
    // 5,000,000,000, so a column or conversion that narrows them shows up as a mismatch. The half
    // in gold does the same for a store that drops fractions.
    p.TamerGrade = 3, p.level = 42, p.experience = 9'000'000'001, p.gold = 12345.5;
    p._bmGem = 5'000'000'000, p._freeGem = 77, p.ruby = 88, p.enchantStone = 99;
    p.StatLevel_Attack = 11, p.StatLevel_HealthMax = 12, p.StatLevel_HealthRecovery = 13;
    p.AttachEquipIndex = 21, p.AttachCostumeIndex = 22, p.AttachArmorIndex = 23;
    p.gachaLevel = 31, p.gachaExp = 32, p.TotalPayValue = 1200, p.UseTotalPayValue = 600;
    p.respawnKey = 41, p.Advance = 2, p.PropCount = 43, p.PostRewardCount = 44;
    // One counter feeds the record fields below, so a swap of two columns or two rows changes a
    // compared value. Commas and braced lists both evaluate left to right, which makes the
    // repeated n++ well defined.
    int n = 1;
    for (int32_t k : Keys(ScriptableWeapon::Instance().dict, 2)) {
        EquipmentSlot s;
        // With two weapons the first gets Level 1, Amount 2, CardSlot1 3 and CardSlot2 -4, and the
        // second gets 5, 6, 7 and -8. The negative slot checks that the sign is kept.
        s.Index = k, s.Level = n++, s.Amount = n++, s.CardSlot1 = n++, s.CardSlot2 = -n++;
        p.equipments.push_back(s);
    }
    for (int32_t k : Keys(ScriptableArmor::Instance().dict, 2)) {
        ArmorSlot s;
        s.Index = k, s.Level = n++, s.Amount = n++, s.CardSlot1 = n++, s.CardSlot2 = n++;
        p.armors.push_back(s);
    }
    // Costumes come from a list rather than a keyed dictionary, so the first two are taken in list
    // order, without sorting.
    std::vector<int32_t> costumeKeys;
    for (const auto& c : ScriptableCostume::Instance().costumeInfos)
        if (costumeKeys.size() < 2) costumeKeys.push_back(c->intKey);
    for (int32_t k : costumeKeys) {
        CostumeSlot s;
        s.Index = k, s.Level = n++, s.Amount = n++;
        p.costumes.push_back(s);
    }
    auto summonable = SummonableKeys(2);
    for (int32_t k : summonable) {
        SummonSlot s;
        // The 3,000,000,000 added to the counter puts exp above the signed 32-bit limit of
        // 2,147,483,647 while still keeping it different for each summon.
        s.intKey = k, s.amount = n++, s.level = n++, s.exp = 3'000'000'000LL + n++, s.itemAmount = n++, s.advance = n++;
        p.summons.push_back(s);
    }
    // The attached summon refers to a key that was also added to p.summons just above, so the
    // player is consistent in itself.
    if (!summonable.empty()) p.attachSummons.push_back({1, summonable.front(), 0});
    // Registers two shop entries in the shared dictionary, so the Keys call below finds at least
    // two even if no shop data was loaded.
    for (int32_t k : {800001, 800002}) {
        auto info = std::make_shared<ShopBaseInfo>();
        info->intKey = k;
        ScriptableShop::Instance().dict[k] = info;
    }
    auto shops = Keys(ScriptableShop::Instance().dict, 2);
    for (int32_t k : shops) p.packages.push_back({k, n++, n++});
    // Uses the larger of the chosen shop keys, which p.packages holds as well, so one key appears
    // in two kinds of record.
    if (!shops.empty()) p.seasonPassList.push_back({shops.back(), n++, n++, n++, n++, n++});
    p.dungeons.push_back({1, n++, n++, n++});
    p.quests.push_back({ScriptableLoopQuest::intKey_loop_kill, 2, n++, 1});
    // 4,000,000,000 fits an unsigned 32-bit number but not a signed one, so this amount needs a
    // wider column.
    p.ContentResources.push_back({7, 4'000'000'000LL});
    ProgressMissionSlot pm;
    pm.IntKey = 104, pm.Progress = n++;
    p.progressMissions.push_back(pm);
    // The top bit is set on purpose: 0x80000005 as a signed 32-bit number is -2147483643. A mask
    // that is widened without its sign would come back positive.
    p.completedMissions.push_back({3, static_cast<int32_t>(0x80000005u)});
}

// Compares the name, the scalar fields and each list. Position and Health are not compared here;
// tests that care about them check them separately. A field added to the save needs a line here
// and a value in FillEveryKind to be covered.
void ExpectSameRecord(const Player& a, const Player& b) {
    EXPECT_EQ(a.gameObject()->name, b.gameObject()->name);
    EXPECT_EQ(a.TamerGrade, b.TamerGrade);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.experience, b.experience);
    EXPECT_EQ(a.gold, b.gold);
    EXPECT_EQ(a._bmGem, b._bmGem);
    EXPECT_EQ(a._freeGem, b._freeGem);
    EXPECT_EQ(a.ruby, b.ruby);
    EXPECT_EQ(a.enchantStone, b.enchantStone);
    EXPECT_EQ(a.StatLevel_Attack, b.StatLevel_Attack);
    EXPECT_EQ(a.StatLevel_HealthMax, b.StatLevel_HealthMax);
    EXPECT_EQ(a.StatLevel_HealthRecovery, b.StatLevel_HealthRecovery);
    EXPECT_EQ(a.AttachEquipIndex, b.AttachEquipIndex);
    EXPECT_EQ(a.AttachCostumeIndex, b.AttachCostumeIndex);
    EXPECT_EQ(a.AttachArmorIndex, b.AttachArmorIndex);
    EXPECT_EQ(a.gachaLevel, b.gachaLevel);
    EXPECT_EQ(a.gachaExp, b.gachaExp);
    EXPECT_EQ(a.TotalPayValue, b.TotalPayValue);
    EXPECT_EQ(a.UseTotalPayValue, b.UseTotalPayValue);
    EXPECT_EQ(a.LastUptMin, b.LastUptMin);
    EXPECT_EQ(a.respawnKey, b.respawnKey);
    EXPECT_EQ(a.Advance, b.Advance);
    EXPECT_EQ(a.PropCount, b.PropCount);
    EXPECT_EQ(a.PostRewardCount, b.PostRewardCount);
    // The ASSERT leaves only this lambda, so a list of the wrong length is never indexed past its
    // end and the lists after it are still compared. Elements are matched by position, so a load
    // that returns the right rows in another order fails.
    auto eqList = [](const auto& x, const auto& y, auto eq) {
        ASSERT_EQ(x.size(), y.size());
        for (size_t i = 0; i < x.size(); ++i) EXPECT_TRUE(eq(x[i], y[i])) << "element " << i;
    };
    eqList(a.equipments, b.equipments, [](auto& s, auto& t) {
        return s.Index == t.Index && s.Level == t.Level && s.Amount == t.Amount && s.CardSlot1 == t.CardSlot1 &&
               s.CardSlot2 == t.CardSlot2;
    });
    eqList(a.armors, b.armors, [](auto& s, auto& t) {
        return s.Index == t.Index && s.Level == t.Level && s.Amount == t.Amount && s.CardSlot1 == t.CardSlot1 &&
               s.CardSlot2 == t.CardSlot2;
    });
    eqList(a.costumes, b.costumes,
           [](auto& s, auto& t) { return s.Index == t.Index && s.Level == t.Level && s.Amount == t.Amount; });
    eqList(a.summons, b.summons, [](auto& s, auto& t) {
        return s.intKey == t.intKey && s.amount == t.amount && s.level == t.level && s.exp == t.exp &&
               s.itemAmount == t.itemAmount && s.advance == t.advance;
    });
    eqList(a.attachSummons, b.attachSummons,
           [](auto& s, auto& t) { return s.SlotIndex == t.SlotIndex && s.Value == t.Value; });
    eqList(a.packages, b.packages,
           [](auto& s, auto& t) { return s.Index == t.Index && s.IptTotalDay == t.IptTotalDay && s.State == t.State; });
    eqList(a.dungeons, b.dungeons, [](auto& s, auto& t) {
        return s.Index == t.Index && s.DayNo == t.DayNo && s.PlayCount == t.PlayCount && s.Score == t.Score;
    });
    eqList(a.seasonPassList, b.seasonPassList, [](auto& s, auto& t) {
        return s.IntKey == t.IntKey && s.FreePassCount == t.FreePassCount && s.BMPassCount == t.BMPassCount &&
               s.State == t.State && s.DayNo == t.DayNo && s.Progress == t.Progress;
    });
    eqList(a.quests, b.quests, [](auto& s, auto& t) {
        return s.QuestIntKey == t.QuestIntKey && s.Index == t.Index && s.Progress == t.Progress &&
               s.Completed == t.Completed;
    });
    eqList(a.ContentResources, b.ContentResources,
           [](auto& s, auto& t) { return s.Index == t.Index && s.Amount == t.Amount; });
    eqList(a.progressMissions, b.progressMissions,
           [](auto& s, auto& t) { return s.IntKey == t.IntKey && s.Progress == t.Progress; });
    eqList(a.completedMissions, b.completedMissions,
           [](auto& s, auto& t) { return s.Chapter == t.Chapter && s.BitValue == t.BitValue; });
}

}  // namespace

// The count is exact, so adding or dropping a table means changing the number. SQLite lists its
// own helper tables, such as the one behind AUTOINCREMENT, in sqlite_master too.
TEST_F(SaveStoreTest, OpenCreatesEveryTableAndTheFileInTheDataFolder) {
    EXPECT_TRUE(std::filesystem::exists(folder / "android.dump"));
    auto rows = LocalDatabase::ExecuteQuery("SELECT name FROM sqlite_master WHERE type='table'");
    EXPECT_EQ(rows.size(), 18u);
    EXPECT_EQ(std::get<std::string>(LocalDatabase::ExecuteScalar("PRAGMA journal_mode")), "wal");
}

// The save holds the signed-in account's id: nobody but the player's own user reads it, its log or its good copy.
TEST_F(SaveStoreTest, TheSaveItsLogAndItsGoodCopyAreReadableByTheirOwnerOnly) {
    // The connection is closed and the folder removed so that the files are created again under
    // the mask set below; permissions of files that already exist would not be affected by it.
    LocalDatabase::connection.reset();
    std::filesystem::remove_all(folder);
    // The usual mask, under which a file made with the default mode would be readable by everyone.
    const mode_t mask = ::umask(022);
    // The result is kept rather than asserted at once. The umask belongs to the whole process, and
    // an ASSERT that returned here would leave 022 in force for later tests.
    const bool saved = LocalDatabase::Open() && LocalDatabase::ServerSave(*MakePlayer("Hero"));
    ::umask(mask);
    ASSERT_TRUE(saved);
    // The connection is still open at this point, which matters for the log: SQLite normally
    // deletes the -wal file when the last connection closes. Under mask 022 a default mode of 0666
    // would give 0644, not the 0600 expected here.
    for (const char* file : {"android.dump", "android.dump-wal", "android.dump.backup"}) {
        ASSERT_TRUE(std::filesystem::exists(folder / file)) << file;
        EXPECT_EQ(std::filesystem::status(folder / file).permissions(), std::filesystem::perms(0600)) << file;
    }
}

// Two saves in turn, as two games over two data folders: an order granted into one is not taken as granted in the
// other, whose store numbers its orders afresh; the first save still knows its own.
TEST_F(SaveStoreTest, AnOrderGrantedIntoOneSaveIsNotGrantedInAnotherOpenedAfterIt) {
    Player* hero = MakePlayer("Hero");
    int grants = 0;
    ASSERT_TRUE(PurchaseLedger::Grant(*hero, "TAMER.1", [&] { ++grants; }));
    const std::filesystem::path other = folder.string() + "-other";
    // The override alone does not move the open database; the Open that follows is what switches
    // to the other folder.
    engine::DataFolder::SetOverride(other);
    ASSERT_TRUE(LocalDatabase::Open());
    // This is the check that fails if granted orders are remembered in memory across Open instead
    // of being tied to the save.
    EXPECT_FALSE(PurchaseLedger::IsGranted("TAMER.1"));
    EXPECT_TRUE(PurchaseLedger::Grant(*hero, "TAMER.1", [&] { ++grants; }));
    // The callback hands out the goods, so a count of 2 shows that the second Grant really ran it
    // and did not merely return true.
    EXPECT_EQ(grants, 2);
    engine::DataFolder::SetOverride(folder);
    ASSERT_TRUE(LocalDatabase::Open());
    EXPECT_TRUE(PurchaseLedger::IsGranted("TAMER.1"));
    LocalDatabase::connection.reset();
    std::filesystem::remove_all(other);
}

TEST_F(SaveStoreTest, PlayerWithEveryKindOfRecordRoundTripsFieldByField) {
    Player* p = MakePlayer("Hero", {12.5f, -3.5f});
    FillEveryKind(*p);
    // Two empty lists compare as equal, so these checks make sure the summon and package records
    // are really there to be tested.
    ASSERT_FALSE(p->summons.empty());
    ASSERT_FALSE(p->packages.empty());
    ASSERT_TRUE(LocalDatabase::ServerSave(*p));
    Player* back = LocalDatabase::LoadCharacter("Hero");
    ASSERT_NE(back, nullptr);
    ExpectSameRecord(*p, *back);
    // Positions come back as whole numbers. 12.5 becomes 12 and -3.5 becomes -4, as rounding
    // halves to the even neighbour gives; rounding away from zero would give 13, and truncation
    // would give -3.
    EXPECT_EQ(back->transform()->position().x, 12.0f);
    EXPECT_EQ(back->transform()->position().y, -4.0f);
    EXPECT_LT(back->completedMissions.front().BitValue, 0);
}

TEST_F(SaveStoreTest, JsonRecordRoundTripsThroughTheCloudDocument) {
    Player* p = MakePlayer("Hero", {2.49f, 2.51f});
    FillEveryKind(*p);
    CloudDB doc;
    doc.SaveTime = "2024-05-06 07:08:09";
    doc.Characters.push_back(SaveCharacterDB::FromPlayer(*p));
    std::string text = doc.ToJsonText();
    // The text is parsed a second time without CloudDB, so the member names in the document are
    // checked too. A round trip alone would pass if writer and reader shared the same wrong name.
    auto j = nlohmann::json::parse(text);
    EXPECT_TRUE(j["Characters"][0]["summons"][0].contains("intKey"));
    EXPECT_FALSE(j["Characters"][0]["summons"][0].contains("Index"));
    EXPECT_EQ(j["Characters"][0]["costumes"][0].size(), 3u);
    // FillEveryKind never sets this stat, so it must be written as 0 and not left out. A missing
    // member would read as null here, which does not equal 0.
    EXPECT_EQ(j["Characters"][0]["StatLevel_CriticalAttack"], 0);
    auto back = CloudDB::FromJsonText(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->SaveTime, doc.SaveTime);
    Player* restored = SaveCharacterDB::ToPlayer(back->Characters.at(0), {templatePlayer});
    ASSERT_NE(restored, nullptr);
    ExpectSameRecord(*p, *restored);
    // 2.49 gives 2 and 2.51 gives 3, so the position is rounded to the nearest whole number and
    // not cut off.
    EXPECT_EQ(restored->transform()->position().x, 2.0f);
    EXPECT_EQ(restored->transform()->position().y, 3.0f);
    // The restored player starts at full health, which ExpectSameRecord does not look at.
    EXPECT_EQ(restored->Health, restored->HealthMax());
}

// Empty equipments are left out of the record, while packages are written as an array even when
// there are none. On reading, a null, an empty array and an absent member all mean an empty list.
TEST_F(SaveStoreTest, UnsetArraysAreLeftOutAndReadBackEmpty) {
    Player* p = MakePlayer("Bare");
    auto record = SaveCharacterDB::FromPlayer(*p);
    EXPECT_FALSE(record.equipments.has_value());
    nlohmann::json j = record.ToJson();
    EXPECT_FALSE(j.contains("equipments"));
    EXPECT_TRUE(j["packages"].is_array());
    for (const char* form : {R"({"equipments": null})", R"({"equipments": []})", R"({})"}) {
        auto r = SaveCharacterDB::FromJson(nlohmann::json::parse(form));
        ASSERT_TRUE(r.has_value()) << form;
        Player* restored = SaveCharacterDB::ToPlayer(*r, {templatePlayer});
        EXPECT_TRUE(restored->equipments.empty()) << form;
    }
}

// One bad value anywhere refuses the whole document, even deep inside a character. The numeric
// cases are valid JSON that does not fit the field: 3000000000 is above the signed 32-bit limit,
// 1e300 is beyond a float, and exp takes no fraction.
TEST_F(SaveStoreTest, MalformedCloudDocumentsAreRefused) {
    const char* cases[] = {"",
                           "{",
                           "[]",
                           R"({"SaveTime": 5})",
                           R"({"Characters": {}})",
                           R"({"Characters": [{"level": "x"}]})",
                           R"({"Characters": [{"level": 3000000000}]})",
                           R"({"Characters": [{"x": 1e300}]})",
                           R"({"Characters": [{"summons": [{"exp": 1.5}]}]})"};
    for (const char* text : cases) EXPECT_FALSE(CloudDB::FromJsonText(text).has_value()) << text;
}

// Needs no database, so it runs without the fixture. A system clock that counts nanoseconds in 64
// bits reaches from about 1677 to 2262, so 2200 is readable while 1000 and 9999 are not. 30
// February and 24:00:00 must be refused, not rolled over to the next day, and text after the
// seconds is refused too.
TEST(SaveTimeText, ReadsTimesTheClockHoldsAndRefusesTheRest) {
    for (const char* text : {"2024-05-06 07:08:09", "1970-01-01 00:00:00", "2200-12-31 23:59:59"}) {
        auto t = ParseSaveTime(text);
        ASSERT_TRUE(t.has_value()) << text;
        EXPECT_EQ(FormatSaveTime(*t), text);
    }
    // Years the clock cannot count to, and texts that are no time.
    for (const char* text : {"-999-01-01 00:00:00", "9999-12-31 23:59:59", "1000-01-01 00:00:00", "2024-02-30 00:00:00",
                             "2024-01-01 24:00:00", "2024-01-01 00:00:00x", "soon"})
        EXPECT_FALSE(ParseSaveTime(text).has_value()) << text;
}

TEST_F(SaveStoreTest, SpendingTheLastContentResourceAndSavingRemovesItsRow) {
    Player* p = MakePlayer("Hero");
    p->ContentResources.push_back({7, 1});
    ASSERT_TRUE(LocalDatabase::ServerSave(*p));
    // The second save has no row to write for resource 7, so it has to delete the old one. A save
    // that only inserted or updated rows would bring the spent resource back on load.
    p->ContentResources.clear();
    ASSERT_TRUE(LocalDatabase::ServerSave(*p));
    Player* back = LocalDatabase::LoadCharacter("Hero");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->ContentResources.empty());
}

TEST_F(SaveStoreTest, FailedCommitReportsFailureWritesNoCloudCopyAndKeepsTheTimers) {
    platform::FileSavedGames games(folder / "savedgames");
    LocalDatabase::savedGames = &games;
    LocalDatabase::cloudSaveGame = platform::SavedGame{"GPGSGameSave", true};
    Player* p = MakePlayer("Hero");
    p->level = 5;
    // Returning false makes each commit fail until the veto is replaced by an empty function
    // below, so the save gets as far as its commit and is then turned down.
    LocalDatabase::connection->SetCommitVeto([] { return false; });
    EXPECT_FALSE(LocalDatabase::LocalSave(*p));
    // None of the bookkeeping may move on a failed save: the first save is still due, both times
    // keep their zero value and no step is counted.
    EXPECT_TRUE(LocalDatabase::firstSavePending);
    EXPECT_EQ(LocalDatabase::lastServerSaveTime, LocalDatabase::LocalTime{});
    EXPECT_EQ(LocalDatabase::GetCloudSaveTime(), std::chrono::system_clock::time_point{});
    EXPECT_EQ(LocalDatabase::serverSaveStepCount, 0);
    EXPECT_FALSE(BackEndServerManager::CheckTime() && LocalDatabase::CharacterExists("Hero"));
    EXPECT_FALSE(LocalDatabase::ServerSave(*p));
    // Polling gives a cloud write that was queued by mistake the chance to reach the disk before
    // the file is looked for.
    for (int i = 0; i < 3; ++i) games.Poll();
    EXPECT_FALSE(std::filesystem::exists(folder / "savedgames" / "GPGSGameSave.save"));
    LocalDatabase::connection->SetCommitVeto({});
    EXPECT_TRUE(LocalDatabase::LocalSave(*p));
    EXPECT_FALSE(LocalDatabase::firstSavePending);
    // The count is 1 after three attempts, so only the save that was committed counts as a step.
    EXPECT_EQ(LocalDatabase::serverSaveStepCount, 1);
}
