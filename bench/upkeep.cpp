// One frame of the idle-screen component's upkeep in the default field: the save timer, the server-clock watch
// and the event-list timer, with and without the automatic-play pass (which runs every 0.2 s) over the local
// player and 20 other players' characters, each with five skills and a living target out of reach.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/core/player/player.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/core/skills/skill_slot.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/stage/stage_manager.hpp"

using namespace game;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The constructor builds the whole field and each Tick runs one Update on it. The static managers
// are reset at both ends, so one benchmark never sees the objects of another.
struct Field {
    engine::Scene* scene;
    UICameraOff* off = nullptr;
    ScriptableSkill skill;

    explicit Field(int others) {
        engine::SceneManager::ResetForTests();
        engine::Time::ResetForTests();
        StageManager::ResetForTests();
        scene = &engine::SceneManager::CreateScene("Bench");
        skill.castRange = 1;
        Monster* monster = scene->CreateGameObject("Monster")->AddComponent<Monster>();
        // Players stand at x = 0 to 20, so even the nearest is 30 units from this target, well
        // beyond the cast range of 1.
        monster->transform()->SetPosition({50, 0, 0});
        monster->Health = 100;
        // Runs others + 1 times: index 0 becomes the local player, the rest go to the stage
        // manager. With 20 others that makes 21 players and 105 skill slots.
        for (int i = 0; i <= others; ++i) {
            auto* p = scene->CreateGameObject("Player")->AddComponent<Player>();
            p->transform()->SetPosition({static_cast<float>(i), 0, 0});
            for (int k = 0; k < 5; ++k) p->skills.emplace_back(skill);
            p->SetTarget(monster);
            if (i == 0)
                Player::localPlayer = p;
            else
                StageManager::Instance().otherPlayers.emplace_back(p);
        }
        off = scene->CreateGameObject("UICameraOff")->AddComponent<UICameraOff>();
    }
    ~Field() {
        // Cleared before the scenes are reset, so the static pointer never refers to a destroyed
        // player.
        Player::localPlayer = nullptr;
        StageManager::ResetForTests();
        engine::SceneManager::ResetForTests();
    }
    void Tick(bool pass) {
        engine::Time::BeginFrame(kFrame);
        // Both timers are set again before each Update, so an iteration does not depend on how
        // many ran before it. A value of 1.0 is past the 0.2 s interval and makes the pass due; 0
        // plus one frame of 1/60 s is not.
        off->autoSaveTimer = 0;
        off->autoSkillTime = pass ? 1.0f : 0.0f;
        off->Update();
    }
};

void BM_UpkeepTick(benchmark::State& state) {
    Field field(20);
    for (auto _ : state) field.Tick(false);
    // A rate is the count divided by the elapsed time, and kInvert turns it over into seconds per
    // iteration: 1,000,000 iterations in 0.5 s give 0.0000005.
    state.counters["seconds_per_tick"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpkeepTick)->Unit(benchmark::kNanosecond);

void BM_UpkeepTickWithAutomaticPlayPass(benchmark::State& state) {
    Field field(20);
    // The flag is static and outlives the field, so it is put back after the loop for whichever
    // benchmark runs next.
    UICameraOff::CameraOff = true;
    for (auto _ : state) field.Tick(true);
    UICameraOff::CameraOff = false;
    state.counters["seconds_per_tick"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpkeepTickWithAutomaticPlayPass)->Unit(benchmark::kMicrosecond);

}  // namespace
