#pragma once

#include "engine/core/component.hpp"

namespace engine {
class Scene;
}

namespace tamer_app {

// Joins the character that enters play to the world: its body collider and walking agent, then the play screen's
// controls and the stage's UI over the scene. Once, on the first frame with a local player.
class PlayField final : public engine::Component {
public:
    void LateUpdate() override;

private:
    bool joined_ = false;
};

// The world of the in-game scene (its maps with their stage manager, the main camera) and the holder that joins the
// character to it once it enters play.
void BuildPlayView(engine::Scene& scene);

}  // namespace tamer_app
