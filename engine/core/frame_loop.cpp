/*
 * Advances the game one frame per Step: the wall delta is limited, scaled into an accumulator and
 * spent in whole fixed steps, and then the per-frame updates run once. Tick measures the delta on
 * the game clock and RunFrames supplies a constant one.
 */
#include "engine/core/frame_loop.hpp"

#include <cmath>

#include "engine/core/clock.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace {

template <typename F>
void ForEachSystem(F&& f) {
    SceneManager::ForEachLoadedScene([&](Scene& scene) {
        const auto& systems = scene.systems();
        for (size_t i = 0; i < systems.size(); ++i) f(*systems[i]);
    });
}

}  // namespace

// Step reads the step length back from Time, not from settings_, so the two are set together here
// and in SetSettings.
FrameLoop::FrameLoop(FrameLoopSettings settings) : settings_(settings) {
    Time::SetFixedDeltaTime(static_cast<float>(settings_.fixedDeltaTime));
}

void FrameLoop::SetSettings(const FrameLoopSettings& s) {
    settings_ = s;
    Time::SetFixedDeltaTime(static_cast<float>(settings_.fixedDeltaTime));
}

FrameStats FrameLoop::Step(double wallDelta) {
    FrameStats stats;
    stats.wallDelta = wallDelta;
    const double fixed = Time::fixedDeltaTime();
    // A negative, NaN or infinite delta becomes 0: the frame still runs but adds no simulation
    // time.
    double dt = std::isfinite(wallDelta) && wallDelta > 0.0 ? wallDelta : 0.0;
    // With the default settings a 3 s gap counts as 0.02 s and drops 2.98 s, while a 0.5 s gap is
    // clamped to 1/3 s and drops about 0.167 s.
    if (dt > settings_.stallThreshold) {
        stats.stalled = true;
        stats.droppedSeconds = dt - fixed;
        dt = fixed;
    } else if (dt > settings_.maximumDeltaTime) {
        stats.droppedSeconds = dt - settings_.maximumDeltaTime;
        dt = settings_.maximumDeltaTime;
    }
    stats.frameDelta = dt;

    World& world = World::Get();
    world.inFrame = true;
    Time::BeginFrame(dt);
    world.RunStarts();

    accumulator_ += dt * Time::timeScale();
    // A little slack so that deltas equal to the step (summed in floating point) still make one step each.
    constexpr double kSlack = 1e-9;
    while (accumulator_ + kSlack >= fixed && stats.fixedSteps < settings_.maxFixedStepsPerFrame) {
        Time::BeginFixedStep();
        world.RunFixedUpdate();
        ForEachSystem([&](FrameSystem& s) { s.FixedStep(fixed); });
        Time::EndFixedStep();
        accumulator_ -= fixed;
        ++stats.fixedSteps;
    }
    // Only whole steps are dropped. With the defaults, a 1/3 s frame at time scale 1 starting from
    // an empty accumulator runs 5 steps and has about 0.233 s left; 0.22 s is dropped and 0.013 s
    // carries over.
    if (accumulator_ + kSlack >= fixed) {
        double keep = std::fmod(accumulator_, fixed);
        stats.droppedSeconds += accumulator_ - keep;
        accumulator_ = keep;
    }
    // The slack can let a step run slightly early and leave a tiny negative remainder.
    if (accumulator_ < 0.0) accumulator_ = 0.0;

    world.RunStarts();
    world.RunUpdate();
    world.TickRoutinesAndInvokes();
    const double scaled = Time::deltaTime();
    ForEachSystem([&](FrameSystem& s) { s.Update(scaled); });
    world.RunLateUpdate();
    ForEachSystem([&](FrameSystem& s) { s.LateUpdate(scaled); });
    ForEachSystem([&](FrameSystem& s) { s.Render(); });
    world.RunDelayedDestroys();
    world.FlushDestroys();
    world.inFrame = false;
    SceneManager::RunPendingLoad();
    ++framesRun_;
    return stats;
}

FrameStats FrameLoop::Tick() {
    double now = Clock::GameTime();
    double delta = lastClock_ < 0.0 ? Time::fixedDeltaTime() : now - lastClock_;
    lastClock_ = now;
    return Step(delta);
}

// Leaves lastClock_ alone, so a later Tick still measures from the previous Tick.
void FrameLoop::RunFrames(int64_t n, double delta) {
    for (int64_t i = 0; i < n; ++i) Step(delta);
}

}  // namespace engine
