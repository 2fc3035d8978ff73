#pragma once

#include <string>

#include "engine/core/component.hpp"

namespace tamer_app {

// Presses through the start screen as a player's taps would: types the nickname and confirms it for a new
// account, or presses start. Each button is pressed once.
class Autostart final : public engine::Component {
public:
    std::string nickname;
    void Update() override;

private:
    bool nicknamePressed_ = false;
    bool startPressed_ = false;
    bool firstPanelSeen_ = false;
};

}  // namespace tamer_app
