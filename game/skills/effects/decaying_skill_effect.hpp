#pragma once

#include "game/skills/effects/skill_effect.hpp"

namespace game {

// An effect object with a decay check once a second from its start: each check lowers `decayTime` by one, and
// the object goes once it is 0 or less.
class DecayingSkillEffect : public SkillEffect {
public:
    float decayTime = 10;

    void DecayCheck();
    bool destroyed() const { return destroyed_; }
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    // Runs the checks that a frame of `deltaTime` seconds brings due; true when the object is going.
    bool RunDecayChecks(float deltaTime);
    // Destroys the object at the end of the frame; later calls do nothing.
    void DestroySelf();

private:
    double decayClock_ = 0;
    bool destroyed_ = false;
};

}  // namespace game
