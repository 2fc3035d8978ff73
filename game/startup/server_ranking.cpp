/*
 * Works out a player's ranking score and writes it to the ranking table for the player's country.
 * The row key of each table is kept in indate_RaceRanking, so the server is asked for it once and
 * later calls go straight to the write. A player without a row gets one inserted first, and the
 * score update follows in either case. After a successful update the stored read times are
 * cleared.
 */
#include <cmath>

#include "engine/core/clock.hpp"
#include "engine/log/log.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/backend/server_table_util.hpp"
#include "game/core/player/player.hpp"
#include "platform/backend/backend_client.hpp"
#include "protocol/typed_value.hpp"

namespace game {

using engine::Log;
using nlohmann::json;

// Level counts in thousands, with the experience share added: level 20 with a rate of 0.4567 gives
// 20000 + 45 = 20045.
int64_t ServerTableUtil::GetOverallRankScore(const Player& player) {
    double share = static_cast<double>(player.GetExpRate()) * 100.0;
    // Casting NaN or infinity to an integer is undefined, so such a share counts as 0.
    int64_t part = std::isfinite(share) ? static_cast<int64_t>(std::trunc(share)) : 0;
    return static_cast<int64_t>(player.level) * 1000 + part;
}

void ServerTableUtil::UpdateRankingScore(const std::string& rankName, int64_t score, bool keepHigher) {
    // Shifting the time by nine hours makes the UTC fields read as Korean time. Scores are refused
    // from 04:00 to 04:59 there, which is 19:00 to 19:59 UTC.
    engine::DateTime korea = engine::Clock::ToUtc(engine::Clock::UtcNow() + std::chrono::hours(9));
    if (korea.hour == 4) {
        Log::Info("{}시 랭킹 갱신 불가능", 4);
        return;
    }
    BackEndServerManager* m = BackEndServerManager::instance();
    platform::BackendClient* c = BackEndServerManager::Client();
    if (!m || !c) return;
    if (!m->IndateDatas && Player::localPlayer) SaveCharacterToServer(*Player::localPlayer);
    std::string country = m->GetMyCountryCode(1);
    const RaceTableKeyInfo* entry = nullptr;
    for (const auto& info : m->RaceTableInfos) {
        if (info.CountryCode == country && info.RankName == rankName) {
            entry = &info;
            break;
        }
    }
    if (!entry) {
        Log::Info("BackEndServerManager에 랭킹 테이블 등로필요");
        return;
    }
    auto found = m->indate_RaceRanking.find(entry->TableName);
    if (found == m->indate_RaceRanking.end()) {
        platform::BackendResult r = c->GetMyRows(entry->TableName, 1);
        RankRowKey key;
        const json* rows =
            r.json.is_object() && r.json.contains("rows") && r.json["rows"].is_array() ? &r.json["rows"] : nullptr;
        if (r.IsSuccess() && rows && !rows->empty()) {
            const json& row = (*rows)[0];
            auto overall = protocol::ReadInt64(row, "Overall");
            // An equal score is not written either. Returning here stores no row key, so the next
            // call reads the row again.
            if (keepHigher && overall && *overall >= score) return;
            key.rowIndate = protocol::ReadS(row, "inDate").value_or("");
        }
        // A blank rowIndate marks that no row is known yet, which leads to the insert below.
        found = m->indate_RaceRanking.emplace(entry->TableName, key).first;
    }
    found->second.lastScore = score;
    json values = {{"NickName", m->GetNickName()}, {"Overall", score}};
    if (found->second.rowIndate.empty()) {
        platform::BackendResult inserted = c->InsertRow(entry->TableName, values);
        if (!inserted.IsSuccess() || !inserted.json.is_object() || !inserted.json.contains("inDate") ||
            !inserted.json["inDate"].is_string()) {
            Log::Info("Ranking Inser Failed");
            return;
        }
        // Kept for later calls; after a failed insert it stays blank, so the next call tries the
        // insert again.
        found->second.rowIndate = inserted.json["inDate"].get<std::string>();
    }
    if (!c->UpdateRankScore(entry->IndateKey, entry->TableName, found->second.rowIndate, values).IsSuccess()) return;
    // What was read of this ranking no longer holds the player's own score.
    if (RaceTableKeyInfo* written = m->FindRaceTable(rankName)) {
        written->lastReadTime = {};
        written->lastListReadTime = {};
        ++written->scoreWrites;
    }
}

}  // namespace game
