#pragma once

#include <cstdint>

#include "game/data/element_type.hpp"

namespace game {

enum class EntityState : uint8_t { IDLE = 0, MOVING = 1, CASTING = 2, DEAD = 3 };

// What an actor is, asked by the code that stands below the subsystem defining it (skills, the actor's own
// display) instead of casting to the actor's class. Another player heard on the channel is `OtherPlayer`; the
// local player and the rest are `Other`.
enum class EntityKind : uint8_t { Other = 0, Monster = 1, Summon = 2, Npc = 3, OtherPlayer = 4 };

enum class BattleModeType : int32_t { None = 0, ForcedSkillOnly = 1, AllSkill = 2 };

}  // namespace game
