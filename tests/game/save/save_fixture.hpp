/*
 * Gives save tests a database in a folder of their own, a headless world with a fixed clock and
 * helpers to make players. The constructor points the data folder there before anything opens a
 * file, and the destructor undoes the static state it touched.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/data_folder.hpp"
#include "engine/app/player_prefs.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "game/core/player/player.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/save/local_database.hpp"
#include "game/shop/scriptable_shop.hpp"
#include "tests/support/headless_world.hpp"

namespace save_test {

// A fresh data folder with the save database open, a headless world and a player template.
class SaveStoreTest : public ::testing::Test {
protected:
    SaveStoreTest() {
        static int counter = 0;
        // The process id and a counter keep the folders apart, between test runs side by side and
        // between tests in one run.
        folder = std::filesystem::temp_directory_path() /
                 ("tamer-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(folder);
        engine::DataFolder::SetOverride(folder);
        engine::PlayerPrefs::ResetForTests();
        game::LocalDatabase::ResetForTests();
        world = std::make_unique<tamer_test::HeadlessWorld>();
        world->wallClock().Set(engine::ManualWallClock::FromEpochSeconds(1'700'000'000));
        engine::GameObject* t = world->Create("PlayerTemplate");
        templatePlayer = t->AddComponent<game::Player>();
        // Inactive, so the template does not take part in the world as a living player.
        t->SetActive(false);
        // The templates are handed over before Open, so they are in place when the database
        // starts.
        game::LocalDatabase::SetPlayerTemplatesForTests({templatePlayer});
        EXPECT_TRUE(game::LocalDatabase::Open());
    }
    ~SaveStoreTest() override {
        // The database goes first because it holds a pointer to the template, which lives in the
        // world destroyed next.
        game::LocalDatabase::ResetForTests();
        world.reset();
        game::ScriptableMonster::ResetForTests();
        game::ScriptableShop::ResetForTests();
        engine::PlayerPrefs::ResetForTests();
        engine::DataFolder::SetOverride({});
        std::filesystem::remove_all(folder);
    }

    game::Player* MakePlayer(const char* name, engine::Vector2 at = {10, 20}) {
        engine::GameObject* go = world->Create(name);
        // Placed before the component is added, so the player is at its position from the start.
        // The world owns the object.
        go->transform()->SetPosition({at.x, at.y, 0});
        return go->AddComponent<game::Player>();
    }

    std::filesystem::path folder;
    engine::ManualWallClock& wall() { return world->wallClock(); }
    std::unique_ptr<tamer_test::HeadlessWorld> world;
    game::Player* templatePlayer = nullptr;
};

}  // namespace save_test
