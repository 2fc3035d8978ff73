// A field with ten monster spawners at full count, the tamer amid them, stepped for 1,000 frames (figures per
// frame), and a field switch (leave the field, enter it again and fill every spawner) beside reading the field's map
// file alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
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
#include "engine/physics/collider_2d.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/spawners/uce_area_mob_spawner.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/stage/world_maps.hpp"
#include "game/startup/ui/play_screen.hpp"

namespace {

using namespace game;

// Builds a play world from the field's map, raises its spawners to ten, and times long runs of
// frames, leaving and re-entering the field, and parsing the map file by itself. FieldWorld owns
// the clocks that the engine's global state points to, so its constructor installs them, its
// destructor clears that state, and two of these worlds must not be alive at once. A benchmark
// calls EnterAndFill to enter the field, populate it and place the tamer, then Step to move time
// on. Samples come from steady_clock, apart from the simulated clocks.
constexpr int kFrames = 1000;
constexpr double kFrameDelta = 1.0 / 60.0;

// The meadow field with five more spawners beside its own, the monster records its field record names, and a
// local player standing in it.
class FieldWorld {
public:
    // The reset must come first: it clears the scene manager and installs clock_ and wall_, on
    // which the scene and world made after it run. The fixed wall-clock start gives repeated runs
    // the same simulated time.
    FieldWorld() : wall_(engine::ManualWallClock::FromEpochSeconds(1704067200)) {
        bench::ResetStageWorld(clock_, wall_);
        scene_ = &engine::SceneManager::CreateScene("Field");
        for (int key : {1, 2, 9}) {
            MonsterInfo m;
            m.intKey = key;
            ScriptableMonster::Instance().dict[key] = m;
            CustomMonsterInfo c;
            c.intKey = key;
            c.monsterIntKey = key;
            ScriptableCustomMonster::Instance().dict[key] = c;
        }
        PlayWorldOptions options;
        options.mapPaths = {"maps/field"};
        options.withTiles = false;
        options.withPlayField = false;
        maps_ = BuildPlayWorld(*scene_, options);
        field = maps_.maps->GetFieldMapInfo(1);
        ClientMapEvent& event = *field->mapEvent;
        const size_t authored = event.spawners.size();
        // Cycles through the map's own spawners until there are ten. With five usable ones, n = 0
        // to 4 adds five copies at y - 14 and the loop ends; if one is skipped, a second pass
        // begins placing copies at y + 14. The bound of four passes ends the loop when no spawner
        // can be copied, and with an empty list the modulo by zero is never reached.
        for (size_t n = 0; n < 4 * authored && event.spawners.size() < 10; ++n) {
            auto* original = dynamic_cast<UCE_Area_MobSpawner*>(event.spawners[n % authored].get());
            if (!original || original->isBoss) continue;
            const float shift = n < authored ? -14.0f : 14.0f;
            engine::GameObject* go = scene_->CreateGameObject("extra", original->transform()->parent());
            go->transform()->SetPosition(original->transform()->position() + engine::Vector3{0, shift, 0});
            auto* circle = go->AddComponent<engine::CircleCollider2D>();
            circle->SetRadius(original->collider->radius());
            circle->SetTrigger(true);
            auto* s = go->AddComponent<UCE_Area_MobSpawner>();
            s->collider = circle;
            s->monsterGroupInfo = original->monsterGroupInfo;
            event.spawners.emplace_back(s);
        }
        engine::GameObject* go = scene_->CreateGameObject("Tamer");
        player_ = go->AddComponent<Player>();
        player_->agent = go->AddComponent<NavMeshAgent2D>();
        Player::localPlayer = player_;
        Step(1);
    }
    // The global clock was given the addresses of clock_ and wall_, and localPlayer points at a
    // component of the scene, so both are cleared here before the members are destroyed. The two
    // monster tables are reset here because ResetStageWorld leaves them alone.
    ~FieldWorld() {
        Player::localPlayer = nullptr;
        engine::SceneManager::ResetForTests();
        StageManager::ResetForTests();
        MapCustomColliderController::ResetForTests();
        ScriptableMonster::ResetForTests();
        ScriptableCustomMonster::ResetForTests();
        engine::Clock::ResetForTests();
        ObserverManager::ResetForTests();
    }

    // Enters the field and fills every spawner at once.
    int EnterAndFill() {
        StageManager::Instance().EnterDefaultField(1, true, false);
        int monsters = 0;
        for (auto& s : field->mapEvent->spawners) {
            auto* mob = dynamic_cast<UCE_Area_MobSpawner*>(s.get());
            if (!mob) continue;
            mob->StartSpawning();
            // A false return from SpawnMonster also ends the loop, so a spawner that refuses stays
            // below its count instead of hanging the run. The total therefore adds the monsters
            // present, not the target.
            while (static_cast<int>(mob->spawnedMonsters.size()) < mob->monsterSpawnCount &&
                   mob->SpawnMonster(nullptr)) {
            }
            mob->spawnTimers.clear();
            monsters += static_cast<int>(mob->spawnedMonsters.size());
        }
        // The tamer stands amid the spawners, so the monsters near it wake and act as in play.
        engine::Vector2 centre;
        int n = 0;
        for (auto& s : field->mapEvent->spawners)
            if (s) {
                centre = centre + engine::Vector2(s->transform()->position());
                ++n;
            }
        // The average of the non-null spawners' positions: two at (0, 0) and (0, -14) put the
        // tamer at (0, -7). With none, the check avoids a division by zero and the tamer stays
        // where it was.
        if (n > 0) player_->WarpPosition(centre * (1.0f / static_cast<float>(n)));
        return monsters;
    }
    void Leave() { StageManager::Instance().EnterStageField(Player::g_DefaultPosition, true); }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Both clocks move before the loop runs, so a frame sees its own time. The wall clock
            // takes whole milliseconds: 1,000 frames are about 16.67 s of game time and 16 s of
            // wall time.
            clock_.Advance(kFrameDelta);
            wall_.Advance(std::chrono::milliseconds(16));
            loop_.Step(kFrameDelta);
        }
    }
    size_t spawnerCount() const { return field->mapEvent->spawners.size(); }

    MapInfo* field = nullptr;

private:
    engine::ManualClock clock_;
    engine::ManualWallClock wall_;
    engine::FrameLoop loop_;
    engine::Scene* scene_ = nullptr;
    WorldMaps maps_;
    Player* player_ = nullptr;
};

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

void BM_Field_TenSpawnersFullCount(benchmark::State& state) {
    FieldWorld w;
    const int monsters = w.EnterAndFill();
    std::vector<double> perFrame;
    for (auto _ : state) {
        const auto start = Clock::now();
        w.Step(kFrames);
        // A sample is the mean of 1,000 frames, so 500 ms gives 0.5 ms. The world carries over
        // between iterations, and the percentile below ranks three such means, not single frames.
        perFrame.push_back(Ms(start, Clock::now()) / kFrames);
    }
    state.counters["spawners"] = static_cast<double>(w.spawnerCount());
    state.counters["monsters"] = monsters;
    state.counters["frame_ms_median"] = bench::Median(perFrame);
    state.counters["frame_ms_p95"] = bench::Percentile(perFrame, 0.95);
}
BENCHMARK(BM_Field_TenSpawnersFullCount)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Field_Switch(benchmark::State& state) {
    FieldWorld w;
    std::vector<double> samples;
    int monsters = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // The first pass leaves a field that was never entered, later ones a filled field; the
        // median keeps that one sample from swaying the figure.
        w.Leave();
        monsters = w.EnterAndFill();
        w.Step(1);
        samples.push_back(Ms(start, Clock::now()));
    }
    state.counters["monsters"] = monsters;
    state.counters["switch_ms_median"] = bench::Median(samples);
}
BENCHMARK(BM_Field_Switch)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_Field_ReadMapFileAlone(benchmark::State& state) {
    const auto path = engine::ContentRoot() / "maps" / "field.tmj";
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine::TiledMap map = engine::ReadTiledMap(path);
        // Using the result keeps the compiler from dropping the read. The sample is taken while
        // the map is still alive, so freeing it is not part of read_ms_median.
        benchmark::DoNotOptimize(map.layers.size());
        samples.push_back(Ms(start, Clock::now()));
    }
    state.counters["read_ms_median"] = bench::Median(samples);
}
BENCHMARK(BM_Field_ReadMapFileAlone)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
