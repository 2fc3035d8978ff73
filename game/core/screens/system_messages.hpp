#pragma once

#include <string>

#include "engine/core/math.hpp"
#include "game/core/screens/screen_slot.hpp"

namespace game {

// The one-line system messages over the game screen: the message area implements it and installs itself.
class SystemMessageSink : public ScreenSlot<SystemMessageSink> {
public:
    static constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

    virtual ~SystemMessageSink() = default;
    virtual void ShowSystemMessage(const std::string& text, engine::Color color) = 0;
};

// Shows a one-line system message in the colour; nothing while no message area is installed.
inline void ShowSystemMessage(const std::string& text, engine::Color color = engine::Color::white()) {
    if (SystemMessageSink* sink = SystemMessageSink::Installed()) sink->ShowSystemMessage(text, color);
}

}  // namespace game
