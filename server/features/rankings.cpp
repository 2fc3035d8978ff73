#include "server/features/rankings.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <utility>

#include "engine/log/log.hpp"
#include "protocol/error_codes.hpp"
#include "protocol/operations.hpp"
#include "protocol/typed_value.hpp"
#include "server/features/account_lookup.hpp"
#include "server/features/redis_rank_board.hpp"
#include "server/params.hpp"
#include "server/service.hpp"
#include "server/tables/table_rows.hpp"

namespace server {

using nlohmann::json;
using protocol::Answer;
namespace status = protocol::status;
namespace error = protocol::error;

struct RankingsModule::Ranking {
    RankingDefinition definition;
    std::unique_ptr<RankBoard> board;
    // The board shared through Redis, when it is.
    RedisRankBoard* shared = nullptr;
    // Reads the stored scores the board holds.
    RankBoard::Stored stored;
    // An update committed in the store did not reach the shared board: it is filled again.
    std::atomic<bool> missed{false};
    // The last look at the shared board failed (looked at under RankingsModule::checking_).
    bool unreachable = false;
};

std::vector<RankingDefinition> LoadRankingDefinitions(const std::filesystem::path& file) {
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) {
        engine::Log::Warning("No rankings file {}; the service has no rankings", file.string());
        return {};
    }
    std::ifstream in(file);
    if (!in) throw std::runtime_error(fmt::format("Cannot read rankings file {}", file.string()));
    const json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("rankings") || !doc["rankings"].is_array()) {
        throw std::runtime_error(fmt::format("Rankings file {} has no \"rankings\" list", file.string()));
    }
    std::vector<RankingDefinition> out;
    std::set<std::string> seen;
    int row = 0;
    for (const json& entry : doc["rankings"]) {
        auto text = [&](const char* field) {
            if (!entry.is_object() || !entry.contains(field) || !entry[field].is_string() ||
                !protocol::IsIdentifier(entry[field].get<std::string>())) {
                throw std::runtime_error(
                    fmt::format("Rankings file {}, entry {}: field {} must be a name", file.string(), row, field));
            }
            return entry[field].get<std::string>();
        };
        RankingDefinition def;
        def.uuid = text("uuid");
        def.table = text("table");
        def.column = text("column");
        auto bad = [&](const char* what) {
            return std::runtime_error(fmt::format("Rankings file {}, entry {}: {}", file.string(), row, what));
        };
        if (entry.contains("maxScore")) {
            const json& max = entry["maxScore"];
            if (!max.is_number_integer() || max.get<int64_t>() < 0 || max.get<int64_t>() > kMaxRankScore) {
                throw bad("maxScore must be an integer from 0 to 2^53");
            }
            def.maxScore = max.get<int64_t>();
        }
        if (entry.contains("steps")) {
            if (!entry["steps"].is_array()) throw bad("steps must be a list of integers");
            for (const json& step : entry["steps"]) {
                if (!step.is_number_integer() || step.get<int64_t>() == 0 ||
                    std::abs(step.get<int64_t>()) > def.maxScore) {
                    throw bad("steps must be integers other than 0, none beyond maxScore");
                }
                def.steps.push_back(step.get<int64_t>());
            }
        }
        if (!seen.insert(def.uuid).second) {
            throw std::runtime_error(
                fmt::format("Rankings file {}, entry {}: uuid {} is listed twice", file.string(), row, def.uuid));
        }
        out.push_back(std::move(def));
        ++row;
    }
    return out;
}

std::optional<std::string> RankingDefinition::Refuses(std::optional<int64_t> before, int64_t score) const {
    if (score < 0 || score > maxScore) return fmt::format("a score of {} is 0 to {}", uuid, maxScore);
    if (steps.empty() || score == 0 || (before && score == *before)) return std::nullopt;
    const int64_t change = score - before.value_or(0);
    if (std::find(steps.begin(), steps.end(), change) != steps.end()) return std::nullopt;
    return fmt::format("a score of {} changes by {} at a time", uuid, fmt::join(steps, " or "));
}

RankingsModule::RankingsModule(std::vector<RankingDefinition> definitions)
    : RankingsModule(std::move(definitions), Options{}) {}

RankingsModule::RankingsModule(std::vector<RankingDefinition> definitions, Options options) : options_(options) {
    for (RankingDefinition& def : definitions) {
        auto ranking = std::make_unique<Ranking>();
        ranking->definition = std::move(def);
        std::string uuid = ranking->definition.uuid;
        rankings_.emplace(std::move(uuid), std::move(ranking));
    }
}

namespace {

std::string UnreadyReason(std::string_view uuid) {
    return fmt::format("the ranking {} is being filled again from the database", uuid);
}

}  // namespace

RankingsModule::~RankingsModule() { Stop(); }

void RankingsModule::Stop() {
    {
        std::lock_guard lock(keeperMutex_);
        keeperStopping_ = true;
    }
    keeperWake_.notify_all();
    if (keeper_.joinable()) keeper_.join();
}

void RankingsModule::WakeKeeper() const {
    {
        std::lock_guard lock(keeperMutex_);
        keeperWanted_ = true;
    }
    keeperWake_.notify_all();
}

void RankingsModule::KeepBoards() {
    std::unique_lock lock(keeperMutex_);
    while (!keeperStopping_) {
        keeperWake_.wait_for(lock, options_.checkEvery, [this] { return keeperWanted_ || keeperStopping_; });
        if (keeperStopping_) break;
        keeperWanted_ = false;
        lock.unlock();
        CheckBoards();
        lock.lock();
    }
}

bool RankingsModule::CheckBoards() {
    // One look at a time in this process; an instance's look that finds another instance filling leaves it be.
    std::lock_guard checking(checking_);
    bool whole = true;
    for (auto& [uuid, ranking] : rankings_) {
        if (!ranking->shared) continue;
        try {
            if (ranking->missed) {
                engine::Log::Warning("Ranking {} missed an update while Redis did not answer: filling it again", uuid);
                ranking->shared->Forget();
                ranking->missed = false;
            }
            if (!ranking->board->Fill(ranking->stored)) whole = false;
            ranking->unreachable = false;
        } catch (const std::exception& e) {
            whole = false;
            // Once while Redis stays away, not at every look.
            if (!std::exchange(ranking->unreachable, true)) {
                engine::Log::Warning("Ranking {}: the shared board could not be looked at: {}", uuid, e.what());
            }
        }
    }
    return whole;
}

std::optional<std::string> RankingsModule::Unready() {
    for (auto& [uuid, ranking] : rankings_) {
        std::optional<std::string> why;
        try {
            if (ranking->board->Unready()) why = UnreadyReason(uuid);
        } catch (const std::exception& e) {
            why = fmt::format("the ranking {} does not answer: {}", uuid, e.what());
        }
        if (why) {
            WakeKeeper();
            return why;
        }
    }
    return std::nullopt;
}

template <typename F>
auto RankingsModule::Reading(const Ranking& ranking, F&& read) const -> decltype(read()) {
    try {
        return read();
    } catch (const RankBoardUnready&) {
        WakeKeeper();
        throw Refusal(status::kUnavailable, error::kUnavailable, UnreadyReason(ranking.definition.uuid));
    } catch (const redis::Error& e) {
        engine::Log::Warning("Ranking {}: Redis did not answer: {}", ranking.definition.uuid, e.what());
        throw Refusal(status::kUnavailable, error::kUnavailable,
                      fmt::format("the ranking {} does not answer now", ranking.definition.uuid));
    }
}

RankingsModule::Ranking* RankingsModule::Find(std::string_view uuid) const {
    const auto it = rankings_.find(uuid);
    return it == rankings_.end() ? nullptr : it->second.get();
}

std::optional<std::vector<RankedAccount>> RankingsModule::Ranked(std::string_view uuid, int64_t firstRank,
                                                                 std::size_t count) const {
    const Ranking* ranking = Find(uuid);
    if (!ranking) return std::nullopt;
    return Reading(*ranking, [&] { return ranking->board->Slice(firstRank, count).entries; });
}

namespace {

constexpr std::string_view kSchema = R"sql(
CREATE TABLE IF NOT EXISTS feature_rank_scores (
    ranking TEXT NOT NULL,
    account TEXT NOT NULL,
    score INTEGER NOT NULL,
    seq INTEGER NOT NULL,
    PRIMARY KEY (ranking, account)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS feature_rank_scores_order ON feature_rank_scores (ranking, score DESC, seq);
)sql";

json RankRow(const RankedAccount& entry, const std::string& nickname) {
    return json{{"rank", protocol::ToTyped(entry.rank)},
                {"score", protocol::ToTyped(entry.score)},
                {"gamerInDate", protocol::ToTyped(entry.account)},
                {"nickname", protocol::ToTyped(nickname)}};
}

// Rows of an answer with each account's current nickname (the service's, never what a client wrote in a row).
json RankRows(db::Connection& db, const std::vector<RankedAccount>& entries) {
    std::vector<std::string> keys;
    keys.reserve(entries.size());
    for (const RankedAccount& e : entries) keys.push_back(e.account);
    const auto accounts = AccountsByKeys(db, keys);
    json rows = json::array();
    for (const RankedAccount& e : entries) {
        const auto it = accounts.find(e.account);
        rows.push_back(RankRow(e, it == accounts.end() ? std::string() : it->second.nickname));
    }
    return rows;
}

}  // namespace

void RankingsModule::Register(Service& service) {
    Store& store = service.store();
    store.Migrate(kSchema);

    redis::Client* redis = service.context().redis;
    for (auto& entry : rankings_) {
        // Named references: the lambda below cannot capture structured bindings on every compiler we build with.
        const auto& uuid = entry.first;
        auto& ranking = entry.second;
        if (redis) {
            auto shared = std::make_unique<RedisRankBoard>(*redis, service.settings().redisPrefix + "rank:" + uuid);
            ranking->shared = shared.get();
            ranking->board = std::move(shared);
        } else {
            ranking->board = std::make_unique<MemoryRankBoard>();
        }
        ranking->stored = [&store, &uuid, &def = ranking->definition] {
            std::vector<RankedAccount> rows;
            store.Read([&](db::Connection& db) {
                auto q = db.Cached(
                    "SELECT account, score, seq FROM feature_rank_scores WHERE ranking = ?1 ORDER BY score DESC, "
                    "seq");
                q->Bind(1, std::string_view(uuid));
                while (q->Step())
                    rows.push_back(RankedAccount{q->Text(0), q->Int64(1), static_cast<uint64_t>(q->Int64(2)), 0});
            });
            // Scores the ranking cannot hold (stored before it had its bounds) stay off the board: the account's
            // next update starts it over.
            const auto outside = std::remove_if(rows.begin(), rows.end(), [&def](const RankedAccount& e) {
                return e.score < 0 || e.score > def.maxScore;
            });
            if (outside != rows.end()) {
                engine::Log::Warning("Ranking {}: {} stored scores outside 0 to {} are left out", uuid,
                                     rows.end() - outside, def.maxScore);
                rows.erase(outside, rows.end());
            }
            return rows;
        };
        if (!ranking->board->Fill(ranking->stored)) {
            engine::Log::Info("Ranking {}: another instance fills the shared board", uuid);
        }
    }
    if (redis && options_.checkEvery > std::chrono::milliseconds::zero()) {
        keeper_ = std::thread([this] { KeepBoards(); });
    }

    Router& router = service.router();

    router.Register(protocol::op::kRankUpdate, Access::Account, [this](const Call& call) {
        const std::string uuid = RequireIdentifier(call.body, "rank");
        Ranking* ranking = Find(uuid);
        if (!ranking) throw Refusal(status::kNotFound, error::kNotFound, "rank not found");
        const std::string table = RequireIdentifier(call.body, "table");
        if (table != ranking->definition.table) {
            throw Refusal(status::kBadRequest, error::kBadParameter,
                          fmt::format("the ranking reads its scores from table {}", ranking->definition.table));
        }
        const std::string rowId = RequireString(call.body, "inDate", protocol::kMaxIdentifierLength);
        const json& fields = RequireObject(call.body, "columns");
        const std::string& column = ranking->definition.column;
        if (fields.contains(column) && !fields[column].is_number_integer()) {
            throw Refusal(status::kBadRequest, error::kBadParameter, fmt::format("{} must be an integer", column));
        }
        const std::string& account = call.session->accountKey;

        struct Written {
            int64_t score;
            uint64_t seq;
        };
        const Written written = call.context.store.Write([&](db::Connection& db) {
            // The score is what the account's own row holds after the update, so it cannot differ from the row.
            call.context.tables->Update(db, table, rowId, account, fields);
            const auto row = call.context.tables->Get(db, table, rowId);
            const auto score = row ? protocol::ReadInt64(row->Typed(), column) : std::nullopt;
            if (!score) {
                throw Refusal(status::kBadRequest, error::kBadParameter,
                              fmt::format("the row has no integer column {}", column));
            }
            // An unchanged score keeps its place among equal scores.
            uint64_t seq = 0;
            std::optional<int64_t> before;
            {
                auto q = db.Cached("SELECT score, seq FROM feature_rank_scores WHERE ranking = ?1 AND account = ?2");
                q->Bind(1, std::string_view(uuid)).Bind(2, std::string_view(account));
                if (q->Step()) {
                    before = q->Int64(0);
                    if (*before == *score) seq = static_cast<uint64_t>(q->Int64(1));
                }
            }
            // What the game cannot make is refused, and the row's update with it.
            if (auto refused = ranking->definition.Refuses(before, *score)) {
                throw Refusal(status::kBadRequest, error::kBadParameter, *refused);
            }
            if (seq == 0) seq = Reading(*ranking, [&] { return ranking->board->NextSeq(); });
            auto up = db.Cached(
                "INSERT INTO feature_rank_scores (ranking, account, score, seq) VALUES (?1, ?2, ?3, ?4) "
                "ON CONFLICT (ranking, account) DO UPDATE SET score = excluded.score, seq = excluded.seq");
            up->Bind(1, std::string_view(uuid))
                .Bind(2, std::string_view(account))
                .Bind(3, *score)
                .Bind(4, static_cast<int64_t>(seq));
            up->Run();
            return Written{*score, seq};
        });

        // The index follows what is committed: inside an enclosing write (a call with an idempotency key) the
        // score is not stored until that write commits, and is never stored when it is undone.
        // One that does not reach the shared board has it filled again from the store.
        call.context.store.AfterCommit([this, ranking, account, written] {
            try {
                ranking->board->Set(account, written.score, written.seq);
            } catch (const std::exception&) {
                ranking->missed = true;
                WakeKeeper();
                throw;
            }
        });
        return Answer::Success();
    });

    router.Register(protocol::op::kRankMine, Access::Account, [this](const Call& call) {
        Ranking* ranking = Find(RequireIdentifier(call.body, "rank"));
        if (!ranking) throw Refusal(status::kNotFound, error::kNotFound, "rank not found");
        const int gap = static_cast<int>(OptionalInt(call.body, "gap", 0, 0, kMaxGap));

        // A gap of 0 answers the account's own row alone.
        const auto page = Reading(*ranking, [&] { return ranking->board->Around(call.session->accountKey, gap); });
        if (!page) throw Refusal(status::kNotFound, error::kNotFound, "userRank not found");
        json rows = call.context.store.Read([&](db::Connection& db) { return RankRows(db, page->entries); });
        return Answer::Success(json{{"rows", std::move(rows)}, {"totalCount", page->total}});
    });

    router.Register(protocol::op::kRankTop, Access::Account, [this](const Call& call) {
        Ranking* ranking = Find(RequireIdentifier(call.body, "rank"));
        if (!ranking) throw Refusal(status::kNotFound, error::kNotFound, "rank not found");
        const auto limit = static_cast<std::size_t>(
            OptionalInt(call.body, "limit", protocol::kDefaultRowsPerRead, 1, protocol::kMaxRowsPerRead));
        const RankPage page = Reading(*ranking, [&] { return ranking->board->Slice(1, limit); });
        json rows = call.context.store.Read([&](db::Connection& db) { return RankRows(db, page.entries); });
        return Answer::Success(json{{"rows", std::move(rows)}, {"totalCount", page.total}});
    });
}

}  // namespace server
