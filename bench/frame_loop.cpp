/*
 * Times FrameLoop::Step over a scene whose objects carry three small components each. Global scene
 * and time state is reset before the scene is built, one untimed step follows, and then each
 * benchmark iteration is one frame. Follower reads its object's Mover through a Ref, so the load
 * includes access across components as well as plain field updates.
 */
#include "engine/core/frame_loop.hpp"

#include <benchmark/benchmark.h>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace {

using namespace engine;

// Small per-frame work, like a typical behaviour reading time and its own state.
struct Mover : Component {
    float speed = 1.0f;
    float travelled = 0.0f;
    void Update() override { travelled += speed * Time::deltaTime(); }
    void LateUpdate() override { speed = travelled > 100.0f ? -speed : speed; }
};
struct Ticker : Component {
    int ticks = 0;
    int late = 0;
    void Update() override { ++ticks; }
    // Adds one on odd ticks only: after five frames late is 3.
    void LateUpdate() override { late += ticks & 1; }
};
struct Follower : Component {
    Ref<Mover> target;
    float seen = 0.0f;
    void Update() override {
        // The target is assigned after AddComponent returns, so the Ref may still be unset here.
        if (target) seen = target->travelled;
    }
    // While a target is set, Update overwrites seen, so the halving does not build up over frames.
    void LateUpdate() override { seen *= 0.5f; }
};

void BM_FrameLoop(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    SceneManager::ResetForTests();
    Time::ResetForTests();
    Scene& scene = SceneManager::CreateScene("Bench");
    for (int i = 0; i < objects; ++i) {
        GameObject* go = scene.CreateGameObject("Actor");
        auto* m = go->AddComponent<Mover>();
        go->AddComponent<Ticker>();
        go->AddComponent<Follower>()->target = m;
    }
    FrameLoop loop;
    loop.Step(1.0 / 60.0);  // Start calls and list pruning happen in the first frame
    for (auto _ : state) loop.Step(1.0 / 60.0);
    const double processed = static_cast<double>(state.iterations()) * objects;
    state.SetItemsProcessed(static_cast<int64_t>(processed));
    state.counters["objects"] = objects;
    // Inverting the rate gives time per object and frame: a 2 ms step over 10,000 objects reads as
    // 200 ns.
    state.counters["time_per_object"] =
        benchmark::Counter(processed, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    SceneManager::ResetForTests();
}

}  // namespace

BENCHMARK(BM_FrameLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);
