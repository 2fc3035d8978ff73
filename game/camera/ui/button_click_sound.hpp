#pragma once

#include "engine/core/component.hpp"
#include "engine/ui/ui_events.hpp"

namespace game {

// Plays the click sound through the UI manager when its element is clicked with the primary button.
class ButtonClickSound : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    void OnPointerClick(engine::ui::PointerEventData& data) override;
};

}  // namespace game
