#pragma once

#include <cstdint>

#include "engine/core/math.hpp"
#include "game/skills/effects/decaying_skill_effect.hpp"

namespace game {

class DotTargetSkill;

// Strikes its victim every `DotTick` seconds, the first time `afterDotTime` after its start, while its life
// lasts; it goes once its owner or victim is gone, the victim has no health left, or its decay time runs out.
class DotTargetSkillEffect : public DecayingSkillEffect {
public:
    double damage = 1;
    // Kept on the template; the effect does not read it.
    int32_t hitLimitCount = 0;
    float DotLife = -1;
    float DotTick = 0;
    float tickTimer = 0;
    int32_t skillIntKey = 0;
    int32_t skillLevel = 0;
    const DotTargetSkill* dotTargetSkill = nullptr;
    float afterDotTime = 0;

    void Start() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void DealDotAt(engine::Vector2 position);
};

}  // namespace game
