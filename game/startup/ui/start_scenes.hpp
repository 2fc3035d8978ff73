#pragma once

#include <functional>
#include <vector>

#include "engine/app/damaged_file.hpp"
#include "platform/backend/backend_client.hpp"

namespace engine {
class Scene;
}
namespace engine::ui {
class Canvas;
}
namespace platform {
class PlatformIdentity;
class SavedGames;
}  // namespace platform

namespace game {

// What the start-up flow talks through: the backend client (and how to reach the service), the game-services
// identity and the saved-game store.
struct StartupServices {
    platform::BackendClient* client = nullptr;
    platform::BackendClientOptions clientOptions;
    platform::PlatformIdentity* gameServices = nullptr;
    platform::SavedGames* savedGames = nullptr;
    // The game's files found damaged before the flow starts, for the start screen to tell the player.
    std::vector<engine::DamagedFile> localDamage;
    // Runs on every scene the flow builds, after its own objects (the program attaches drawing and sound here).
    std::function<void(engine::Scene&)> onSceneBuilt;
    // Adds the play screen to the in-game scene's canvas.
    std::function<void(engine::Scene&, engine::ui::Canvas&)> buildPlayScreen;
};

// The scenes of the flow: "SignIn" (the first, with the backend link that survives scene loads) and "InGame"
// (the start screen, character selection and then play).
class StartScenes {
public:
    static constexpr const char* SignInSceneName = "SignIn";
    static void Register(const StartupServices& services);
    // Loads the first scene.
    static void LoadFirstScene();
};

}  // namespace game
