#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/renderer.hpp"

namespace engine {

enum class ParticleShape { Streak = 0, Flake = 1 };

// A simple emitter for weather: particles born at random points of a box around the object, moving with a
// velocity and gravity, swaying sideways, fading out at the end of their life. They live in the object's space,
// so an emitter under the camera keeps raining around the view. Deterministic for a given seed.
class ParticleEmitter final : public Renderer {
public:
    bool playOnAwake = false;
    float emissionRate = 100.0f;  // particles per second
    int32_t maxParticles = 400;
    float lifetimeMin = 1.0f;
    float lifetimeMax = 1.5f;
    Vector2 velocityMin{0, -10};
    Vector2 velocityMax{0, -12};
    Vector2 gravity{0, 0};
    float swayAmplitude = 0.0f;  // world units per second, sideways
    float swayFrequency = 1.0f;  // turns per second
    Vector2 shapeSize{20, 20};   // emission box, centred on the object
    Vector2 particleSize{0.05f, 0.6f};
    Color startColor{0.8f, 0.85f, 1.0f, 0.5f};
    ParticleShape shape = ParticleShape::Streak;
    int32_t seed = 1;

    // Weather looks: rain falls as slanted streaks, snow as drifting flakes; heavier is denser and faster.
    void ConfigureRain(bool heavy);
    void ConfigureSnow(bool heavy);

    void Play();
    // Stops emitting; with clear, the particles in flight go at once.
    void Stop(bool clear = false);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Advances the particles (Update does this with the frame time).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    bool GetBounds(Rect& bounds) const override;
    void Draw(RenderContext& context) override;
    void VisitFields(FieldVisitor& v) override;

private:
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0.0f;
        float life = 1.0f;
        float phase = 0.0f;
    };
    float NextFloat();  // [0, 1)

    std::vector<Particle> particles_;
    float emitCarry_ = 0.0f;
    bool playing_ = false;
    uint64_t rng_ = 0;
};

}  // namespace engine
