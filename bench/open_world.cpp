// The open world's chunk streaming: the tamer walking across the wilds north of the town (chunks switching on and
// off around it, their lamps, props and NPCs coming and going) per frame beside the tamer standing still in the
// same world; and one chunk switch beside reading that chunk's map file alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/samples.hpp"
#include "bench/stage_world.hpp"
#include "engine/assets/content_root.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/frame_loop.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/map/tiled_format.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/stage/world_maps.hpp"
#include "game/startup/ui/play_screen.hpp"
#include "game/town/scriptable_npc.hpp"

namespace {

using namespace game;

constexpr double kFrameDelta = 1.0 / 60.0;
constexpr int kRoundFrames = 600;
// A tamer's walking pace, units per second.
constexpr float kWalkSpeed = 3.5f;

// The town and the wilds, a local player in the open world.
class OpenWorld {
public:
    OpenWorld() : wall_(engine::ManualWallClock::FromEpochSeconds(1704067200)) {
        bench::ResetStageWorld(clock_, wall_);
        ScriptableNpc::ResetForTests();
        scene_ = &engine::SceneManager::CreateScene("OpenWorld");
        PlayWorldOptions options;
        options.mapPaths.clear();
        for (const std::string& path : WorldMapPaths())
            if (path == "maps/town" || path.rfind("maps/wilds_", 0) == 0) options.mapPaths.push_back(path);
        options.withTiles = false;
        options.withPlayField = false;
        maps_ = BuildPlayWorld(*scene_, options);
        engine::GameObject* go = scene_->CreateGameObject("Tamer");
        go->transform()->SetPosition({-200, 200, 0});
        player_ = go->AddComponent<Player>();
        player_->agent = go->AddComponent<NavMeshAgent2D>();
        Player::localPlayer = player_;
        Step(1);
        StageManager::Instance().EnterStageField({-200, 200, 0}, true);
        Step(60);
    }
    ~OpenWorld() {
        Player::localPlayer = nullptr;
        engine::SceneManager::ResetForTests();
        StageManager::ResetForTests();
        MapCustomColliderController::ResetForTests();
        ScriptableNpc::ResetForTests();
        engine::Clock::ResetForTests();
        ObserverManager::ResetForTests();
    }

    // Frames with the tamer put at a point each frame, as its walk would; `walking` moves the point along the
    // loop from the town's middle up the road to the lake and back, else it stays.
    void Frames(int frames, bool walking) {
        for (int i = 0; i < frames; ++i) {
            if (walking) travelled_ += kWalkSpeed * static_cast<float>(kFrameDelta);
            player_->Entity::WarpPosition(OnLoop(travelled_));
            Step(1);
            const std::vector<int32_t>& around = maps_.maps->currentMapChunks;
            const int32_t under = around.empty() ? -1 : around.front();
            if (under != lastChunk_) ++chunksEntered;
            lastChunk_ = under;
        }
    }
    // The tamer jumps to a point and the chunks around it are switched as the next refresh would.
    void SwitchTo(engine::Vector2 at) {
        player_->Entity::WarpPosition(at);
        MapCustomColliderController& maps = *maps_.maps;
        maps.RefreshMapChunks(false);
        maps.RefreshLightChunks(false);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            clock_.Advance(kFrameDelta);
            wall_.Advance(std::chrono::milliseconds(16));
            loop_.Step(kFrameDelta);
        }
    }

private:
    // Up the road from the town's middle (-200, 200) to the lake (-200, 420), then along the wilds' east-west road
    // to (-320, 400) and back the same way.
    static engine::Vector2 OnLoop(float distance) {
        static const std::vector<engine::Vector2> points = {{-200, 200}, {-200, 400}, {-320, 400}};
        float length = 0;
        for (size_t i = 1; i < points.size(); ++i) length += engine::Vector2::Distance(points[i - 1], points[i]);
        float d = std::fmod(distance, 2 * length);
        if (d > length) d = 2 * length - d;
        for (size_t i = 1; i < points.size(); ++i) {
            const float leg = engine::Vector2::Distance(points[i - 1], points[i]);
            if (d <= leg) return points[i - 1] + (points[i] - points[i - 1]) * (d / leg);
            d -= leg;
        }
        return points.back();
    }

    engine::ManualClock clock_;
    engine::ManualWallClock wall_;
    engine::FrameLoop loop_;
    engine::Scene* scene_ = nullptr;
    WorldMaps maps_;
    Player* player_ = nullptr;
    float travelled_ = 0;
    int32_t lastChunk_ = -1;

public:
    // Times the chunk under the tamer changed.
    int chunksEntered = 0;
};

// Walking and standing still in turns, 600 frames a round; per-frame medians of this run. A walk takes the tamer
// over about 35 units a round, so the loop's chunk borders are crossed every few rounds.
void BM_OpenWorldWalkRatio(benchmark::State& state) {
    OpenWorld world;
    bench::Turns turns;
    for (auto _ : state) {
        turns.Round(
            [&] {
                const double start = bench::ThreadSeconds();
                world.Frames(kRoundFrames, true);
                return bench::ThreadSeconds() - start;
            },
            [&] {
                const double start = bench::ThreadSeconds();
                world.Frames(kRoundFrames, false);
                return bench::ThreadSeconds() - start;
            });
        state.SetIterationTime(turns.LastFirst());
    }
    state.counters["walk_us_per_frame"] = turns.FirstMedian() / kRoundFrames * 1e6;
    state.counters["still_us_per_frame"] = turns.SecondMedian() / kRoundFrames * 1e6;
    state.counters["ratio"] = turns.Ratio();
    state.counters["chunks_entered"] = world.chunksEntered;
}
BENCHMARK(BM_OpenWorldWalkRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// One switch between two far chunks (the west hills and the stone field: each time one chunk and its light chunks
// on, the others off) beside reading one chunk's map file alone.
void BM_OpenWorldChunkSwitchRatio(benchmark::State& state) {
    OpenWorld world;
    const auto file = engine::ContentRoot() / "maps" / "wilds_66.tmj";
    const engine::Vector2 west{-330, 300}, east{-70, 420};
    world.SwitchTo(east);
    world.SwitchTo(west);
    bool atWest = true;
    bench::Turns turns;
    for (auto _ : state) {
        turns.Round(
            [&] {
                const double start = bench::ThreadSeconds();
                world.SwitchTo(atWest ? east : west);
                atWest = !atWest;
                return bench::ThreadSeconds() - start;
            },
            [&] {
                const double start = bench::ThreadSeconds();
                engine::TiledMap map = engine::ReadTiledMap(file);
                benchmark::DoNotOptimize(map.layers.size());
                return bench::ThreadSeconds() - start;
            });
        state.SetIterationTime(turns.LastFirst());
    }
    state.counters["switch_ms"] = turns.FirstMedian() * 1e3;
    state.counters["read_ms"] = turns.SecondMedian() * 1e3;
    state.counters["ratio"] = turns.Ratio();
}
BENCHMARK(BM_OpenWorldChunkSwitchRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
