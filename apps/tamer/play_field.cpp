#include "apps/tamer/play_field.hpp"

#include "apps/tamer/play_controls.hpp"

#include "engine/app/application.hpp"
#include "engine/assets/game_object_template.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/map/map_world.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/lighting.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/tilemap_renderer.hpp"
#include "game/core/player/player.hpp"
#include "game/core/stand_ins/stage_stand_ins.hpp"
#include "game/missions/util/game_util.hpp"
#include "game/town/citizen.hpp"
#include "game/town/citizen_spawner.hpp"
#include "game/town/npc.hpp"
#include "game/town/scriptable_npc.hpp"

namespace tamer_app {

using namespace engine;

namespace {

// The town's people near the spawn point, placed as the town's spawner will place them: named NPCs from the NPC
// table and citizens walking between a home, a square and random points of their area.
void PlaceTownPeople(Scene& scene, Vector2 spawn) {
    game::ScriptableNpc& table = game::ScriptableNpc::Instance();
    struct Place {
        int32_t key;
        Vector2 offset;
    };
    const Place places[] = {{1, {-3, 3}}, {2, {4, 2}}, {3, {-5, -1}}, {4, {6, -2}}, {5, {-2, -4}}, {6, {2, 5}}};
    game::Npc* guide = nullptr;
    for (const Place& place : places) {
        const game::NpcInfo* info = table.FindNpcInfo(place.key);
        if (!info) continue;
        const GameObjectTemplate* tmpl = info->skillInfos.empty() ? table.baseNpc : table.battleNpc;
        if (!tmpl) continue;
        const Vector2 at = spawn + place.offset;
        GameObject* go = Instantiate(*tmpl, Vector3(at.x, at.y, 0));
        auto* npc = go->GetComponent<game::Npc>();
        npc->Initalize();
        npc->InitNpcInfo(*info, at);
        if (place.key == 2) guide = npc;
    }
    // The guide greets the arriving tamer, so a bubble is up from the start.
    if (guide && guide->speechLines && !guide->speechLines->empty())
        guide->ShowSpeechBubble(game::GameUtil::GetLocalizedText(guide->speechLines->front()), true, 20.0f);

    if (!table.baseCitizen || table.citizenSpawnInfos.empty()) return;
    GameObject* area = scene.CreateGameObject("CitizenArea");
    area->transform()->SetPosition({spawn.x, spawn.y, 0});
    auto* box = area->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->SetSize({14, 10});
    GameObject* home = scene.CreateGameObject("CitizenSpawner", area->transform());
    home->transform()->SetPosition({spawn.x - 5, spawn.y + 4, 0});
    GameObject* square = scene.CreateGameObject("Square", area->transform());
    square->transform()->SetPosition({spawn.x + 3, spawn.y - 3, 0});
    auto* spawner = home->AddComponent<game::CitizenSpawner>();
    spawner->randomMoveProb = 50;
    spawner->homeMoveProb = 25;
    spawner->squareMoveProb = 25;
    spawner->restMoveRange = 1;
    spawner->homeRandomRange = 1;
    spawner->squareRandomRange = 2;
    spawner->maxCount = 4;
    spawner->squarePoint = square->transform();
    spawner->Prepare(*box);
    for (int i = 0; i < spawner->maxCount; ++i) {
        const Vector2 at = spawner->GetRandomPoint();
        const size_t kind = static_cast<size_t>(Random::Range(0, static_cast<int>(table.citizenSprites.size())));
        const game::CitizenInfo info =
            spawner->BuildCitizenInfo(table.citizenSpawnInfos[kind], Random::Range(1.0f, 1.5f));
        GameObject* go = Instantiate(*table.baseCitizen, Vector3(at.x, at.y, 0), area->transform());
        go->GetComponent<game::Citizen>()->InitCitizenInfo(info, at.x, at.y, spawner);
    }
}

}  // namespace

void PlayField::Update() {
    if (built_) return;
    game::Player* player = game::Player::localPlayer.get();
    if (!player) return;
    built_ = true;
    RegisterMapLoader();
    const TiledMap* map = Resources::Load<TiledMap>("maps/field");
    if (!map) {
        Log::Error("The field map could not be loaded; the field stays empty");
        return;
    }
    MapWorldFrame frame = MapWorldFrame::Of(*map);
    Vector2 spawn = frame.MapRect(*map).center();
    for (const TiledObject* o : map->AllObjects()) {
        if (o->name == "spawn") spawn = ObjectWorldPosition(frame, *o);
    }
    Scene& scene = *gameObject()->scene();
    GameObject* root = scene.CreateGameObject(map->properties.GetString("mapName").value_or("field"));
    CreateTilemapRenderers(*root, *map);
    if (RenderSystem* render = scene.GetService<RenderSystem>()) {
        if (std::optional<TiledColor> c = map->properties.GetColor("darknessColor");
            c && !render->lighting().bufferPresets.empty()) {
            render->lighting().bufferPresets.front().darknessColor = Color::FromRGBA32(c->r, c->g, c->b, c->a);
        }
    }
    PlaceTownPeople(scene, spawn);
    Vector3 at = player->transform()->position();
    if (!frame.MapRect(*map).Contains(Vector2(at.x, at.y))) player->WarpPosition(spawn);
    // The view stays inside the map while it follows the player.
    game::ClientMapEvent bounds;
    bounds.mapBounds = frame.MapRect(*map);
    game::MapCustomColliderController::Instance().currentFieldMapInfo = game::FieldMapInfo{bounds};
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    if (!AttachPlayControls(scene, cam)) Log::Error("The play-screen controls could not be built");
    GameObject* lightObject = scene.CreateGameObject("PlayerLight", player->transform());
    lightObject->transform()->SetLocalPosition({0, 0.8f, 0});
    Light2D* light = lightObject->AddComponent<Light2D>();
    light->color = Color(1.0f, 0.85f, 0.6f, 1);
    light->size = 8;
    light->coreSize = 2.5f;
    Log::Info("Field laid out; the player is at ({:.1f}, {:.1f})", player->transform()->position().x,
              player->transform()->position().y);
}

void BuildPlayView(Scene& scene) {
    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    Camera* camera = cam->AddComponent<Camera>();
    // The follow camera's bounds assume a visible half height of 20 world units.
    camera->orthographicSize = 20;
    camera->backgroundColor = Color(0, 0, 0, 1);
    scene.CreateGameObject("PlayField")->AddComponent<PlayField>();
}

}  // namespace tamer_app
