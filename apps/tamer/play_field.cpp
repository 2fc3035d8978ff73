/*
 * Builds the in-game world and, on the first frame that finds a local player, fits that character
 * out for play. BuildPlayView makes the maps, the main camera and an object holding PlayField,
 * whose LateUpdate waits for the player and then adds the body, the controls, the stage UI and the
 * field actors, in that order.
 */
#include "apps/tamer/play_field.hpp"

#include "apps/tamer/field_actors.hpp"
#include "apps/tamer/play_controls.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/player/player.hpp"
#include "game/stage/nav_mesh_agent_2d.hpp"
#include "game/stage/play_world.hpp"
#include "game/stage/world_maps.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace tamer_app {

using namespace engine;

void PlayField::LateUpdate() {
    if (joined_) return;
    game::Player* player = game::Player::localPlayer.get();
    if (!player) return;
    // Set before the work, so a failure below is logged once and not tried again each frame.
    joined_ = true;
    if (!player->collider) {
        auto* collider = player->gameObject()->AddComponent<CircleCollider2D>();
        collider->SetRadius(0.4f);
        player->collider = collider;
    }
    if (!player->agent) player->agent = player->gameObject()->AddComponent<game::NavMeshAgent2D>();
    Scene& scene = *gameObject()->scene();
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    if (!AttachPlayControls(scene, cam)) {
        Log::Error("The play-screen controls could not be built");
        return;
    }
    game::GameUIManager* manager = game::GameUIManager::Instance();
    // Without a manager or its root the stage UI is left out, and the actors still spawn.
    if (manager && manager->UIRootTransform()) game::AttachStageUi(*manager, manager->UIRootTransform()->transform());
    SpawnFieldActors(*player);
}

void BuildPlayView(Scene& scene) {
    game::WorldMaps maps = game::BuildWorldMaps(scene);
    if (maps.mapsBuilt == 0) Log::Error("No map of the world could be built; there is nothing to play in");
    game::CreateMainCamera(scene);
    scene.CreateGameObject("PlayField")->AddComponent<PlayField>();
}

}  // namespace tamer_app
