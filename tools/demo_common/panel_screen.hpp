#pragma once

// The character panel's screens on a portrait backdrop, for the tools that show one of them.

#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "game/panel/ui/character_panel.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/system_message.hpp"
#include "tools/demo_common/demo_harness.hpp"

namespace demo {

struct PanelScreen {
    engine::ui::Canvas* canvas = nullptr;
    game::GameUIManager* manager = nullptr;
};

// A 720 x 1280 canvas with a backdrop, the UI manager with the character panel built, and the system messages on
// top.
inline PanelScreen OpenPanelScreen(engine::Scene& scene) {
    PanelScreen s;
    s.canvas = BackdropCanvas(scene, {720.0f, 1280.0f}, 1.0f);
    s.manager = engine::ui::Controls::CreateUIObject("GameUIManager", s.canvas->transform())
                    ->AddComponent<game::GameUIManager>();
    game::BuildCharacterPanel(s.canvas->transform(), *s.manager);
    return s;
}

// The system messages over everything built before.
inline void AddSystemMessages(const PanelScreen& s) { game::UISystemMessage::Create(s.canvas->transform()); }

}  // namespace demo
