#pragma once

#include <cstdint>

#include "engine/core/math.hpp"

namespace engine {

// A seedable pseudo-random source (xoshiro128**): the same seed gives the same draws on every machine.
class RandomSource {
public:
    explicit RandomSource(uint32_t seed = 0x2545F491u) { InitState(seed); }
    void InitState(uint32_t seed);
    uint32_t NextU32();
    // Float in [0, 1], both ends included.
    float value();
    // Float in [min, max], both ends included.
    float Range(float min, float max);
    // Int in [min, max): the top is excluded; min when max <= min.
    int Range(int min, int max);
    // A point in the unit disc (edge included).
    Vector2 insideUnitCircle();
    // A point on the unit circle.
    Vector2 onUnitCircle();

private:
    uint32_t s_[4];
};

// The engine's one shared random source (the draws game code reaches as Random.xxx).
class Random {
public:
    static void InitState(uint32_t seed) { source().InitState(seed); }
    static float value() { return source().value(); }
    static float Range(float min, float max) { return source().Range(min, max); }
    static int Range(int min, int max) { return source().Range(min, max); }
    static Vector2 insideUnitCircle() { return source().insideUnitCircle(); }
    static Vector2 onUnitCircle() { return source().onUnitCircle(); }
    static RandomSource& source();
};

}  // namespace engine
