#pragma once

// What the benchmarks of a world with a stage share: the engine's and the stage's state cleared, the game and wall
// clocks set to the benchmark's own.
#include "engine/core/clock.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/stage_manager.hpp"

namespace bench {

inline void ResetStageWorld(engine::ManualClock& clock, engine::ManualWallClock& wall) {
    engine::SceneManager::ResetForTests();
    engine::Clock::SetGameClock(&clock);
    engine::Clock::SetWallClock(&wall);
    engine::Time::ResetForTests();
    game::ObserverManager::ResetForTests();
    game::StageManager::ResetForTests();
    game::MapCustomColliderController::ResetForTests();
}

}  // namespace bench
