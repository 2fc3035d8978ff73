/*
 * Turns a floor, placement, season rank or trainer index into the amounts, records and localized
 * texts of the dungeons. The summon functions work from the floor number alone and look monsters
 * up in the monster tables, while the season reward and the trainer lookup read rows held by their
 * table instance. Floors and race placements count from zero and gain one when shown, whereas a
 * season rank counts from one. Wording is fetched by term, so a text function picks a term first
 * and then fills in its values.
 */
#include "game/dungeons/tables/scriptable_dungeon_kinds.hpp"

#include <algorithm>
#include <cmath>

#include "engine/text/format.hpp"
#include "game/data/game_util.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"

namespace game {

namespace {
std::string Text(std::string_view term) { return GameUtil::GetLocalizedText(term); }
}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<DungeonShopInfo>& ScriptableDungeonSummon::dungeonShopInfos() {
    static const std::vector<DungeonShopInfo> infos = {
        {200, {ItemType::weapon, 26, 1}},  {200, {ItemType::armor, 26, 1}},  {10, {ItemType::content, 4, 50}},
        {50, {ItemType::content, 4, 250}}, {20, {ItemType::content, 3, 40}}, {100, {ItemType::content, 3, 200}},
        {10, {ItemType::content, 2, 1}},   {50, {ItemType::content, 2, 5}},  {10, {ItemType::content, 8, 1}},
        {50, {ItemType::content, 8, 10}},  {5, {ItemType::content, 7, 1}},   {50, {ItemType::content, 7, 10}},
        {3, {ItemType::content, 6, 1}},    {30, {ItemType::content, 6, 10}},
    };
    return infos;
}

const MonsterInfo* ScriptableDungeonSummon::GetFloorMonsterInfo(int32_t floor) {
    return ScriptableMonster::Instance().GetMonsterInfo(GetFloorMonsterKey(floor));
}

const CustomMonsterInfo* ScriptableDungeonSummon::GetFloorCustomMonster(int32_t floor) {
    return ScriptableCustomMonster::Instance().GetCustomMonsterInfo(floorCustomMonsterStart + floor);
}

// An unknown monster leaves the name blank instead of failing; floor 0 is shown as 1.
std::string ScriptableDungeonSummon::GetFloorTitle(int32_t floor) {
    const MonsterInfo* monster = GetFloorMonsterInfo(floor);
    return engine::Format(Text("UIConst_DungeonPopup_14"), floor + 1, monster ? monster->GetName() : std::string());
}

std::string ScriptableDungeonSummon::GetResultText(int32_t floor, bool cleared) {
    return engine::Format(Text(cleared ? "UIConst_DungeonResult_01" : "UIConst_DungeonResult_02"),
                          GetFloorTitle(floor));
}

// The amount grows by 5 per floor until the cap: floor 0 gives 50, floor 11 gives 105, and from
// floor 12 on it stays at 110.
std::vector<ScriptableItemAndAmount> ScriptableDungeonSummon::GetFloorRewards(int32_t floor) {
    return {{ItemType::content, 3, std::min(gemMaxValue, gemFloorValue * floor + gemBaseValue)}};
}

int32_t ScriptableDungeonSummon::GetFloorDungeonItemCount(int32_t floor) {
    // Half steps go to the even neighbour, so the count does not rise evenly: floor 1 gives 5.5
    // and becomes 6, floor 2 gives 6, and floor 3 gives 6.5 and also becomes 6.
    const double value = engine::RoundHalfToEven(dungeonItemFloorValue * floor + dungeonItemBaseValue);
    return std::min(dungeonItemMaxValue, static_cast<int32_t>(value));
}

std::string ScriptableDungeonSummon::GetDungeonItemName() { return Text("ItemName_SummonDungeonItem"); }

// Health is five times higher on each floor: 5 on floor 0, 125 on floor 2. Floor 13 is already
// about 6.1 billion, beyond int32_t, so keep the result a double.
double ScriptableDungeonDamageRace::GetBossHealth(int32_t floor) { return std::pow(5.0, floor + 1); }

int32_t ScriptableDungeonDamageRace::GetIngameReward(int32_t placement) {
    // Placements outside the table take its nearest end: -1 pays 20 like first place, and 10 or
    // more pays 3 like the tenth.
    const size_t i = static_cast<size_t>(std::clamp(placement, 0, static_cast<int32_t>(ingameReward.size()) - 1));
    return ingameReward[i];
}

std::string ScriptableDungeonDamageRace::GetIngameRankText(int32_t placement) {
    return engine::Format(Text("UIConst_DamageRaceResult_01"), placement + 1);
}

namespace {
// Covers a missing answer as well as the default record (rank -1, count 0). It also keeps a zero
// count away from the division in GetRankPosition.
bool IsUnranked(const MyRaceRankingInfo* info) { return !info || info->rank < 1 || info->totalCount < 1; }
}  // namespace

float ScriptableDungeonDamageRace::GetRankPosition(const MyRaceRankingInfo* info) {
    if (IsUnranked(info)) return 100;
    // With fewer than 100 players the percentage is worked out here: rank 3 of 40 gives 7.5. The
    // casts matter, as integer division would give 0.
    if (info->totalCount < 100) return static_cast<float>(info->rank) / static_cast<float>(info->totalCount) * 100;
    return info->percent;
}

// Rank rows are tried first, then percentage rows, and the last row catches whatever is left. The
// first row that fits wins, so each kind must be stored from best to worst.
int32_t ScriptableDungeonDamageRace::GetRankReward(const MyRaceRankingInfo* info) const {
    if (rankRewardInfos.empty()) return 0;
    const float p = GetRankPosition(info);
    // Rank rows count only for the top 20 of at least 100 players. GetRankText tests the same
    // condition, so change both together or the text will disagree with the reward.
    if (!IsUnranked(info) && info->totalCount >= 100 && info->rank <= maxRankReward) {
        for (const DungeonDamageRaceRewardInfo& row : rankRewardInfos)
            if (row.percent == 0 && row.rank >= info->rank) return row.reward;
    }
    // An unranked player arrives here with p = 100, and so does not match a row with a smaller
    // percentage.
    for (const DungeonDamageRaceRewardInfo& row : rankRewardInfos)
        if (row.rank == 0 && row.percent >= p) return row.reward;
    return rankRewardInfos.back().reward;
}

std::string ScriptableDungeonDamageRace::GetRankText(const MyRaceRankingInfo* info) {
    if (!IsUnranked(info) && info->totalCount >= 100 && info->rank <= maxRankReward)
        return engine::Format(Text("UIConst_DamageRaceResult_02"), info->rank);
    return engine::Format(Text("UIConst_DamageRaceResult_03"), engine::FormatValue(GetRankPosition(info), "F2"));
}

std::string ScriptableDungeonDamageRace::GetResultText() { return Text("UIConst_DamageRaceResult_04"); }

// The pointer refers into infos and holds only while that vector is unchanged; an index outside it
// gives null.
const DungeonTowerInfo* ScriptableDungeonTrainer::GetTrainerInfo(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(infos.size())) return nullptr;
    return &infos[static_cast<size_t>(index)];
}

// Cells run down the columns: cell / 3 picks x and cell % 3 picks y. Cell 0 is (-4, 4), cell 2 is
// (-4, -4) and cell 5 is (0, -4). A cell outside 0 to 8 gets the same offset as the centre cell 4.
engine::Vector2 ScriptableDungeonTrainer::GetCellOffset(int32_t cell) {
    if (cell < 0 || cell > 8) return {0, 0};
    static constexpr float xs[] = {-pivotDistanceX, 0, pivotDistanceX};
    static constexpr float ys[] = {pivotDistanceY, 0, -pivotDistanceY};
    return {xs[cell / 3], ys[cell % 3]};
}

// The index becomes part of the term before the lookup, so index 3 needs a term
// NPC_Name_trainer_3.
std::string ScriptableDungeonTrainer::GetTrainerName(int32_t index) {
    return Text(engine::Format("NPC_Name_trainer_{0}", index));
}

std::string ScriptableDungeonTrainer::GetTrainerItemName(int32_t index) {
    return Text(engine::Format("ItemName_TrainerDungeon_{0}", index));
}

std::string ScriptableDungeonTrainer::GetTrainerItemDesc() { return Text("ItemDesc_TrainerDungeon"); }

std::string ScriptableDungeonTrainer::GetResultText(int32_t index, bool beaten) {
    return engine::Format(Text(beaten ? "UIConst_DungeonResult_01" : "UIConst_DungeonResult_02"),
                          GetTrainerName(index));
}

std::string ScriptableDungeonPvp::GetRewardText(bool won) {
    return Text(won ? "UIConst_PVPResult_07" : "UIConst_PVPResult_08");
}

// The comparisons are exact: a win with a share of 0.99 gets the ordinary winning text, and only
// exactly 1, or exactly 0 on a loss, selects the special one.
std::string ScriptableDungeonPvp::GetResultText(bool won, float share) {
    if (won) return Text(share == 1 ? "UIConst_PVPResult_02" : "UIConst_PVPResult_01");
    return Text(share == 0 ? "UIConst_PVPResult_04" : "UIConst_PVPResult_03");
}

}  // namespace game
