/*
 * Puts together the scene in which the game is played and passes window events to its UI.
 * BuildPlayScene makes the world and the field actors first, then calls AttachPlayControls for the
 * camera, canvas and HUD, and adds the stage UI last. Both report failure by returning false and
 * leave in the scene what was already made.
 */
#include "apps/tamer/play_controls.hpp"

#include <SDL.h>

#include <string>

#include "apps/tamer/field_actors.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/player/player.hpp"
#include "game/skills/ui/ui_buff_status.hpp"
#include "game/skills/ui/ui_skillbar.hpp"
#include "game/stage/nav_mesh_agent_2d.hpp"
#include "game/stage/play_world.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/play_hud.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/ui_player_controller.hpp"

namespace tamer_app {

bool AttachPlayControls(engine::Scene& scene, engine::GameObject* mainCamera) {
    using engine::ui::Controls;
    engine::ui::UISystem* ui = engine::ui::UISystem::Of(&scene);
    // A UI system already in the scene is kept as it is; only a newly installed one is connected
    // to the render system, and only if the scene offers one.
    if (!ui) {
        ui = &engine::ui::UISystem::Install(scene);
        if (engine::RenderSystem* render = scene.GetService<engine::RenderSystem>()) ui->AttachRenderSystem(*render);
        ui->AnswerPointerOverUI();
    }
    // The check for an existing agent keeps a second component from being added to a player that
    // already has one.
    if (game::Player* player = game::Player::localPlayer.get(); player && !player->agent)
        player->agent = player->gameObject()->AddComponent<game::NavMeshAgent2D>();
    game::AttachFollowCamera(mainCamera);

    engine::ui::Canvas* canvas = Controls::CreateCanvas(scene, "Canvas", {720.0f, 1280.0f}, 1.0f);
    // The UI root is the portrait strip the camera fits it to.
    engine::GameObject* uiRoot = Controls::CreateUIObject("UIRoot", canvas->transform());
    Controls::Place(uiRoot, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {720, 1280});
    engine::GameObject* managerObject = Controls::CreateUIObject("GameUIManager", uiRoot->transform());
    auto* manager = managerObject->AddComponent<game::GameUIManager>();
    // The roots are set before the manager goes to BuildPlayHud, and BuildPlayScene later gives up
    // if the manager has no UI root.
    manager->SetRoots(canvas, canvas->GetComponent<engine::ui::RectTransform>(),
                      uiRoot->GetComponent<engine::ui::RectTransform>());
    engine::GameObject* mainRoot = Controls::CreateUIObject("MainRootUI", uiRoot->transform());
    Controls::Place(mainRoot, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    game::UISkillbar::Create(mainRoot->transform());
    game::UIBuffStatus::Create(mainRoot->transform());
    manager->playerController = game::UIPlayerController::Create(mainRoot->transform());
    game::PlayHud hud;
    std::string error;
    // This is the one step here that can fail. The alarm popup and the system message are made
    // only after it succeeds, under UIRoot rather than MainRootUI.
    if (!game::BuildPlayHud(uiRoot->transform(), mainRoot, mainCamera, *manager, hud, error)) {
        engine::Log::Error("{}", error);
        return false;
    }
    manager->alarmPopup = game::UIAlarmPopup::Create(uiRoot->transform());
    game::UISystemMessage::Create(uiRoot->transform());
    return true;
}

// The order matters: the field actors need the player that BuildPlayWorld returns, and the stage
// UI needs the manager that AttachPlayControls adds.
bool BuildPlayScene(engine::Scene& scene) {
    game::Player* player = game::BuildPlayWorld(scene);
    if (!player) return false;
    SpawnFieldActors(*player);
    engine::Camera* camera = engine::Camera::main();
    // The camera test comes first so that a missing camera ends the build before
    // camera->gameObject() is reached.
    if (!camera || !AttachPlayControls(scene, camera->gameObject())) return false;
    game::GameUIManager* manager = game::GameUIManager::Instance();
    if (!manager || !manager->UIRootTransform()) return false;
    game::AttachStageUi(*manager, manager->UIRootTransform()->transform());
    return true;
}

// The pointer is cast unchecked, so it must point to a real SDL_Event. The active scene is looked
// up on every call, so events follow a scene change; without a UI system the event is dropped.
void ForwardToUi(const void* sdlEvent) {
    engine::ui::UISystem* ui = engine::ui::UISystem::Of(&engine::SceneManager::GetActiveScene());
    if (ui) engine::ui::ForwardSdlEvent(*static_cast<const SDL_Event*>(sdlEvent), ui->eventSystem(), ui->screenSize());
}

}  // namespace tamer_app
