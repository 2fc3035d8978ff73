#pragma once

#include "game/skills/definitions/buff.hpp"
#include "game/skills/definitions/damage_skill.hpp"
#include "game/skills/definitions/scriptable_skill.hpp"
#include "game/skills/definitions/skill_slot.hpp"
