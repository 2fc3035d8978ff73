#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The operators' event body: which switch (`Index`) and its values.
struct ServerEventDetailInfo {
    int32_t Index = 0;
    int32_t ValueInt_1 = 0;
    int32_t ValueInt_2 = 0;
    double ValueDouble_1 = 0;
    double ValueDouble_2 = 0;
};

// One event not yet ended; start and end are wall-clock times of UTC+9 as the operators wrote them.
struct ServerEventInfo {
    std::string title;
    std::chrono::system_clock::time_point startDate{};
    std::chrono::system_clock::time_point endDate{};
    std::optional<ServerEventDetailInfo> detail;
};

struct DungeonAddCountInfo {
    int32_t dungeonIndex = 0;
    int32_t addCount = 0;
};

// The switches derived from the events, at their initial values until an event sets them.
struct ServerEventCache {
    double goldDropRate = 1.0;
    double playerExpRate = 1.0;
    int32_t syncOff = 0;
    double syncTime = 1.0;
    int32_t propItemOff = 0;
    int32_t dailyRewardOff = 0;
    int32_t autoServerSaveOff = 0;
    int32_t offlineRewardOff = 0;
    int32_t craftOff = 0;
    int32_t pedlarOff = 0;
    int32_t chatMaxActivePlayer = 0;
    int32_t specialMonsterOff = 0;
    int32_t postLevelRewardOff = 0;
    int32_t chatMaxSpawnPlayer = 0;
    int32_t questLock = 0;
    int32_t partyPopupLock = 0;
    std::optional<std::vector<DungeonAddCountInfo>> dungeonAddCounts;
    std::optional<std::vector<int32_t>> lockedDungeons;
    std::optional<std::vector<int32_t>> unlockedDungeons;

    // Back to the initial values; the lists that exist are emptied.
    void Clear();
    // The switch of an event that applies whatever its dates (indexes 4 and 6 to 19).
    void ApplyUndated(const ServerEventDetailInfo& d);
    // The switch of an event that applies only inside its dates (indexes 1, 2, 3 and 5).
    void ApplyDated(const ServerEventDetailInfo& d);
};

// The event body parsed from its JSON text; nullopt when the text is not such a record.
std::optional<ServerEventDetailInfo> ParseServerEventDetail(const std::string& text);

}  // namespace game
