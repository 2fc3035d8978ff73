/*
 * Gives the service a fixed set of operator events and checks what each game switch makes of them.
 * SetUp writes the events relative to the service's clock before entering play, and the tests then
 * read the switches through the server link. The downloaded list is shared static state, so a test
 * either clears it or asks for it with GetEventList before reading. Moving the device clock or
 * removing the service shows which clock decides and how long a download is reused.
 */
#include <fmt/chrono.h>
#include <gtest/gtest.h>

#include "tests/game/startup/startup_fixture.hpp"

using namespace startup_test;
using game::BackEndServerManager;

namespace {

// An operator's event with dates as UTC+9 wall-clock texts, hours from now.
json Event(int index, int fromHours, int toHours, json values, std::chrono::system_clock::time_point now) {
    // Nine hours are added before formatting because the text carries no zone: 15:00 UTC with h =
    // 0 is written as 00:00:00 of the next day. Flooring to whole seconds keeps a fraction out of
    // the text.
    auto korea = [&](int h) {
        auto t = std::chrono::floor<std::chrono::seconds>(now + std::chrono::hours(9) + std::chrono::hours(h));
        return fmt::format("{:%Y-%m-%d %H:%M:%S}", t);
    };
    values["Index"] = index;
    return json{{"title", fmt::format("event {}", index)},
                {"startDate", korea(fromHours)},
                {"endDate", korea(toHours)},
                {"content", values}};
}

}  // namespace

class ServerEventsTest : public StartupFlowTest {
protected:
    void SetUp() override {
        auto now = serverClock.Now();
        StartService([now](const std::filesystem::path& dir) {
            // The spans cover events that are running (-24 to 24), not yet begun (24 to 48) and
            // ended (-48 to -1). Pairs with the same index show which of two entries counts, so
            // their order in the list matters.
            json events = json::array({
                Event(12, -24, 24, {{"ValueInt_1", 1}}, now),
                Event(17, -24, 24, {{"ValueInt_1", 0}}, now),
                Event(4, 24, 48, {{"ValueInt_1", 7}}, now),
                Event(5, 24, 48, {{"ValueInt_1", 8}}, now),
                Event(5, -24, 24, {{"ValueInt_1", 9}}, now),
                Event(3, -24, 24, {{"ValueDouble_1", 2.0}}, now),
                Event(3, -24, 24, {{"ValueDouble_1", 3.0}}, now),
                Event(2, -24, 24, {{"ValueInt_1", 5}, {"ValueInt_2", 1}}, now),
                Event(2, -24, 24, {{"ValueInt_1", 5}, {"ValueInt_2", 4}}, now),
                Event(15, -48, -1, {{"ValueInt_1", 1}}, now),
                Event(99, -24, 24, {{"ValueInt_1", 1}}, now),
            });
            std::ofstream(dir / "events.json") << json{{"events", events}}.dump();
        });
        ASSERT_NE(EnterPlay("Events1"), nullptr);
        link = Link();
    }
    BackEndServerManager* link = nullptr;
};

TEST_F(ServerEventsTest, WithoutEventsEverySwitchHasItsDefault) {
    // The events from SetUp exist on the service, so the cache is emptied to see the switches with
    // none loaded.
    BackEndServerManager::ServerEventCacheClear();
    EXPECT_FALSE(link->GetEventCraftOff());
    EXPECT_FALSE(link->GetEventSyncOff());
    EXPECT_FALSE(link->GetEventQuestLock());
    EXPECT_FALSE(link->GetDungeonLock(7));
    EXPECT_EQ(link->GetEventPlayerExp(), 1.0);
    EXPECT_EQ(link->GetEventGoldDrop(), 1.0);
    EXPECT_EQ(link->GetEventSyncTime(), 1.0);
    EXPECT_EQ(link->GetEventChatMaxActivePlayer(), 50);
    EXPECT_EQ(link->GetEventChatMaxSpawnPlayer(), 200);
    EXPECT_EQ(link->GetDungeonAddCount(5), 0);
}

TEST_F(ServerEventsTest, SwitchesFollowTheServiceClockEvenWithTheDeviceClockAMonthAhead) {
    // The latest event ends 48 hours after the start, so by a device clock 30 days ahead every one
    // of them would be over.
    world->wallClock().Advance(std::chrono::hours(24 * 30));
    BackEndServerManager::GetEventList();
    EXPECT_TRUE(link->GetEventCraftOff()) << "an event running by the service's clock stays";
    EXPECT_EQ(link->GetEventChatMaxSpawnPlayer(), 200) << "a limit of 0 keeps the default";
    EXPECT_TRUE(link->GetDungeonLock(7)) << "a lock applies before its start";
    EXPECT_FALSE(link->GetDungeonUnlock(8)) << "an unlock applies only between its dates";
    EXPECT_TRUE(link->GetDungeonUnlock(9));
    EXPECT_EQ(link->GetEventPlayerExp(), 3.0) << "the later of two like events wins";
    // Unlike the experience rate, where the later 3.0 replaces 2.0, the added count for dungeon 5
    // stays at the first entry's 1 and ignores the 4.
    EXPECT_EQ(link->GetDungeonAddCount(5), 1) << "the first entry of a dungeon counts";
    EXPECT_FALSE(link->GetEventSpecialMonsterOff()) << "an ended event is dropped";
    // Eleven events were written and only the ended one is dropped; index 99 stays in the list.
    EXPECT_EQ(BackEndServerManager::SeverEventList.size(), 10u);
}

TEST_F(ServerEventsTest, OneDownloadInThreeMinutesAndAFailedDownloadResetsEverySwitch) {
    BackEndServerManager::GetEventList();
    ASSERT_TRUE(link->GetEventCraftOff());
    // With the service gone, any further download has to fail, so a switch that is still on can
    // only come from the cached list.
    backend.reset();
    world->wallClock().Advance(std::chrono::minutes(2));
    BackEndServerManager::GetEventList();
    EXPECT_TRUE(link->GetEventCraftOff()) << "no second download within 3 minutes";
    // Now four minutes have passed since the list was fetched, so a download is tried. Its failure
    // clears the list instead of keeping the last known events.
    world->wallClock().Advance(std::chrono::minutes(2));
    BackEndServerManager::GetEventList();
    EXPECT_FALSE(link->GetEventCraftOff());
    EXPECT_FALSE(link->GetDungeonLock(7));
    EXPECT_EQ(link->GetEventPlayerExp(), 1.0);
    EXPECT_TRUE(BackEndServerManager::SeverEventList.empty());
}
