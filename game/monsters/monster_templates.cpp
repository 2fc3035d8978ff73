#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/entity/health_point_progress_bar.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/monsters/spirit.hpp"
#include "game/monsters/summon.hpp"
#include "game/skills/targeting/aggro_area.hpp"

namespace game {
namespace {

constexpr int kPlayerLayer = 8;
constexpr int kMonsterLayer = 9;
constexpr const char* kDefaultLook = "tables/CharacterSprites/Slime";
constexpr float kHealthBarWidth = 1.2f;
constexpr int32_t kNameFontSize = 68;

// The actor layers keep the names the game gives them; unnamed ones are named here.
int LayerOf(const char* name, int fallback) {
    int layer = engine::LayerMask::NameToLayer(name);
    if (layer >= 0) return layer;
    if (engine::LayerMask::LayerToName(fallback).empty()) engine::LayerMask::SetLayerName(fallback, name);
    return engine::LayerMask::NameToLayer(name);
}

// An inactive actor object in the scene kept across loads: collider, agent, body with its animation, name
// label, damage-number anchor and health bar, wired to the actor component.
template <typename Actor>
engine::GameObject* BuildPrototype(const char* name, bool monsterSide, float radius, float scale) {
    engine::Scene& scene = engine::SceneManager::GetPersistentScene();
    engine::GameObject* root = scene.CreateGameObject(name);
    root->SetActive(false);
    const int playerLayer = LayerOf("Player", kPlayerLayer);
    const int monsterLayer = LayerOf("Monster", kMonsterLayer);
    root->layer = monsterSide ? monsterLayer : playerLayer;
    auto* collider = root->AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(radius);
    // Monsters and summons crowding one target give way to one another instead of standing on the same spot.
    root->AddComponent<NavMeshAgent2D>()->_quality = engine::ObstacleAvoidanceType::HighQualityObstacleAvoidance;

    engine::GameObject* body = scene.CreateGameObject("Body", root->transform());
    body->transform()->SetLocalScale({scale, scale, 1});
    body->AddComponent<engine::SpriteRenderer>()->sortingLayerName = "Character";
    auto* animation = body->AddComponent<AnimationController>();
    animation->spriteDataPath = kDefaultLook;

    engine::GameObject* namePos = scene.CreateGameObject("NamePos", root->transform());
    engine::GameObject* label = scene.CreateGameObject("Name", namePos->transform());
    auto* text = label->AddComponent<engine::TextRenderer>();
    // Smaller than the tamer's own name, which stays the one that reads first in a crowd, and still large enough
    // to read on a phone at the play camera (about 16 screen pixels).
    text->fontSize = kNameFontSize;
    text->anchor = engine::TextAnchor::LowerCenter;
    text->sortingLayerName = "Overlay";
    engine::GameObject* damagePos = scene.CreateGameObject("DamagePos", root->transform());
    // The health bar just under the name, red over monsters and green over the player's side.
    auto* healthBar = HealthPointProgressBar::Build(
        namePos->transform(), {-kHealthBarWidth * 0.5f, -HealthPointProgressBar::kHeight, 0}, kHealthBarWidth,
        monsterSide ? engine::Color(0.9f, 0.22f, 0.2f, 1) : engine::Color(0.3f, 0.85f, 0.35f, 1), "Overlay");
    healthBar->drivenByOwner = true;
    healthBar->gameObject()->SetActive(false);

    Actor* actor = root->AddComponent<Actor>();
    actor->agent = root->GetComponent<NavMeshAgent2D>();
    actor->collider = collider;
    actor->animationController = animation;
    actor->namePosTransform = namePos->transform();
    actor->nameOverlay = text;
    actor->damageEffectControllerPos = damagePos->transform();
    actor->UIHealthBar = healthBar;
    if constexpr (std::is_same_v<Actor, Monster>) {
        auto* aggro = root->AddComponent<AggroArea>();
        aggro->owner = actor;
        aggro->drivenByOwner = true;
        actor->aggroArea = aggro;
    }
    return root;
}

}  // namespace

engine::GameObject* ScriptableMonster::InstantiateFrom(engine::Ref<engine::GameObject>& holder, int kind) const {
    if (!holder) {
        switch (kind) {
            case 0:
                holder = BuildPrototype<Monster>("BaseMonster", true, 0.4f, 1.0f);
                break;
            case 1:
                holder = BuildPrototype<Monster>("BossMonster", true, 0.7f, 1.8f);
                holder->GetComponent<Monster>()->isBoss = true;
                break;
            case 2:
                holder = BuildPrototype<Summon>("BaseSummon", false, 0.4f, 1.0f);
                break;
            default:
                holder = BuildPrototype<Spirit>("BaseSpirit", false, 0.3f, 0.8f);
                break;
        }
    }
    engine::GameObject* copy = engine::InstantiateInScene(holder.get(), engine::SceneManager::GetActiveScene());
    if (copy) copy->SetActive(true);
    return copy;
}

}  // namespace game
