/*
 * Start notes the real time and each Update compares against it, destroying the whole object once
 * more than 2000 ms have passed.
 */
#include "game/core/objects/destroy_timer.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"

namespace game {

void DestroyTimer::Start() { startWatch = engine::Time::realtimeSinceStartup(); }

void DestroyTimer::Update() {
    if ((engine::Time::realtimeSinceStartup() - startWatch) * 1000.0 > LifeMilliseconds)
        engine::Object::Destroy(gameObject());
}

}  // namespace game
