/*
 * Holds one clock state for the whole program, which the frame loop advances and other code reads
 * through static getters. BeginFrame adds a frame's delta to the scaled and unscaled totals.
 * BeginFixedStep and EndFixedStep bracket a fixed step, and between them deltaTime and time answer
 * from the fixed clock instead.
 */
#include "engine/core/time.hpp"

#include <algorithm>

#include "engine/core/clock.hpp"

namespace engine {
namespace {
struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    double time = 0.0;
    double fixedTime = 0.0;
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    int64_t frameCount = 0;
    bool inFixed = false;
    // Negative until a first reading is taken; realtimeSinceStartup then uses that reading as its
    // origin.
    double startClock = -1.0;
};
TimeState g_time;
}  // namespace

float Time::deltaTime() { return g_time.inFixed ? g_time.fixedDeltaTime : g_time.deltaTime; }
float Time::unscaledDeltaTime() { return g_time.unscaledDeltaTime; }
float Time::fixedDeltaTime() { return g_time.fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    if (seconds > 0.0f) g_time.fixedDeltaTime = seconds;
}
double Time::time() { return g_time.inFixed ? g_time.fixedTime : g_time.time; }
double Time::fixedTime() { return g_time.fixedTime; }
double Time::unscaledTime() { return g_time.unscaledTime; }
float Time::timeScale() { return g_time.timeScale; }
void Time::SetTimeScale(float scale) { g_time.timeScale = std::max(0.0f, scale); }
int64_t Time::frameCount() { return g_time.frameCount; }
double Time::realtimeSinceStartup() {
    if (g_time.startClock < 0.0) g_time.startClock = Clock::GameTime();
    return Clock::GameTime() - g_time.startClock;
}
bool Time::inFixedTimeStep() { return g_time.inFixed; }

void Time::ResetForTests() {
    g_time = TimeState{};
    g_time.startClock = Clock::GameTime();
}

void Time::BeginFrame(double unscaledDelta) {
    ++g_time.frameCount;
    g_time.unscaledDeltaTime = static_cast<float>(unscaledDelta);
    // Scaled in double before narrowing: a delta of 0.016 at scale 0.5 gives 0.008.
    g_time.deltaTime = static_cast<float>(unscaledDelta * g_time.timeScale);
    g_time.unscaledTime += unscaledDelta;
    g_time.time += unscaledDelta * g_time.timeScale;
}

void Time::BeginFixedStep() {
    // Advanced before the step runs, so the first default step sees time() at 0.02.
    g_time.fixedTime += g_time.fixedDeltaTime;
    g_time.inFixed = true;
}

void Time::EndFixedStep() { g_time.inFixed = false; }

}  // namespace engine
