#pragma once

#include <chrono>
#include <cstdint>

#include "engine/core/clock.hpp"
#include "engine/core/frame_loop.hpp"
#include "engine/core/scene.hpp"

namespace tamer_test {

// A game clock moved by hand (HeadlessWorld moves its own by each frame's delta).
using SteppedClock = engine::ManualClock;

// A fresh headless world for one test: an empty active scene, time at zero, a stepped game clock and wall clock
// (both moved by each frame's delta), and the shared random source seeded. Everything is reset again on exit.
class HeadlessWorld {
public:
    static constexpr double kDefaultFrameDelta = 1.0 / 60.0;
    // 2024-01-01 00:00:00 UTC.
    static constexpr int64_t kDefaultUtcStart = 1704067200;

    explicit HeadlessWorld(double frameDelta = kDefaultFrameDelta, uint32_t seed = 12345,
                           engine::FrameLoopSettings settings = {});
    ~HeadlessWorld();
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    engine::Scene& scene() const { return engine::SceneManager::GetActiveScene(); }
    engine::GameObject* Create(const char* name, engine::Transform* parent = nullptr) const {
        return scene().CreateGameObject(name, parent);
    }

    // Steps frames of the frame delta each.
    void Step(int frames = 1);
    // Steps whole frames until at least this much time has passed.
    void StepSeconds(double seconds);
    // One frame of a given wall delta (as a slow or stalled frame would measure).
    engine::FrameStats StepDelta(double wallDelta);

    double frameDelta() const { return frameDelta_; }
    void SetFrameDelta(double d) { frameDelta_ = d; }
    engine::FrameLoop& loop() { return loop_; }
    engine::ManualClock& clock() { return clock_; }
    engine::ManualWallClock& wallClock() { return wall_; }

private:
    double frameDelta_;
    engine::ManualClock clock_;
    engine::ManualWallClock wall_;
    engine::FrameLoop loop_;
};

// Resets the engine's shared state (scenes, time, clocks, random, resources, layers).
void ResetEngineForTests(uint32_t seed = 12345);

}  // namespace tamer_test
