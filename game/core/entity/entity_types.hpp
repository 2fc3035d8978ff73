#pragma once

#include <cstdint>

namespace game {

enum class EntityState : uint8_t { IDLE = 0, MOVING = 1, CASTING = 2, DEAD = 3 };

enum class BattleModeType : int32_t { None = 0, ForcedSkillOnly = 1, AllSkill = 2 };

enum class ElementType : int32_t {
    normal = 0,
    fire = 1,
    water = 2,
    grass = 3,
    earth = 4,
    dark = 5,
    light = 6,
    max = 7
};

}  // namespace game
