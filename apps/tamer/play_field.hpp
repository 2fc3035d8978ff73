#pragma once

#include "engine/core/component.hpp"

namespace engine {
class Scene;
}

namespace tamer_app {

// The field the player walks on until the stage manager builds its own: once a local player exists, the sample
// field map is laid out, and a player standing outside it is placed at its spawn point.
class PlayField final : public engine::Component {
public:
    void Update() override;

private:
    bool built_ = false;
};

// The main camera (following the local player) and the field holder of the in-game scene.
void BuildPlayView(engine::Scene& scene);

}  // namespace tamer_app
