#pragma once

#include <cstdint>

namespace engine {

// Frame time, advanced by the frame loop. During FixedUpdate, deltaTime() answers the fixed step.
class Time {
public:
    // Scaled seconds of the current frame (the fixed step inside FixedUpdate).
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    // Scaled seconds since start, at the beginning of this frame (of this fixed step inside FixedUpdate).
    static double time();
    static double fixedTime();
    static double unscaledTime();
    static float timeScale();
    // Negative values are taken as 0.
    static void SetTimeScale(float scale);
    // Frames begun since start (1 during the first frame).
    static int64_t frameCount();
    // Seconds of the game clock (Clock::GameTime) since start.
    static double realtimeSinceStartup();
    static bool inFixedTimeStep();
    // Zero time, frame count 0, scale 1, fixed step 0.02 s.
    static void ResetForTests();

    // Frame-loop entry points.
    static void BeginFrame(double unscaledDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
};

}  // namespace engine
