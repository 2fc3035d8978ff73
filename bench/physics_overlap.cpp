// 1,000 colliders on a field, 300 circle queries per frame; figures are per query.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_world_2d.hpp"

using namespace engine;

namespace {

constexpr int kColliders = 1000;
constexpr int kQueriesPerFrame = 300;
constexpr float kFieldSize = 200;

struct Field {
    Scene* scene;
    PhysicsWorld2D* world;
    std::vector<GameObject*> objects;
    // Seeded with a fixed number, so each run lays out the same field. The benchmarks go on
    // drawing from this generator after the constructor, which gives the static and the moving
    // field the same circles to query.
    std::mt19937 rng{42};

    Field() {
        SceneManager::ResetForTests();
        scene = &SceneManager::CreateScene("Bench");
        world = PhysicsWorld2D::Get(*scene);
        std::uniform_real_distribution<float> pos(0, kFieldSize), r(0.3f, 0.8f);
        for (int i = 0; i < kColliders; ++i) {
            GameObject* go = scene->CreateGameObject("c");
            // Layers go round 0 to 3, 250 colliders each. The circle queries' mask takes layers 1
            // and 2, so 500 of the 1,000 can match. Every tenth object is a box, and those indices
            // are even: 0, 20, 40 land on layer 0 and 10, 30, 50 on layer 2.
            go->layer = i % 4;
            go->transform()->SetPosition({pos(rng), pos(rng), 0});
            if (i % 10 == 0) {
                auto* b = go->AddComponent<BoxCollider2D>();
                b->SetSize({1, 1});
            } else {
                go->AddComponent<CircleCollider2D>()->SetRadius(r(rng));
            }
            objects.push_back(go);
        }
    }
    ~Field() { SceneManager::ResetForTests(); }
};

void RunQueries(benchmark::State& state, bool moving) {
    Field f;
    std::uniform_real_distribution<float> pos(0, kFieldSize), radius(1, 6), step(-0.1f, 0.1f);
    std::vector<Vector2> points(kQueriesPerFrame);
    std::vector<float> radii(kQueriesPerFrame);
    for (int i = 0; i < kQueriesPerFrame; ++i) points[i] = {pos(f.rng), pos(f.rng)}, radii[i] = radius(f.rng);
    // Made once before the timed loop and handed to every query, so the loop body creates no
    // result vector of its own.
    std::vector<Collider2D*> buffer(60);
    int64_t found = 0;
    for (auto _ : state) {
        if (moving) {
            // A third of the actors walk a little each frame.
            for (size_t i = 0; i < f.objects.size(); i += 3) {
                Vector3 p = f.objects[i]->transform()->position();
                f.objects[i]->transform()->SetPosition({p.x + step(f.rng), p.y + step(f.rng), 0});
            }
            // Carries the new positions into the physics world before the queries read it. The
            // moves and this call are inside the timed loop, so the moving field's per-query
            // figure includes a 300th of their cost.
            f.world->SyncTransforms();
        }
        for (int q = 0; q < kQueriesPerFrame; ++q)
            found += f.world->OverlapCircle(points[q], radii[q], buffer, (1 << 1) | (1 << 2));
        benchmark::DoNotOptimize(found);
    }
    // A rate turned upside down, which gives seconds per query: 1,000 iterations taking 3 s are
    // 300,000 queries, shown as 10 microseconds.
    state.counters["per_query"] = benchmark::Counter(static_cast<double>(state.iterations()) * kQueriesPerFrame,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hits_per_query"] =
        static_cast<double>(found) / (static_cast<double>(state.iterations()) * kQueriesPerFrame);
}

void BM_OverlapCircle_StaticField(benchmark::State& state) { RunQueries(state, false); }
void BM_OverlapCircle_MovingField(benchmark::State& state) { RunQueries(state, true); }

void BM_LinecastAll_Projectiles(benchmark::State& state) {
    Field f;
    // Each end lies at most 2.5 units from its start on either axis, so no segment is longer than
    // about 3.54 units.
    std::uniform_real_distribution<float> pos(0, kFieldSize), dir(-2.5f, 2.5f);
    std::vector<std::pair<Vector2, Vector2>> segments(kQueriesPerFrame);
    for (auto& s : segments) {
        s.first = {pos(f.rng), pos(f.rng)};
        s.second = s.first + Vector2{dir(f.rng), dir(f.rng)};
    }
    size_t found = 0;
    for (auto _ : state) {
        for (const auto& s : segments) found += f.world->LinecastAll(s.first, s.second).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["per_query"] = benchmark::Counter(static_cast<double>(state.iterations()) * kQueriesPerFrame,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

// The Time column is one whole frame of 300 queries; the per_query counter holds the single query.
BENCHMARK(BM_OverlapCircle_StaticField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlapCircle_MovingField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LinecastAll_Projectiles)->Unit(benchmark::kMicrosecond);
