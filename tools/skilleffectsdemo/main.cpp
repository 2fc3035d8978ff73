// Shows the sample skill effects on a tamer and a slime: the cast spark at the tamer's effect mount, the focus
// aura of a buff following the tamer, a heal burst on the tamer and the poison cloud of a poison field on the
// slime, in a window (or headless), for screenshots.
//   tamer-skilleffectsdemo [--headless] [--frames N] [--screenshot FILE.png]
#include <cstdio>
#include <memory>

#include "engine/assets/resources.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/core/skills/buff.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/skills/definitions/damage_skill.hpp"
#include "game/skills/effects/skill_components.hpp"
#include "game/skills/kinds/dot_fixed_range_skill.hpp"
#include "tools/demo_common/demo_harness.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;

// With 24 frames the script in main ends at index 23, nine steps after the heal burst at index 14,
// so the burst is caught while still young.
constexpr int kShotFrame = 24;

// A monster-kind actor with a body sprite and an effect mount at its chest.
game::Monster* MakeActor(engine::Scene& scene, const char* name, Vector3 at, const char* body) {
    // The root marks where the actor stands. The body and the mount are its children, so they move
    // along with it: for the tamer at (-0.8, 0, 0) the mount ends up at (-0.8, 0.6, 0).
    GameObject* go = scene.CreateGameObject(name);
    go->transform()->SetPosition(at);
    auto* actor = go->AddComponent<game::Monster>();
    GameObject* sprite = scene.CreateGameObject("Body", go->transform());
    sprite->transform()->SetLocalPosition({0, 0.5f, 0});
    auto* r = sprite->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(body);
    r->sortingLayerName = "Character";
    GameObject* mount = scene.CreateGameObject("EffectMount", go->transform());
    mount->transform()->SetLocalPosition({0, 0.6f, 0});
    actor->_effectMount = mount->transform();
    actor->Health = 100;
    return actor;
}

}  // namespace

int main(int argc, char** argv) {
    demo::DemoOptions options;
    if (!demo::ParseDemoArguments(argc, argv, options, {}, kShotFrame)) {
        std::fprintf(stderr, "usage: %s [--headless] [--frames N] [--screenshot FILE.png]\n",
                     argc > 0 ? argv[0] : "tamer-skilleffectsdemo");
        return 2;
    }
    // Declared before the harness, so it is destroyed after it and the game clock stays valid
    // while the scene is torn down. Time moves only by the Advance call in the frame callback.
    engine::ManualClock clock;
    engine::Clock::SetGameClock(&clock);
    engine::Random::InitState(7);
    std::unique_ptr<demo::DemoHarness> harness =
        demo::DemoHarness::Open("tamer-skilleffectsdemo", "Tamer skill effects", options);
    if (!harness) return 1;
    engine::Scene& scene = harness->scene();
    // The components have to be known before any skill effect that uses them is spawned.
    game::RegisterSkillComponents();

    // The view is centred at x = 0.5, midway between the tamer at -0.8 and the slime at 1.8.
    demo::AddFieldView(scene, {0.5f, 0.8f, -10}, 2.2f, {0.5f, 0.8f, 0});

    std::vector<std::string> problems;
    // Problems are printed but do not stop the run; a skill that is needed and missing is caught
    // by the check further down.
    game::ScriptableSkill::LoadSkills((engine::Resources::contentRoot() / "skills").string(), problems);
    for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    // This skill is made in code rather than loaded. It goes into the dictionary under its own key
    // because TargetSpawnEffect is given just the key, and the dictionary's shared pointer keeps
    // it alive.
    auto heal = std::make_shared<game::HealSkill>();
    heal->_intKey = 9101;
    heal->effectPath = "skills/HealBurst";
    game::ScriptableSkill::dict()[heal->_intKey] = heal;

    game::Monster* tamer = MakeActor(scene, "Tamer", {-0.8f, 0, 0}, "sprites/characters/hero#idle_0");
    game::Monster* slime = MakeActor(scene, "Slime", {1.8f, 0, 0}, "sprites/characters/slime#idle_0");
    // The tamer looks right, towards the slime at the greater x, and has it as its target before
    // any skill is applied.
    tamer->lookDirection = engine::Vector2::right();
    tamer->SetTarget(slime);
    const game::ScriptableSkill* strike = game::ScriptableSkill::FindByName("PlayerStrike");
    // The cast also gives null when the skill exists but is not a buff, and the check below then
    // ends the run.
    const auto* focus = dynamic_cast<const game::BuffSkill*>(game::ScriptableSkill::FindByName("PlayerFocus"));
    const game::ScriptableSkill* poison = game::ScriptableSkill::FindByName("PlayerPoisonField");
    if (!strike || !focus || !poison) return 1;

    int frame = 0;
    harness->Run([&] {
        // The switch sees the count before it is raised, so the first call is index 0 and does
        // nothing: the scene gets one frame before the effects start.
        switch (frame++) {
            case 1:
                tamer->RpcCastingSkillAnimation(tamer, strike->_intKey, 1, {});
                tamer->AddOrRefreshBuff(game::Buff(*focus), false);
                poison->ApplySkill(tamer, 1, nullptr);
                break;
            // Thirteen steps after the cast, about 0.22 s of game time, so the burst is at an
            // earlier stage than the other effects in the screenshot.
            case 14:
                tamer->TargetSpawnEffect(heal->_intKey, false, tamer);
                break;
            default:
                break;
        }
        // Moves game time by the same step each frame, so the effects' timing does not depend on
        // how fast the machine draws.
        clock.Advance(1.0 / 60.0);
    });
    return harness->SaveScreenshot();
}
