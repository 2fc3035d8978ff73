#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace game {

struct CustomMonsterInfo;
class OtherPlayer;

// Stand-ins for the dungeon definitions and stage status displays until the dungeon screens land: the maps the
// dungeon stages are played on, the floors, and a record of what the displays were asked to show.
struct DamageRaceRankerInfo {
    std::string gamerInDate;
    std::string nickname;
    int32_t rank = 0;
    int64_t score = 0;
};

struct ScriptableDungeonDamageRace {
    int32_t mapIndex = 10003;
    static ScriptableDungeonDamageRace& Instance();
    static double GetFloorHealth(int32_t floor) { return std::pow(5.0, floor + 1); }
};

struct ScriptableDungeonPvp {
    int32_t mapIndex = 10003;
    static ScriptableDungeonPvp& Instance();
};

struct ScriptableDungeonSummon {
    int32_t mapIndex = 10003;
    static ScriptableDungeonSummon& Instance();
    // The custom monster of floor + 20000.
    static const CustomMonsterInfo* GetFloorMonster(int32_t floor);
};

struct TrainerFloorInfo {
    std::vector<int32_t> groupInfo;
    float power = 1.0f;
};

struct ScriptableDungeonTrainer {
    int32_t mapIndex = 10003;
    static inline float pivotDistanceX = 1.5f;
    static inline float pivotDistanceY = 1.5f;
    std::vector<TrainerFloorInfo> floorInfos;
    static ScriptableDungeonTrainer& Instance();
    const TrainerFloorInfo* GetFloorInfo(int32_t floor) const;
    // Slots in rows of three around the spawn point.
    static engine::Vector2 GetSlotOffset(int32_t slot) {
        return {static_cast<float>(slot % 3 - 1) * pivotDistanceX, static_cast<float>(slot / 3) * -pivotDistanceY};
    }
};

// The stage status displays of the dungeons; each keeps the last request.
struct UIStageStatus_damageRace {
    static inline bool open = false;
    static inline double endTime = 0;
    static inline int32_t healthColorFloor = -1;
    static void Open(double end, const std::vector<DamageRaceRankerInfo>*) {
        open = true;
        endTime = end;
    }
    static void Close() { open = false; }
    static void SetDamageRaceHealthColor(int32_t floor) { healthColorFloor = floor; }
};

struct UIStageStatus_boss {
    static inline int32_t dungeonKind = 0;
    static inline double endTime = 0;
    static inline int32_t floor = -1;
    static void StartDungeonStage(int32_t kind, double end, int32_t floor_) {
        dungeonKind = kind;
        endTime = end;
        floor = floor_;
    }
};

struct UIStageStatus_pvp {
    static inline bool open = false;
    static inline double endTime = 0;
    static void Open(OtherPlayer*, double end) {
        open = true;
        endTime = end;
    }
    static void Close() { open = false; }
};

void ResetDungeonStandInsForTests();

}  // namespace game
