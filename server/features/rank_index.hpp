#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace server {

// Hash for maps keyed by std::string that are looked up with a std::string_view.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// One ranked account: higher scores rank first; among equal scores the earlier update (lower `seq`) ranks first,
// so every account has its own rank.
struct RankedAccount {
    std::string account;
    int64_t score = 0;
    uint64_t seq = 0;
    int64_t rank = 0;  // 1-based; filled by the reads
};

// Order-statistic index of one ranking. Entries live in sorted blocks of bounded size; a Fenwick tree over the
// block sizes gives the number of entries before any block, so the rank of an account, the entry at a rank and
// the entries around a rank cost O(log n) plus one small block, never a walk over the rows.
class RankIndex {
public:
    explicit RankIndex(std::size_t blockSize = 512);

    // Replaces the contents with entries given best first (as the store reads them back in rank order).
    // Entries out of order or naming an account twice are placed correctly all the same.
    void Build(const std::vector<RankedAccount>& bestFirst);

    // Sets the account's score; `seq` orders equal scores (callers pass a counter that only grows).
    void Set(std::string_view account, int64_t score, uint64_t seq);
    bool Erase(std::string_view account);

    std::size_t Count() const { return count_; }
    // 1-based rank of the account, absent when it has no score.
    std::optional<int64_t> RankOf(std::string_view account) const;
    std::optional<RankedAccount> Find(std::string_view account) const;
    // Up to `limit` entries starting at the 1-based rank `firstRank`, in rank order.
    std::vector<RankedAccount> Slice(int64_t firstRank, std::size_t limit) const;

private:
    struct Key {
        int64_t score = 0;
        uint64_t seq = 0;
    };
    struct Item {
        Key key;
        uint32_t member = 0;
    };
    // Kept in the map node itself, so that a rank read touches no other array before the blocks.
    struct Member {
        uint32_t id = 0;
        Key key;
        bool ranked = false;
    };

    static bool Better(const Key& a, const Key& b) {
        return a.score > b.score || (a.score == b.score && a.seq < b.seq);
    }

    std::size_t BlockFor(const Key& key) const;
    std::size_t PositionIn(std::size_t block, const Key& key) const;
    void Insert(const Key& key, uint32_t member);
    void Remove(const Key& key);
    void RebuildSummary();
    void FenwickAdd(std::size_t block, int64_t delta);
    int64_t CountBefore(std::size_t block) const;
    // Block holding the entry at 0-based position `index`, and the position inside it.
    std::pair<std::size_t, std::size_t> Locate(int64_t index) const;
    Member& MemberOf(std::string_view account);
    RankedAccount Describe(const Item& item, int64_t rank) const;

    std::size_t blockSize_;
    std::size_t count_ = 0;
    std::vector<std::vector<Item>> blocks_;
    std::vector<Key> lastKeys_;          // last (worst) key of each block, searched without touching the blocks
    std::vector<int64_t> fenwick_;       // 1-based Fenwick tree over the block sizes
    std::vector<std::string> accounts_;  // by member id
    std::unordered_map<std::string, Member, TextHash, std::equal_to<>> members_;
};

// The ranks around `rank` for a gap: `gap` ranks above and below it, cut at the first and the last rank.
struct RankWindow {
    int64_t firstRank = 1;
    std::size_t count = 0;
};
RankWindow GapWindow(int64_t rank, std::size_t total, int gap);

}  // namespace server
