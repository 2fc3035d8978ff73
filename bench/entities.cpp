#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/monster_field.hpp"
#include "bench/samples.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/frame_loop.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/entity/damage_effect_controller.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/entity/health_point_progress_bar.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"

namespace {

using namespace game;

constexpr int kFrames = 1000;
constexpr double kFrameDelta = 1.0 / 60.0;

// An actor that walks back and forth near where it stands and keeps a regenerating buff going.
class WalkingActor : public Entity {
public:
    engine::Vector2 home;
    int steps = 0;
    EntityState UpdateState() override { return IsMoving() ? EntityState::MOVING : EntityState::IDLE; }
    void UpdateControl() override {
        if (++steps % 90 == 0 && agent)
            agent->SetDestination(home + engine::Vector2(steps % 180 == 0 ? 2.0f : -2.0f, 1));
    }
    double HealthRecovery() const override { return 1; }
};

ScriptableCharacterSprites MakeSprites() {
    ScriptableCharacterSprites s;
    for (int t = 0; t < kAnimationTypeCount; ++t)
        for (int i = 0; i < 4; ++i)
            s.spriteInfos[static_cast<size_t>(t)].sprites.push_back({"actor#" + std::to_string(i)});
    return s;
}

// One headless world with the local player at the origin and actors at the given distance from it.
class Field {
public:
    Field() : wall_(engine::ManualWallClock::FromEpochSeconds(1704067200)) {
        engine::SceneManager::ResetForTests();
        engine::Clock::SetGameClock(&clock_);
        engine::Clock::SetWallClock(&wall_);
        engine::Time::ResetForTests();
        ObserverManager::ResetForTests();
        scene_ = &engine::SceneManager::CreateScene("Field");
        engine::GameObject* go = scene_->CreateGameObject("Tamer");
        Player::localPlayer = go->AddComponent<Player>();
    }
    ~Field() {
        Player::localPlayer = nullptr;
        engine::SceneManager::ResetForTests();
        engine::Clock::ResetForTests();
        ObserverManager::ResetForTests();
    }

    void AddActors(int count, float distance) {
        for (int i = 0; i < count; ++i) {
            const float angle = static_cast<float>(i) * 0.37f;
            engine::Vector2 at(distance * std::cos(angle), distance * std::sin(angle));
            engine::GameObject* go = scene_->CreateGameObject("Actor");
            go->SetActive(false);
            go->transform()->SetPosition({at.x, at.y, 0});
            go->AddComponent<NavMeshAgent2D>();
            engine::GameObject* body = scene_->CreateGameObject("Body", go->transform());
            body->AddComponent<engine::SpriteRenderer>();
            body->AddComponent<AnimationController>()->SpriteData = &sprites_;
            engine::GameObject* bar = scene_->CreateGameObject("HealthBar", go->transform());
            auto* actor = go->AddComponent<WalkingActor>();
            actor->home = at;
            actor->UIHealthBar = bar->AddComponent<HealthPointProgressBar>();
            actor->damageEffectController = go->AddComponent<DamageEffectController>();
            // Set up as the game's actors are: the actor steps its own bar.
            actor->Initalize();
            go->SetActive(true);
        }
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            clock_.Advance(kFrameDelta);
            wall_.Advance(std::chrono::milliseconds(17));
            loop_.Step(kFrameDelta);
        }
    }

private:
    engine::ManualClock clock_;
    engine::ManualWallClock wall_;
    engine::FrameLoop loop_;
    engine::Scene* scene_ = nullptr;
    ScriptableCharacterSprites sprites_ = MakeSprites();
};

double PeakMemoryMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Seconds for kFrames frames of a field, after the actors have woken or fallen asleep.
double RunField(int nearCount, int farCount) {
    Field field;
    field.AddActors(nearCount, 10.0f);
    field.AddActors(farCount, 60.0f);
    field.Step(120);
    const double start = bench::ThreadSeconds();
    field.Step(kFrames);
    return bench::ThreadSeconds() - start;
}

void BM_Entities(benchmark::State& state) {
    const int nearCount = static_cast<int>(state.range(0));
    const int farCount = static_cast<int>(state.range(1));
    for (auto _ : state) {
        const double seconds = RunField(nearCount, farCount);
        state.SetIterationTime(seconds);
    }
    state.counters["entities"] = nearCount + farCount;
    state.counters["frames"] = kFrames;
    state.counters["peak_MB"] = PeakMemoryMegabytes();
}

// Both fields, interleaved so machine noise falls on both alike: the crowded field's cost over the cost of its
// near actors alone, from the medians of this run. The Time column is one crowded run of kFrames frames.
void BM_EntitiesFarRatio(benchmark::State& state) {
    std::vector<double> alone;
    std::vector<double> crowd;
    for (auto _ : state) {
        double a = 0;
        double c = 0;
        if (alone.size() % 2 == 0) {
            a = RunField(20, 0);
            c = RunField(20, 380);
        } else {
            c = RunField(20, 380);
            a = RunField(20, 0);
        }
        alone.push_back(a);
        crowd.push_back(c);
        state.SetIterationTime(c);
    }
    const double aloneMedian = bench::Median(alone);
    const double crowdMedian = bench::Median(crowd);
    state.counters["alone_us_per_frame"] = aloneMedian / kFrames * 1e6;
    state.counters["crowd_us_per_frame"] = crowdMedian / kFrames * 1e6;
    state.counters["ratio"] = aloneMedian > 0 ? crowdMedian / aloneMedian : 0;
    state.counters["peak_MB"] = PeakMemoryMegabytes();
}

// Seconds of kFrames frames: 20 wandering monsters near the walking tamer and 10 whose distance crosses the
// 25-unit line as it walks, with or without 370 more far away.
double RunWanderers(bool crowd) {
    bench::MonsterField field;
    field.AddMonsters(20, 8.0f, 101, false);
    field.AddMonsters(10, 24.0f, 101, false);
    if (crowd) field.AddMonsters(370, 45.0f, 101, false);
    field.Step(120, true, false);
    const double start = bench::ThreadSeconds();
    field.Step(kFrames, true, false);
    return bench::ThreadSeconds() - start;
}

// Far monsters (real components, wandering) against the near ones alone; interleaved, medians.
void BM_MonstersFarRatio(benchmark::State& state) {
    std::vector<double> alone;
    std::vector<double> crowd;
    for (auto _ : state) {
        const bool first = alone.size() % 2 == 0;
        const double a0 = first ? RunWanderers(false) : 0;
        const double c = RunWanderers(true);
        const double a = first ? a0 : RunWanderers(false);
        alone.push_back(a);
        crowd.push_back(c);
        state.SetIterationTime(c);
    }
    state.counters["alone_us_per_frame"] = bench::Median(alone) / kFrames * 1e6;
    state.counters["crowd_us_per_frame"] = bench::Median(crowd) / kFrames * 1e6;
    state.counters["ratio"] = bench::Median(alone) > 0 ? bench::Median(crowd) / bench::Median(alone) : 0;
}

}  // namespace

BENCHMARK(BM_Entities)->Args({20, 0})->Args({20, 380})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntitiesFarRatio)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonstersFarRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
