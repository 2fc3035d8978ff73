#pragma once

#include <cstdint>
#include <vector>

#include "game/backend/ranking_records.hpp"

namespace game {

class OtherPlayer;

// Stand-ins for the damage race and PvP status displays until they land: each keeps the last request.
struct UIStageStatus_damageRace {
    static inline bool open = false;
    static inline double endTime = 0;
    static inline int32_t healthColorFloor = -1;
    static inline std::vector<RaceOpponentInfo> users;
    static void Open(double end, const std::vector<RaceOpponentInfo>* racers) {
        open = true;
        endTime = end;
        users = racers ? *racers : std::vector<RaceOpponentInfo>{};
    }
    static void Close() { open = false; }
    static void SetDamageRaceHealthColor(int32_t floor) { healthColorFloor = floor; }
};

// The race's live ranking panel is not built; what the entry step needs of it is: the fixed fill-in racers that
// complete a field of fewer than nine opponents.
struct UIStageStatus_damageRaceRank {
    static const std::vector<RaceOpponentInfo>& GetTempUserInfos();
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
