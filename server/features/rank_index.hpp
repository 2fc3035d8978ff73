#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/features/huge_pages.hpp"

namespace server {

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
    // One slot of the open-addressing table of accounts, holding all a rank read needs, so that a read costs one
    // cache line here, the account's name to compare and one or two lines of its block. `slot` is where the entry
    // sat in its block when last placed; later changes to the block move it only a little, so reads search outward
    // from there instead of over the whole block.
    struct Member {
        uint64_t hash = 0;
        uint32_t id = kNoMember;
        uint32_t slot : 31 = 0;
        uint32_t ranked : 1 = 0;
        Key key;
    };
    static constexpr uint32_t kNoMember = UINT32_MAX;

    static bool Better(const Key& a, const Key& b) {
        return a.score > b.score || (a.score == b.score && a.seq < b.seq);
    }

    std::size_t BlockFor(const Key& key) const;
    std::size_t PositionIn(std::size_t block, const Key& key) const;
    // The same position, searched outward from `near` (any value is correct; a close one is cheap).
    std::size_t PositionNear(std::size_t block, const Key& key, std::size_t near) const;
    // Places the entry and returns its position in the block that now holds it.
    std::size_t Insert(const Key& key, uint32_t member);
    void Remove(const Key& key, std::size_t near);
    void RebuildSummary();
    void FenwickAdd(std::size_t block, int64_t delta);
    int64_t CountBefore(std::size_t block) const;
    // Block holding the entry at 0-based position `index`, and the position inside it.
    std::pair<std::size_t, std::size_t> Locate(int64_t index) const;
    static constexpr std::size_t kAbsent = SIZE_MAX;
    // Index of the account's slot in members_, or kAbsent.
    std::size_t PlaceOf(std::string_view account) const;
    const Member* FindMember(std::string_view account) const;
    Member& MemberOf(std::string_view account);
    void ReserveMembers(std::size_t accounts);
    RankedAccount Describe(const Item& item, int64_t rank) const;

    std::size_t blockSize_;
    std::size_t count_ = 0;
    std::vector<std::vector<Item>> blocks_;
    std::vector<Key> lastKeys_;     // last (worst) key of each block, searched without touching the blocks
    std::vector<int64_t> fenwick_;  // 1-based Fenwick tree over the block sizes
    std::vector<std::string, HugePageAllocator<std::string>> accounts_;  // by member id
    std::vector<Member, HugePageAllocator<Member>>
        members_;  // open addressing, linear probing, at most half full; never shrinks
};

// The ranks around `rank` for a gap: `gap` ranks above and below it, cut at the first and the last rank.
struct RankWindow {
    int64_t firstRank = 1;
    std::size_t count = 0;
};
RankWindow GapWindow(int64_t rank, std::size_t total, int gap);

}  // namespace server
