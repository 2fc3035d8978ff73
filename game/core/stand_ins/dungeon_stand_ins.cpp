#include "game/core/stand_ins/dungeon_stand_ins.hpp"

#include "engine/log/log.hpp"
#include "game/dungeons/tables/scriptable_dungeon_kinds.hpp"

namespace game {

MyRaceRankingInfo RankingStandIn::GetMyRaceRankingPercent(const std::string& table) {
    engine::Log::Warning("The ranking {} is not served; the player's place is unknown", table);
    MyRaceRankingInfo info;
    info.rank = -1;
    info.totalCount = 1;
    info.percent = 100;
    return info;
}

void ResetDungeonStandInsForTests() {
    UIStageStatus_damageRace::open = false;
    UIStageStatus_damageRace::healthColorFloor = -1;
    UIStageStatus_pvp::open = false;
    RankingStandIn::saves.clear();
}

}  // namespace game
