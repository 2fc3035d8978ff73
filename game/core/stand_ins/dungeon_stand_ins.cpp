#include "game/core/stand_ins/dungeon_stand_ins.hpp"

#include "game/monsters/scriptable_custom_monster.hpp"

namespace game {

ScriptableDungeonDamageRace& ScriptableDungeonDamageRace::Instance() {
    static ScriptableDungeonDamageRace one;
    return one;
}
ScriptableDungeonPvp& ScriptableDungeonPvp::Instance() {
    static ScriptableDungeonPvp one;
    return one;
}
ScriptableDungeonSummon& ScriptableDungeonSummon::Instance() {
    static ScriptableDungeonSummon one;
    return one;
}
const CustomMonsterInfo* ScriptableDungeonSummon::GetFloorMonster(int32_t floor) {
    return ScriptableCustomMonster::Instance().GetCustomMonsterInfo(floor + 20000);
}
ScriptableDungeonTrainer& ScriptableDungeonTrainer::Instance() {
    static ScriptableDungeonTrainer one;
    return one;
}
const TrainerFloorInfo* ScriptableDungeonTrainer::GetFloorInfo(int32_t floor) const {
    if (floor < 0 || floor >= static_cast<int32_t>(floorInfos.size())) return nullptr;
    return &floorInfos[static_cast<size_t>(floor)];
}

void ResetDungeonStandInsForTests() {
    ScriptableDungeonTrainer::Instance().floorInfos.clear();
    UIStageStatus_damageRace::open = false;
    UIStageStatus_damageRace::healthColorFloor = -1;
    UIStageStatus_boss::dungeonKind = 0;
    UIStageStatus_boss::floor = -1;
    UIStageStatus_pvp::open = false;
}

}  // namespace game
