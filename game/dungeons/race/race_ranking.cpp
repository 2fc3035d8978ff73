/*
 * Replays recorded opponents of a damage race and ranks the local player among them. An entry
 * turns its score into a final damage once, at construction; UpdateCurrentDamage then scales that
 * by the elapsed time. RaceLocalRank compares these current damages, so entries have to be updated
 * and sorted before it is called, and its result feeds RaceRankRows.
 */
#include "game/dungeons/race/race_ranking.hpp"

#include <string_view>
#include <utility>

#include "engine/text/utf.hpp"
#include "game/data/game_util.hpp"
#include "game/dungeons/tables/scriptable_dungeon_kinds.hpp"

namespace game {

RaceRankEntry::RaceRankEntry(const RaceOpponentInfo& info)
    : nickname(RaceDisplayName(info.nickName)),
      rank(info.rank),
      score(info.score),
      finalDamage(ScoreToDamage(info.score)) {}

int32_t RaceRankEntry::GetScoreFloor(int64_t score) { return static_cast<int32_t>(score / 1000); }

double RaceRankEntry::ScoreToDamage(int64_t score) {
    const int32_t floors = GetScoreFloor(score);
    double damage = 0;
    // A score of 2500 means floors 0 and 1 in full plus half the boss health of floor 2.
    for (int32_t f = 0; f < floors; ++f) damage += ScriptableDungeonDamageRace::GetBossHealth(f);
    const float part = static_cast<float>(score - 1000LL * floors) / 1000.0f;
    return damage + part * ScriptableDungeonDamageRace::GetBossHealth(floors);
}

// Damage grows linearly against 57 seconds but is set to the full amount from second 56 on, so it
// steps from about 98% to 100% there.
void RaceRankEntry::UpdateCurrentDamage(float t) {
    if (t < 0)
        CurrentDamage = 0;
    else if (t >= fullDamageTime)
        CurrentDamage = finalDamage;
    else
        CurrentDamage = finalDamage * t / dungeonPlayTime;
}

std::string RaceDisplayName(const std::string& nickname) {
    if (engine::Utf16Length(nickname) < 7) return nickname;
    return engine::TruncateUtf16(nickname, 5) + "..";
}

std::vector<RaceOpponentInfo>& DamageRaceFillIns() {
    // Names are localized at the first call and kept. The list is handed out by mutable reference,
    // so a caller's change stays for later calls.
    static std::vector<RaceOpponentInfo> infos = [] {
        static constexpr std::pair<std::string_view, int64_t> rows[] = {
            {"Monster_Name_monster_slime", 1000}, {"Monster_Name_LeafElemental", 1500},
            {"Monster_Name_Crab", 2000},          {"Monster_Name_Vegetable_7", 2500},
            {"Monster_Name_Vegetable_6", 3000},   {"Monster_Name_IceElemental", 3500},
            {"Monster_Name_cat_1", 4000},         {"Monster_Name_cat_2", 4200},
            {"Monster_Name_cat_3", 4400},         {"Monster_Name_cat_4", 4600},
            {"Monster_Name_Vegetable_2", 4800},   {"Monster_Name_Vegetable_8", 5000},
            {"Monster_Name_HermitCrab", 5100},    {"Monster_Name_Vegetable_5", 5200},
            {"Monster_Name_LeshyFlytrap", 5300},
        };
        std::vector<RaceOpponentInfo> out;
        for (const auto& [term, score] : rows) out.push_back({"", GameUtil::GetLocalizedText(term), 0, score});
        return out;
    }();
    return infos;
}

int32_t RaceLocalRank(const std::vector<RaceRankEntry>& sorted, double damage) {
    // With damages 300, 200, 100 and a local 200, the first strictly smaller one is at index 2,
    // giving rank 3. An empty list gives rank 1.
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i].CurrentDamage < damage) return static_cast<int32_t>(i) + 1;
    return static_cast<int32_t>(sorted.size()) + 1;
}

std::array<RaceRankRow, 3> RaceRankRows(int32_t r, int32_t count) {
    using Kind = RaceRankRow::Kind;
    const auto local = [r] { return RaceRankRow{Kind::local, r, -1}; };
    const auto opponent = [count](int32_t entry, int32_t rank) {
        // Positions outside the list become empty rows, which covers fields of zero or one
        // opponent.
        return entry >= 0 && entry < count ? RaceRankRow{Kind::opponent, rank, entry} : RaceRankRow{};
    };
    if (r <= 1) return {local(), opponent(0, 2), opponent(1, 3)};
    // Opponents ahead of the player sit at rank - 1 in the list, those behind at rank - 2, because
    // the player takes one place. With r = 3 the rows are entry 1 at rank 2, the player, and entry
    // 2 at rank 4.
    if (r <= count) return {opponent(r - 2, r - 1), local(), opponent(r - 1, r + 1)};
    if (count >= 2) return {opponent(count - 2, count - 1), opponent(count - 1, count), local()};
    return {opponent(0, 1), local(), RaceRankRow{}};
}

}  // namespace game
