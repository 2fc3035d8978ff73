/*
 * Checks the shared helpers of GameUtil: level curves, day and minute counts, texts, names,
 * geometry, bit masks and a few lookups. Most cases are tables of input and expected result,
 * placed on both sides of a boundary where the answer changes. Clocks, providers, language and
 * settings are held outside the tests, so a test that replaces one puts it back before it ends.
 * Time tests set a manual clock and never wait.
 */
#include "game/data/game_util.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/app/data_folder.hpp"
#include "engine/app/player_prefs.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/localization.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/summon.hpp"
#include "tests/support/headless_world.hpp"

namespace {
using game::GameUtil;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// Gives the UTC instant of a calendar date. sys_days counts whole days from 1970 without a time
// zone, so results don't depend on the machine's local time.
std::chrono::system_clock::time_point Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    using namespace std::chrono;
    sys_days d = year_month_day(std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                std::chrono::day(static_cast<unsigned>(day)));
    return d + hours(hour) + minutes(minute) + seconds(second);
}

// The clocks are members of the fixture while engine::Clock holds their addresses. TearDown must
// therefore detach them before the members are destroyed.
class GameUtilClock : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Clock::SetWallClock(&wall);
        engine::Clock::SetGameClock(&game);
        GameUtil::ResetForTests();
    }
    void TearDown() override {
        GameUtil::ResetForTests();
        engine::Clock::ResetForTests();
    }
    engine::ManualWallClock wall;
    engine::ManualClock game;
};

// Levels below 1 get the 2 of level 1. The factor on the squared level rises at set levels: 11
// gives 2 * 121 = 242, 12 gives 3 * 144 = 432, and 20 gives 5 * 400 = 2000. Level 250 is a jump to
// its fifth power, 976562500000.
TEST(GameUtilCurves, NeedExperienceByLevel) {
    const struct {
        int level;
        int64_t exp;
    } cases[] = {
        {-5, 2},     {0, 2},       {1, 2},         {11, 242},       {12, 432},
        {19, 1083},  {20, 2000},   {39, 7605},     {40, 12800},     {54, 23328},
        {55, 33492}, {99, 612832}, {100, 1000000}, {249, 80808648}, {250, 976562500000},
    };
    for (const auto& c : cases) EXPECT_EQ(GameUtil::GetNeedExperienceByLevel(c.level), c.exp) << c.level;
}

TEST(GameUtilCurves, NeedExperienceSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(GameUtil::GetNeedExperienceByLevel(std::numeric_limits<int>::max()), std::numeric_limits<int64_t>::max());
    int64_t previous = 0;
    for (int level = 1; level < 20000; level += 37) {
        int64_t exp = GameUtil::GetNeedExperienceByLevel(level);
        EXPECT_GT(exp, 0) << level;
        // Order is checked from level 250 on. With steps of 37 the first such level is 260, which
        // is compared with 223. Equal neighbours are allowed because a saturated curve stays flat.
        if (level >= 250) {
            EXPECT_GE(exp, previous) << level;
        }
        previous = exp;
    }
}

// The rows sit on both sides of the band limits: level 19 still costs 2 at rate 0.6, level 20
// costs 4 at 0.5. Rates are compared exactly, so the function must return the very same float
// values.
TEST(GameUtilCurves, SummonFeedingCostAndRate) {
    const struct {
        int level;
        int cost;
        float rate;
    } cases[] = {
        {0, 1, 0.95f},    {11, 1, 0.95f},   {12, 2, 0.6f},    {19, 2, 0.6f},     {20, 4, 0.5f},   {40, 5, 0.4f},
        {55, 7, 0.35f},   {60, 10, 0.3f},   {90, 12, 0.2f},   {99, 12, 0.2f},    {100, 15, 0.1f}, {120, 20, 0.05f},
        {139, 20, 0.05f}, {140, 40, 0.01f}, {249, 40, 0.01f}, {250, 60, 0.005f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameUtil::GetSummonLevelUpCost(c.level), c.cost) << c.level;
        EXPECT_EQ(GameUtil::GetSummonLevelUpRate(c.level), c.rate) << c.level;
    }
}

// A gap of 20 levels leaves a tenth: 40 against 20 is cut, 39 against 20 is not. A source of -1
// means no cut, while a source of 0 is an ordinary level. Small amounts can vanish, as 5 becomes
// 0. The row with the source at maximum - 5 would overflow if 20 were added to the source. The
// last result is a little above an exact tenth because the factor is a float 0.1.
TEST(GameUtilCurves, LevelGapCutsExperienceToATenth) {
    const struct {
        int level, source;
        int64_t exp, result;
    } cases[] = {
        {40, 20, 1000, 100},
        {39, 20, 1000, 1000},
        {100, -1, 1000, 1000},
        {40, 20, 123456789, 12345679},
        {60, 0, 5, 0},
        {20, 0, 1000, 100},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max() - 5, 1000, 1000},
        {std::numeric_limits<int>::max(), 0, std::numeric_limits<int64_t>::max(), 922337217429372928},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameUtil::ReduceExpByLevelGap(c.level, c.source, c.exp), c.result) << c.level << " " << c.source;
}

TEST_F(GameUtilClock, RewardDayTurnsAtThreeUtc) {
    // The day is that of the UTC time less three hours: 02:59:59 on 2 January still falls on 1
    // January, and one second later day 2 begins.
    wall.Set(Utc(2024, 1, 2, 2, 59, 59));
    EXPECT_EQ(GameUtil::GetDayOfYear(), 1);
    wall.Set(Utc(2024, 1, 2, 3, 0, 0));
    EXPECT_EQ(GameUtil::GetDayOfYear(), 2);
    wall.Set(Utc(2024, 1, 1, 2, 0, 0));
    EXPECT_EQ(GameUtil::GetDayOfYear(), 365) << "before 03:00 on 1 January it is still the last day of 2023";
    wall.Set(Utc(2025, 1, 1, 1, 0, 0));
    EXPECT_EQ(GameUtil::GetDayOfYear(), 366) << "2024 is a leap year";
    wall.Set(Utc(2024, 12, 31, 12, 0, 0));
    EXPECT_EQ(GameUtil::GetDayOfYear(), 366);
}

// The day numbers kept per day rise by one at each turn of the day, the year's included, whatever the calendar.
TEST(GameUtilDays, DayNumbersRiseByOneAtEachTurnThroughTheYearsEnd) {
    struct Case {
        const char* why;
        // The first instant of a reward day, so one second less must give the previous day number.
        std::chrono::system_clock::time_point before;
    };
    const Case cases[] = {
        {"the reward day's turn at 03:00", Utc(2024, 6, 10, 3)},
        {"into a new year", Utc(2025, 1, 1, 3)},
        {"out of a leap day", Utc(2024, 3, 1, 3)},
        {"into a leap year's last day", Utc(2024, 12, 31, 3)},
    };
    for (const Case& c : cases) {
        const int32_t day = GameUtil::GetRewardDay(c.before);
        EXPECT_EQ(GameUtil::GetRewardDay(c.before - std::chrono::seconds(1)), day - 1) << c.why;
        EXPECT_EQ(GameUtil::GetRewardDay(c.before + std::chrono::hours(23)), day) << c.why;
        EXPECT_EQ(GameUtil::GetUtcDay(c.before - std::chrono::hours(3)), day) << c.why;
        EXPECT_EQ(GameUtil::GetUtcDay(c.before - std::chrono::hours(3) - std::chrono::seconds(1)), day - 1) << c.why;
        // These day numbers lie near 20000, far above 366, so they can't be mistaken for a day of
        // the year.
        EXPECT_EQ(GameUtil::ReadStoredDay(day, day + 5), day) << "a day number is read as it is";
    }
}

// A stored day of the year (what the last version kept) is read as the latest day up to today that has it.
TEST(GameUtilDays, AStoredDayOfTheYearIsTheLatestSuchDayUpToToday) {
    const auto day = [](int year, int month, int date) { return GameUtil::GetUtcDay(Utc(year, month, date)); };
    struct Case {
        const char* why;
        // A day of the year from 1 to 366; zero or less means that nothing was stored and reads as
        // 0.
        int32_t stored;
        int32_t today;
        int32_t read;
    };
    // 14 February 2025 is day 45, so a stored 46 has not come yet this year and falls back to
    // 2024, where day 46 is 15 February. Day 366 read in January 2026 becomes 31 December 2025,
    // the end of the year just past, and does not go back to the leap year 2024.
    const Case cases[] = {
        {"today", 45, day(2025, 2, 14), day(2025, 2, 14)},
        {"earlier this year", 1, day(2025, 2, 14), day(2025, 1, 1)},
        {"later in the year: last year's", 46, day(2025, 2, 14), day(2024, 2, 15)},
        {"the last day of a leap year", 366, day(2025, 1, 1), day(2024, 12, 31)},
        {"day 366 after a common year: its last day", 366, day(2026, 1, 3), day(2025, 12, 31)},
        {"none yet", 0, day(2025, 2, 14), 0},
        {"below none", -4, day(2025, 2, 14), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GameUtil::ReadStoredDay(c.stored, c.today), c.read) << c.why;
}

TEST_F(GameUtilClock, MinutesSince2021AndDaysSince1970) {
    wall.Set(Utc(2021, 1, 1));
    EXPECT_EQ(GameUtil::GetMinutesSince2021(), 0);
    wall.Set(Utc(2021, 1, 1, 0, 1, 59));
    EXPECT_EQ(GameUtil::GetMinutesSince2021(), 1);
    wall.Set(Utc(2022, 1, 1, 1, 0, 30));
    EXPECT_EQ(GameUtil::GetMinutesSince2021(), 365 * 24 * 60 + 60);
    // This is 30 seconds before the start, or -0.5 minutes. Rounding down would give -1;
    // truncation gives 0.
    wall.Set(Utc(2020, 12, 31, 23, 59, 30));
    EXPECT_EQ(GameUtil::GetMinutesSince2021(), 0) << "truncated toward zero";
    wall.Set(Utc(1970, 1, 2, 23, 59));
    EXPECT_EQ(GameUtil::GetDaysSince1970(), 1);
    wall.Set(Utc(2024, 1, 1, 12));
    EXPECT_EQ(GameUtil::GetDaysSince1970(), 19723);
}

TEST_F(GameUtilClock, ElapsedSecondsFollowTheGameClock) {
    game.Set(12.25);
    EXPECT_DOUBLE_EQ(GameUtil::GetElapsedSeconds(), 12.25);
    game.Advance(0.5);
    EXPECT_DOUBLE_EQ(GameUtil::GetElapsedSeconds(), 12.75);
}

TEST_F(GameUtilClock, NetworkCheckHoldsOffTenSecondsAfterAFailure) {
    wall.Set(Utc(2024, 5, 1, 10));
    bool up = false;
    int asked = 0;
    // The provider refers to locals of this test and must not outlive it. The counter shows
    // whether an answer came from asking or from the remembered failure.
    GameUtil::SetNetworkReachabilityProvider([&] {
        ++asked;
        return up ? game::NetworkReachability::ReachableViaCarrierDataNetwork : game::NetworkReachability::NotReachable;
    });
    EXPECT_FALSE(GameUtil::IsNetworkReachable());
    EXPECT_EQ(asked, 1);
    up = true;
    // At 9999 ms the failure still stands and the provider is not asked, although it would now say
    // yes. One more millisecond makes exactly 10 seconds, which already ends the wait.
    wall.Advance(std::chrono::milliseconds(9999));
    EXPECT_FALSE(GameUtil::IsNetworkReachable()) << "still held off";
    EXPECT_EQ(asked, 1);
    wall.Advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(GameUtil::IsNetworkReachable());
    EXPECT_EQ(asked, 2);
    GameUtil::SetNetworkReachabilityProvider(nullptr);
    EXPECT_TRUE(GameUtil::IsNetworkReachable()) << "a desktop without a provider counts as connected";
}

TEST(GameUtilTexts, LookupWithTheMissingTermFallback) {
    engine::Localization::ResetForTests();
    // SetLanguage takes a code as well as a language name; GetLanguageCode returns the code for
    // both, so "English" reads back as "en".
    ASSERT_TRUE(engine::Localization::SetLanguage("ko", false));
    EXPECT_EQ(GameUtil::GetLanguageCode(), "ko");
    EXPECT_EQ(GameUtil::GetLocalizedText("Item_Name_Gold"), "골드");
    EXPECT_EQ(GameUtil::GetLocalizedText("No_Such_Term"), "M_No_Such_Term");
    EXPECT_EQ(GameUtil::GetLocalizedText(""), "M_");
    ASSERT_TRUE(engine::Localization::SetLanguage("English", false));
    EXPECT_EQ(GameUtil::GetLanguageCode(), "en");
    EXPECT_EQ(GameUtil::GetLocalizedText("Item_Name_Gold"), "Gold");
    EXPECT_EQ(GameUtil::GetLocalizedText("No_Such_Term"), "M_No_Such_Term");
    engine::Localization::ResetForTests();
}

TEST(GameUtilTexts, SetLanguageKeepsTheChoiceInTheStoredSettings) {
    // The process id keeps test processes that run side by side out of each other's folder. The
    // override comes before the settings are reset and written, so that they belong to this
    // folder.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tamer_util_" + std::to_string(::getpid()));
    engine::DataFolder::SetOverride(folder);
    engine::PlayerPrefs::ResetForTests();
    engine::Localization::ResetForTests();
    GameUtil::SetLanguage("English");
    EXPECT_EQ(GameUtil::GetLanguageCode(), "en");
    EXPECT_EQ(engine::PlayerPrefs::GetString(engine::Localization::kLanguageSetting), "en");
    engine::Localization::ResetForTests();
    engine::PlayerPrefs::ResetForTests();
    engine::DataFolder::ResetForTests();
    // With an error code, remove_all reports a failure here instead of throwing out of the test.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// The limit counts characters, not bytes: three accented letters take 6 bytes in UTF-8 and still
// fit a limit of 3, and 18 Korean syllables fit 18 while a nineteenth does not. Letters and digits
// of other scripts pass; a space, an underscore, an emoji or an angle bracket fails at any length.
// A negative limit refuses "abc".
TEST(GameUtilTexts, NameCheck) {
    const struct {
        const char* text;
        int max;
        bool ok;
    } cases[] = {
        {"abc", 3, true}, {"abcd", 3, false},     {"a b", 5, false},
        {"", 5, true},    {"테이머01", 16, true}, {"테이머_01", 16, false},
        {"😀", 5, false},  {"١٢٣", 3, true},       {"abc", -1, false},
        {"ÀÉÎ", 3, true}, {"<b>", 18, false},     {"한글이름열여덟자까지됩니다가나다라마", 18, true},
    };
    for (const auto& c : cases) EXPECT_EQ(GameUtil::IsValidName(c.text, c.max), c.ok) << c.text;
    EXPECT_FALSE(GameUtil::IsValidName("한글이름열여덟자까지됩니다가나다라마바", 18));
}

// A dot after the slash stops a closing tag from being read as one. In these rows, tags beginning
// with b, i or s are broken, upper case B and S included. Others, such as u and color, are broken
// only when they follow such a tag: "</color></b></u>" keeps its first tag and loses the other
// two. A "</" with nothing after it stays.
TEST(GameUtilTexts, BreakClosingTags) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"</B>", "</.B>"},
        {"a</i>b</u>c", "a</.i>b</.u>c"},
        {"a</u>b</i>c", "a</u>b</.i>c"},
        {"<</s>", "<</.s>"},
        {"</color>", "</color>"},
        {"</color></b></u>", "</color></.b></.u>"},
        {"</size=3></color>", "</.size=3></.color>"},
        {"</S", "</.S"},
        {"plain text", "plain text"},
        {"</", "</"},
        {"한글</b>끝", "한글</.b>끝"},
        {"<//b>", "<//b>"},
        {"</</b>", "</</.b>"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameUtil::BreakClosingTags(c.in), c.out) << c.in;
}

TEST(GameUtilGeometry, QuarterTurnFacingAndHalfGrid) {
    // The first two angles are compared around the circle, so 10 and 350 are 20 apart. A gap of 70
    // passes and one of exactly 90 fails. The third argument does not narrow this: 30 passes even
    // when it is 0.
    EXPECT_TRUE(GameUtil::IsWithinQuarterTurn(100, 30, 45));
    EXPECT_TRUE(GameUtil::IsWithinQuarterTurn(10, 350, 45));
    EXPECT_FALSE(GameUtil::IsWithinQuarterTurn(120, 30, 45));
    EXPECT_TRUE(GameUtil::IsWithinQuarterTurn(-300, -330, 0));

    engine::Vector2 current(-1, 0);
    // Only the sign of x matters. With x at 0 the current direction is kept, so a purely vertical
    // move does not turn the figure.
    EXPECT_EQ(GameUtil::GetFacingDirection({0, 5}, current), current);
    EXPECT_EQ(GameUtil::GetFacingDirection({3, -7}, current), engine::Vector2(1, 0));
    EXPECT_EQ(GameUtil::GetFacingDirection({-0.5f, 9}, engine::Vector2(1, 0)), engine::Vector2(-1, 0));

    // Each axis goes down to the next multiple of 0.5, not toward zero: 2.7 becomes 2.5, but -2.3
    // becomes -2.5. The z value is dropped to 0.
    EXPECT_EQ(GameUtil::SnapToHalfGrid({2.3f, 2.7f, 5}), engine::Vector3(2, 2.5f, 0));
    EXPECT_EQ(GameUtil::SnapToHalfGrid({4.0f, 0.5f, -1}), engine::Vector3(4, 0.5f, 0));
    EXPECT_EQ(GameUtil::SnapToHalfGrid({-2.3f, -2.7f, 0}), engine::Vector3(-2.5f, -3, 0));
}

TEST(GameUtilGeometry, RandomOffsetLengthStaysInRange) {
    // A fixed seed makes the 500 draws the same on every run.
    engine::Random::InitState(99);
    for (int i = 0; i < 500; ++i) {
        engine::Vector2 v = GameUtil::GetRandomOffset(1.2f, 2.2f);
        float m = v.magnitude();
        // A zero offset is accepted as a result and is exempt from the lower limit. The others get
        // a margin of 1e-4 for float rounding.
        if (m == 0.0f) continue;
        EXPECT_GE(m, 1.2f - 1e-4f);
        EXPECT_LE(m, 2.2f + 1e-4f);
    }
    EXPECT_DOUBLE_EQ(GameUtil::Multiply(1.5, -4), -6.0);
}

// An index is reduced to its low five bits: 34 acts as 2, 32 as 0 and -1 as 31. Bit 31 is the sign
// bit, so its mask is the smallest int32_t. CountBits counts it like any other bit, which gives 32
// for -1.
TEST(GameUtilBits, MasksUseTheLowFiveBitsOfTheIndex) {
    EXPECT_TRUE(GameUtil::HasBit(0b100, 2));
    EXPECT_FALSE(GameUtil::HasBit(0b100, 1));
    EXPECT_TRUE(GameUtil::HasBit(0b100, 34));
    EXPECT_EQ(GameUtil::ToBit(31), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(GameUtil::ToBit(32), 1);
    EXPECT_EQ(GameUtil::ToBit(-1), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(GameUtil::SetBit(0b1, 3), 0b1001);
    EXPECT_EQ(GameUtil::AndBits(0b1100, 0b1010), 0b1000);
    EXPECT_EQ(GameUtil::CountBits(0), 0);
    EXPECT_EQ(GameUtil::CountBits(0b1011), 3);
    EXPECT_EQ(GameUtil::CountBits(-1), 32);
    EXPECT_EQ(GameUtil::CountBits(std::numeric_limits<int32_t>::min()), 1);
}

TEST(GameUtilLookup, KindsWithoutItemRecordsAnswerNone) {
    for (auto kind : {game::ItemType::missionItem, game::ItemType::mainMissionItem, game::ItemType::trainer,
                      game::ItemType::collectTool, game::ItemType::dungeonItem})
        EXPECT_EQ(GameUtil::GetItemInfo(kind, 1), nullptr);
}

// The differences are 3 in x and 4 in y, hence 5; the 8 in z would have made it about 9.4. A null
// entity is infinitely far, so it loses every comparison for the nearest against a real one.
TEST(GameUtilGeometry, DistanceBetweenEntitiesIgnoresHeight) {
    tamer_test::HeadlessWorld world;
    engine::GameObject* a = world.Create("a");
    engine::GameObject* b = world.Create("b");
    a->transform()->SetPosition({1, 2, 5});
    b->transform()->SetPosition({4, 6, -3});
    game::Entity* ea = a->AddComponent<game::Monster>();
    game::Entity* eb = b->AddComponent<game::Monster>();
    EXPECT_FLOAT_EQ(GameUtil::GetDistance(ea, eb), 5.0f);
    EXPECT_FLOAT_EQ(GameUtil::GetDistance(eb, ea), 5.0f);
    EXPECT_TRUE(std::isinf(GameUtil::GetDistance(ea, nullptr)));
}

// Without a provider the answer is false. The closing reset removes the provider so that later
// tests don't inherit its constant true.
TEST(GameUtilInput, PointerOverUIAsksTheEventSystem) {
    GameUtil::ResetForTests();
    EXPECT_FALSE(GameUtil::IsPointerOverUI());
    GameUtil::SetPointerOverUIProvider([] { return true; });
    EXPECT_TRUE(GameUtil::IsPointerOverUI());
    GameUtil::ResetForTests();
}

}  // namespace
