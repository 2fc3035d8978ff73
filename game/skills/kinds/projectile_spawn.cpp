/*
 * Works out where a cast's shots start and how far each one turns from the line to the target.
 */
#include "game/skills/kinds/projectile_spawn.hpp"

#include <cmath>

#include "engine/core/transform.hpp"
#include "game/core/entity/entity.hpp"

namespace game {

// The caster must not be null. A target 1 right and 5 up lies at about 79 degrees and selects the
// centre pivot; one straight below gives -90, shifted to 270, and does too.
engine::Vector3 ShotSpawnPoint(const ScriptableSkill& skill, const Entity* caster) {
    const engine::Vector3 from = caster->cachedTransform()->position();
    SpawnPivot pivot = skill.skillSpawnPivot;
    if (const Entity* target = caster->target()) {
        const engine::Vector3 to = target->cachedTransform()->position();
        float a = std::atan2(to.y - from.y, to.x - from.x) * 57.29578f;
        if (a < 0) a += 360.0f;
        if ((a > 70.0f && a < 110.0f) || (a > 250.0f && a < 290.0f)) pivot = SpawnPivot::Center;
    }
    return from + ScriptableSkill::SpawnPivotOffset(caster, pivot, caster->lookDirection);
}

// Three shots over 45 degrees start at 22 with a step of 22.5, giving 22, -0.5 and -23. A single
// shot keeps both values at zero, which also avoids dividing by count - 1.
ShotFan ShotFan::Of(int32_t count, float angle) {
    ShotFan fan;
    fan.count = count > 0 ? count : 0;
    if (count >= 2) {
        fan.first = std::trunc(angle * 0.5f);
        fan.step = angle == 0 ? 0.0f : angle / static_cast<float>(count - 1);
    }
    return fan;
}

float ShotFan::OffsetRadians(int32_t i) const {
    float o = first;
    for (int32_t k = 0; k < i; ++k) o -= step;
    return o * 0.017453292f;
}

}  // namespace game
