// Shows two monsters with their health bars and element icons and the floating numbers of a few hits (a three-hit
// skill and a critical hit on one, a miss on the other) and of a heal on the tamer beside them, in a window (or
// headless), for screenshots.
//   tamer-combatdisplaydemo [--headless] [--frames N] [--screenshot FILE.png]
#include <cstdio>
#include <memory>

#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/lighting.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/core/entity/damage_effect_controller.hpp"
#include "game/core/entity/health_point_progress_bar.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/skills/ui/display/combat_display_components.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "tools/demo_common/demo_harness.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vector3;

// Ten frames after the last scripted step, the critical hit at frame 30, so every step falls
// before it.
constexpr int kShotFrame = 40;
// The key main registers the skill under and the first hit names; both uses have to agree.
constexpr int32_t kThreeHitSkill = 9001;

// Position and scale are local to the parent. The renderer is returned so that a caller can change
// what was set here, as MakeActor does with the sorting layer.
engine::SpriteRenderer* AddSprite(engine::Scene& scene, const char* name, engine::Transform* parent, const char* sprite,
                                  Vector3 at, Vector3 scale, Color color, int order) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(sprite);
    r->color = color;
    r->sortingLayerName = "WorldUI";
    r->sortingOrder = order;
    return r;
}

// An actor with a body sprite, an anchor for its numbers and a damage-effect controller.
template <typename T>
T* MakeActor(engine::Scene& scene, const char* name, Vector3 at, const char* body) {
    // T needs the two damage-effect members assigned below, and Initialize has to accept a pointer
    // to it.
    GameObject* go = scene.CreateGameObject(name);
    go->transform()->SetPosition(at);
    T* actor = go->AddComponent<T>();
    AddSprite(scene, "Body", go->transform(), body, {0, 0.5f, 0}, {1, 1, 1}, Color::white(), 0)->sortingLayerName =
        "Character";
    // The numbers hang from a node of their own, 2.3 above the actor's origin, so they follow the
    // actor when it moves.
    GameObject* anchor = scene.CreateGameObject("DamageAnchor", go->transform());
    anchor->transform()->SetLocalPosition({0, 2.3f, 0});
    actor->damageEffectControllerPos = anchor->transform();
    GameObject* holder = scene.CreateGameObject("DamageController", anchor->transform());
    actor->damageEffectController = holder->AddComponent<game::DamageEffectController>();
    // Comes last, when the actor already has its anchor and its controller.
    actor->damageEffectController->Initialize(actor);
    return actor;
}

// The bar: a dark back, the trailing fill and the fill, each a left-pivoted strip, and the element icon at its
// left end.
game::HealthPointProgressBar* MakeHealthBar(engine::Scene& scene, game::Entity& actor) {
    // The root is a child of the actor, so the bar moves with it; all parts of the bar are placed
    // relative to this root.
    GameObject* root = scene.CreateGameObject("HealthBar", actor.transform());
    root->transform()->SetLocalPosition({-0.5f, 1.75f, 0});
    auto* bar = root->AddComponent<game::HealthPointProgressBar>();
    AddSprite(scene, "Back", root->transform(), "sprites/common#bar", {-0.03f, 0, 0}, {2.12f, 1.6f, 1},
              Color(0.08f, 0.08f, 0.1f, 0.9f), 20);
    // The strip sits under an empty node, and the bar is given the node. A scale put on the node
    // multiplies the strip's own: 0.42 on the node draws the strip 0.42 * 2 = 0.84 sprite widths
    // wide.
    GameObject* trail = scene.CreateGameObject("Trail", root->transform());
    AddSprite(scene, "Strip", trail->transform(), "sprites/common#bar", {}, {2, 1, 1}, Color(1, 0.85f, 0.35f), 21);
    GameObject* fill = scene.CreateGameObject("Fill", root->transform());
    AddSprite(scene, "Strip", fill->transform(), "sprites/common#bar", {}, {2, 1, 1}, Color(0.86f, 0.16f, 0.14f), 22);
    bar->FillTransform = fill->transform();
    bar->FillAnimationTransform = trail->transform();
    // Sorting order 23 puts the icon over the back (20), the trail (21) and the fill (22). Its
    // picture is chosen later, through SetElementIcon.
    bar->sp_element = AddSprite(scene, "Element", root->transform(), "", {-0.18f, 0, 0}, {1, 1, 1}, Color::white(), 23);
    actor.UIHealthBar = bar;
    return bar;
}

}  // namespace

// Sets up the scene once, then plays a fixed script of hits by frame number. Exit code 2 means bad
// arguments and 1 that the harness did not open; otherwise the result of SaveScreenshot is
// returned.
int main(int argc, char** argv) {
    demo::DemoOptions options;
    if (!demo::ParseDemoArguments(argc, argv, options, {}, kShotFrame)) {
        std::fprintf(stderr, "usage: %s [--headless] [--frames N] [--screenshot FILE.png]\n",
                     argc > 0 ? argv[0] : "tamer-combatdisplaydemo");
        return 2;
    }
    // Game time moves only by the Advance at the end of each frame, so the picture does not depend
    // on the machine's speed. Declared before the harness, the clock also outlives it.
    engine::ManualClock clock;
    engine::Clock::SetGameClock(&clock);
    // A fixed seed makes the engine's random draws repeat from run to run.
    engine::Random::InitState(7);
    std::unique_ptr<demo::DemoHarness> harness =
        demo::DemoHarness::Open("tamer-combatdisplaydemo", "Tamer damage numbers", options);
    if (!harness) return 1;
    engine::Scene& scene = harness->scene();
    game::RegisterCombatDisplayComponents();

    demo::AddFieldView(scene, {0.8f, 1.6f, -10}, 3.2f, {0.8f, 1.0f, 0});

    scene.CreateGameObject("GameUIManager")->AddComponent<game::GameUIManager>();
    // The list belongs to a shared instance, so it is emptied first and then holds exactly the
    // seven icons element_0 to element_6.
    game::ScriptableMonster::Instance().elementIcons.clear();
    for (int i = 0; i < 7; ++i)
        game::ScriptableMonster::Instance().elementIcons.push_back({"sprites/common#element_" + std::to_string(i)});
    auto skill = std::make_shared<game::ScriptableSkill>();
    skill->_intKey = kThreeHitSkill;
    // At 60 frames a second, 0.12 s is about 7 frames, so the third of three hits comes some 14
    // frames after the first, well before frame 40.
    skill->hitDivDelay = 0.12f;
    // Registered before the first hit, which passes just the key and not the skill itself.
    game::ScriptableSkill::dict()[kThreeHitSkill] = skill;

    // The tamer is built as a Monster too, since the demo needs no more of it than a body and a
    // damage-effect controller; it gets no health bar.
    game::Monster* tamer = MakeActor<game::Monster>(scene, "Tamer", {-2.0f, 0, 0}, "sprites/characters/hero#idle_0");
    game::Monster* slime = MakeActor<game::Monster>(scene, "Slime", {0.8f, 0, 0}, "sprites/characters/slime#idle_0");
    game::Monster* bat = MakeActor<game::Monster>(scene, "Bat", {3.6f, 0, 0}, "sprites/characters/bat_blob#idle_0");
    game::HealthPointProgressBar* bar = MakeHealthBar(scene, *slime);
    bar->SetHealthPoint(100, 100);
    bar->SetElementIcon(game::ScriptableMonster::Instance().GetElementIcon(game::ElementType::grass));
    game::HealthPointProgressBar* batBar = MakeHealthBar(scene, *bat);
    batBar->SetHealthPoint(80, 100);
    batBar->SetElementIcon(game::ScriptableMonster::Instance().GetElementIcon(game::ElementType::dark));

    const engine::Vector2 right{1, 0};
    int frame = 0;
    harness->Run([&] {
        using game::DamageEffectType;
        // Tests the count before raising it, so the first call is frame 0. The cases do not stand
        // in time order: they run at 2, 24, 27 and 30.
        switch (frame++) {
            case 2:  // three hits of 300, 0.12 s apart
                // The damage passed is the total: 900 over 3 hits gives 300 each. The bar is set
                // by hand, as the demo changes no real health.
                slime->damageEffectController->AddDamageEffectInfo(tamer, 3, kThreeHitSkill, 900,
                                                                   DamageEffectType::Normal, right, 0);
                bar->SetHealthPoint(85, 100);
                break;
            case 30:  // the trailing fill still shows the lost part at the screenshot
                // A single hit, passed with 0 in place of a skill key.
                slime->damageEffectController->AddDamageEffectInfo(tamer, 1, 0, 12345, DamageEffectType::Crit, right,
                                                                   0);
                bar->SetHealthPoint(42, 100);
                break;
            case 24:
                // The tamer is both the source and the target of its heal.
                tamer->damageEffectController->AddDamageEffectInfo(tamer, 1, 0, 250, DamageEffectType::healthHeal,
                                                                   right, 0);
                break;
            case 27:
                // A miss leaves the bat's bar at 80 of 100.
                bat->damageEffectController->AddDamageEffectInfo(tamer, 1, 0, 80, DamageEffectType::Miss, right, 0);
                break;
            default:
                break;
        }
        // Called by hand after the script step and before the clock moves, so a new number gets
        // its first update at the time it was added.
        for (game::Monster* actor : {tamer, slime, bat}) actor->damageEffectController->OnUpdate();
        // Forty frames make 40 / 60, about 0.67 s, of game time.
        clock.Advance(1.0 / 60.0);
    });
    return harness->SaveScreenshot();
}
