/*
 * Drives the engine by hand: each step moves the game clock, then the wall clock, then runs one
 * loop frame, so tests see repeatable time.
 */
#include "tests/support/headless_world.hpp"

#include "engine/assets/resources.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"

namespace tamer_test {

void ResetEngineForTests(uint32_t seed) {
    engine::SceneManager::ResetForTests();
    engine::Clock::ResetForTests();
    engine::Time::ResetForTests();
    engine::Random::InitState(seed);
    engine::Resources::ResetForTests();
    engine::LayerMask::ResetForTests();
}

// The comma expression resets the engine after the clock members exist but before the loop is
// built.
HeadlessWorld::HeadlessWorld(double frameDelta, uint32_t seed, engine::FrameLoopSettings settings)
    : frameDelta_(frameDelta),
      wall_(engine::ManualWallClock::FromEpochSeconds(kDefaultUtcStart)),
      loop_((ResetEngineForTests(seed), settings)) {
    engine::Clock::SetGameClock(&clock_);
    engine::Clock::SetWallClock(&wall_);
    engine::Time::ResetForTests();
    engine::SceneManager::CreateScene("Test");
}

// The body runs before members are destroyed, so the engine is reset while the clocks it was
// pointed at still exist.
HeadlessWorld::~HeadlessWorld() { ResetEngineForTests(); }

engine::FrameStats HeadlessWorld::StepDelta(double wallDelta) {
    clock_.Advance(wallDelta);
    // Recomputed from the total elapsed time, so rounding to clock ticks doesn't add up over
    // frames.
    wall_.Set(
        engine::ManualWallClock::FromEpochSeconds(kDefaultUtcStart) +
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(clock_.Now())));
    return loop_.Step(wallDelta);
}

void HeadlessWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) StepDelta(frameDelta_);
}

void HeadlessWorld::StepSeconds(double seconds) {
    // The small tolerance stops rounding from costing an extra frame: 1 second at 1/60 should take
    // 60 steps, not 61.
    double target = engine::Time::unscaledTime() + seconds - 1e-9;
    while (engine::Time::unscaledTime() < target) StepDelta(frameDelta_);
}

}  // namespace tamer_test
