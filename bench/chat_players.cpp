/*
 * Measures what other players and chat lines cost. For players, Field builds a whole stage world
 * on the engine's static state and feeds it position reports while stepping frames, and RunField
 * warms it up and times a stretch of frames; the benchmark compares a field of 200 others with an
 * empty one. The chat benchmark fills a chat component with entries and then times one append
 * after another. Both lean on global state, so each world is reset around its use and two must not
 * be alive at once.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/samples.hpp"
#include "bench/stage_world.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/frame_loop.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/chat/chat_records.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/core/animation/sprite_fields.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/other_player.hpp"
#include "game/stage/stage_manager.hpp"

namespace {

using namespace game;

constexpr int kFrames = 600;
constexpr double kFrameDelta = 1.0 / 60.0;
// Every other player is heard at the presence link's fastest rate, one state per two-second check.
constexpr double kStateEverySeconds = 2.0;

// The open world around the local player, with other players reporting positions around it.
class Field {
public:
    // The static state is reset before anything is created, and the local player is set before the
    // first step. With 200 others the 70 frames run here already deliver 116 reports, since Step
    // feeds them from its first frame.
    explicit Field(int others) : wall_(engine::ManualWallClock::FromEpochSeconds(1704067200)), others_(others) {
        bench::ResetStageWorld(clock_, wall_);
        BackEndServerManager::ResetForTests();
        RegisterCoreComponents();
        scene_ = &engine::SceneManager::CreateScene("Field");
        // The stage manager of the world, stepped with it as in play.
        scene_->CreateGameObject("StageManager")->AddComponent<StageManager>();
        link_ = scene_->CreateGameObject("BackEndServerManager")->AddComponent<BackEndServerManager>();
        link_->MyNickName = "amy";
        engine::GameObject* go = scene_->CreateGameObject("Tamer");
        Player::localPlayer = go->AddComponent<Player>();
        Step(70);
    }
    // The local player is a component of a scene object, so the pointer is cleared before the
    // scenes go. The clock is reset here in the body, while the clock members still exist.
    ~Field() {
        Player::localPlayer = nullptr;
        engine::SceneManager::ResetForTests();
        engine::Clock::ResetForTests();
        ObserverManager::ResetForTests();
        StageManager::ResetForTests();
        MapCustomColliderController::ResetForTests();
        BackEndServerManager::ResetForTests();
    }

    void Step(int frames) {
        StageManager& stage = StageManager::Instance();
        for (int i = 0; i < frames; ++i) {
            // The states that arrive in this frame, spread evenly over the two seconds.
            accumulated_ += others_ * kFrameDelta / kStateEverySeconds;
            // The fraction is carried from frame to frame: 200 others add 200 / 60 / 2 = 1.67 a
            // frame, so one or two reports arrive in each. With no others nothing accumulates, the
            // loop is not entered and the modulo by others_ is never reached.
            while (accumulated_ >= 1.0) {
                accumulated_ -= 1.0;
                const int k = next_++ % others_;
                const float angle = static_cast<float>(k) * 0.31f;
                // The offset climbs from 0 to almost 4 over 240 frames and starts again. A player
                // is heard about every 120 frames, so its x moves by about 2 between reports, such
                // as 0.5 at frame 30 and 2.5 at frame 150.
                const float wobble = static_cast<float>(frame_ % 240) / 60.0f;
                protocol::realtime::ChattSyncInfo s;
                s.CostumeIndex = 1;
                s.CostumeLevel = 1;
                s.PositionX = 12.0f * std::cos(angle) + wobble;
                s.PositionY = 12.0f * std::sin(angle);
                s.LocationArea = stage.stageIndex;
                s.Damage = 100;
                s.Level = 10;
                s.Speed = 3;
                stage.AddChatPlayer("p" + std::to_string(k), s);
            }
            ++frame_;
            clock_.Advance(kFrameDelta);
            // Whole milliseconds: the wall clock gains a third of a millisecond a frame on the
            // game clock, about 0.2 s over 600 frames.
            wall_.Advance(std::chrono::milliseconds(17));
            loop_.Step(kFrameDelta);
        }
    }
    size_t shown() const { return StageManager::Instance().chatPlayers.size(); }
    size_t cached() const { return StageManager::Instance().cachedChatPlayerInfos.size(); }

private:
    engine::ManualClock clock_;
    engine::ManualWallClock wall_;
    engine::FrameLoop loop_;
    engine::Scene* scene_ = nullptr;
    BackEndServerManager* link_ = nullptr;
    int others_ = 0;
    double accumulated_ = 0;
    int next_ = 0;
    int frame_ = 0;
};

// Only the second stretch of frames is timed, on a field built afresh for the call; making the
// reports is part of that time. With 200 others the warm-up and the constructor's 70 frames
// deliver about 816 reports, four rounds of everyone. Either pointer may be null.
double RunField(int others, size_t* shown, size_t* cached = nullptr) {
    Field field(others);
    // Long enough for every player to be heard, spawned (one a frame) and settled.
    field.Step(others > 0 ? 420 : 60);
    const double start = bench::ThreadSeconds();
    field.Step(kFrames);
    const double spent = bench::ThreadSeconds() - start;
    if (shown) *shown = field.shown();
    if (cached) *cached = field.cached();
    return spent;
}

// The field with 200 other players synchronised into it against the same field without them, taking turns.
void BM_ChatPlayersField(benchmark::State& state) {
    std::vector<double> alone;
    std::vector<double> crowd;
    size_t shown = 0;
    size_t cached = 0;
    for (auto _ : state) {
        // The list grows by one per iteration, so its size gives the turn: the empty field goes
        // first in the first and third iterations, the crowd in the second.
        const bool aloneFirst = alone.size() % 2 == 0;
        const double a1 = aloneFirst ? RunField(0, nullptr) : 0;
        const double c = RunField(200, &shown, &cached);
        const double a = aloneFirst ? a1 : RunField(0, nullptr);
        alone.push_back(a);
        crowd.push_back(c);
        // The benchmark's own time is the crowd's alone; the empty field shows up only in the
        // counters.
        state.SetIterationTime(c);
    }
    const double aloneMedian = bench::Median(alone);
    const double crowdMedian = bench::Median(crowd);
    state.counters["alone_us_per_frame"] = aloneMedian / kFrames * 1e6;
    state.counters["players_us_per_frame"] = crowdMedian / kFrames * 1e6;
    state.counters["players_shown"] = static_cast<double>(shown);
    state.counters["players_heard"] = static_cast<double>(cached);
}

// Appending a received line to the histories at their cap (the oldest goes) and the strip's echo.
void BM_ChatHistoryAppend(benchmark::State& state) {
    engine::SceneManager::ResetForTests();
    engine::Scene& scene = engine::SceneManager::CreateScene("Chat");
    auto* chat = scene.CreateGameObject("UIChatting")->AddComponent<UIChatting>();
    const bool whisper = state.range(0) == 1;
    std::vector<std::shared_ptr<ChatEntry>> entries;
    for (int i = 0; i < 64; ++i) {
        std::shared_ptr<ChatEntry> e;
        if (whisper) {
            auto w = std::make_shared<WhisperEntry>();
            w->receiverName = "amy";
            w->payload.ChattingType = 1;
            e = w;
        } else {
            e = std::make_shared<ChatEntry>();
        }
        e->senderName = "bob";
        e->payload.Msg = "hello there, line " + std::to_string(i) + " </b>";
        entries.push_back(e);
    }
    for (const auto& e : entries) chat->AddChat(e);
    size_t i = 0;
    for (auto _ : state) {
        // Each append gets an entry of its own, because the chat would otherwise be handed the
        // same shared object again every 64 lines. Making the entry is inside the measured time.
        auto copy = std::make_shared<ChatEntry>(*entries[i % entries.size()]);
        if (whisper) {
            auto w = std::make_shared<WhisperEntry>();
            // Assigning through the base copies the sender and payload but not the whisper's own
            // fields, so the receiver has to be set again.
            static_cast<ChatEntry&>(*w) = *entries[i % entries.size()];
            w->receiverName = "amy";
            copy = w;
        }
        chat->AddChat(copy);
        ++i;
    }
    state.counters["normal_entries"] = static_cast<double>(chat->cachedChattingInfos[0].entries.size());
    engine::SceneManager::ResetForTests();
}

}  // namespace

// Manual time makes the reported figure the one given to SetIterationTime, leaving out building
// and warming the fields.
BENCHMARK(BM_ChatPlayersField)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ChatHistoryAppend)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);
