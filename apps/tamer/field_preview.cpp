#include "apps/tamer/field_preview.hpp"

#include <string>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/map/map_world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/lighting.hpp"
#include "engine/render/particle_emitter.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "engine/render/tilemap_renderer.hpp"

namespace tamer_app {

namespace {

using namespace engine;

// Cycles a sheet's animation on one renderer.
class PreviewAnimator final : public Component {
public:
    SpriteRenderer* target = nullptr;
    const std::vector<const Sprite*>* frames = nullptr;
    float frameTime = 0.25f;
    float phase = 0.0f;

    void Update() override {
        if (!target || !frames || frames->empty()) return;
        phase += Time::deltaTime();
        size_t index = static_cast<size_t>(phase / frameTime) % frames->size();
        target->sprite = (*frames)[index];
    }
};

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
        body->sprite = animator->frames->front();
    } else {
        body->SetSprite(std::string(sheetPath) + "#" + animation + "_0");
    }
    if (const Sprite* shadow = LoadSprite("sprites/common#shadow")) {
        GameObject* s = scene.CreateGameObject("Shadow", go->transform());
        s->transform()->SetLocalPosition({0, 0.1f, 0});
        SpriteRenderer* r = s->AddComponent<SpriteRenderer>();
        r->sprite = shadow;
        r->sortingLayerName = "Background";
        r->sortingOrder = 100;
    }
    return go;
}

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

void SpeechBubble(Scene& scene, GameObject* owner, const std::string& text) {
    GameObject* bubble = scene.CreateGameObject("SpeechBubble", owner->transform());
    bubble->transform()->SetLocalPosition({0, 3.0f, 0});
    TextRenderer* message = Label(scene, bubble, text, 0.25f, 40);
    message->color = Color(0.1f, 0.1f, 0.12f, 1);
    message->maxWidth = 280;
    message->sortingOrder = 1;
    Vector2 size = message->GetWorldSize();
    SpriteRenderer* bg = bubble->AddComponent<SpriteRenderer>();
    bg->SetSprite("sprites/common#bubble");
    bg->drawMode = SpriteDrawMode::Sliced;
    bg->size = {size.x + 0.5f, size.y + 0.5f};
    bg->sortingLayerName = "Overlay";
    bubble->transform()->SetLocalPosition({0, 3.0f + size.y * 0.5f, 0});
    message->transform()->SetLocalPosition({0, -size.y * 0.5f, 0});
}

}  // namespace

bool BuildFieldPreview(Scene& scene) {
    RegisterMapLoader();
    const TiledMap* map = Resources::Load<TiledMap>("maps/field");
    if (!map) {
        Log::Error("The field map could not be loaded; the screen stays empty");
        return false;
    }
    MapWorldFrame frame = MapWorldFrame::Of(*map);
    Vector2 spawn = frame.MapRect(*map).center();
    for (const TiledObject* o : map->AllObjects()) {
        if (o->name == "spawn") spawn = ObjectWorldPosition(frame, *o);
    }

    GameObject* root = scene.CreateGameObject(map->properties.GetString("mapName").value_or("field"));
    CreateTilemapRenderers(*root, *map);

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
    camera->orthographicSize = 10;
    camera->backgroundColor = Color(0, 0, 0, 1);
    float aspect = static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
    if (aspect > 0.5625f) {
        float w = 0.5625f / aspect;
        camera->rect = Rect((1 - w) * 0.5f, 0, w, 1);
    }
    if (map->properties.GetInt("weatherType").value_or(0) > 0) {
        GameObject* rain = scene.CreateGameObject("Weather", cam->transform());
        rain->transform()->SetLocalPosition({0, 0, 10});
        ParticleEmitter* emitter = rain->AddComponent<ParticleEmitter>();
        emitter->ConfigureRain(map->properties.GetInt("weatherType").value_or(0) == 2);
        emitter->shapeSize = {16, 26};
        emitter->sortingLayerName = "Effect";
        emitter->Play();
        for (int i = 0; i < 90; ++i) emitter->Simulate(1.0f / 60.0f);
    }

    GameObject* hero = Actor(scene, "Tamer", spawn, "sprites/characters/hero", "idle", 0.25f, false);
    Label(scene, hero, "테이머", 2.2f, 44);
    GameObject* heroLight = scene.CreateGameObject("PlayerLight", hero->transform());
    heroLight->transform()->SetLocalPosition({0, 0.8f, 0});
    Light2D* light = heroLight->AddComponent<Light2D>();
    light->color = Color(1.0f, 0.85f, 0.6f, 1);
    light->size = 6;
    light->coreSize = 1.5f;

    GameObject* villager =
        Actor(scene, "Villager", {spawn.x + 4, spawn.y + 2}, "sprites/characters/villager", "idle", 0.3f, true);
    Label(scene, villager, "<color=#7CFC8A>마을 주민</color>", 2.2f, 40);
    SpeechBubble(scene, villager, "안녕하세요, 테이머님!");
    GameObject* lamp = scene.CreateGameObject("Lamp", villager->transform());
    lamp->transform()->SetLocalPosition({0.5f, 1, 0});
    Light2D* lampLight = lamp->AddComponent<Light2D>();
    lampLight->color = Color(0.5f, 0.7f, 1.0f, 0.8f);
    lampLight->size = 4;

    const Vector2 slimes[] = {{spawn.x + 6, spawn.y - 4}, {spawn.x + 2, spawn.y - 6}, {spawn.x + 7, spawn.y - 7}};
    for (size_t i = 0; i < std::size(slimes); ++i) {
        GameObject* slime =
            Actor(scene, "Slime", slimes[i], "sprites/characters/slime", i == 1 ? "move" : "idle", 0.2f, i % 2 == 1);
        Label(scene, slime, "<color=#FF6060>슬라임</color> Lv." + std::to_string(3 + i), 1.6f, 36);
    }
    Log::Info("Field preview built around ({:.1f}, {:.1f})", spawn.x, spawn.y);
    return true;
}

}  // namespace tamer_app
