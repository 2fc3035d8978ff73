/*
 * Finds opponents from the ranking entries around the player and writes scores back to the
 * ranking. PVPMatchMaking picks one random opponent and remembers the player's score in
 * pvpRankDatas, which PVPRankingSave needs, so a match must be sought before its result is saved.
 * The gap variant returns the whole list of opponents and takes the new score from its caller,
 * without using pvpRankDatas. In both, a player not yet ranked is entered with a score of 0.
 */
#include <algorithm>
#include <utility>

#include "engine/core/random.hpp"
#include "engine/log/log.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/backend/server_table_util.hpp"

namespace game {

using engine::Log;

PvpMatchResult BackEndServerManager::PVPMatchMaking(const std::string& rankName, int gap) {
    PvpMatchResult result;
    std::optional<RankListResult> list = GetMyRankingList(rankName, gap);
    if (!list) return result;
    if (list->resultType == RankListResultType::FirstPlay) {
        ServerTableUtil::UpdateRankingScore(rankName, 0, false);
        result.resultType = MatchMakingResultType::WeekFirstPlay;
        return result;
    }
    if (list->resultType == RankListResultType::ServerError) return result;

    const std::vector<RankEntry>& entries = list->entries;
    auto me = std::find_if(entries.begin(), entries.end(), [this](const RankEntry& e) { return IsMyRankEntry(e); });
    // Set ahead of the branches, so it also stands when there are enough entries but no opponent's
    // status can be read.
    result.resultType = MatchMakingResultType::NotEnoughPlayer;
    // Three entries are the least that give a match, such as the player and two others.
    if (entries.size() > 2) {
        result.myScore = me != entries.end() ? me->score : 0;
        result.myRank = me != entries.end() ? me->rank : 0;
        // Replaces the score kept for this ranking or adds it, so there is one entry per rankName
        // for PVPRankingSave to build on.
        auto saved = std::find_if(pvpRankDatas.begin(), pvpRankDatas.end(),
                                  [&](const PvpRankScore& s) { return s.rankName == rankName; });
        if (saved != pvpRankDatas.end())
            saved->score = result.myScore;
        else
            pvpRankDatas.push_back({rankName, result.myScore});

        // Others in a random order, each drawing its own key from a generator seeded afresh for this match.
        engine::RandomSource random(engine::Random::source().NextU32());
        // The pointers lead into entries, which must not change while they are in use.
        std::vector<std::pair<uint32_t, const RankEntry*>> others;
        for (const RankEntry& e : entries)
            if (!IsMyRankEntry(e)) others.emplace_back(random.NextU32(), &e);
        // The lowest key comes first, and entries with equal keys stay in list order. Only the
        // front one is tried; if its status cannot be read, no second is drawn.
        std::stable_sort(others.begin(), others.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        if (!others.empty()) {
            const RankEntry& pick = *others.front().second;
            std::optional<BackEndPlayerStatus> status =
                ServerTableUtil::GetOtherUserStatus(pick.nickName, pick.gamerInDate);
            if (status) {
                result.resultType = MatchMakingResultType::Success;
                result.opponent = PvpOpponentInfo{pick.score, pick.rank, std::move(*status), pick.nickName};
            }
        }
        return result;
    }
    // Too few players: one absent from them is registered with 0, and either way there is no match yet.
    if (me == entries.end()) ServerTableUtil::UpdateRankingScore(rankName, 0, false);
    return result;
}

void BackEndServerManager::PVPRankingSave(const std::string& rankName, bool win) {
    auto saved = std::find_if(pvpRankDatas.begin(), pvpRankDatas.end(),
                              [&](const PvpRankScore& s) { return s.rankName == rankName; });
    if (saved == pvpRankDatas.end()) {
        Log::Error("PVP 진입이후 사용가능");
        return;
    }
    // A win adds 3, and a loss takes 1 only above 30: 31 falls to 30, while 30 and 12 stay. The
    // kept score changes too, so the next result counts from it.
    if (win)
        saved->score += 3;
    else if (saved->score > 30)
        saved->score -= 1;
    ServerTableUtil::UpdateRankingScore(rankName, saved->score, false);
}

GapMatchResult BackEndServerManager::GapPVPMatchMaking(const std::string& rankName, int gap) {
    GapMatchResult result;
    std::optional<RankListResult> list = GetMyRankingList(rankName, gap);
    // A failed read says nothing about the player's score: registering 0 would overwrite it.
    if (!list || list->resultType == RankListResultType::ServerError) {
        result.resultType = MatchMakingResultType::ServerError;
        return result;
    }
    const std::vector<RankEntry>& entries = list->entries;
    if (list->resultType == RankListResultType::Success && !entries.empty()) {
        if (entries.size() > 1) {
            result.resultType = MatchMakingResultType::Success;
            for (const RankEntry& e : entries)
                if (e.nickName != MyNickName) result.opponents.push_back({e.gamerInDate, e.nickName, e.rank, e.score});
            return result;
        }
        // A lone entry that is the player's own already has a score, which the registration below
        // would reset to 0.
        if (IsMyRankEntry(entries.front())) {
            result.resultType = MatchMakingResultType::NotEnoughPlayer;
            return result;
        }
    }
    ServerTableUtil::UpdateRankingScore(rankName, 0, false);
    result.resultType = MatchMakingResultType::WeekFirstPlay;
    return result;
}

void BackEndServerManager::GapPVPRankingSave(const std::string& rankName, int64_t score) {
    ServerTableUtil::UpdateRankingScore(rankName, score, false);
}

}  // namespace game
