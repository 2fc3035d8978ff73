#pragma once

#include "engine/app/application.hpp"

namespace game {

// Stand-in for the start-up script until start-up lands: the engine's frame-rate target, 60 or 30 a second.
class GameStartInitScript {
public:
    static constexpr int DefaultFrameRate = 60;
    static constexpr int LowFrameRate = 30;
    static GameStartInitScript& instance() {
        static GameStartInitScript one;
        return one;
    }
    void SetFPSDefault() { engine::Application::SetTargetFrameRate(DefaultFrameRate); }
    void SetFPSLow() { engine::Application::SetTargetFrameRate(LowFrameRate); }
};

}  // namespace game
