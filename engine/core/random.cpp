/*
 * Produces repeatable random numbers from four 32-bit state words. InitState spreads one seed over
 * the words, NextU32 advances them, and the float, integer and circle draws are all built on
 * NextU32. Because they share that state, adding or reordering draws changes the results of later
 * ones.
 */
#include "engine/core/random.hpp"

#include <cmath>

namespace engine {
namespace {
// k must stay within 1 to 31, since a shift by 32 is undefined for a 32-bit value.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
// Advances s through the reference, so successive calls give different words from one seed.
uint32_t SplitMix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}
}  // namespace

void RandomSource::InitState(uint32_t seed) {
    uint64_t s = seed;
    for (uint32_t& w : s_) w = SplitMix(s);
    // An all-zero state would stay zero forever, as the step only shifts, rotates and xors it.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t RandomSource::NextU32() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

float RandomSource::value() {
    // 24 bits over (2^24 - 1) steps: exactly representable, and both 0 and 1 can come out.
    constexpr uint32_t kMax = (1u << 24) - 1;
    return static_cast<float>(NextU32() >> 8) / static_cast<float>(kMax);
}

float RandomSource::Range(float min, float max) {
    float r = min + (max - min) * value();
    // Rounding in the product must not step outside the bounds.
    if (min <= max) return r < min ? min : (r > max ? max : r);
    // Reached when min > max: the bounds are swapped for clamping, so reversed arguments still
    // work.
    return r > min ? min : (r < max ? max : r);
}

int RandomSource::Range(int min, int max) {
    if (max <= min) return min;
    // Widening to 64 bits first keeps the full int range from overflowing.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Rejection keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    // With a span of 10, 2^32 % 10 is 6, so limit is 4294967290 and the six draws from there up
    // are retried; otherwise remainders 0 to 5 would come up slightly more often.
    uint64_t r;
    do {
        r = NextU32();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

Vector2 RandomSource::insideUnitCircle() {
    for (;;) {
        float x = Range(-1.0f, 1.0f);
        float y = Range(-1.0f, 1.0f);
        // Points in the corners of the square are redrawn, so the number of draws used varies from
        // call to call.
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

Vector2 RandomSource::onUnitCircle() {
    float a = value() * 2.0f * Mathf::PI;
    return {std::cos(a), std::sin(a)};
}

RandomSource& Random::source() {
    static RandomSource s;
    return s;
}

}  // namespace engine
