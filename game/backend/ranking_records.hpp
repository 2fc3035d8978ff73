#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/backend/back_end_player_status.hpp"
#include "game/data/character_records.hpp"
#include "game/data/race_opponent_info.hpp"
#include "game/social/guild_records.hpp"

namespace game {

enum class RankListResultType : int32_t { Success = 0, ServerError = 1, FirstPlay = 2 };

// The ranks around the player's own.
struct RankListResult {
    RankListResultType resultType = RankListResultType::Success;
    std::vector<RankEntry> entries;
};

// The player's top percentage in a ranking.
struct RankPercentInfo {
    float percent = 100.0f;
    int32_t rank = -1;
    int32_t totalCount = 0;
};

enum class MatchMakingResultType : int32_t { Success = 0, WeekFirstPlay = 1, NotEnoughPlayer = 2, ServerError = 3 };

struct PvpOpponentInfo {
    int64_t score = 0;
    int32_t rank = 0;
    BackEndPlayerStatus status;
    std::string nickName;
};

struct PvpMatchResult {
    MatchMakingResultType resultType = MatchMakingResultType::ServerError;
    std::optional<PvpOpponentInfo> opponent;
    int32_t myRank = 0;
    int64_t myScore = 0;
};

struct GapMatchResult {
    MatchMakingResultType resultType = MatchMakingResultType::ServerError;
    std::vector<RaceOpponentInfo> opponents;
};

// The player's PvP score as matchmaking last saw it.
struct PvpRankScore {
    std::string rankName;
    int64_t score = 0;
};

// A guild as the service describes it; its members are loaded on demand and are absent when a load failed or
// found none.
struct GuildInfo {
    std::string guildName;
    std::string inDate;
    std::string masterNickName;
    std::string masterInDate;
    int32_t memberCount = 0;
    std::optional<std::vector<GuildUserInfo>> members = std::vector<GuildUserInfo>{};
};

}  // namespace game
