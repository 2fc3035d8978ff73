#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "bench/samples.hpp"
#include "engine/assets/game_object_template.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/frame_loop.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/town/citizen.hpp"
#include "game/town/citizen_spawner.hpp"
#include "game/town/npc.hpp"
#include "game/town/scriptable_npc.hpp"
#include "tests/support/flat_nav_mesh.hpp"

namespace {

using namespace game;

constexpr int kFrames = 1000;
constexpr double kFrameDelta = 1.0 / 60.0;

// A town of the shipped NPCs and citizens around the local player at the origin, on walkable ground: some near,
// some far beyond view.
class Town {
public:
    Town() : wall_(engine::ManualWallClock::FromEpochSeconds(1704067200)) {
        engine::SceneManager::ResetForTests();
        engine::Clock::SetGameClock(&clock_);
        engine::Clock::SetWallClock(&wall_);
        engine::Time::ResetForTests();
        ObserverManager::ResetForTests();
        ScriptableNpc::ResetForTests();
        scene_ = &engine::SceneManager::CreateScene("Town");
        tamer_test::AddFlatNavMesh(*scene_, engine::Rect(-60, -60, 120, 120));
        engine::GameObject* go = scene_->CreateGameObject("Tamer");
        Player::localPlayer = go->AddComponent<Player>();
    }
    ~Town() {
        Player::localPlayer = nullptr;
        engine::SceneManager::ResetForTests();
        engine::Clock::ResetForTests();
        ObserverManager::ResetForTests();
        ScriptableNpc::ResetForTests();
    }

    // Named NPCs (wanderers and speakers) and citizens of one spawner, evenly on a ring at the distance (as far
    // apart as a town's people stand: each NPC's talk area reaches 1.6 units); with npcsOnly no citizens, else
    // every second one is a citizen, who walks about the spawner's area beside the ring.
    void AddPeople(int count, float distance, bool npcsOnly) {
        ScriptableNpc& table = ScriptableNpc::Instance();
        engine::GameObject* area = scene_->CreateGameObject("Area");
        area->transform()->SetPosition({distance, 0, 0});
        auto* box = area->AddComponent<engine::BoxCollider2D>();
        box->SetSize({12, 12});
        auto* spawner = area->AddComponent<CitizenSpawner>();
        spawner->randomMoveProb = 1;
        spawner->Prepare(*box);
        for (int i = 0; i < count; ++i) {
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
            const engine::Vector2 at(distance * std::cos(angle), distance * std::sin(angle));
            if (npcsOnly || i % 2 == 0) {
                const NpcInfo& info = table.npcInfos[static_cast<size_t>(i / 2) % 2];  // the elder and the guide
                engine::GameObject* go = engine::Instantiate(*table.baseNpc, engine::Vector3(at.x, at.y, 0));
                auto* npc = go->GetComponent<Npc>();
                npc->Initalize();
                npc->InitNpcInfo(info, at);
            } else {
                engine::GameObject* go = engine::Instantiate(*table.baseCitizen, engine::Vector3(at.x, at.y, 0));
                go->GetComponent<Citizen>()->InitCitizenInfo(
                    spawner->BuildCitizenInfo(table.citizenSpawnInfos[0], 1.2f), at.x, at.y, spawner);
            }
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
};

// The town people a crowded field holds (50 NPCs and citizens): 10 within view of the player, 8 units away and
// 5 apart, and the other 40 beyond it, 50 units away and 7.9 apart.
constexpr int kNear = 10;
constexpr int kFar = 40;

double RunTown(int nearCount, int farCount, bool farNpcsOnly) {
    Town town;
    town.AddPeople(nearCount, 8.0f, false);
    if (farCount > 0) town.AddPeople(farCount, 50.0f, farNpcsOnly);
    town.Step(120);
    const double start = bench::ThreadSeconds();
    town.Step(kFrames);
    return bench::ThreadSeconds() - start;
}

// The near town people alone against the same with the far ones, interleaved; medians of this run.
// Argument 1: the far ones are NPCs only (no decisions, no walking); 0: half of them are citizens, who keep
// walking out of view.
void BM_TownFarRatio(benchmark::State& state) {
    const bool npcsOnly = state.range(0) == 1;
    std::vector<double> alone;
    std::vector<double> crowd;
    for (auto _ : state) {
        const bool aloneFirst = alone.size() % 2 == 0;
        const double a1 = aloneFirst ? RunTown(kNear, 0, npcsOnly) : 0;
        const double c = RunTown(kNear, kFar, npcsOnly);
        const double a = aloneFirst ? a1 : RunTown(kNear, 0, npcsOnly);
        alone.push_back(a);
        crowd.push_back(c);
        state.SetIterationTime(c);
    }
    const double aloneMedian = bench::Median(alone);
    const double crowdMedian = bench::Median(crowd);
    state.counters["alone_us_per_frame"] = aloneMedian / kFrames * 1e6;
    state.counters["crowd_us_per_frame"] = crowdMedian / kFrames * 1e6;
    state.counters["ratio"] = aloneMedian > 0 ? crowdMedian / aloneMedian : 0;
}

}  // namespace

BENCHMARK(BM_TownFarRatio)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
