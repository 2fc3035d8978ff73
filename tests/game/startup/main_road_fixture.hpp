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
#include "tests/game/startup/startup_fixture.hpp"

namespace road_test {

// A new player's first minutes on the game's own play screen, each step through taps and keys as they arrive.
class MainRoadTest : public startup_test::StartupFlowTest {
protected:
    MainRoadTest() {
        // Earlier tests leave the skill table emptied for their own records; the road needs the shipped skills.
        std::vector<std::string> problems;
        game::ScriptableSkill::ResetForTests();
        game::ScriptableSkill::LoadSkills(std::string(TAMER_CONTENT_DIR) + "/skills", problems);
        playScreen = [](engine::Scene& scene, engine::ui::Canvas&) { game::BuildPlayView(scene); };
    }
    ~MainRoadTest() override {
        engine::Input::SetDevice(nullptr);
        game::UIPlayerController::ResetForTests();
    }

    static size_t MonstersOut() {
        game::EntitySystem* system = game::EntitySystem::Get();
        if (!system) return 0;
        size_t n = 0;
        for (game::Entity* e : system->insideActors())
            if (dynamic_cast<game::Monster*>(e)) ++n;
        return n;
    }
    static engine::GameObject* ButtonIn(engine::GameObject* root, const char* name) {
        if (!root) return nullptr;
        for (auto* b : root->GetComponentsInChildren<engine::ui::Button>(true))
            if (b->gameObject()->name == name) return b->gameObject();
        return nullptr;
    }
    static engine::GameObject* ControllerButton(const char* name) {
        game::GameUIManager* ui = game::GameUIManager::Instance();
        if (!ui || !ui->playerController || ui->playerController->slots.empty()) return nullptr;
        return ButtonIn(ui->playerController->slots[0].obj_panel.get(), name);
    }

    engine::ScriptedInputDevice keys;
};

}  // namespace road_test
