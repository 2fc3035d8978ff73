/*
 * Exercises the rules that decide when rewards are paid and how much: the daily cycle, season pass
 * steps, the reward for time away and the save reward, plus the checks on the reward tables. A
 * fixture builds a world with a local player and installs a probe in place of the reward screens.
 * Tests then set the world's wall clock, call the player's reward methods, and compare balances,
 * stored records and what the probe was shown. Much of the state involved is static, so the
 * fixture resets it on the way in and out. Most tables of cases hold a reason string, which a
 * failure prints.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/backend/server_table_util.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/screens/reward_screens.hpp"
#include "game/data/content_problems.hpp"
#include "game/data/game_util.hpp"
#include "game/shop/rewards/scriptable_rewards.hpp"
#include "game/shop/scriptable_shop.hpp"
#include "game/startup/save_reward.hpp"
#include "tests/game/combat/combat_fixture.hpp"

namespace {

using namespace game;
using std::chrono::hours;
using std::chrono::minutes;
using Time = std::chrono::system_clock::time_point;

// A UTC time from its calendar parts.
Time Utc(int year, unsigned month, unsigned day, int hour, int minute = 0) {
    // sys_days turns the date into midnight UTC, so the hours and minutes are simply added to it
    // and no time zone takes part. Utc(2025, 6, 10, 2, 59) is midnight of June 10 plus 179
    // minutes.
    const auto date =
        std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    return std::chrono::sys_days{date} + hours(hour) + minutes(minute);
}

// Base of the tests that need a player and a settable clock. It gives the daily cycle three
// entries paid into three different balances, so a test can tell from the balance that moved which
// day of the cycle was paid.
class RewardRulesTest : public combat_test::CombatTest {
protected:
    // The static screens and shop are reset before anything is installed, so nothing left by an
    // earlier test is seen. The three days pay 100 of item 1, 7 of item 2 and 3 of item 4, which
    // the tests read back as gold, ruby and enchant stones. The probe is passed twice because it
    // fills both roles that Install asks for.
    RewardRulesTest() {
        RewardScreens::ResetForTests();
        ScriptableShop::ResetForTests();
        screens.days = {{ItemType::content, 1, 100}, {ItemType::content, 2, 7}, {ItemType::content, 4, 3}};
        RewardScreens::Install(&screens, &screens);
        player = MakeLocalPlayer();
        world->Step();
    }
    // Install was given pointers to the probe, a member that is destroyed after this body has run.
    // The screens are therefore reset here, while the probe still exists. The service's static
    // members and its event cache go too, since some tests change them.
    ~RewardRulesTest() override {
        BackEndServerManager::ResetStaticMember();
        RewardScreens::ResetForTests();
        BackEndServerManager::ServerEventCacheClear();
    }
    void SetNow(Time t) { world->wallClock().Set(t); }
    // Null until a daily reward has been claimed or a test has put a record in the player's list.
    // Looked up again on each call, so it stays right after a test clears or replaces that list.
    const DungeonSlot* DailyRecord() const { return player->GetDungeonSlot(Player::dailyRewardIndex); }
    // The enum value is the index into the player's table of shop keys, and the key finds the pass
    // in the shop.
    const ShopSeasonPassInfo& Pass(SeasonPassType type) {
        const auto* pass =
            ScriptableShop::Instance().Find<ShopSeasonPassInfo>(Player::seasonPassIntKeys[static_cast<size_t>(type)]);
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so
        // cannot stand in a function that returns a reference.
        EXPECT_NE(pass, nullptr);
        return *pass;
    }

    actors_test::RewardScreensProbe screens;
    Player* player = nullptr;
};

// Claims twice per case, at two moments, and expects the second claim to pay only if 03:00 UTC was
// passed between them. It also pins that reward days are told apart across years.
TEST_F(RewardRulesTest, TheDailyRewardPaysOncePerRewardDayThatBeginsAtThreeUtc) {
    struct Case {
        const char* why;
        Time first;
        Time second;
        bool secondPaid;
    };
    // Moving a time back three hours gives its reward day: 02:59 on June 10 becomes 23:59 on June
    // 9, while 03:00 becomes 00:00 on June 10. In the last case both dates are day 70 of their
    // year, because 2024 is a leap year, so a comparison by day of the year alone would refuse a
    // claim that is due.
    const Case cases[] = {
        {"02:59 and 03:00 of one date are two reward days", Utc(2025, 6, 10, 2, 59), Utc(2025, 6, 10, 3, 0), true},
        {"03:00 and 23:00 of one date are one reward day", Utc(2025, 6, 10, 3, 0), Utc(2025, 6, 10, 23, 0), false},
        {"the night after the year's last day still counts to it", Utc(2024, 12, 31, 12, 0), Utc(2025, 1, 1, 2, 0),
         false},
        {"the year's first reward day begins at 03:00", Utc(2024, 12, 31, 12, 0), Utc(2025, 1, 1, 3, 0), true},
        {"the same day of the year, a year later, is a new day", Utc(2024, 3, 10, 12, 0), Utc(2025, 3, 11, 12, 0),
         true},
    };
    for (const Case& c : cases) {
        // Without a record the cycle starts at its first entry, so each case expects 100 gold
        // first and, if the second claim pays, 7 ruby.
        player->dungeons.clear();
        SetNow(c.first);
        const double gold = player->gold;
        ASSERT_TRUE(player->ReceiveDailyReward()) << c.why;
        EXPECT_DOUBLE_EQ(player->gold, gold + 100) << c.why;
        SetNow(c.second);
        const int64_t ruby = player->ruby;
        EXPECT_EQ(player->ReceiveDailyReward(), c.secondPaid) << c.why;
        EXPECT_EQ(player->ruby, ruby + (c.secondPaid ? 7 : 0)) << c.why;
        // The record is dereferenced on the next line, so a missing one has to end the test here.
        ASSERT_NE(DailyRecord(), nullptr);
        EXPECT_EQ(DailyRecord()->PlayCount, c.secondPaid ? 2 : 1) << c.why;
    }
}

// A claim on a clock moved ahead keeps its day when the clock is moved back: nothing pays until a later day, through
// the turn of the year too.
TEST_F(RewardRulesTest, ADayClaimedOnAClockMovedAheadStaysClaimedWhenItIsMovedBack) {
    struct Case {
        const char* why;
        Time claimed;
        Time back;
        Time next;
    };
    // In each case the next paying moment is 03:00 on the date after the claimed one, the first
    // instant of a later reward day. For a claim on June 17 that is June 18 at 03:00, although the
    // true date was June 10.
    const Case cases[] = {
        {"a day ahead, then back", Utc(2025, 6, 11, 12), Utc(2025, 6, 10, 12), Utc(2025, 6, 12, 3)},
        {"into the next year, then back", Utc(2025, 1, 1, 12), Utc(2024, 12, 31, 12), Utc(2025, 1, 2, 3)},
        {"a week ahead, then back", Utc(2025, 6, 17, 12), Utc(2025, 6, 10, 12), Utc(2025, 6, 18, 3)},
    };
    for (const Case& c : cases) {
        player->dungeons.clear();
        SetNow(c.claimed);
        ASSERT_TRUE(player->ReceiveDailyReward()) << c.why;
        SetNow(c.back);
        // The stored day is now later than today. A test for equality would call the reward
        // unclaimed here, so the rule has to be that a stored day of today or later counts as
        // claimed.
        EXPECT_TRUE(player->IsDailyRewardClaimed()) << c.why;
        EXPECT_FALSE(player->ReceiveDailyReward()) << c.why;
        // Returning to the claimed time shows that the refused attempt did not overwrite the
        // stored day with the earlier one.
        SetNow(c.claimed);
        EXPECT_FALSE(player->ReceiveDailyReward()) << c.why;
        SetNow(c.next);
        EXPECT_TRUE(player->ReceiveDailyReward()) << c.why;
        EXPECT_EQ(DailyRecord()->PlayCount, 2) << c.why;
    }
}

// Once the service's clock has been read, its day decides and the device's does not: a device clock nine minutes
// ahead or behind around 03:00 UTC claims one reward per day of the service's.
TEST_F(RewardRulesTest, OnceTheServicesClockIsReadItsRewardDayDecides) {
    struct Case {
        const char* why;
        Time service;
        minutes deviceAhead;
        bool paid;
    };
    // The cases run in order on one record. At 02:55 the service is still in the reward day of
    // June 9 and pays. At 02:57 the device reads 03:06, but the service's day has not changed. At
    // 03:01 the device reads 02:52, yet the service has begun June 10 and pays. At 03:02 that day
    // is already claimed.
    const Case cases[] = {
        {"02:55, the device behind", Utc(2025, 6, 10, 2, 55), minutes(-9), true},
        {"02:57, the device ahead, past 03:00", Utc(2025, 6, 10, 2, 57), minutes(9), false},
        {"03:01, the device behind, before 03:00", Utc(2025, 6, 10, 3, 1), minutes(-9), true},
        {"03:02, the device ahead", Utc(2025, 6, 10, 3, 2), minutes(9), false},
    };
    BackEndServerManager::bLoadServerTime = true;
    for (const Case& c : cases) {
        // The service's time is set together with the game time at which it counts as read, so
        // that it runs on from this moment and not from the reading of the case before.
        BackEndServerManager::BackEndTime = c.service;
        BackEndServerManager::backEndTimeRealtime = engine::Clock::GameTime();
        SetNow(c.service + c.deviceAhead);
        EXPECT_EQ(player->ReceiveDailyReward(), c.paid) << c.why;
    }
    // Two payments in four attempts, one for each of the service's two reward days.
    EXPECT_EQ(DailyRecord()->PlayCount, 2);
}

// A save of the last version holds the day of the year of its claim: that day is still claimed, any other is not.
TEST_F(RewardRulesTest, AClaimDaySavedAsTheDayOfTheYearIsReadAsTheLatestSuchDay) {
    SetNow(Utc(2025, 1, 1, 12));
    // The record's values are its index, the claimed day, the play count and a zero. Day 1 is
    // January 1, which is today on this clock.
    player->dungeons = {{Player::dailyRewardIndex, 1, 1, 0}};
    EXPECT_TRUE(player->IsDailyRewardClaimed()) << "claimed this morning";
    EXPECT_FALSE(player->ReceiveDailyReward());
    // 2024 has 366 days, so on January 1, 2025 the latest day numbered 366 is yesterday. Read as a
    // plain rising number, 366 would be greater than today's 1 and would look like a claim still
    // ahead.
    player->dungeons = {{Player::dailyRewardIndex, 366, 1, 0}};
    EXPECT_FALSE(player->IsDailyRewardClaimed()) << "claimed on the last day of 2024";
    EXPECT_TRUE(player->ReceiveDailyReward());
    EXPECT_EQ(DailyRecord()->PlayCount, 2);
    EXPECT_GT(DailyRecord()->DayNo, 366) << "kept from now on as a day that goes on rising";
}

// Claims on February 1, 6, 7 and 21. Missed days neither advance the cycle nor reset it: the next
// claim pays the entry after the last one paid.
TEST_F(RewardRulesTest, TheDailyCycleGoesOnAcrossMissedDaysAndStartsAgainAfterItsLastDay) {
    SetNow(Utc(2025, 2, 1, 12));
    const int64_t stones = player->enchantStone;
    const double startGold = player->gold;
    std::vector<int32_t> counts;
    for (int day : {0, 5, 6, 20}) {  // days 2 to 5 and 8 to 20 are missed
        SetNow(Utc(2025, 2, 1, 12) + hours(24 * day));
        ASSERT_TRUE(player->ReceiveDailyReward()) << day;
        counts.push_back(DailyRecord()->PlayCount);
    }
    // PlayCount is the index of the next entry to pay. The third claim pays the last of the three
    // entries and wraps the count to 0, so the fourth pays the first entry again, which makes 200
    // gold in all.
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 0, 1}));
    EXPECT_EQ(player->enchantStone, stones + 3);
    EXPECT_DOUBLE_EQ(player->gold, startGold + 200);
    // A stored day out of the cycle gives the first day.
    player->dungeons[0].PlayCount = 9;
    // The count was set to 9, outside the valid 0 to 2. The claim falls back to entry 0, pays its
    // 100 gold and leaves the count at 1.
    SetNow(Utc(2025, 3, 1, 12));
    const double gold = player->gold;
    ASSERT_TRUE(player->ReceiveDailyReward());
    EXPECT_DOUBLE_EQ(player->gold, gold + 100);
    EXPECT_EQ(DailyRecord()->PlayCount, 1);
}

// A claim that cannot be paid or shown has to return false without using up the day. The three
// parts try an unknown item, a missing popup and an empty cycle.
TEST_F(RewardRulesTest, ADayNamingNoItemOrNoPopupRefusesAndChangesNothing) {
    SetNow(Utc(2025, 4, 1, 12));
    // Day 17 is long past on April 1, so a claim is due and the refusal can only come from the
    // entry. The count of 1 selects the second entry, which the next line points at an item that
    // does not exist.
    player->dungeons.push_back({Player::dailyRewardIndex, 17, 1, 0});
    screens.days[1] = {ItemType::content, 987654, 5};
    const double gold = player->gold;
    EXPECT_FALSE(player->ReceiveDailyReward());
    EXPECT_EQ(DailyRecord()->DayNo, 17);
    EXPECT_EQ(DailyRecord()->PlayCount, 1);
    EXPECT_DOUBLE_EQ(player->gold, gold);
    screens.hasPopup = false;
    player->dungeons.clear();
    EXPECT_FALSE(player->ReceiveDailyReward());
    // A refusal on a player without a record must not create one, or the cycle would appear
    // started.
    EXPECT_EQ(DailyRecord(), nullptr);
    screens.hasPopup = true;
    screens.days.clear();
    EXPECT_FALSE(player->ReceiveDailyReward());
    EXPECT_EQ(DailyRecord(), nullptr);
}

// The probe counts the offers it gets. One comes from setting up the local player, one from going
// from level 9 to 10, and one from a request made while no screens were installed.
TEST_F(RewardRulesTest, TheDailyRewardIsOfferedAtStartAndOnReachingLevelTen) {
    EXPECT_EQ(screens.dailyOffers, 1);  // the start-up of the local player
    player->level = 9;
    player->GainExperience(player->GetNeedExperience(), -1, false);
    EXPECT_EQ(player->level, 10);
    EXPECT_EQ(screens.dailyOffers, 2);
    // Asked before the screens exist, the offer waits for them.
    RewardScreens::ResetForTests();
    RewardScreens::OfferDailyReward();
    RewardScreens::ShowOfflineReward(30, 90, 3);
    RewardScreens::Install(&screens, &screens);
    // The probe keeps its count across the reset, so the offer delivered by Install is the third.
    // The offline reward, also asked for early, arrives with its 30 minutes intact.
    EXPECT_EQ(screens.dailyOffers, 3);
    ASSERT_EQ(screens.offline.size(), 1u);
    EXPECT_EQ(screens.offline[0].minutes, 30);
}

// The second add finds the level pass already there, so the list keeps one record. After that the
// test walks the free and paid tracks through a sequence in which each case builds on the one
// before.
TEST_F(RewardRulesTest, SeasonPassStepsArePaidOnceEachAndThePaidTrackFollowsTheFreeOne) {
    player->AddSeasonPassSlot(SeasonPassType::Level);
    player->AddSeasonPassSlot(SeasonPassType::Level);
    ASSERT_EQ(player->seasonPassList.size(), 1u);
    SeasonPassSlot* slot = player->GetSeasonPassSlot(SeasonPassType::Level);
    ASSERT_NE(slot, nullptr);
    const ShopSeasonPassInfo& pass = Pass(SeasonPassType::Level);
    ASSERT_GE(pass.FreePass.size(), 2u);
    ASSERT_EQ(pass.FreePass[0].GoalValue, 5);
    struct Case {
        const char* why;
        int32_t level;
        bool bought;
        bool paid;
        int32_t freeAfter;
        int32_t bmAfter;
    };
    // The order matters, since the counts carry over. A step needs its goal met, the paid track
    // also needs the bought pass, and its count may not pass the free one: at 1 and 1 a further
    // paid claim does nothing until level 10 lifts the free count to 2.
    const Case cases[] = {
        {"level 4 is short of the goal of 5", 4, false, false, 0, 0},
        {"level 5 meets it", 5, false, false, 1, 0},
        {"the same step is not paid again", 5, false, false, 1, 0},
        {"the paid track needs the pass", 5, false, true, 1, 0},
        {"a bought pass pays the paid step the free track reached", 5, true, true, 1, 1},
        {"the paid track never runs ahead of the free one", 5, true, true, 1, 1},
        {"the next free goal of 10", 10, true, false, 2, 1},
        {"then the next paid step", 10, true, true, 2, 2},
    };
    for (const Case& c : cases) {
        player->level = c.level;
        slot->State = c.bought ? 1 : 0;
        const double gold = player->gold;
        const int64_t gem = player->gem();
        const int32_t freeBefore = slot->FreePassCount;
        const int32_t bmBefore = slot->BMPassCount;
        player->GetSeasonPassReward(&pass, c.paid);
        EXPECT_EQ(slot->FreePassCount, c.freeAfter) << c.why;
        EXPECT_EQ(slot->BMPassCount, c.bmAfter) << c.why;
        const bool freePaid = slot->FreePassCount > freeBefore;
        const bool bmPaid = slot->BMPassCount > bmBefore;
        // Free steps pay gold and paid steps pay gems. The amount of step 0 is expected for step 1
        // as well, so the first two steps in the shop data have to pay alike.
        EXPECT_DOUBLE_EQ(player->gold, gold + (freePaid ? pass.FreePass[0].ItemData.amount : 0)) << c.why;
        EXPECT_EQ(player->gem(), gem + (bmPaid ? pass.BMPass[0].ItemData.amount : 0)) << c.why;
    }
    // At the end of the free track nothing more is paid.
    slot->FreePassCount = static_cast<int32_t>(pass.FreePass.size());
    // The free count equals the number of steps, so there is no next step to read. The high level
    // makes sure that the end of the track, and not an unmet goal, is what stops the payment.
    player->level = 200;
    const double gold = player->gold;
    player->GetSeasonPassReward(&pass, false);
    EXPECT_DOUBLE_EQ(player->gold, gold);
}

// Kills add to the progress of the daily pass until a free claim, which sets it to 0 and stops the
// counting for the rest of that date. The day here changes at midnight UTC, not at 03:00 as for
// the daily reward.
TEST_F(RewardRulesTest, DailyPassKillsCountFromTheDayAfterAFreeClaimUpToTwoThousand) {
    combat_test::Recorder<SeasonPassStageMessage> progress;
    player->AddSeasonPassSlot(SeasonPassType::Daily);
    SeasonPassSlot* slot = player->GetSeasonPassSlot(SeasonPassType::Daily);
    ASSERT_NE(slot, nullptr);
    SetNow(Utc(2025, 7, 1, 10));
    EXPECT_TRUE(player->SeasonPass_MonsterKill(1995));
    EXPECT_TRUE(player->SeasonPass_MonsterKill(7));
    // 1995 and 7 make 2002, which is cut to 2000. Both calls still return true and each sends a
    // progress message.
    EXPECT_EQ(slot->Progress, 2000);
    EXPECT_EQ(progress.received.size(), 2u);
    // A free claim at 23:59 UTC: kills until midnight count nothing and hold the progress at 0.
    SetNow(Utc(2025, 7, 1, 23, 59));
    player->GetSeasonPassReward(&Pass(SeasonPassType::Daily), false);
    EXPECT_EQ(slot->FreePassCount, 1);
    EXPECT_EQ(slot->Progress, 0);
    // A value set by hand, to show that a kill on the claimed day puts the progress back to 0 and
    // does not merely leave it alone.
    slot->Progress = 40;
    EXPECT_FALSE(player->SeasonPass_MonsterKill(3));
    EXPECT_EQ(slot->Progress, 0);
    SetNow(Utc(2025, 7, 2, 0, 0));
    EXPECT_TRUE(player->SeasonPass_MonsterKill(3));
    EXPECT_EQ(slot->Progress, 3);
    // A free claim on a clock moved a day ahead: moved back, the kills count nothing until the day after it.
    SetNow(Utc(2025, 7, 3, 10));
    slot->Progress = 2000;
    player->GetSeasonPassReward(&Pass(SeasonPassType::Daily), false);
    EXPECT_EQ(slot->FreePassCount, 2);
    SetNow(Utc(2025, 7, 2, 10));
    EXPECT_FALSE(player->SeasonPass_MonsterKill(3));
    SetNow(Utc(2025, 7, 3, 23));
    EXPECT_FALSE(player->SeasonPass_MonsterKill(3));
    EXPECT_EQ(slot->Progress, 0);
    SetNow(Utc(2025, 7, 4, 0));
    EXPECT_TRUE(player->SeasonPass_MonsterKill(3));
    // Without a daily pass record kills count nowhere.
    player->seasonPassList.clear();
    EXPECT_FALSE(player->SeasonPass_MonsterKill(3));
}

// Time away is the difference between now and the last stamp in minutes. It pays from eleven
// minutes on, counts at most 480, and moves the stamp only when it pays.
TEST_F(RewardRulesTest, TheOfflineRewardPaysForTheTimeAwayWithinItsBounds) {
    struct Case {
        const char* why;
        int32_t awayMinutes;
        int32_t level;
        std::optional<int32_t> paidMinutes;
        int64_t experience;
        int32_t stones;
    };
    // At level 50 the cases work out at 150 experience a minute, 11 minutes giving 1650 and 480
    // giving 72000, with one stone for each full ten minutes: 11 gives 1 and 480 gives 48.
    const Case cases[] = {
        {"ten minutes give nothing", 10, 50, std::nullopt, 0, 0},
        {"eleven minutes at level 50", 11, 50, 11, 1650, 1},
        {"twenty hours count as eight", 20 * 60, 50, 480, 72000, 48},
        {"a clock behind the last save gives nothing", -30, 50, std::nullopt, 0, 0},
    };
    SetNow(Utc(2025, 5, 5, 12));
    const int32_t now = GameUtil::GetMinutesSince2021();
    for (const Case& c : cases) {
        screens.offline.clear();
        // Set anew in each case, because experience paid in an earlier one would otherwise carry
        // over and could change the level.
        player->level = c.level;
        player->experience = 0;
        player->LastUptMin = now - c.awayMinutes;
        const int64_t stones = player->enchantStone;
        player->TryGetOfflineReward();
        if (!c.paidMinutes) {
            EXPECT_TRUE(screens.offline.empty()) << c.why;
            EXPECT_EQ(player->LastUptMin, now - c.awayMinutes) << c.why;
            EXPECT_EQ(player->enchantStone, stones) << c.why;
            continue;
        }
        ASSERT_EQ(screens.offline.size(), 1u) << c.why;
        EXPECT_EQ(screens.offline[0].minutes, *c.paidMinutes) << c.why;
        EXPECT_EQ(screens.offline[0].experience, c.experience) << c.why;
        EXPECT_EQ(screens.offline[0].stones, c.stones) << c.why;
        EXPECT_EQ(player->enchantStone, stones + c.stones) << c.why;
        // The stamp now equals the current minute, so a second call finds no time away at all.
        EXPECT_EQ(player->LastUptMin, now) << c.why;
        // The same absence never pays twice.
        player->TryGetOfflineReward();
        EXPECT_EQ(screens.offline.size(), 1u) << c.why;
    }
}

TEST_F(RewardRulesTest, TheOfflineRewardSwitchedOffByAnEventKeepsTheStamp) {
    MakeBackendLink();
    BackEndServerManager::EventCache.offlineRewardOff = 1;
    SetNow(Utc(2025, 5, 5, 12));
    // A hundred minutes lie inside the paying range, so only the event's switch can hold the
    // reward back. The stamp has to stay, or the absence would be lost without having been paid.
    player->LastUptMin = GameUtil::GetMinutesSince2021() - 100;
    const int32_t stamp = player->LastUptMin;
    player->TryGetOfflineReward();
    EXPECT_EQ(player->LastUptMin, stamp);
    EXPECT_TRUE(screens.offline.empty());
}

TEST(SaveReward, HoursBetweenRewardsFollowTheTotalPaid) {
    struct Case {
        int64_t paid;
        int32_t hours;
    };
    // Each step is tried at both of its ends: 9999 still waits 24 hours and 10000 waits 12. The
    // last step begins at 4000000 and has no upper end.
    const Case cases[] = {{0, 24},     {9999, 24},  {10000, 12},  {99999, 12},  {100000, 8},  {499999, 8},
                          {500000, 4}, {999999, 4}, {1000000, 3}, {3999999, 3}, {4000000, 2}, {900000000, 2}};
    for (const Case& c : cases) EXPECT_EQ(SaveReward::RewardHours(c.paid), c.hours) << c.paid;
}

// This player has paid nothing, so the wait is the 24 hours of the lowest step: 23 hours are too
// few, and exactly 24 are enough.
TEST_F(RewardRulesTest, TheSaveRewardIsDueAfterItsHoursAboveTheLowestLevel) {
    SetNow(Utc(2025, 5, 5, 12));
    player->level = 15;
    ServerTableUtil::saveStateTime = engine::Clock::UtcNow() - std::chrono::hours(23);
    EXPECT_FALSE(SaveReward::IsDue(*player));
    ServerTableUtil::saveStateTime = engine::Clock::UtcNow() - std::chrono::hours(24);
    EXPECT_TRUE(SaveReward::IsDue(*player));
    // The wait is still over here, so the refusal comes from the level alone: being at the lowest
    // level is not enough, it has to be above it.
    player->level = SaveReward::minLevel;
    EXPECT_FALSE(SaveReward::IsDue(*player));
}

// Problems are found in two passes. Reading the JSON reports values that are wrong in themselves,
// such as an amount of 0, and still returns the lists. Checking the content then asks a lookup
// whether each item exists, here one that knows everything except key 555.
TEST(RewardLists, EveryEntryMustNameAnItemAndTheDailyCycleHoldsADay) {
    ContentProblems problems;
    const nlohmann::json doc = {{"dailyRewardInfos",
                                 {{{"itemType", "content"}, {"itemIntKey", 1}, {"amount", 10}},
                                  {{"itemType", "content"}, {"itemIntKey", 555}, {"amount", 1}}}},
                                {"saveRewardItems", {{{"itemType", "content"}, {"itemIntKey", 2}, {"amount", 0}}}}};
    auto rewards = ScriptableRewards::FromJson(doc, "tables/ScriptableRewards.json", problems);
    ASSERT_NE(rewards, nullptr);
    EXPECT_TRUE(problems.Contains("ScriptableRewards.json", "saveRewardItems[0]", "amount")) << problems.ToString();
    ContentProblems missing;
    CheckRewardContent(
        *rewards, [](ItemType, int32_t key) { return key != 555; }, missing);
    EXPECT_TRUE(missing.Contains("ScriptableRewards.json", "dailyRewardInfos[1]", "itemIntKey")) << missing.ToString();
    // The second pass writes to its own list, so the amount problem of the first pass is not
    // counted here.
    EXPECT_EQ(missing.size(), 1u);
    ScriptableRewards empty;
    ContentProblems none;
    // The lookup accepts every item, so the reported problem can only be that the daily cycle
    // holds no day.
    CheckRewardContent(
        empty, [](ItemType, int32_t) { return true; }, none);
    EXPECT_TRUE(none.Contains("ScriptableRewards.json", "", "dailyRewardInfos"));
}

}  // namespace
