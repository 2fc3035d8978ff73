#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/app/player_prefs.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/save/local_database.hpp"
#include "game/save/save_character_db.hpp"
#include "tests/game/startup/play_screen_fixture.hpp"
#include "tests/support/standalone_service.hpp"

namespace {

using game::Player;
using namespace std::chrono_literals;

constexpr int32_t kSlime = 1;
constexpr int32_t kFireSlime = 2;
constexpr int32_t kWaterSlime = 3;

// The summons a tamer has brought on and quit with, then starts again: on the service started with the game's
// tests and on one run apart as an operator runs it.
class SummonRestartTest : public startup_test::PlayScreenFlowTest {
protected:
    struct Service {
        std::string url;
        std::string identityKey;
    };

    static game::SummonSlot* Slot(Player& p, int32_t key) {
        for (auto& s : p.summons)
            if (s.intKey == key) return &s;
        return nullptr;
    }
    static void Own(Player& p, int32_t key, int32_t level, int64_t exp) {
        const game::MonsterInfo* info = game::ScriptableMonster::Instance().GetMonsterInfo(key);
        ASSERT_NE(info, nullptr);
        if (!Slot(p, key)) p.AddSummonItem(*info, 1, false, 0, false);
        game::SummonSlot* slot = Slot(p, key);
        ASSERT_NE(slot, nullptr);
        slot->level = level;
        slot->exp = exp;
    }
    static int32_t Attached(const Player& p, int32_t slotIndex) {
        for (const auto& a : p.attachSummons)
            if (a.SlotIndex == slotIndex) return a.Value;
        return 0;
    }

    // A pair at Lv.2 pushed to the server and the cloud copy, as the save every ten minutes does; half a minute
    // on, the fire slime brought on beside one of them and the other at Lv.4, saved and quit at the exit popup.
    void PlayAndQuit(const Service& service) {
        Player* p = EnterPlay("Tamer1", service.url, service.identityKey);
        ASSERT_NE(p, nullptr);
        // The run's first save, which pushes at once; the next push is due ten minutes later.
        p->PlayerLocalSave(game::SaveTiming::Force);
        ASSERT_NO_FATAL_FAILURE(Own(*p, kSlime, 2, 10));
        ASSERT_NO_FATAL_FAILURE(Own(*p, kWaterSlime, 2, 15));
        p->SetAttachSummonSlot(0, kSlime);
        p->SetAttachSummonSlot(1, kWaterSlime);
        ASSERT_TRUE(game::LocalDatabase::ServerSave(*p));
        StepUntil([] { return false; }, 0.5);
        ASSERT_TRUE(std::filesystem::exists(CloudFile()));

        Wait(30s);
        ASSERT_NO_FATAL_FAILURE(Own(*p, kFireSlime, 3, 7));
        ASSERT_NO_FATAL_FAILURE(Own(*p, kWaterSlime, 4, 40));
        p->SetAttachSummonSlot(0, kFireSlime);
        ASSERT_EQ(Attached(*p, 0), kFireSlime);
        ASSERT_EQ(Attached(*p, 1), kWaterSlime);
        ASSERT_TRUE(SaveAndQuit());
        ASSERT_TRUE(engine::Application::quitRequested());
    }

    Player* Restart(const Service& service) {
        Wait(20s);
        StartGame(service.url, service.identityKey);
        if (!PressStart()) return nullptr;
        if (!StepUntil([] { return static_cast<bool>(Player::localPlayer); })) return nullptr;
        return Player::localPlayer.get();
    }

    // What the quit saved: the fire slime and the water slime attached, at Lv.3 and Lv.4 with their experience.
    static void ExpectWhatTheQuitSaved(Player& p) {
        EXPECT_EQ(Attached(p, 0), kFireSlime);
        EXPECT_EQ(Attached(p, 1), kWaterSlime);
        ASSERT_NE(Slot(p, kFireSlime), nullptr);
        EXPECT_EQ(Slot(p, kFireSlime)->level, 3);
        EXPECT_EQ(Slot(p, kFireSlime)->exp, 7);
        ASSERT_NE(Slot(p, kWaterSlime), nullptr);
        EXPECT_EQ(Slot(p, kWaterSlime)->level, 4);
        EXPECT_EQ(Slot(p, kWaterSlime)->exp, 40);
        ASSERT_NE(Slot(p, kSlime), nullptr);
        EXPECT_EQ(Slot(p, kSlime)->level, 2);
    }

    // At the next start the device takes the account's data from the cloud copy again, as it does once another
    // device has signed in to the account.
    static void TakeTheCloudCopyAtTheNextStart() {
        engine::PlayerPrefs::SetInt("GPGSLoad", 0);
        engine::PlayerPrefs::Save();
    }

    std::filesystem::path CloudFile() const { return folder / "savedgames" / "GPGSGameSave.save"; }

    // Runs the case against the fixture's service and against one run apart.
    void ForEachService(const std::function<void(const Service&)>& run) {
        {
            SCOPED_TRACE("the service started with the tests");
            StartService();
            run({url, ""});
        }
#ifdef TAMER_SERVER_BINARY
        {
            SCOPED_TRACE("a service run apart");
            world.reset();
            ResetGameState();
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            const std::filesystem::path apartFolder = folder.string() + "-apart";
            {
                test_support::StandaloneService apart(TAMER_SERVER_BINARY, apartFolder);
                ASSERT_FALSE(apart.url().empty()) << apart.Console();
                // The device's clock is the machine's, as that service's is.
                serverClock.Set(std::chrono::system_clock::now());
                run({apart.url(), apart.identityKey()});
                world.reset();
                ResetGameState();
            }
            std::filesystem::remove_all(apartFolder);
        }
#endif
    }
};

TEST_F(SummonRestartTest, WhatTheExitPopupSavedIsWhatTheNextStartShows) {
    ForEachService([&](const Service& service) {
        ASSERT_NO_FATAL_FAILURE(PlayAndQuit(service));
        Player* back = Restart(service);
        ASSERT_NE(back, nullptr);
        ExpectWhatTheQuitSaved(*back);
    });
}

TEST_F(SummonRestartTest, AnOlderCloudCopyTakenAtTheNextStartDoesNotUndoWhatTheQuitSaved) {
    ForEachService([&](const Service& service) {
        ASSERT_NO_FATAL_FAILURE(PlayAndQuit(service));
        TakeTheCloudCopyAtTheNextStart();
        Player* back = Restart(service);
        ASSERT_NE(back, nullptr);
        ExpectWhatTheQuitSaved(*back);
    });
}

TEST_F(SummonRestartTest, ANewerCloudCopyFromAnotherDeviceIsWhatTheNextStartShows) {
    ForEachService([&](const Service& service) {
        ASSERT_NO_FATAL_FAILURE(PlayAndQuit(service));
        // Another device took the character on, brought the slime back and raised the water slime to Lv.6.
        std::string text;
        {
            std::ifstream in(CloudFile());
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::optional<game::CloudDB> doc = game::CloudDB::FromJsonText(text);
        ASSERT_TRUE(doc && doc->Characters.size() == 1u);
        game::SaveCharacterDB& record = doc->Characters.front();
        ASSERT_TRUE(record.summons.has_value());
        for (auto& s : *record.summons)
            if (s.intKey == kWaterSlime) s.level = 6;
        for (auto& a : record.attachSummons)
            if (a.SlotIndex == 0) a.Value = kSlime;
        doc->SaveTime = game::FormatSaveTime(world->wallClock().UtcNow() + 10s);
        std::ofstream(CloudFile()) << doc->ToJsonText();
        TakeTheCloudCopyAtTheNextStart();

        Player* back = Restart(service);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(Attached(*back, 0), kSlime);
        EXPECT_EQ(Attached(*back, 1), kWaterSlime);
        ASSERT_NE(Slot(*back, kWaterSlime), nullptr);
        EXPECT_EQ(Slot(*back, kWaterSlime)->level, 6);
    });
}

}  // namespace
