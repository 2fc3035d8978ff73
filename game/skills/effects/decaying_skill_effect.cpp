/*
 * Gathers frame time into whole seconds and runs one decay check for each, until the object
 * destroys itself.
 */
#include "game/skills/effects/decaying_skill_effect.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"

namespace game {

void DecayingSkillEffect::DecayCheck() {
    decayTime -= 1;
    if (decayTime <= 0) DestroySelf();
}

bool DecayingSkillEffect::RunDecayChecks(float deltaTime) {
    decayClock_ += static_cast<double>(deltaTime);
    // A long frame can owe several checks: 2.5 s runs two and carries 0.5 over, unless the first
    // ends the object.
    while (decayClock_ >= 1.0 && !destroyed_) {
        decayClock_ -= 1.0;
        DecayCheck();
    }
    return destroyed_;
}

void DecayingSkillEffect::DestroySelf() {
    if (destroyed_) return;
    destroyed_ = true;
    engine::Object::Destroy(gameObject());
}

void DecayingSkillEffect::VisitFields(engine::FieldVisitor& v) {
    SkillEffect::VisitFields(v);
    v.Field("decayTime", decayTime);
}

}  // namespace game
