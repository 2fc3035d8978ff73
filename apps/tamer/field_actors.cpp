#include "apps/tamer/field_actors.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/entity/entity_system.hpp"
#include "game/core/player/player.hpp"
#include "game/core/stand_ins/render_stand_ins.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/monsters/summon.hpp"

namespace tamer_app {

namespace {

using namespace engine;

// Draws a game actor with the engine's renderers: the frame its animation shows, turned to where it looks, and
// its name label while the game shows it.
class ActorView final : public Component {
public:
    Ref<game::Entity> actor;
    Ref<SpriteRenderer> body;
    Ref<TextRenderer> label;
    std::string shown;

    void LateUpdate() override {
        game::Entity* e = actor.get();
        if (!e || !body) return;
        const game::SpriteRenderer* frame =
            e->animationController ? e->animationController->_spriteRender.get() : nullptr;
        const std::string& ref = frame && frame->sprite ? frame->sprite->reference : shown;
        if (ref != shown) {
            shown = ref;
            body->SetSprite(ref);
        }
        body->flipX = e->lookDirection.x > 0;
        body->color = e->state() == game::EntityState::DEAD ? Color(1, 1, 1, 0.35f) : Color::white();
        if (!label) return;
        const game::TextMesh* name = e->nameOverlay.get();
        const bool shownName = name && name->gameObject()->activeInHierarchy() && !name->text.empty();
        label->text = shownName ? name->text : std::string();
        if (name) label->color = name->color;
    }
};

void AttachView(Scene& scene, game::Entity& actor, float labelHeight) {
    GameObject* root = actor.gameObject();
    GameObject* bodyObject = scene.CreateGameObject("View", root->transform());
    auto* body = bodyObject->AddComponent<SpriteRenderer>();
    body->sortingLayerName = "Character";
    GameObject* labelObject = scene.CreateGameObject("ViewName", root->transform());
    labelObject->transform()->SetLocalPosition({0, labelHeight, 0});
    auto* label = labelObject->AddComponent<TextRenderer>();
    label->fontSize = 34;
    label->anchor = TextAnchor::LowerCenter;
    label->sortingLayerName = "Overlay";
    auto* view = root->AddComponent<ActorView>();
    view->actor = &actor;
    view->body = body;
    view->label = label;
}

// Gives each monster and summon near the player its view once it is stepped, also those that come back after a
// death or are spawned later by the map's spawners.
class ActorViews final : public Component {
public:
    void LateUpdate() override {
        game::EntitySystem* system = game::EntitySystem::Get();
        if (!system) return;
        for (game::Entity* e : system->insideActors()) {
            if (!e || e->GetComponent<ActorView>()) continue;
            if (auto* monster = dynamic_cast<game::Monster*>(e))
                AttachView(*scene(), *monster, monster->isBoss ? 2.6f : 1.5f);
            else if (dynamic_cast<game::Summon*>(e))
                AttachView(*scene(), *e, 1.5f);
        }
    }
};

}  // namespace

void SpawnFieldActors(Scene& scene, game::Player& tamer) {
    // The prototypes name the actor layers the first time one is made.
    Object::Destroy(game::ScriptableMonster::Instance().InstantiateSummon());
    // The tamer's two monsters, both attached: they come out beside it on the first frames, one per automatic
    // pass of the idle screen.
    game::ScriptableMonster& monsters = game::ScriptableMonster::Instance();
    for (int32_t key : {1, 4}) {
        if (const game::MonsterInfo* info = monsters.GetMonsterInfo(key))
            tamer.AddSummonItem(*info, 1, false, 0, false);
    }
    tamer.SetAttachSummonSlotItemSetting(0, 1);
    tamer.SetAttachSummonSlotItemSetting(1, 4);
    // The map's mob spawners bring the monsters out through the stage manager as the player walks in.
    scene.CreateGameObject("ActorViews")->AddComponent<ActorViews>();
    Log::Info("Field actors: {} attached summons", tamer.attachSummons.size());
}

}  // namespace tamer_app
