#pragma once

namespace engine {
class Scene;
}

namespace tamer_app {

// Until the game builds its own start-up scene: the generated field map with its darkness and weather, a tamer
// with a name and a light, a villager saying hello in a speech bubble, and a few slimes. False (logged) when the
// map cannot be loaded.
bool BuildFieldPreview(engine::Scene& scene);

}  // namespace tamer_app
