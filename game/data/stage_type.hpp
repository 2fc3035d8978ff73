#pragma once

#include <cstdint>

namespace game {

// The kind of the current stage: the open world and field maps are the default modes, the rest dungeons.
enum class StageType : int32_t { stage = 0, field = 1, damage_race = 2, pvp = 3, summon = 4, trainer = 5 };

// Dungeon kinds as the dungeon screens number them (not the stage kinds' numbers).
enum class DungeonType : int32_t { None = 0, Damage_Race = 1, PVP = 2, Summon = 3, Trainer = 4 };

// How a PvP fight ended.
enum class DungeonResult : int32_t { win = 0, lose = 1, timeOver = 2 };

}  // namespace game
