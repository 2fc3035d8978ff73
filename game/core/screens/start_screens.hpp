#pragma once

#include <string>

#include "game/core/screens/screen_slot.hpp"

namespace game {

// The panel that offers a manual chat reconnection once the automatic attempts have run out; the server-info
// panel implements it and installs itself.
class ReconnectScreen : public ScreenSlot<ReconnectScreen> {
public:
    virtual ~ReconnectScreen() = default;
    virtual void OpenReconnectPanel() = 0;
};

// The notice that a ranking season has been reset; the season popup implements it and installs itself.
class SeasonResetScreen : public ScreenSlot<SeasonResetScreen> {
public:
    virtual ~SeasonResetScreen() = default;
    virtual void ShowSeasonReset(const std::string& text) = 0;
};

}  // namespace game
