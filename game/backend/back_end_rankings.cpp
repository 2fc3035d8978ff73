/*
 * Answers questions about the rankings: the player's own place, the top list, the rows around the
 * player, the number of ranked users and the player's percentile. The public calls first find the
 * ranking's entry in RaceTableInfos and then ask the backend client with that entry's IndateKey.
 * The own place and the top list are stored in the entry, with separate read times, and reused for
 * a while; the other answers are requested anew. The percentile call also looks at the own-place
 * read time to decide whether to answer at all.
 */
#include <algorithm>
#include <chrono>

#include "engine/core/clock.hpp"
#include "engine/log/log.hpp"
#include "game/backend/answer_fields.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "platform/backend/backend_client.hpp"
#include "protocol/typed_value.hpp"

namespace game {

using engine::Log;
using nlohmann::json;

namespace {

// How long a stored own place or top list is reused. Failed reads are stored too, so they are not
// repeated within this time either.
constexpr auto kRankCache = std::chrono::minutes(3);

// One row of a rank answer; `missingName` is what a row without "nickname" shows.
RankEntry EntryOf(const json& row, const char* missingName) {
    RankEntry e;
    e.gamerInDate = protocol::ReadS(row, "gamerInDate").value_or("");
    e.nickName = protocol::ReadS(row, "nickname").value_or(missingName);
    e.rank = protocol::ReadInt32(row, "rank").value_or(-1);
    e.score = protocol::ReadInt64(row, "score").value_or(-1);
    return e;
}

// Accepts the count as a plain integer or as a typed object. A negative count or one above
// INT32_MAX gives nullopt instead of a wrapped number, so 3000000000 is refused.
std::optional<int32_t> TotalCountOf(const platform::BackendResult& r) {
    if (!r.json.is_object()) return std::nullopt;
    auto it = r.json.find("totalCount");
    if (it == r.json.end()) return std::nullopt;
    if (it->is_number_integer()) {
        const int64_t v = it->get<int64_t>();
        if (v >= 0 && v <= INT32_MAX) return static_cast<int32_t>(v);
        return std::nullopt;
    }
    if (it->is_object()) return protocol::ReadInt32(r.json, "totalCount");
    return std::nullopt;
}

}  // namespace

// The pointer leads into RaceTableInfos itself, since callers write their cached answers through
// it. It must not be kept across a change of that vector. An unknown name gives nullptr.
RaceTableKeyInfo* BackEndServerManager::FindRaceTable(const std::string& rankName) {
    for (auto& info : RaceTableInfos)
        if (info.CountryCode == "KR" && info.RankName == rankName) return &info;
    return nullptr;
}

std::pair<int32_t, int64_t> BackEndServerManager::GetMyRaceRanking(const std::string& rankName) {
    RaceTableKeyInfo* entry = FindRaceTable(rankName);
    if (!entry) return {-1, -1};
    // Taken before the request and stored afterwards, so the cache time runs from the start of the
    // read.
    const auto now = engine::Clock::UtcNow();
    if (now < entry->lastReadTime + kRankCache) return {entry->rank, entry->score};
    Log::Debug("내 랭킹 조회");
    // These values stand for "no rank": no client, a failed request or an answer without a usable
    // first row all store and return -1, -1.
    int32_t rank = -1;
    int64_t score = -1;
    if (client) {
        platform::BackendResult r = client->GetMyRank(entry->IndateKey);
        const json* rows = r.IsSuccess() ? AnswerArray(r, "rows") : nullptr;
        if (rows && !rows->empty() && (*rows)[0].is_object()) {
            rank = protocol::ReadInt32((*rows)[0], "rank").value_or(-1);
            score = protocol::ReadInt64((*rows)[0], "score").value_or(-1);
        }
    }
    entry->rank = rank;
    entry->score = score;
    entry->lastReadTime = now;
    return {rank, score};
}

// Returns nullptr for an unknown ranking; a failed read gives an empty list instead. The pointer
// refers to the entry's own list, whose contents the next refresh replaces, so copy what must last
// longer.
const std::vector<RankEntry>* BackEndServerManager::GetRaceRankingList(const std::string& rankName) {
    RaceTableKeyInfo* entry = FindRaceTable(rankName);
    if (!entry) return nullptr;
    const auto now = engine::Clock::UtcNow();
    if (now < entry->lastListReadTime + kRankCache) return &entry->listInfo;
    Log::Debug("랭킹 리스트 조회");
    std::vector<RankEntry> list;
    if (client) {
        platform::BackendResult r = client->GetRankList(entry->IndateKey, 50);
        if (const json* rows = r.IsSuccess() ? AnswerArray(r, "rows") : nullptr) {
            Log::Debug("RaceRankCount = {}", rows->size());
            // Holds the list to 50 rows even if the answer has more. Rows that are not objects are
            // skipped, so the list can be shorter than the logged count.
            const size_t n = std::min<size_t>(50, rows->size());
            for (size_t i = 0; i < n; ++i)
                if ((*rows)[i].is_object()) list.push_back(EntryOf((*rows)[i], "-"));
        }
    }
    entry->listInfo = std::move(list);
    entry->lastListReadTime = now;
    return &entry->listInfo;
}

std::optional<RankListResult> BackEndServerManager::GetMyRankingList(const std::string& rankName, int gap) {
    RaceTableKeyInfo* entry = FindRaceTable(rankName);
    if (!entry) return std::nullopt;
    Log::Debug("범위 랭킹 조회");
    RankListResult result;
    // The result starts as an error and is upgraded below, so a successful answer without rows is
    // also reported as ServerError.
    result.resultType = RankListResultType::ServerError;
    if (!client) return result;
    platform::BackendResult r = client->GetMyRank(entry->IndateKey, gap);
    if (r.IsSuccess()) {
        const json* rows = AnswerArray(r, "rows");
        if (rows && !rows->empty()) {
            for (const json& row : *rows)
                if (row.is_object()) result.entries.push_back(EntryOf(row, ""));
            result.resultType = RankListResultType::Success;
        }
    } else if (r.statusCode == "404" && r.message.find("userRank not found") != std::string::npos) {
        // This particular 404 means that the player has no place in the ranking yet, which callers
        // can tell from a real failure.
        result.resultType = RankListResultType::FirstPlay;
    }
    return result;
}

int BackEndServerManager::GetMyRaceRankingTotalUserCount(const std::string& rankName) {
    RaceTableKeyInfo* entry = FindRaceTable(rankName);
    if (!entry || !client) return -1;
    platform::BackendResult r = client->GetMyRank(entry->IndateKey);
    // A player not yet in the ranking has no row of its own; the ranking's first row answers the count as well.
    if (!r.IsSuccess() && r.StatusNumber() == 404) r = client->GetRankList(entry->IndateKey, 1);
    // -1 covers an unknown ranking, a missing client, a failed request and an unreadable count
    // alike.
    if (!r.IsSuccess()) return -1;
    return TotalCountOf(r).value_or(-1);
}

std::optional<RankPercentInfo> BackEndServerManager::GetMyRaceRankingPercent(const std::string& rankName) {
    RaceTableKeyInfo* entry = FindRaceTable(rankName);
    if (!entry) return std::nullopt;
    // Nullopt here means "asked too soon": GetMyRaceRanking read this ranking less than ten
    // seconds ago. This method does not set lastReadTime itself, so its own calls do not start
    // that wait.
    if (engine::Clock::UtcNow() < entry->lastReadTime + std::chrono::seconds(10)) return std::nullopt;
    Log::Debug("내 랭킹 퍼센트 조회");
    RankPercentInfo info;
    platform::BackendResult r = client ? client->GetMyRank(entry->IndateKey) : platform::BackendResult{};
    if (r.IsSuccess()) {
        const json* rows = AnswerArray(r, "rows");
        int32_t rank = -1;
        if (rows && !rows->empty() && (*rows)[0].is_object())
            rank = protocol::ReadInt32((*rows)[0], "rank").value_or(-1);
        const int32_t total = TotalCountOf(r).value_or(0);
        float percent = 100.0f;
        // With fewer than 100 ranked users the percentage stays at 100, whatever the rank; this
        // also keeps a count of 0 out of the division. Rank 5 of 200 gives 2.5, while rank 5 of 80
        // gives 100.
        if (total < 100) {
            Log::Debug("Rank {}", rank);
        } else if (rank >= 0) {
            percent = static_cast<float>(rank) / static_cast<float>(total) * 100.0f;
        }
        // The lower bound keeps a top rank from showing as zero: rank 1 of 50000 is 0.002 percent
        // and becomes 0.01.
        info.percent = std::clamp(percent, 0.01f, 100.0f);
        info.rank = rank;
        info.totalCount = total;
    } else {
        Log::Debug("Rank {}", -1);
        // A failed request still returns a filled record, with rank -1 and 100 percent, rather
        // than nullopt.
        info.rank = -1;
        info.totalCount = 1;
        info.percent = 100.0f;
    }
    return info;
}

}  // namespace game
