/*
 * Checks when a player may enter a dungeon, what an extra entry costs and how plays are counted
 * over the days. The tests write the player's play records, the server's event cache or the wall
 * clock directly, then ask the player and compare the answer, the ruby price and the message shown
 * last. A record counts only for its day, so most cases turn on how its day compares with
 * ServerRewardDay(), which follows the world's clock.
 */
#include <chrono>

#include "engine/text/format.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "tests/game/dungeons/dungeon_fixture.hpp"

using namespace game;

namespace {

class DungeonEntryTest : public dungeon_test::DungeonTest {
protected:
    // The event cache is static; without this the locked dungeon and the extra entries set by a
    // test would still apply in the next one.
    ~DungeonEntryTest() override { BackEndServerManager::ServerEventCacheClear(); }

    // Builds a summon table with just the values the entry rule is tested on. An enterCount of 0
    // means no daily limit.
    static std::unique_ptr<ScriptableDungeonBase> Table(int32_t key, int32_t enterCount, bool ruby, int32_t minLevel) {
        auto t = std::make_unique<ScriptableDungeonSummon>();
        t->assetName = "dungeon_" + std::to_string(key);
        t->_intKey = key;
        t->dungeonType = DungeonType::Summon;
        t->enterCount = enterCount;
        t->enableRubyEnter = ruby;
        t->minLevel = minLevel;
        return t;
    }
};

TEST_F(DungeonEntryTest, TheEntryRuleAsATable) {
    std::vector<std::unique_ptr<ScriptableDungeonBase>> tables;
    tables.push_back(Table(20, 0, false, 5));  // not counted
    tables.push_back(Table(21, 3, true, 5));   // three free, then ruby
    tables.push_back(Table(22, 3, false, 5));  // three free only
    tables.push_back(Table(23, 3, true, 30));  // above the player's level
    // From here the rule looks up these four tables, so key 99 finds none. The base fixture's
    // destructor drops them again.
    ScriptableDungeonBase::SetTablesForTests(std::move(tables));
    MakeBackendLink();
    const int32_t today = BackEndServerManager::ServerRewardDay();
    struct Case {
        const char* why;
        int32_t key;
        int32_t playedToday;
        int32_t playedDay;  // the day the plays were counted on
        int64_t ruby;
        bool allowed;
        int64_t price;
        std::string message;  // empty: none
    };
    // The 30 is the minimum level of table 23, the one the "level below" case uses.
    const std::string levelText = engine::Format(Text("UIConst_Dungeon_2"), 30);
    // With three free entries the price is the plays of today less three: 3 - 3 = 0, 4 - 3 = 1, 5
    // - 3 = 2. It is reported even when the player cannot pay it, and stays 0 when the entry is
    // refused for another reason. The last case has three plays on a table without ruby entries,
    // so it passes only because they belong to another day.
    const Case cases[] = {
        {"no table", 99, 0, today, 0, false, 0, Text("UIConst_Dungeon_9")},
        {"level below", 23, 0, today, 0, false, 0, levelText},
        {"no daily limit", 20, 50, today, 0, true, 0, ""},
        {"free entries left", 21, 2, today, 0, true, 0, ""},
        {"first bought entry is free", 21, 3, today, 0, true, 0, ""},
        {"second bought entry costs one", 21, 4, today, 1, true, 1, ""},
        {"too little ruby", 21, 4, today, 0, false, 1, Text("UIConst_Common_1")},
        {"third bought entry costs two", 21, 5, today, 5, true, 2, ""},
        {"no ruby entry", 22, 3, today, 100, false, 0, Text("UIConst_Dungeon_5")},
        {"plays of another day count as none", 22, 3, today - 1, 0, true, 0, ""},
    };
    for (const Case& c : cases) {
        // The record takes the day before the plays, the other way round from Case.
        player->dungeons = {{c.key, c.playedDay, c.playedToday, 0}};
        player->ruby = c.ruby;
        // A fresh message component for each case, since an empty expected message demands that
        // nothing was shown, not even by the case before.
        UISystemMessage::ResetForTests();
        world->Create("SystemMessage")->AddComponent<UISystemMessage>();
        int64_t price = 0;
        EXPECT_EQ(player->IsDungeonEnter(c.key, price), c.allowed) << c.why;
        EXPECT_EQ(price, c.price) << c.why;
        const auto shown = messages();
        if (c.message.empty()) {
            EXPECT_TRUE(shown.empty()) << c.why;
        } else {
            EXPECT_EQ(shown.empty() ? "" : shown.back(), c.message) << c.why;
        }
    }
    // The server's lock refuses an entry the rule would allow; its extra entries raise the total.
    BackEndServerManager::EventCache.lockedDungeons = std::vector<int32_t>{21};
    // With no record, dungeon 21 has its three free entries left, so only the lock can refuse it.
    player->dungeons.clear();
    int64_t price = 0;
    EXPECT_FALSE(player->IsDungeonEnter(21, price));
    EXPECT_EQ(messages().back(), Text("UIConst_DungeonPopup_15"));
    BackEndServerManager::EventCache.lockedDungeons.reset();
    // Table 22 gives 3 entries and the server adds 2, making 5. Four plays are below that, so the
    // entry is allowed although the table has no ruby entries.
    BackEndServerManager::EventCache.dungeonAddCounts = std::vector<DungeonAddCountInfo>{{22, 2}};
    EXPECT_EQ(player->GetDungeonTotalEnterCount(ScriptableDungeonBase::Find(22)), 5);
    player->dungeons = {{22, today, 4, 0}};
    EXPECT_TRUE(player->IsDungeonEnter(22, price));
    // Table 20 has no daily limit, which the total reports as -1 rather than 0.
    EXPECT_EQ(player->GetDungeonTotalEnterCount(ScriptableDungeonBase::Find(20)), -1);
}

TEST_F(DungeonEntryTest, CountingAPlayRestartsTheDayAndKeepsTheScore) {
    const int32_t today = BackEndServerManager::ServerRewardDay();
    player->DungeonPlayCountAdd(Player::summonDungeonIndex, 5);
    ASSERT_NE(SummonSlot(), nullptr);
    EXPECT_EQ(SummonSlot()->PlayCount, 1);
    EXPECT_EQ(SummonSlot()->Score, 5);
    EXPECT_EQ(SummonSlot()->DayNo, today);
    // Moving the record to yesterday makes the next play the first of a new day: the count becomes
    // 1 instead of 2, while the score carries on to 5 + 6 = 11. The same slot is reused, so the
    // list still holds one.
    player->GetDungeonSlot(Player::summonDungeonIndex)->DayNo = today - 1;
    EXPECT_EQ(player->DungeonPlayCount(Player::summonDungeonIndex), 0);
    player->DungeonPlayCountAdd(Player::summonDungeonIndex, 6);
    EXPECT_EQ(SummonSlot()->PlayCount, 1);
    EXPECT_EQ(SummonSlot()->Score, 11);
    EXPECT_EQ(SummonSlot()->DayNo, today);
    EXPECT_EQ(player->dungeons.size(), 1u);
}

// Plays counted on a clock moved ahead still count when it is moved back, through the turn of the year too, and
// the record keeps its day; a save of the last version holds the day of the year, still today's when it is.
TEST_F(DungeonEntryTest, PlaysCountedOnAClockMovedAheadStillCountWhenItIsMovedBack) {
    // Noon UTC is 21:00 in Korea, so the date is the same in both zones.
    const auto utc = [](int year, unsigned month, unsigned day) {
        return std::chrono::sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}} +
               std::chrono::hours(12);
    };
    world->wallClock().Set(utc(2025, 1, 1));
    const int32_t ahead = BackEndServerManager::ServerRewardDay();
    for (int i = 0; i < 3; ++i) player->DungeonPlayCountAdd(Player::summonDungeonIndex, 0);
    world->wallClock().Set(utc(2024, 12, 31));
    EXPECT_EQ(player->DungeonPlayCount(Player::summonDungeonIndex), 3);
    player->DungeonPlayCountAdd(Player::summonDungeonIndex, 0);
    EXPECT_EQ(SummonSlot()->PlayCount, 4);
    EXPECT_EQ(SummonSlot()->DayNo, ahead);
    // One day past the recorded day, the four plays no longer count.
    world->wallClock().Set(utc(2025, 1, 2));
    EXPECT_EQ(player->DungeonPlayCount(Player::summonDungeonIndex), 0);

    // The clock still stands at 2 January, so a record with day 2 is today's and one with day 1 is
    // yesterday's.
    player->dungeons = {{Player::summonDungeonIndex, 2, 3, 0}};
    EXPECT_EQ(player->DungeonPlayCount(Player::summonDungeonIndex), 3) << "2 January's plays";
    player->dungeons = {{Player::summonDungeonIndex, 1, 3, 0}};
    EXPECT_EQ(player->DungeonPlayCount(Player::summonDungeonIndex), 0) << "1 January's plays";
}

TEST_F(DungeonEntryTest, TheDailyPauseClosesFrom0350To0459Korea) {
    struct Case {
        int hour, minute;
        bool open;
    };
    // Korea is UTC + 9: 03:49 there is 18:49 UTC the day before.
    for (const Case& c : {Case{3, 49, true}, Case{3, 50, false}, Case{4, 59, false}, Case{5, 0, true}}) {
        // For hour 3 this gives (3 + 24 - 9) % 24 = 18. Adding 24 keeps the remainder from going
        // negative for hours before 9.
        const int64_t utc =
            tamer_test::HeadlessWorld::kDefaultUtcStart + ((c.hour + 24 - 9) % 24) * 3600 + c.minute * 60;
        world->wallClock().Set(engine::ManualWallClock::FromEpochSeconds(utc));
        EXPECT_EQ(player->CheckDungeonTime(), c.open) << c.hour << ":" << c.minute;
    }
    // The refusal gives the service's hours, and the same hours on a device whose clock reads otherwise.
    world->wallClock().Set(
        engine::ManualWallClock::FromEpochSeconds(tamer_test::HeadlessWorld::kDefaultUtcStart + 19 * 3600));
    // The clock now reads 04:00 in Korea, inside the pause. On a device at offset 0 the pause from
    // 03:50 to 05:00 shows as 18:50 to 20:00, nine hours earlier.
    world->wallClock().SetLocalOffset(std::chrono::hours(0));
    ASSERT_FALSE(player->CheckDungeonTime());
    EXPECT_EQ(messages().back(),
              Text("UIConst_Dungeon_4") + " " +
                  engine::Format(Text("UIConst_ServiceWindow_Device"), std::string("18:50"), std::string("20:00")));
    // A device on Korean time already reads the service's hours, so the message comes without the
    // second part.
    world->wallClock().SetLocalOffset(std::chrono::hours(9));
    ASSERT_FALSE(player->CheckDungeonTime());
    EXPECT_EQ(messages().back(), Text("UIConst_Dungeon_4"));
}

TEST_F(DungeonEntryTest, TrainerFightsOnlyTheNextTrainer) {
    // Grade 1 makes trainer 1 the next one. Trainer 0 is behind and trainer 2 too far ahead, and
    // both are refused without a message.
    player->TamerGrade = 1;
    EXPECT_FALSE(player->TrainerDungeonPlay(0));
    EXPECT_FALSE(player->TrainerDungeonPlay(2));
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(player->TrainerDungeonPlay(1));
    EXPECT_EQ(stage().currentStageType, StageType::trainer);
    // Ending the fight as won raises the grade, which makes the next trainer available.
    stage().EndTrainerDungeon(true);
    EXPECT_EQ(player->TamerGrade, 2);
    // Trainers count from 0, so a grade equal to their number points past the last one: nobody is
    // left to fight, and this refusal does give a message.
    player->TamerGrade = static_cast<int32_t>(ScriptableDungeonTrainer::Instance()->infos.size());
    EXPECT_FALSE(player->TrainerDungeonPlay(player->TamerGrade));
    EXPECT_EQ(messages().back(), Text("UIConst_Dungeon_10"));
}

}  // namespace
