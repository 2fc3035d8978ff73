#pragma once

#include <cstdint>

#include "engine/core/math.hpp"
#include "game/core/skills/scriptable_skill.hpp"

namespace game {

class Entity;

// Where the shots of a cast at the caster's target leave from: the caster's position plus the skill's spawn pivot,
// or the centre pivot when the target stands roughly straight above or below the caster.
engine::Vector3 ShotSpawnPoint(const ScriptableSkill& skill, const Entity* caster);

// The spread of a cast's shots: the first one `first` degrees counter-clockwise of the line to the target, each
// further one `step` degrees clockwise of the one before.
struct ShotFan {
    int32_t count = 0;
    float first = 0;
    float step = 0;

    // `count` shots over `angle` degrees in all: the first offset is half the angle cut to whole degrees.
    static ShotFan Of(int32_t count, float angle);
    // The offset of shot i in radians.
    float OffsetRadians(int32_t i) const;
};

}  // namespace game
