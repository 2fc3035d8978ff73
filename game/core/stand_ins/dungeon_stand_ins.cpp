/*
 * Supplies a fixed list of fifteen racers with rising scores from 1000 to 5300, and puts the
 * shared display state back to its closed values between tests.
 */
#include "game/core/stand_ins/dungeon_stand_ins.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "game/missions/util/game_util.hpp"

namespace game {

const std::vector<RaceOpponentInfo>& UIStageStatus_damageRaceRank::GetTempUserInfos() {
    // Built once, on the first call, so the names keep the text that the localization lookup gave
    // at that moment.
    static const std::vector<RaceOpponentInfo> infos = [] {
        static constexpr std::array<std::pair<std::string_view, int64_t>, 15> rows{{
            {"Monster_Name_monster_slime", 1000},
            {"Monster_Name_LeafElemental", 1500},
            {"Monster_Name_Crab", 2000},
            {"Monster_Name_Vegetable_7", 2500},
            {"Monster_Name_Vegetable_6", 3000},
            {"Monster_Name_IceElemental", 3500},
            {"Monster_Name_cat_1", 4000},
            {"Monster_Name_cat_2", 4200},
            {"Monster_Name_cat_3", 4400},
            {"Monster_Name_cat_4", 4600},
            {"Monster_Name_Vegetable_2", 4800},
            {"Monster_Name_Vegetable_8", 5000},
            {"Monster_Name_HermitCrab", 5100},
            {"Monster_Name_Vegetable_5", 5200},
            {"Monster_Name_LeshyFlytrap", 5300},
        }};
        std::vector<RaceOpponentInfo> out;
        for (const auto& [term, score] : rows) out.push_back({"", GameUtil::GetLocalizedText(term), 0, score});
        return out;
    }();
    return infos;
}

// The displays keep their state in static fields that outlive a test, so an open flag or racer
// list would otherwise carry over into the next one.
void ResetDungeonStandInsForTests() {
    UIStageStatus_damageRace::open = false;
    UIStageStatus_damageRace::healthColorFloor = -1;
    UIStageStatus_damageRace::users.clear();
    UIStageStatus_pvp::open = false;
}

}  // namespace game
