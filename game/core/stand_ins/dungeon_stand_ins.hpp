#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class OtherPlayer;
struct MyRaceRankingInfo;

// Stand-ins for the damage race and PvP status displays and for the server rankings until they land: each keeps
// the last request.
struct DamageRaceRankerInfo {
    std::string gamerInDate;
    std::string nickname;
    int32_t rank = 0;
    int64_t score = 0;
};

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

struct UIStageStatus_pvp {
    static inline bool open = false;
    static inline double endTime = 0;
    static void Open(OtherPlayer*, double end) {
        open = true;
        endTime = end;
    }
    static void Close() { open = false; }
};

// The season rankings of the service are not served yet: scores are noted, and the player's place is answered as
// a failed request (no rank among one entry) with a log line.
struct RankingStandIn {
    static inline std::vector<std::string> saves;
    static void GapPVPRankingSave(const std::string& table, int64_t score) {
        saves.push_back(table + ":" + std::to_string(score));
    }
    static void PVPRankingSave(const std::string& table, bool won) {
        saves.push_back(table + (won ? ":win" : ":lose"));
    }
    static MyRaceRankingInfo GetMyRaceRankingPercent(const std::string& table);
};

void ResetDungeonStandInsForTests();

}  // namespace game
