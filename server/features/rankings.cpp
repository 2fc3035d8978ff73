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
#include "server/features/rank_scores.hpp"
#include "server/features/redis_rank_board.hpp"
#include "server/params.hpp"
#include "server/service.hpp"
#include "server/tables/table_rows.hpp"

namespace server {

using nlohmann::json;
using protocol::Answer;
namespace status = protocol::status;
namespace error = protocol::error;

namespace {

// What the last look found of a shared board.
enum class Look { kWhole, kFilling, kUnreachable };

// An update committed in the store that did not reach the shared board.
struct MissedUpdate {
    int64_t score = 0;
    uint64_t seq = 0;
};

}  // namespace

struct RankingsModule::Ranking {
    RankingDefinition definition;
    std::unique_ptr<RankBoard> board;
    // The board shared through Redis, when it is.
    RedisRankBoard* shared = nullptr;
    // Reads the stored scores the board holds.
    RankBoard::Stored stored;
    // Read by the calls without asking Redis; written by the looks and by calls that found the board otherwise.
    std::atomic<Look> look{Look::kWhole};
    // The updates committed in the store that did not reach the shared board, the latest of each account: set
    // again by the next look (a fill under way, another instance's too, may have read the store before them).
    std::mutex missedMutex;
    std::map<std::string, MissedUpdate, std::less<>> missed;
    // More were missed than are kept: the board is filled again as a whole.
    bool tooManyMissed = false;
    std::atomic<bool> anyMissed{false};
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
    stopping_ = true;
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

namespace {

int64_t SteadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Marks a look at Redis under way for as long as it lasts.
class Looking {
public:
    explicit Looking(std::atomic<int64_t>& since) : since_(since) { since_ = SteadyNanos(); }
    ~Looking() { since_ = 0; }
    Looking(const Looking&) = delete;
    Looking& operator=(const Looking&) = delete;

private:
    std::atomic<int64_t>& since_;
};

}  // namespace

bool RankingsModule::Stalled() const {
    const int64_t since = lookingSince_.load();
    return since != 0 && std::chrono::nanoseconds(SteadyNanos() - since) > options_.stallAfter;
}

void RankingsModule::Missed(Ranking& ranking, const std::string& account, int64_t score, uint64_t seq) const {
    {
        std::lock_guard lock(ranking.missedMutex);
        if (!ranking.tooManyMissed) {
            MissedUpdate& kept = ranking.missed[account];
            if (kept.seq <= seq) kept = MissedUpdate{score, seq};
            if (ranking.missed.size() > kMaxMissed) {
                ranking.missed.clear();
                ranking.tooManyMissed = true;
            }
        }
        ranking.anyMissed = true;
    }
    WakeKeeper();
}

void RankingsModule::SetMissed(Ranking& ranking) {
    std::map<std::string, MissedUpdate, std::less<>> missed;
    bool refill = false;
    {
        std::lock_guard lock(ranking.missedMutex);
        missed.swap(ranking.missed);
        refill = std::exchange(ranking.tooManyMissed, false);
    }
    // What is not set yet (Redis failed part-way) is kept for the next look, with what was missed meanwhile.
    auto keep = [&] {
        std::lock_guard lock(ranking.missedMutex);
        if (refill) ranking.tooManyMissed = true;
        if (!ranking.tooManyMissed) {
            for (auto& [account, update] : missed) {
                MissedUpdate& kept = ranking.missed[account];
                if (kept.seq <= update.seq) kept = update;
            }
        }
        ranking.anyMissed = ranking.tooManyMissed || !ranking.missed.empty();
    };
    try {
        if (refill) {
            engine::Log::Warning(
                "Ranking {} missed more updates than are kept while Redis did not answer: filling it "
                "again",
                ranking.definition.uuid);
            // A fill under way stops too: the next one reads the store after the missed updates.
            ranking.shared->Forget();
            refill = false;
        }
        for (auto it = missed.begin(); it != missed.end(); it = missed.erase(it)) {
            ranking.shared->Set(it->first, it->second.score, it->second.seq);
        }
    } catch (...) {
        keep();
        throw;
    }
    keep();
}

bool RankingsModule::CheckBoards() {
    // One look at a time in this process; an instance's look that finds another instance filling leaves it be.
    std::lock_guard checking(checking_);
    bool whole = true;
    for (auto& [uuid, ranking] : rankings_) {
        if (!ranking->shared) continue;
        try {
            bool filled = false;
            {
                Looking looking(lookingSince_);
                if (ranking->anyMissed) {
                    engine::Log::Info("Ranking {}: setting again the updates Redis missed", uuid);
                    SetMissed(*ranking);
                }
                filled = !ranking->board->Unready();
            }
            if (!filled) {
                ranking->look = Look::kFilling;
                // Not watched as a stall: a fill of millions of scores takes a while.
                filled = ranking->board->Fill(ranking->stored);
            }
            ranking->look = filled ? Look::kWhole : Look::kFilling;
            if (!filled || ranking->anyMissed) whole = false;
            ranking->unreachable = false;
        } catch (const std::exception& e) {
            whole = false;
            ranking->look = Look::kUnreachable;
            // Once while Redis stays away, not at every look.
            if (!std::exchange(ranking->unreachable, true)) {
                engine::Log::Warning("Ranking {}: the shared board could not be looked at: {}", uuid, e.what());
            }
        }
    }
    return whole;
}

std::optional<std::string> RankingsModule::Refusing(const Ranking& ranking) const {
    if (!ranking.shared) return std::nullopt;
    const std::string& uuid = ranking.definition.uuid;
    if (ranking.look == Look::kUnreachable || Stalled()) {
        return fmt::format("the ranking {} does not answer now: Redis does not answer", uuid);
    }
    if (ranking.look == Look::kFilling) return UnreadyReason(uuid);
    if (ranking.anyMissed) {
        return fmt::format("the ranking {} is being brought up to date with updates Redis missed", uuid);
    }
    return std::nullopt;
}

std::optional<std::string> RankingsModule::Degraded() {
    for (auto& [uuid, ranking] : rankings_) {
        if (auto why = Refusing(*ranking)) {
            WakeKeeper();
            return why;
        }
    }
    return std::nullopt;
}

template <typename F>
auto RankingsModule::Reading(Ranking& ranking, F&& read) const -> decltype(read()) {
    if (auto why = Refusing(ranking)) {
        WakeKeeper();
        throw Refusal(status::kUnavailable, error::kUnavailable, *why);
    }
    try {
        return read();
    } catch (const RankBoardUnready&) {
        ranking.look = Look::kFilling;
        WakeKeeper();
        throw Refusal(status::kUnavailable, error::kUnavailable, UnreadyReason(ranking.definition.uuid));
    } catch (const redis::Error& e) {
        engine::Log::Warning("Ranking {}: Redis did not answer: {}", ranking.definition.uuid, e.what());
        ranking.look = Look::kUnreachable;
        WakeKeeper();
        throw Refusal(status::kUnavailable, error::kUnavailable,
                      fmt::format("the ranking {} does not answer now: {}", ranking.definition.uuid, e.what()));
    }
}

RankingsModule::Ranking* RankingsModule::Find(std::string_view uuid) const {
    const auto it = rankings_.find(uuid);
    return it == rankings_.end() ? nullptr : it->second.get();
}

std::optional<std::vector<RankedAccount>> RankingsModule::Ranked(std::string_view uuid, int64_t firstRank,
                                                                 std::size_t count) const {
    Ranking* ranking = Find(uuid);
    if (!ranking) return std::nullopt;
    return Reading(*ranking, [&] { return ranking->board->Slice(firstRank, count).entries; });
}

namespace {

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
    MigrateRankScores(store);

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
        const std::size_t part = std::max<std::size_t>(options_.readPart, 1);
        ranking->stored = [this, &store, &uuid, &def = ranking->definition,
                           part](const std::optional<RankedAccount>& after) {
            // Its lease runs out and another instance fills the board.
            if (stopping_) throw std::runtime_error("the service is stopping");
            return store.Read([&](db::Connection& db) {
                // Scores the ranking cannot hold (stored before it had its bounds) stay off the board: the account's
                // next update starts it over.
                if (!after) {
                    // Two ranges of the index, never a walk over the ranking.
                    auto q = db.Cached(
                        "SELECT (SELECT COUNT(*) FROM feature_rank_scores WHERE ranking = ?1 AND score < 0) + "
                        "(SELECT COUNT(*) FROM feature_rank_scores WHERE ranking = ?1 AND score > ?2)");
                    q->Bind(1, std::string_view(uuid)).Bind(2, def.maxScore);
                    if (q->Step() && q->Int64(0) > 0) {
                        engine::Log::Warning("Ranking {}: {} stored scores outside 0 to {} are left out", uuid,
                                             q->Int64(0), def.maxScore);
                    }
                }
                return StoredRankPart(db, uuid, def.maxScore, after, part);
            });
        };
    }
    // The shared boards are looked at once before the service serves (filled when they are not whole, unless
    // another instance fills them); a Redis that does not answer leaves the rankings refusing their calls, not the
    // service unstarted.
    CheckBoards();
    for (auto& [uuid, ranking] : rankings_) {
        if (!ranking->shared) ranking->board->Fill(ranking->stored);
    }
    if (redis && options_.checkEvery > std::chrono::milliseconds::zero()) {
        keeper_ = std::thread([this] { KeepBoards(); });
    }
    service.metrics().AddGauge("tamer_rank_boards_refusing",
                               "Rankings whose calls are refused now: the shared board (Redis) is lost, being filled "
                               "again, behind updates it missed, or Redis does not answer.",
                               [this] {
                                   double refusing = 0;
                                   for (const auto& entry : rankings_) {
                                       if (Refusing(*entry.second)) ++refusing;
                                   }
                                   return refusing;
                               });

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
        // Refused before anything is written: a board that is not whole would take the score all the same (the
        // fill keeps the later update), but its reads and rewards would not.
        if (auto why = Refusing(*ranking)) {
            WakeKeeper();
            throw Refusal(status::kUnavailable, error::kUnavailable, *why);
        }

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
            if (seq == 0) seq = NextRankSeq(db);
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
        // score is not stored until that write commits, and is never stored when it is undone. An update that does
        // not reach the shared board (Redis failed, or is known not to answer now) is set again by the next look.
        call.context.store.AfterCommit([this, ranking, account, written] {
            if (ranking->shared && Stalled()) return Missed(*ranking, account, written.score, written.seq);
            try {
                ranking->board->Set(account, written.score, written.seq);
            } catch (const std::exception& e) {
                engine::Log::Warning("Ranking {}: an update did not reach Redis, set again at the next look: {}",
                                     ranking->definition.uuid, e.what());
                Missed(*ranking, account, written.score, written.seq);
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
