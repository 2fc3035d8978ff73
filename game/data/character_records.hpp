#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

// The "characters" row of one character as the service keeps it.
struct ServerCharacterInfo {
    std::chrono::system_clock::time_point updatedAt{};
    std::string nickName;
    int32_t managerForce = 0;
    int32_t level = 0;
    int32_t tamerGrade = 0;
    int32_t advance = 0;
    double gold = 0;
    int64_t bmGem = 0;
    int64_t freeGem = 0;
    int64_t ruby = 0;
    int32_t gachaLevel = 0;
    int32_t gachaExp = 0;
    int32_t totalPayValue = 0;
    int32_t useTotalPayValue = 0;
    int64_t enchantStone = 0;
    int32_t statLevelAttack = 0;
    int32_t statLevelHealthMax = 0;
    int32_t statLevelHealthRecovery = 0;
};

// One character's index record: the row keys of its three rows on the service.
struct CharacterIndateData {
    std::chrono::system_clock::time_point updatedAt{};
    std::string nickName;
    bool hasServerInfo = false;
    ServerCharacterInfo serverInfo;
    std::string characterIndate;
    std::string statusDataIndate;
    std::string indateInfoIndate;
};

// A (table, row key) pair.
struct TableIndate {
    std::string tableName;
    std::string rowIndate;
    bool operator==(const TableIndate&) const = default;
};

// The rows a server save may write.
enum class ServerTableKind : int32_t { Character = 0, Character_Status_Data = 1, CharacterIndateInfo = 2 };

// One line of a ranking list.
struct RankEntry {
    int32_t rank = -1;
    int64_t score = -1;
    // The ranked user's account key.
    std::string gamerInDate;
    std::string nickName = "-";
};

// A ranking known to the game: the name callers use, its score table and its key at the service, with what the
// last reads of it found.
struct RaceTableKeyInfo {
    std::string CountryCode;
    std::string RankName;
    std::string TableName;
    std::string IndateKey;
    bool isSeasonReward = false;
    std::chrono::system_clock::time_point lastReadTime{};
    int32_t rank = -1;
    int64_t score = -1;
    std::chrono::system_clock::time_point lastListReadTime{};
    std::vector<RankEntry> listInfo;
    // Scores this run wrote into the ranking: a read older than the last write is stale.
    int32_t scoreWrites = 0;
};

// The player's row in one ranking table, as far as this run knows it.
struct RankRowKey {
    std::string rowIndate;
    int64_t lastScore = 0;
};

}  // namespace game
