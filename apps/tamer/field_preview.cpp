/*
 * Builds a field scene in code from the field map: tiles, darkness, camera, weather, a hero,
 * townspeople and slimes. The spawn point is worked out first, and the figures and the camera are
 * placed relative to it. The order matters: the hero becomes the local player before the
 * townspeople are made, and the camera and the map bounds are ready before AttachPlayControls
 * runs. The hero and the slimes are simple figures made by Actor and Label, with PreviewAnimator
 * changing their sprites, while NPCs and citizens come from the templates of the NPC table.
 */
#include "apps/tamer/field_preview.hpp"

#include <string>
#include <vector>

#include "apps/tamer/play_controls.hpp"
#include "engine/app/application.hpp"
#include "engine/assets/game_object_template.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/map/map_world.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/lighting.hpp"
#include "engine/render/particle_emitter.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "engine/render/tilemap_renderer.hpp"
#include "game/core/player/player.hpp"
#include "game/core/stand_ins/stage_stand_ins.hpp"
#include "game/missions/util/game_util.hpp"
#include "game/town/citizen.hpp"
#include "game/town/citizen_spawner.hpp"
#include "game/town/npc.hpp"
#include "game/town/scriptable_npc.hpp"

namespace tamer_app {

namespace {

using namespace engine;

// Cycles a sheet's animation on one renderer.
class PreviewAnimator final : public Component {
public:
    SpriteRenderer* target = nullptr;
    // Not owned: it points into the sprite sheet's own animation, which must outlive this
    // component.
    const std::vector<const Sprite*>* frames = nullptr;
    // Seconds each frame is shown; Update divides by it, so it must be above zero.
    float frameTime = 0.25f;
    // Seconds played so far, including the offset it started with. It is not wrapped; Update wraps
    // the frame index instead.
    float phase = 0.0f;

    void Update() override {
        if (!target || !frames || frames->empty()) return;
        phase += Time::deltaTime();
        // With 4 frames of 0.25 s and a phase of 1.3 s, 1.3 / 0.25 is 5.2, cut to 5, and 5 % 4
        // shows frame 1.
        size_t index = static_cast<size_t>(phase / frameTime) % frames->size();
        target->sprite = (*frames)[index];
    }
};

// Makes a figure with a body sprite and, where the shared sprite exists, a shadow. It has no game
// logic of its own; the caller adds that to the object returned.
GameObject* Actor(Scene& scene, const char* name, Vector2 at, const char* sheetPath, const char* animation,
                  float frameTime, bool flip) {
    GameObject* go = scene.CreateGameObject(name);
    go->transform()->SetPosition(at);
    SpriteRenderer* body = go->AddComponent<SpriteRenderer>();
    body->sortingLayerName = "Character";
    body->flipX = flip;
    SpriteSheet* sheet = Resources::Load<SpriteSheet>(sheetPath);
    if (sheet && sheet->GetAnimation(animation)) {
        auto* animator = go->AddComponent<PreviewAnimator>();
        animator->target = body;
        animator->frames = sheet->GetAnimation(animation);
        animator->frameTime = frameTime;
        animator->phase = at.x * 0.37f;
        // Gives the body a picture at once, before the animator's first Update.
        body->sprite = animator->frames->front();
    } else {
        // Without the sheet or the animation a single still sprite is asked for by name, such as
        // "sprites/characters/hero#idle_0".
        body->SetSprite(std::string(sheetPath) + "#" + animation + "_0");
    }
    if (const Sprite* shadow = LoadSprite("sprites/common#shadow")) {
        // As a child of the figure, the shadow moves along with it.
        GameObject* s = scene.CreateGameObject("Shadow", go->transform());
        s->transform()->SetLocalPosition({0, 0.1f, 0});
        SpriteRenderer* r = s->AddComponent<SpriteRenderer>();
        r->sprite = shadow;
        r->sortingLayerName = "Background";
        r->sortingOrder = 100;
    }
    return go;
}

// The text hangs on its owner as a child, so it follows it. `height` is measured from the owner's
// origin to the text's lower edge, so larger text grows upward and not down into the figure.
TextRenderer* Label(Scene& scene, GameObject* owner, const std::string& text, float height, int size) {
    GameObject* go = scene.CreateGameObject("Name", owner->transform());
    go->transform()->SetLocalPosition({0, height, 0});
    TextRenderer* label = go->AddComponent<TextRenderer>();
    label->text = text;
    label->fontSize = size;
    label->anchor = TextAnchor::LowerCenter;
    label->sortingLayerName = "Overlay";
    return label;
}

// The town's people near the spawn point, placed as the town's spawner will place them: named NPCs from the NPC
// table and citizens walking between a home, a square and random points of their area.
void PlaceTownPeople(Scene& scene, Vector2 spawn) {
    game::ScriptableNpc& table = game::ScriptableNpc::Instance();
    struct Place {
        int32_t key;
        Vector2 offset;
    };
    // Keys of the NPC table with offsets from the spawn point: with the spawn at (10, 20), key 1
    // stands at (7, 23).
    const Place places[] = {{1, {-3, 3}}, {2, {4, 2}}, {3, {-5, -1}}, {4, {6, -2}}, {5, {-2, -4}}, {6, {2, 5}}};
    game::Npc* guide = nullptr;
    for (const Place& place : places) {
        const game::NpcInfo* info = table.FindNpcInfo(place.key);
        // A key the table lacks, or a missing template below, leaves out that one person; the
        // others are still placed.
        if (!info) continue;
        // An NPC that has skills is made from the battle template, one without from the plain one.
        const GameObjectTemplate* tmpl = info->skillInfos.empty() ? table.baseNpc : table.battleNpc;
        if (!tmpl) continue;
        const Vector2 at = spawn + place.offset;
        GameObject* go = Instantiate(*tmpl, Vector3(at.x, at.y, 0));
        auto* npc = go->GetComponent<game::Npc>();
        npc->Initalize();
        npc->InitNpcInfo(*info, at);
        // Stays null when key 2 was not placed, and the greeting is skipped then.
        if (place.key == 2) guide = npc;
    }
    // The guide greets the arriving tamer, so a bubble is up from the start.
    if (guide && guide->speechLines && !guide->speechLines->empty())
        guide->ShowSpeechBubble(game::GameUtil::GetLocalizedText(guide->speechLines->front()), true, 20.0f);

    // Without a citizen template or spawn entries the town has its named NPCs only.
    if (!table.baseCitizen || table.citizenSpawnInfos.empty()) return;
    GameObject* area = scene.CreateGameObject("CitizenArea");
    area->transform()->SetPosition({spawn.x, spawn.y, 0});
    auto* box = area->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    // Around the spawn point this reaches 7 units to each side and 5 up and down, so the home at
    // (-5, +4) and the square at (+3, -3) both lie inside.
    box->SetSize({14, 10});
    GameObject* home = scene.CreateGameObject("CitizenSpawner", area->transform());
    home->transform()->SetPosition({spawn.x - 5, spawn.y + 4, 0});
    GameObject* square = scene.CreateGameObject("Square", area->transform());
    square->transform()->SetPosition({spawn.x + 3, spawn.y - 3, 0});
    auto* spawner = home->AddComponent<game::CitizenSpawner>();
    // The three chances add up to 100; change them together to keep that sum.
    spawner->randomMoveProb = 50;
    spawner->homeMoveProb = 25;
    spawner->squareMoveProb = 25;
    spawner->restMoveRange = 1;
    spawner->homeRandomRange = 1;
    spawner->squareRandomRange = 2;
    spawner->maxCount = 4;
    spawner->squarePoint = square->transform();
    // Comes after the spawner's settings and square are filled in, and before the loop below asks
    // it for points.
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

// Returns false without adding an object when the map is missing; later steps build straight into
// the given scene.
bool BuildFieldPreview(Scene& scene) {
    RegisterMapLoader();
    const TiledMap* map = Resources::Load<TiledMap>("maps/field");
    if (!map) {
        Log::Error("The field map could not be loaded; the screen stays empty");
        return false;
    }
    MapWorldFrame frame = MapWorldFrame::Of(*map);
    // The middle of the map serves when it has no object named "spawn". The loop does not stop at
    // a match, so with several the last one counts.
    Vector2 spawn = frame.MapRect(*map).center();
    for (const TiledObject* o : map->AllObjects()) {
        if (o->name == "spawn") spawn = ObjectWorldPosition(frame, *o);
    }

    GameObject* root = scene.CreateGameObject(map->properties.GetString("mapName").value_or("field"));
    CreateTilemapRenderers(*root, *map);

    // Only the first lighting preset takes the map's darkness; without a render system, a preset
    // or the map property nothing is changed.
    if (RenderSystem* render = scene.GetService<RenderSystem>()) {
        if (std::optional<TiledColor> c = map->properties.GetColor("darknessColor");
            c && !render->lighting().bufferPresets.empty()) {
            render->lighting().bufferPresets.front().darknessColor = Color::FromRGBA32(c->r, c->g, c->b, c->a);
        }
    }

    // A 9:16 view in the middle of the screen, as the game's camera keeps it.
    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({spawn.x + 3, spawn.y + 1, -10});
    Camera* camera = cam->AddComponent<Camera>();
    // The follow camera's bounds assume a visible half height of 20 world units.
    camera->orthographicSize = 20;
    camera->backgroundColor = Color(0, 0, 0, 1);
    // A height of 0 is raised to 1, so the division holds for a screen without a size.
    float aspect = static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
    if (aspect > 0.5625f) {
        // On a 1920 x 1080 screen the aspect is 1.778, so w is 0.316 and the view starts at 0.342,
        // leaving equal bars at both sides. A 540 x 960 screen is exactly 0.5625 and keeps the
        // camera's own rect.
        float w = 0.5625f / aspect;
        camera->rect = Rect((1 - w) * 0.5f, 0, w, 1);
    }
    // A map without the property counts as 0 and gets no weather; type 2 switches on the flag
    // given to ConfigureRain.
    if (map->properties.GetInt("weatherType").value_or(0) > 0) {
        GameObject* rain = scene.CreateGameObject("Weather", cam->transform());
        // The camera stands at z -10, so a local 10 brings the rain back to z 0, where the figures
        // are; as the camera's child it moves with the view.
        rain->transform()->SetLocalPosition({0, 0, 10});
        ParticleEmitter* emitter = rain->AddComponent<ParticleEmitter>();
        emitter->ConfigureRain(map->properties.GetInt("weatherType").value_or(0) == 2);
        emitter->shapeSize = {16, 26};
        emitter->sortingLayerName = "Effect";
        emitter->Play();
        // Runs 90 steps of 1/60 s, 1.5 seconds in all, so the rain is already falling in the first
        // picture.
        for (int i = 0; i < 90; ++i) emitter->Simulate(1.0f / 60.0f);
    }

    GameObject* hero = Actor(scene, "Tamer", spawn, "sprites/characters/hero", "idle", 0.25f, false);
    Label(scene, hero, "테이머", 2.2f, 44);
    // The town's people act only near the local player.
    game::Player::localPlayer = hero->AddComponent<game::Player>();
    // The light is a child of the hero, so the lit spot moves with the player.
    GameObject* heroLight = scene.CreateGameObject("PlayerLight", hero->transform());
    heroLight->transform()->SetLocalPosition({0, 0.8f, 0});
    Light2D* light = heroLight->AddComponent<Light2D>();
    light->color = Color(1.0f, 0.85f, 0.6f, 1);
    light->size = 6;
    light->coreSize = 1.5f;

    PlaceTownPeople(scene, spawn);
    // The view stays inside the map while it follows the player.
    game::ClientMapEvent bounds;
    bounds.mapBounds = frame.MapRect(*map);
    game::MapCustomColliderController::Instance().currentFieldMapInfo = game::FieldMapInfo{bounds};
    // On a failure here the map, the camera, the hero and the townspeople are already in the
    // scene; only the slimes are left out.
    if (!AttachPlayControls(scene, cam)) return false;

    const Vector2 slimes[] = {{spawn.x + 6, spawn.y - 4}, {spawn.x + 2, spawn.y - 6}, {spawn.x + 7, spawn.y - 7}};
    for (size_t i = 0; i < std::size(slimes); ++i) {
        // Only the middle slime, i = 1, plays "move" and faces the other way; the other two stand
        // idle.
        GameObject* slime =
            Actor(scene, "Slime", slimes[i], "sprites/characters/slime", i == 1 ? "move" : "idle", 0.2f, i % 2 == 1);
        // The levels count up from 3, so the three read Lv.3, Lv.4 and Lv.5.
        Label(scene, slime, "<color=#FF6060>슬라임</color> Lv." + std::to_string(3 + i), 1.6f, 36);
    }
    Log::Info("Field preview built around ({:.1f}, {:.1f})", spawn.x, spawn.y);
    return true;
}

}  // namespace tamer_app
