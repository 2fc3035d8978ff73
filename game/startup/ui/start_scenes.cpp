/*
 * Registers builders for the sign-in and in-game scenes and loads the first of them. Register has
 * to run before LoadFirstScene, which asks for the sign-in scene by its name; each builder then
 * fills the scene it is handed. Both make a canvas, hang their screens on it and end with
 * onSceneBuilt, so that callback finds the scene's own objects in place. The services reach the
 * builders through a copy held in each registered function.
 */
#include "game/startup/ui/start_scenes.hpp"

#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/backend/ui/back_end_server_panels.hpp"
#include "game/data/game_util.hpp"
#include "game/save/local_database.hpp"
#include "game/startup/ui/certify_login_ui.hpp"
#include "game/startup/ui/in_game_start_ui.hpp"
#include "game/startup/ui/startup_panels.hpp"
#include "game/startup/ui/ui_device_clock_popup.hpp"
#include "game/startup/ui/ui_local_damage_popup.hpp"
#include "game/ui/system_message.hpp"

namespace game {

namespace ui = startup_ui;

namespace {

// Positions and sizes in both builders count in units of this 1280 x 720 reference. At that size
// the sign-in title, at y 250, is centred 110 units below the top edge (360 - 250).
engine::ui::Canvas* MakeCanvas(engine::Scene& scene) {
    engine::ui::UISystem::Install(scene);
    return engine::ui::Controls::CreateCanvas(scene, "Canvas", {1280.0f, 720.0f}, 0.5f);
}

void BuildSignIn(engine::Scene& scene, const StartupServices& services) {
    engine::ui::Canvas* canvas = MakeCanvas(scene);
    engine::Transform* root = canvas->transform();
    ui::Screen(root, "Backdrop", {0.09f, 0.14f, 0.12f, 1}, true);
    ui::Label(root, "Title", "TAMER", 96, {0, 250}, {800, 140});

    engine::GameObject* initObject = scene.CreateGameObject("GameStartInitScript");
    initObject->AddComponent<GameStartInitScript>();

    engine::GameObject* linkObject = scene.CreateGameObject("BackEndServerManager");
    auto* link = linkObject->AddComponent<BackEndServerManager>();
    // Filled in before BackEndServerPanels::Create receives the link, so the panels are built on
    // one that already has its client and options.
    link->client = services.client;
    link->clientOptions = services.clientOptions;
    link->gameServices = services.gameServices;
    link->localDamage = services.localDamage;
    BackEndServerPanels::Create(*link, root);
    UISystemMessage::Create(root);
    UIDeviceClockPopup::Create(root);
    if (services.onSceneBuilt) services.onSceneBuilt(scene);
}

void BuildInGame(engine::Scene& scene, const StartupServices& services) {
    engine::ui::Canvas* canvas = MakeCanvas(scene);
    // The entering screen, the account-save warning and the system messages cover the play screen, whose canvas
    // is made later, once the character is in play.
    canvas->sortingOrder = 1;
    // Optional: with no play screen builder the entering screens below are still made.
    if (services.buildPlayScreen) services.buildPlayScreen(scene, *canvas);
    InGameStartUI::Create(canvas->transform());
    UIAccountSaveWarningPopup::Create(canvas->transform());
    UISystemMessage::Create(canvas->transform());
    UILocalDamagePopup::CreateForPlay(canvas->transform());
    UIDeviceClockPopup::Create(canvas->transform());
    if (services.onSceneBuilt) services.onSceneBuilt(scene);
}

}  // namespace

// The copies captured here hold the pointers, not what they point to: the client, the identity and
// the saved-game store must outlive every load of these scenes, while the struct passed in may go
// once this returns.
void StartScenes::Register(const StartupServices& services) {
    LocalDatabase::savedGames = services.savedGames;
    engine::SceneManager::RegisterScene(SignInSceneName, [services](engine::Scene& s) { BuildSignIn(s, services); });
    engine::SceneManager::RegisterScene(BackEndServerManager::InGameSceneName,
                                        [services](engine::Scene& s) { BuildInGame(s, services); });
}

void StartScenes::LoadFirstScene() { engine::SceneManager::LoadScene(SignInSceneName); }

}  // namespace game
