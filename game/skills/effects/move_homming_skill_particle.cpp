/*
 * Flies a visual from the caster to its parent effect along a steered curve of set duration. The
 * first Update that finds a caster runs StartMove, which simulates the path with MoveStep on local
 * copies and derives flightTimeScale from the step count. Later updates run the same MoveStep on
 * the real state, so both runs must begin with equal values and use the same fixed step.
 */
#include "game/skills/effects/move_homming_skill_particle.hpp"

#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "game/skills/effects/skill_effect_animation.hpp"

namespace game {
namespace {

// A length near zero yields the zero vector, which avoids dividing by zero when the particle sits
// on its target.
engine::Vector2 Normalised(engine::Vector2 v) {
    const float length = v.magnitude();
    return length > 0.00001f ? v / length : engine::Vector2();
}

void Place(engine::Transform* t, engine::Vector2 p) { t->SetPosition({p.x, p.y, 0}); }

}  // namespace

void MoveHommingSkillParticle::Update() {
    // StartMove leaves isStarted false while the parent or its caster is missing, so the start is
    // tried again on the next update.
    if (!isStarted) {
        StartMove();
        return;
    }
    if (finished_ || elapsedTime > moveTime) return;
    const float dt = engine::Time::deltaTime();
    elapsedTime += dt;
    stepTime += dt / flightTimeScale;
    if (stepTime < StepTime) return;
    engine::Vector2 position(transform()->position());
    // A long frame may owe several steps. The remainder stays in stepTime, which keeps the step
    // count independent of the frame rate.
    while (stepTime >= StepTime) {
        MoveStep(flightTarget, position, moveDirection, steering, steerForce);
        stepTime -= StepTime;
    }
    Place(transform(), position);
}

void MoveHommingSkillParticle::StartMove() {
    if (!parentSkillEffect || !parentSkillEffect->casterTrans) return;
    isStarted = true;
    flightStart = engine::Vector2(parentSkillEffect->casterTrans->position());
    flightTarget = engine::Vector2(parentSkillEffect->transform()->position());
    const engine::Vector2 d = flightTarget - flightStart;
    // The random offset is lopsided: a randomAngle of 30 gives between -15 and 30 degrees.
    float heading = std::atan2(d.y, d.x) * 57.29578f + engine::Random::Range(-0.5f * randomAngle, randomAngle);
    if (isBackAngle) heading += 180.0f;
    moveDirection = engine::Vector2(std::cos(heading * 0.017453292f), std::sin(heading * 0.017453292f));
    steering = engine::Vector2();
    Place(transform(), flightStart);
    stepTime = 0;
    elapsedTime = 0;

    // Copies are used because MoveStep changes what it is given, including the force; the real
    // flight still needs the starting values.
    engine::Vector2 p = flightStart, h = moveDirection, s;
    float force = steerForce;
    int n = 0;
    do {
        MoveStep(flightTarget, p, h, s, force);
        // The cap ends paths that circle the target without arriving. Running the body once before
        // the test keeps n at 1 or more for the division below.
        ++n;
    } while (engine::Vector2::Distance(p, flightTarget) >= ArrivalDistance && n < MaxLookAheadSteps);
    lookAheadSteps_ = n;
    // With moveTime 1 and 100 steps the scale is 1 / (100 * 0.02) = 0.5, so 0.01 seconds of real
    // time pays for one step.
    flightTimeScale = moveTime / (static_cast<float>(n) * StepTime);
    // Without a time to fill the flight could never step to its end: the particle lands at once instead.
    if (!(moveTime > 0) || !std::isfinite(flightTimeScale) || !(flightTimeScale > 0)) {
        Place(transform(), flightTarget);
        finished_ = true;
    }
    if (obj_particle) obj_particle->SetActive(true);
}

void MoveHommingSkillParticle::MoveStep(engine::Vector2 target, engine::Vector2& position, engine::Vector2& heading,
                                        engine::Vector2& steer, float& force) const {
    engine::Vector2 velocity = heading * speed;
    const engine::Vector2 desired = Normalised(target - position) * speed;
    steer = steer + Normalised(desired - velocity) * force;
    // The force compounds by 1% a step, about 2.7 times after 100 steps, so the pull toward the
    // target keeps growing.
    force += force * 0.01f;
    velocity = velocity + steer * StepTime;
    if (velocity.magnitude() > maxSpeed) velocity = Normalised(velocity) * maxSpeed;
    heading = Normalised(velocity);
    position = position + velocity * StepTime;
}

std::string MoveHommingSkillParticle::TemplateProblem(const engine::GameObject& root) {
    std::string out;
    for (const auto* particle : root.GetComponentsInChildren<MoveHommingSkillParticle>(true)) {
        if (particle->moveTime > 0) continue;
        if (!out.empty()) out += "; ";
        out += "the homing particle on '" + particle->gameObject()->name + "' needs a moveTime above 0";
    }
    return out;
}

void MoveHommingSkillParticle::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("obj_particle", obj_particle);
    v.Field("parentSkillEffect", parentSkillEffect);
    v.Field("maxSpeed", maxSpeed);
    v.Field("steerForce", steerForce);
    v.Field("speed", speed);
    v.Field("moveTime", moveTime);
    v.Field("isBackAngle", isBackAngle);
    v.Field("randomAngle", randomAngle);
}

}  // namespace game
