#include "game/stage/ui/play_world.hpp"

#include "engine/app/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/player/player.hpp"
#include "game/dungeons/ui/dungeon_ui_wiring.hpp"
#include "game/props/ui/item_pickup_alarm.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/map_custom_render_controller.hpp"
#include "game/stage/nav_mesh_agent_2d.hpp"
#include "game/stage/spawners/special_monster_spawner.hpp"
#include "game/stage/world_maps.hpp"
#include "game/town/pedlar_spawner.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/system_message.hpp"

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

Player* BuildPlayWorld(engine::Scene& scene) {
    WorldMaps maps = BuildWorldMaps(scene);
    if (maps.mapsBuilt == 0) {
        engine::Log::Error("No map of the world could be built; there is nothing to play in");
        return nullptr;
    }

    engine::GameObject* camera = CreateMainCamera(scene);
    maps.render->GameCamera = camera->GetComponent<engine::Camera>();
    maps.render->CameraTransform = camera->transform();
    scene.CreateGameObject("PedlarSpawner")->AddComponent<PedlarSpawner>();

    engine::GameObject* hero = scene.CreateGameObject("Tamer");
    hero->transform()->SetPosition(Player::g_DefaultPosition);
    auto* body = hero->AddComponent<engine::SpriteRenderer>();
    body->SetSprite("sprites/characters/hero#idle_0");
    body->sortingLayerName = "Character";
    auto* collider = hero->AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(0.4f);
    auto* agent = hero->AddComponent<NavMeshAgent2D>();
    auto* player = hero->AddComponent<Player>();
    player->collider = collider;
    player->agent = agent;
    engine::GameObject* label = scene.CreateGameObject("Name", hero->transform());
    label->transform()->SetLocalPosition({0, 2.2f, 0});
    auto* name = label->AddComponent<engine::TextRenderer>();
    name->text = "테이머";
    name->fontSize = 44;
    name->anchor = engine::TextAnchor::LowerCenter;
    name->sortingLayerName = "Overlay";
    Player::localPlayer = player;
    engine::Log::Info("Play world built from {} maps", maps.mapsBuilt);
    return player;
}

void AttachStageUi(GameUIManager& manager, engine::Transform* uiRoot) {
    engine::GameObject* host = manager.gameObject();
    if (!manager.playerController) manager.playerController = host->AddComponent<UIPlayerController>();
    manager.moveMapEffect = host->AddComponent<MoveMapEffect>();
    manager.dialogue = UIDialogue::Create(uiRoot);
    // Over the dialogue window that opens them.
    manager.dialogueDetailMissionPopup = DialogueDetailMissionPopup::Create(uiRoot);
    manager.subMissionPopup = UISubMissionPopup::Create(uiRoot);
    manager.missionSuccessPopup = UIMissionSuccessPopup::Create(uiRoot);
    manager.autoMoveAlarm = UIAutoMoveAlarm::Create(uiRoot);
    AttachDungeonUi(manager, uiRoot);
    manager.itemPickupAlarm = ItemPickupAlarm::Create(uiRoot);
    manager.minimapController = UIMinimapController::Create(uiRoot);
    if (engine::Scene* scene = host->scene()) manager.minimapController->RegisterPresent(*scene);
    manager.worldMap = UIWorldMap::Create(uiRoot);
    if (!SpecialMonsterSpawner::Instance()) host->AddComponent<SpecialMonsterSpawner>();
}

}  // namespace game
