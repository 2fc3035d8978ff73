// 100 agents on the generated field map choosing new destinations; figures are per path planned.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/assets/content_root.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/map/map_world.hpp"
#include "engine/map/tiled_format.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/nav/nav_mesh_world.hpp"

using namespace engine;

namespace {

constexpr int kAgents = 100;

// The world the agent and query benchmarks share. Order matters in the constructor: the map is
// built first, because RandomPoint needs both area and nav to place the agents. The fixed seed
// makes the draws repeatable, and the raw pointers are good only until the destructor resets the
// scenes.
struct FieldNav {
    Scene* scene;
    NavMeshWorld* nav;
    Rect area;
    std::vector<NavMeshAgent*> agents;
    std::mt19937 rng{7};

    FieldNav() {
        SceneManager::ResetForTests();
        scene = &SceneManager::CreateScene("Bench");
        TiledMap field = ReadTiledMap(engine::ContentRoot() / "maps" / "field.tmj");
        MapInstance inst = BuildMap(*scene, field);
        area = inst.frame.MapRect(field);
        nav = NavMeshWorld::Get(*scene);
        for (int i = 0; i < kAgents; ++i) {
            GameObject* go = scene->CreateGameObject("agent");
            go->transform()->SetPosition(RandomPoint());
            agents.push_back(go->AddComponent<NavMeshAgent>());
        }
    }
    ~FieldNav() { SceneManager::ResetForTests(); }

    // Draws points in the map's rectangle until the mesh search succeeds and returns the point
    // found on the mesh, not the one drawn. The loop ends only on a hit, so the map must have mesh
    // within reach. Map y goes into the third coordinate, and the braces fix the draw order as x,
    // then y.
    Vector3 RandomPoint() {
        std::uniform_real_distribution<float> x(area.xMin(), area.xMax()), y(area.yMin(), area.yMax());
        NavMeshHit hit;
        for (;;) {
            if (nav->FindClosestPoint({x(rng), 0, y(rng)}, hit, 2)) return hit.position;
        }
    }
};

void BM_NavAgents_Repath(benchmark::State& state) {
    FieldNav f;
    // Targets are drawn before timing starts. With 1600 of them and 100 agents, an agent sees 16
    // different ones before its first comes round again.
    std::vector<Vector3> targets(kAgents * 16);
    for (auto& t : targets) t = f.RandomPoint();
    size_t next = 0;
    for (auto _ : state) {
        for (auto* a : f.agents) a->SetDestination(targets[next++ % targets.size()]);
        f.nav->StepAgents(1.0f / 60);
    }
    // Each iteration counts as 100 paths, so 1 ms per iteration reads as 10 µs; the StepAgents
    // call is included.
    state.counters["per_path"] = benchmark::Counter(static_cast<double>(state.iterations()) * kAgents,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_NavMesh_FindClosestPoint(benchmark::State& state) {
    FieldNav f;
    std::uniform_real_distribution<float> x(f.area.xMin(), f.area.xMax()), y(f.area.yMin(), f.area.yMax());
    std::vector<Vector3> points(1000);
    // Unlike RandomPoint's results, these are not moved onto the mesh, so queries can also start
    // off it.
    for (auto& p : points) p = {x(f.rng), 0, y(f.rng)};
    size_t i = 0;
    NavMeshHit hit;
    for (auto _ : state) benchmark::DoNotOptimize(f.nav->FindClosestPoint(points[i++ % points.size()], hit, 5));
}

// Reading the map and deriving its sources stay outside the loop; only the mesh build, with
// default settings, is timed.
void BM_NavMesh_BuildField(benchmark::State& state) {
    TiledMap field = ReadTiledMap(engine::ContentRoot() / "maps" / "field.tmj");
    NavMeshSources src = MapCollision::Of(field).ToNavSources();
    for (auto _ : state) benchmark::DoNotOptimize(NavMeshData::Build(src, {}));
}

}  // namespace

BENCHMARK(BM_NavAgents_Repath)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NavMesh_FindClosestPoint);
BENCHMARK(BM_NavMesh_BuildField)->Unit(benchmark::kMillisecond);
