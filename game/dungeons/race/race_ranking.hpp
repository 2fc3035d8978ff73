#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/race_opponent_info.hpp"

namespace game {

// One opponent of a damage race. The race is not run live: the opponent's recorded score is turned back into the
// damage it stands for and replayed along the race time.
class RaceRankEntry {
public:
    static constexpr float fullDamageTime = 56;
    static constexpr float dungeonPlayTime = 57;

    std::string nickname;
    int32_t rank = 0;
    int64_t score = 0;
    double finalDamage = 0;
    double CurrentDamage = 0;

    explicit RaceRankEntry(const RaceOpponentInfo& info);

    // The damage total a score stands for: the cleared floors in full plus the per-mille of the next.
    static double ScoreToDamage(int64_t score);
    static int32_t GetScoreFloor(int64_t score);
    // The replayed damage t seconds into the replay.
    void UpdateCurrentDamage(float t);
};

// A nickname as the race shows it: the first five characters and ".." once it has seven or more.
std::string RaceDisplayName(const std::string& nickname);

// The fixed fill-in racers that complete a field of fewer than nine opponents; the same records on every call.
std::vector<RaceOpponentInfo>& DamageRaceFillIns();

// One of the three rows of the live ranking: the local player, an opponent (by its sorted position) or nothing.
struct RaceRankRow {
    enum class Kind { empty, local, opponent };
    Kind kind = Kind::empty;
    int32_t rank = 0;
    int32_t entry = -1;
};

// The local player's place among opponents sorted by damage, largest first: behind every opponent it does not
// strictly pass, so a tie places it below.
int32_t RaceLocalRank(const std::vector<RaceRankEntry>& sorted, double damage);
// The three rows around the local player at rank r among count opponents.
std::array<RaceRankRow, 3> RaceRankRows(int32_t r, int32_t count);

}  // namespace game
