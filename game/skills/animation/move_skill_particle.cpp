/*
 * Slides an object from its starting local position to a marker's by linear interpolation.
 */
#include "game/skills/animation/move_skill_particle.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace game {

void MoveSkillParticle::Start() { startLocalPosition = transform()->localPosition(); }

void MoveSkillParticle::Update() {
    // Time runs even without a marker, so one assigned late finds the move partly done.
    elapsedTime += engine::Time::deltaTime();
    if (!EndPosition) return;
    // A zero move time puts the object on the marker at once.
    const float weight = MoveTime > 0 ? std::clamp(elapsedTime / MoveTime, 0.0f, 1.0f) : 1.0f;
    // Read on each update, so a marker that moves is followed, even after MoveTime.
    const engine::Vector3 end = EndPosition->localPosition();
    transform()->SetLocalPosition(startLocalPosition + (end - startLocalPosition) * weight);
}

void MoveSkillParticle::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("MoveTime", MoveTime);
    v.Field("EndPosition", EndPosition);
}

}  // namespace game
