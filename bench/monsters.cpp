#include <benchmark/benchmark.h>

#include <vector>

#include "bench/monster_field.hpp"
#include "bench/samples.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/frame_loop.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/entity/name_label_layout.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/skills/kinds/spawn_spirit_skill.hpp"
#include "game/stage/stage_manager.hpp"

namespace {

using namespace game;

constexpr int kFrames = 1000;

// The tamer, two summons and a spirit against 300 monsters that chase, fight, die and come back, per frame;
// beside the same field with the monsters idle (not fighting, nothing struck).
void BM_FieldBattle(benchmark::State& state) {
    const bool fight = state.range(0) != 0;
    std::vector<double> runs;
    for (auto _ : state) {
        bench::MonsterField field;
        field.AddCompanions();
        field.AddMonsters(300, 3.0f, fight ? 104 : 101, fight);
        field.Step(60, false, fight);
        const double start = bench::ThreadSeconds();
        field.Step(kFrames, false, fight);
        const double seconds = bench::ThreadSeconds() - start;
        runs.push_back(seconds);
        state.SetIterationTime(seconds);
        state.counters["alive_at_end"] = field.AliveMonsters();
        state.counters["respawns"] = field.Respawns();
    }
    state.counters["ms_per_frame"] = bench::Median(runs) / kFrames * 1e3;
}

// 100 monsters crowding the standing tamer, pushed apart as they close in, per frame.
void BM_CrowdOneTarget(benchmark::State& state) {
    std::vector<double> runs;
    for (auto _ : state) {
        bench::MonsterField field;
        field.AddMonsters(100, 8.0f, 104, true);
        const double start = bench::ThreadSeconds();
        field.Step(kFrames, false, false);
        const double seconds = bench::ThreadSeconds() - start;
        runs.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["us_per_frame"] = bench::Median(runs) / kFrames * 1e6;
}

// The pass that keeps the names over the actors apart, over the crowded field of 300 monsters (and of 100 and 600,
// to show how it grows) with every name and the tamer's and its summons' shown, the monsters fighting: the time of
// the pass alone, per frame.
void BM_NameLabels(benchmark::State& state) {
    const int monsters = static_cast<int>(state.range(0));
    std::vector<double> runs;
    for (auto _ : state) {
        bench::MonsterField field;
        field.AddCompanions();
        field.AddMonsters(monsters, 3.0f, 104, true);
        field.ShowMonsterNames();
        field.Step(60, false, false);
        const std::vector<Entity*> actors = field.Actors();
        double seconds = 0;
        for (int frame = 0; frame < kFrames / 10; ++frame) {
            field.Step(1, false, false);
            const double start = bench::ThreadSeconds();
            NameLabelLayout::Arrange(actors, bench::MonsterField::kFrameDelta);
            seconds += bench::ThreadSeconds() - start;
        }
        runs.push_back(seconds);
        state.SetIterationTime(seconds);
        state.counters["labels"] = static_cast<double>(actors.size());
    }
    state.counters["us_per_frame"] = bench::Median(runs) / (kFrames / 10) * 1e6;
}

}  // namespace

BENCHMARK(BM_NameLabels)->Arg(100)->Arg(300)->Arg(600)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FieldBattle)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CrowdOneTarget)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
