#pragma once

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input_device.hpp"
#include "game/core/entity/entity_system.hpp"
#include "game/monsters/monster.hpp"
#include "game/skills/definitions/scriptable_skill.hpp"
#include "game/startup/play_screen.hpp"
#include "game/startup/ui_game_exit_popup.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/startup/play_screen_fixture.hpp"

namespace road_test {

// A new player's first minutes on the game's own play screen, each step through taps and keys as they arrive.
class MainRoadTest : public startup_test::PlayScreenFlowTest {
protected:
    static size_t MonstersOut() {
        game::EntitySystem* system = game::EntitySystem::Get();
        if (!system) return 0;
        size_t n = 0;
        for (game::Entity* e : system->insideActors())
            if (dynamic_cast<game::Monster*>(e)) ++n;
        return n;
    }

    engine::ScriptedInputDevice keys;
};

}  // namespace road_test
