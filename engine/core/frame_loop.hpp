#pragma once

#include <cstdint>

namespace engine {

struct FrameLoopSettings {
    double fixedDeltaTime = 0.02;
    // Catch-up cap: fixed steps run per drawn frame at most; simulation time beyond it is dropped.
    int maxFixedStepsPerFrame = 5;
    // Frame deltas above this are clamped to it.
    double maximumDeltaTime = 1.0 / 3.0;
    // A gap longer than this (loading, a resumed process) is dropped: the frame counts as one fixed step long.
    double stallThreshold = 1.0;
};

// What one frame did.
struct FrameStats {
    double wallDelta = 0.0;   // as measured
    double frameDelta = 0.0;  // unscaled delta used for the frame, after stall drop and clamp
    int fixedSteps = 0;
    double droppedSeconds = 0.0;  // wall or simulation time not simulated (stall, clamp, catch-up cap)
    bool stalled = false;
};

// Steps the loaded scenes frame by frame: fixed steps (components' FixedUpdate, then systems' FixedStep) as the
// accumulator allows, pending Starts, Update, routines and invokes, systems' Update, LateUpdate, systems'
// LateUpdate, Render, then end-of-frame destruction and a pending scene load.
class FrameLoop {
public:
    explicit FrameLoop(FrameLoopSettings settings = {});

    // One frame with this much wall time since the previous one.
    FrameStats Step(double wallDelta);
    // One frame measured on the game clock (the first call counts as one fixed step).
    FrameStats Tick();
    // Headless turbo: n frames of exactly `delta` seconds each, as fast as possible.
    void RunFrames(int64_t n, double delta);

    const FrameLoopSettings& settings() const { return settings_; }
    void SetSettings(const FrameLoopSettings& s);
    double accumulator() const { return accumulator_; }
    int64_t framesRun() const { return framesRun_; }

private:
    FrameLoopSettings settings_;
    double accumulator_ = 0.0;
    double lastClock_ = -1.0;
    int64_t framesRun_ = 0;
};

}  // namespace engine
