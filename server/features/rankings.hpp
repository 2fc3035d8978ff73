#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/features/rank_board.hpp"
#include "server/module.hpp"

namespace server {

// One ranking of the service: its id (what the game calls the ranking's key), the data table whose rows hold
// each account's score, and the column of that row that is the score; and the scores the game can make: 0 to
// `maxScore`, and, with `steps`, an update that moves the score by one of them (or keeps it, or starts it over
// at 0).
struct RankingDefinition {
    std::string uuid;
    std::string table;
    std::string column;
    int64_t maxScore = kMaxRankScore;
    std::vector<int64_t> steps;

    // Why the ranking refuses to go from `before` (absent: no score yet) to `score`; nothing when it may.
    std::optional<std::string> Refuses(std::optional<int64_t> before, int64_t score) const;
};

// Reads the rankings file ({"rankings": [{"uuid", "table", "column", "maxScore"?, "steps"?}, ...]}); a missing
// file means no rankings.
// Throws std::runtime_error naming the file and the entry when it is unreadable or an entry is bad.
std::vector<RankingDefinition> LoadRankingDefinitions(const std::filesystem::path& file);

// Rankings: score update from the account's own row of the ranking's table, the account's rank with the number
// of ranked accounts (alone or with the ranks around it), and the top of a ranking. Scores are kept in the store
// (the record, with the seq ordering equal scores) and in one board per ranking: an order-statistic index rebuilt
// from the store at start, or, when the service has Redis, a sorted set every instance shares (filled from the
// store by the first instance to start, and again by one instance whenever Redis lost it). A shared board that
// is not whole, not known to hold every committed update, or on a Redis that does not answer refuses the
// ranking's calls (reads, new scores, reward posts) with 503 and the reason; the rest of the service goes on.
class RankingsModule final : public Module {
public:
    struct Options {
        // How often the shared boards are looked at (and filled again when Redis lost them) besides when a call
        // finds one not whole; zero: only when CheckBoards() is called.
        std::chrono::milliseconds checkEvery{1000};
        // A look at the shared boards under way this long means Redis does not answer now: the rankings' calls are
        // refused at once rather than each waiting for Redis.
        std::chrono::milliseconds stallAfter{1000};
        // Stored scores read at a time while a board is filled.
        std::size_t readPart = 10000;
    };
    explicit RankingsModule(std::vector<RankingDefinition> definitions);
    RankingsModule(std::vector<RankingDefinition> definitions, Options options);
    ~RankingsModule() override;

    std::string_view Name() const override { return "rankings"; }
    void Register(Service& service) override;
    void Stop() override;
    // Names the first ranking whose calls are refused now.
    std::optional<std::string> Degraded() override;

    // Sets again the updates the shared boards missed and fills every shared board that is not whole (unless
    // another instance fills it); answers whether all are whole and up to date now.
    bool CheckBoards();

    // Largest gap the rank-with-neighbours read accepts (ranks above and below the account).
    static constexpr int kMaxGap = 49;
    // Updates a shared board may miss before it is filled again as a whole rather than each set again.
    static constexpr std::size_t kMaxMissed = 10000;

    bool Has(std::string_view uuid) const { return Find(uuid) != nullptr; }
    // Up to `count` accounts from the 1-based rank `firstRank` on, in rank order; none for an unknown ranking.
    // Refuses (503) while the ranking's board is not whole.
    std::optional<std::vector<RankedAccount>> Ranked(std::string_view uuid, int64_t firstRank, std::size_t count) const;

private:
    struct Ranking;
    Ranking* Find(std::string_view uuid) const;
    // Why the ranking's calls are refused now, from what the last looks found (Redis is not asked).
    std::optional<std::string> Refusing(const Ranking& ranking) const;
    // Runs a read of the ranking's board: refused with 503 and the reason when it is not whole (and the boards are
    // then looked at soon) or Redis does not answer.
    template <typename F>
    auto Reading(Ranking& ranking, F&& read) const -> decltype(read());
    // Sets on the shared board the updates it missed; throws when Redis does not take them.
    void SetMissed(Ranking& ranking);
    void Missed(Ranking& ranking, const std::string& account, int64_t score, uint64_t seq) const;
    bool Stalled() const;
    void WakeKeeper() const;
    void KeepBoards();

    Options options_;
    std::map<std::string, std::unique_ptr<Ranking>, std::less<>> rankings_;
    std::mutex checking_;
    // When the look at the shared boards under way began (steady clock, nanoseconds); 0 while none is.
    std::atomic<int64_t> lookingSince_{0};
    mutable std::mutex keeperMutex_;
    mutable std::condition_variable keeperWake_;
    mutable bool keeperWanted_ = false;
    bool keeperStopping_ = false;
    // Set once the service stops: a fill under way ends at its next part rather than hold the stop.
    std::atomic<bool> stopping_{false};
    std::thread keeper_;
};

}  // namespace server
