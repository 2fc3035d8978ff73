#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

class SkillEffectAnimation;

// A purely visual particle inside a hit animation: it flies from the entity that caused the hit to the hit
// animation along a steered, curving path, taking `moveTime` seconds. The path is simulated ahead in fixed steps
// when the flight starts, and the real flight replays those steps stretched or squeezed to fill `moveTime`.
class MoveHommingSkillParticle : public engine::Component {
public:
    static constexpr float StepTime = 0.02f;
    static constexpr float ArrivalDistance = 0.5f;
    static constexpr int MaxLookAheadSteps = 2000;

    engine::Ref<engine::GameObject> obj_particle;
    engine::Ref<SkillEffectAnimation> parentSkillEffect;
    float maxSpeed = 1.5f;
    float steerForce = 0.01f;
    float speed = 1;
    float moveTime = 0;
    bool isBackAngle = false;
    float randomAngle = 30;

    engine::Vector2 moveDirection;
    engine::Vector2 steering;
    bool isStarted = false;
    float stepTime = 0;
    float flightTimeScale = 0;
    float elapsedTime = 0;
    engine::Vector2 flightStart;
    engine::Vector2 flightTarget;

    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

    void StartMove();
    // One simulated step toward `target`; the position, heading, steering and force are carried forward.
    void MoveStep(engine::Vector2 target, engine::Vector2& position, engine::Vector2& heading, engine::Vector2& steer,
                  float& force) const;
    // The number of steps the look-ahead took at the start of the flight.
    int lookAheadSteps() const { return lookAheadSteps_; }
    bool finished() const { return finished_; }

    // What is wrong with the particles in a template for a hit animation, or an empty text when nothing is.
    static std::string TemplateProblem(const engine::GameObject& root);

private:
    int lookAheadSteps_ = 0;
    bool finished_ = false;
};

}  // namespace game
