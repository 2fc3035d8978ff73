#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/app/application.hpp"
#include "engine/log/log.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/save/local_database.hpp"
#include "tests/game/startup/startup_fixture.hpp"
#include "tests/support/standalone_service.hpp"

namespace {

using namespace std::chrono_literals;

// The gold the save database holds for the character.
double SavedGold(const std::string& name) {
    auto rows = game::LocalDatabase::ExecuteQuery("SELECT gold FROM characters WHERE name = @name", {{"name", name}});
    if (rows.empty()) return -1;
    const game::SqlValue& v = rows.front().front();
    return std::holds_alternative<double>(v) ? std::get<double>(v) : static_cast<double>(std::get<int64_t>(v));
}

class ClockGuardTest : public startup_test::StartupFlowTest {};

// The player sets the device clock two hours ahead during play, against a service run apart: the next save finds
// the clock far from the service's, warns once, keeps what was played with one save and quits once; the saves
// asked for until the game has ended keep nothing more and say nothing more.
TEST_F(ClockGuardTest, ADeviceClockTwoHoursAheadOfAStandaloneServiceQuitsOnceAfterItsSave) {
#ifndef TAMER_SERVER_BINARY
    GTEST_SKIP() << "built without the service's program";
#else
    test_support::StandaloneService service(TAMER_SERVER_BINARY, folder / "standalone");
    ASSERT_FALSE(service.url().empty()) << service.Console();
    // The device's clock is the machine's, as the service's is.
    serverClock.Set(std::chrono::system_clock::now());
    game::Player* player = EnterPlay("Clock1", service.url(), service.identityKey());
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(game::BackEndServerManager::bLoadServerTime);
    ASSERT_FALSE(engine::Application::quitRequested());

    engine::LogCapture log;
    player->gold += 777;
    const double played = player->gold;
    world->wallClock().Set(world->wallClock().UtcNow() + 2h);
    player->PlayerLocalSave(game::SaveTiming::Force);
    EXPECT_EQ(log.Count("The device clock is"), 1);
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_DOUBLE_EQ(SavedGold("Clock1"), played);

    player->gold += 1;
    player->PlayerLocalSave(game::SaveTiming::Force);
    player->PlayerServerSave();
    world->Step(3);
    EXPECT_EQ(log.Count("The device clock is"), 1);
    EXPECT_DOUBLE_EQ(SavedGold("Clock1"), played);
    EXPECT_EQ(log.Count("Transaction Error"), 0);
#endif
}

}  // namespace
