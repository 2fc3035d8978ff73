/*
 * Simulates and draws rain or snow as small coloured quads. Update advances the particles through
 * Simulate, which ages and moves them, removes the expired ones and emits new ones while playing;
 * Draw then only reads the result. Particle positions are relative to the emitter, so living
 * particles move along with it. Random values come from a seeded generator, so the same seed and
 * time steps give the same particles.
 */
#include "engine/render/particle_emitter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/render_backend.hpp"

namespace engine {

void ParticleEmitter::ConfigureRain(bool heavy) {
    shape = ParticleShape::Streak;
    emissionRate = heavy ? 320.0f : 140.0f;
    maxParticles = heavy ? 600 : 300;
    lifetimeMin = 0.8f;
    lifetimeMax = 1.2f;
    // The two velocities are the ends of a blend, not ordered limits, so the "max" may be the more
    // negative one.
    velocityMin = heavy ? Vector2{-4.0f, -30.0f} : Vector2{-2.0f, -22.0f};
    velocityMax = heavy ? Vector2{-5.0f, -36.0f} : Vector2{-3.0f, -26.0f};
    gravity = {0, 0};
    swayAmplitude = 0.0f;
    particleSize = heavy ? Vector2{0.06f, 0.9f} : Vector2{0.05f, 0.7f};
    startColor = Color(0.75f, 0.82f, 1.0f, heavy ? 0.55f : 0.45f);
}

void ParticleEmitter::ConfigureSnow(bool heavy) {
    shape = ParticleShape::Flake;
    emissionRate = heavy ? 120.0f : 50.0f;
    maxParticles = heavy ? 500 : 250;
    lifetimeMin = 4.0f;
    lifetimeMax = 6.0f;
    velocityMin = {-0.3f, heavy ? -3.0f : -1.5f};
    velocityMax = {0.3f, heavy ? -4.0f : -2.2f};
    gravity = {0, 0};
    swayAmplitude = heavy ? 1.2f : 0.8f;
    swayFrequency = 0.4f;
    particleSize = heavy ? Vector2{0.18f, 0.18f} : Vector2{0.12f, 0.12f};
    startColor = Color(1.0f, 1.0f, 1.0f, 0.85f);
}

void ParticleEmitter::Awake() {
    // Going through uint32_t keeps a negative seed from being sign-extended. The + 1 turns seed 0
    // into state 1, because the generator would stay at zero forever.
    rng_ = static_cast<uint64_t>(static_cast<uint32_t>(seed)) * 0x9E3779B97F4A7C15ull + 1;
    if (playOnAwake) Play();
}

void ParticleEmitter::Play() {
    // Covers Play being called before Awake; otherwise the random sequence simply continues.
    if (rng_ == 0) rng_ = static_cast<uint64_t>(static_cast<uint32_t>(seed)) * 0x9E3779B97F4A7C15ull + 1;
    playing_ = true;
}

// Without clear, living particles keep moving in Simulate until their life ends. The carry is
// reset so that no fraction of a particle is left for the next Play.
void ParticleEmitter::Stop(bool clear) {
    playing_ = false;
    emitCarry_ = 0.0f;
    if (clear) particles_.clear();
}

// A xorshift step; the top 24 bits divided by 2^24 fit a float exactly and give a value from 0 up
// to, but not including, 1.
float ParticleEmitter::NextFloat() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    return static_cast<float>(rng_ >> 40) / static_cast<float>(1ull << 24);
}

void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0.0f) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        if (swayAmplitude != 0.0f) {
            // Sway acts as an extra sideways speed; phase is a fraction of a full turn, so flakes
            // do not swing in step.
            p.position.x += std::sin((p.age * swayFrequency + p.phase) * 2.0f * Mathf::PI) * swayAmplitude * dt;
        }
    }
    // Removal comes before the playing_ check so that a stopped emitter still empties, and before
    // emission so that freed places can be refilled in the same step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!playing_) return;
    // The fraction carries over between steps: 140 per second at 1/60 s is about 2.33, so 2 are
    // emitted and 0.33 is kept.
    emitCarry_ += emissionRate * dt;
    while (emitCarry_ >= 1.0f) {
        emitCarry_ -= 1.0f;
        // At the limit the due particle is dropped but its carry is still spent, so no backlog
        // bursts out once places free up.
        if (static_cast<int32_t>(particles_.size()) >= maxParticles) continue;
        Particle p;
        p.position = {(NextFloat() - 0.5f) * shapeSize.x, (NextFloat() - 0.5f) * shapeSize.y};
        // One t serves both axes, so each velocity lies on the line between the two settings.
        float t = NextFloat();
        p.velocity = {velocityMin.x + (velocityMax.x - velocityMin.x) * t,
                      velocityMin.y + (velocityMax.y - velocityMin.y) * t};
        p.life = lifetimeMin + (lifetimeMax - lifetimeMin) * NextFloat();
        p.phase = NextFloat();
        particles_.push_back(p);
    }
}

void ParticleEmitter::Update() { Simulate(Time::deltaTime()); }

bool ParticleEmitter::GetBounds(Rect& bounds) const {
    Vector3 pos = transform()->position();
    // The bounds come from the settings, not the living particles: the farthest one could travel
    // in lifetimeMax is added on every side. Heavy rain gives about 36.3 * 1.2 = 43.6 units.
    float speed = std::max(Vector2(velocityMin).magnitude(), Vector2(velocityMax).magnitude());
    float travel =
        speed * lifetimeMax + swayAmplitude * lifetimeMax + 0.5f * gravity.magnitude() * lifetimeMax * lifetimeMax;
    float hw = shapeSize.x * 0.5f + travel, hh = shapeSize.y * 0.5f + travel;
    bounds = Rect(pos.x - hw, pos.y - hh, hw * 2.0f, hh * 2.0f);
    return true;
}

void ParticleEmitter::Draw(RenderContext& context) {
    if (particles_.empty()) return;
    Vector3 origin = transform()->position();
    for (const Particle& p : particles_) {
        float remaining = p.life > 0.0f ? 1.0f - p.age / p.life : 0.0f;
        // Fades in over the first 1/8 second and out over the last quarter of life. With life 4
        // and age 3.5, remaining is 0.125 and the fade 0.5.
        float fade = std::min(1.0f, remaining * 4.0f) * std::min(1.0f, p.age * 8.0f);
        Color c = startColor;
        c.a *= Mathf::Clamp01(fade);
        if (c.a <= 0.0f) continue;
        Vector2 centre = context.WorldToPixel({origin.x + p.position.x, origin.y + p.position.y});
        // At least one pixel each way, so that thin streaks do not vanish when zoomed out.
        float w = std::max(1.0f, particleSize.x * context.pixelsPerUnit);
        float h = std::max(1.0f, particleSize.y * context.pixelsPerUnit);
        DrawQuad quad;
        quad.dest = Rect(centre.x - w * 0.5f, centre.y - h * 0.5f, w, h);
        quad.color = c;
        // Velocity (0, -22) gives angle 0 and (-2, -22) about 5.2 degrees. Flakes stay unrotated.
        if (shape == ParticleShape::Streak && (p.velocity.x != 0.0f || p.velocity.y != 0.0f)) {
            // Streaks lie along their motion: angle from straight down, clockwise on screen.
            quad.angle = std::atan2(-p.velocity.x, -p.velocity.y) * Mathf::Rad2Deg;
        }
        quad.label = shape == ParticleShape::Streak ? "rain" : "snow";
        context.backend.Draw(quad);
    }
}

// Only settings are visited; living particles, the emission carry and the generator state are not.
void ParticleEmitter::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Field("playOnAwake", playOnAwake);
    v.Field("emissionRate", emissionRate);
    v.Field("maxParticles", maxParticles);
    v.Field("lifetimeMin", lifetimeMin);
    v.Field("lifetimeMax", lifetimeMax);
    v.Field("velocityMin", velocityMin);
    v.Field("velocityMax", velocityMax);
    v.Field("gravity", gravity);
    v.Field("swayAmplitude", swayAmplitude);
    v.Field("swayFrequency", swayFrequency);
    v.Field("shapeSize", shapeSize);
    v.Field("particleSize", particleSize);
    v.Field("startColor", startColor);
    v.Field("shape", shape);
    v.Field("seed", seed);
}

}  // namespace engine
