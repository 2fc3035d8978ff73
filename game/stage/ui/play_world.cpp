/*
 * Builds the fixed parts of the play scene in code: its main camera and the stage's share of the
 * game UI. AttachStageUi puts plain components on the manager's own object and screens under the
 * UI root, and stores references in the screen sets, through which other code reaches them.
 */
#include "game/stage/ui/play_world.hpp"

#include "engine/app/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/dungeons/ui/dungeon_ui_wiring.hpp"
#include "game/missions/ui/missions_ui.hpp"
#include "game/monsters/monster.hpp"
#include "game/props/ui/item_pickup_alarm.hpp"
#include "game/props/ui/prop_screens.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/spawners/special_monster_spawner.hpp"
#include "game/stage/ui/stage_screens.hpp"
#include "game/stage/ui/ui_minimap_controller.hpp"
#include "game/stage/ui/ui_world_map.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/ui_player_controller.hpp"

namespace game {

engine::GameObject* CreateMainCamera(engine::Scene& scene) {
    engine::GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 20;
    camera->backgroundColor = engine::Color(0, 0, 0, 1);
    return cam;
}

void AttachStageUi(GameUIManager& manager, engine::Transform* uiRoot) {
    engine::GameObject* host = manager.gameObject();
    // A controller that is already there is kept. The map effect, pick-up alarm, minimap and world
    // map have no such test: each call makes them anew and replaces the stored references.
    if (!HudScreens::Of(manager).playerController)
        HudScreens::Of(manager).playerController = host->AddComponent<UIPlayerController>();
    StageScreens::Of(manager).moveMapEffect = host->AddComponent<MoveMapEffect>();
    AttachMissionsFieldUi(manager, uiRoot);
    AttachDungeonUi(manager, uiRoot);
    PropScreens::Of(manager).itemPickupAlarm = ItemPickupAlarm::Create(uiRoot);
    StageScreens::Of(manager).minimapController = UIMinimapController::Create(uiRoot);
    // Entities that became active before the minimap existed get their dots here. OnAddItem
    // ignores them while there is no local player, so the player should exist by now.
    if (engine::Scene* scene = host->scene()) StageScreens::Of(manager).minimapController->RegisterPresent(*scene);
    StageScreens::Of(manager).worldMap = UIWorldMap::Create(uiRoot);
    // The spawner is reached through its Instance, so a second one is not added.
    if (!SpecialMonsterSpawner::Instance()) host->AddComponent<SpecialMonsterSpawner>();
}

}  // namespace game
