/*
 * Ranks accounts by keeping their keys in sorted blocks, next to a hash table that leads from an
 * account name to its current key. A rank read goes from name to key, finds the block by its last
 * key, adds the Fenwick count of the blocks before it and the position inside; a read by rank
 * descends the Fenwick tree instead. Block sizes, last keys, the tree and the total count must
 * change together. There is no locking here, so callers must serialize writes against reads.
 */
#include "server/features/rank_index.hpp"

#include <algorithm>

namespace server {

// The floor also keeps Build's loop advancing, which a block size of 0 would stop.
RankIndex::RankIndex(std::size_t blockSize) : blockSize_(std::max<std::size_t>(blockSize, 4)) {}

void RankIndex::Build(const std::vector<RankedAccount>& bestFirst) {
    blocks_.clear();
    members_.clear();
    accounts_.clear();
    count_ = 0;
    // Sizing the table up front avoids growing and rehashing it again and again during the load.
    ReserveMembers(bestFirst.size());

    std::vector<Item> items;
    items.reserve(bestFirst.size());
    for (const RankedAccount& entry : bestFirst) {
        Member& m = MemberOf(entry.account);
        if (m.ranked) continue;  // the first (best) row of an account wins
        m.key = Key{entry.score, entry.seq};
        m.ranked = true;
        items.push_back(Item{m.key, m.id});
    }
    // Input already in rank order costs one linear check instead of a sort.
    if (!std::is_sorted(items.begin(), items.end(),
                        [](const Item& a, const Item& b) { return Better(a.key, b.key); })) {
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return Better(a.key, b.key); });
    }
    for (std::size_t i = 0; i < items.size(); i += blockSize_) {
        const std::size_t end = std::min(items.size(), i + blockSize_);
        blocks_.emplace_back(items.begin() + static_cast<std::ptrdiff_t>(i),
                             items.begin() + static_cast<std::ptrdiff_t>(end));
    }
    count_ = items.size();
    RebuildSummary();
    // Positions are gathered by member id first, since the table is ordered by hash. With blocks
    // of 512, item 1030 lies in the third block at slot 6.
    std::vector<uint32_t> slots(accounts_.size(), 0);
    for (std::size_t i = 0; i < items.size(); ++i) slots[items[i].member] = static_cast<uint32_t>(i % blockSize_);
    for (Member& m : members_) {
        if (m.id != kNoMember) m.slot = slots[m.id] & 0x7fffffffu;
    }
}

void RankIndex::Set(std::string_view account, int64_t score, uint64_t seq) {
    Member& m = MemberOf(account);
    if (m.ranked) {
        if (m.key.score == score && m.key.seq == seq) return;
        // The old entry is located by its old key, so it has to go before m.key is overwritten.
        Remove(m.key, m.slot);
    }
    m.key = Key{score, seq};
    m.ranked = true;
    m.slot = static_cast<uint32_t>(Insert(m.key, m.id)) & 0x7fffffffu;
}

bool RankIndex::Erase(std::string_view account) {
    const std::size_t at = PlaceOf(account);
    if (at == kAbsent || !members_[at].ranked) return false;
    Member& m = members_[at];
    Remove(m.key, m.slot);
    // The table slot stays taken: emptying it would cut the probe chains that run through it. A
    // later Set of the account reuses its id.
    m.ranked = false;
    return true;
}

std::optional<int64_t> RankIndex::RankOf(std::string_view account) const {
    const Member* found = FindMember(account);
    if (found == nullptr || !found->ranked) return std::nullopt;
    const Member& m = *found;
    const std::size_t block = BlockFor(m.key);
    return CountBefore(block) + static_cast<int64_t>(PositionNear(block, m.key, m.slot)) + 1;
}

std::optional<RankedAccount> RankIndex::Find(std::string_view account) const {
    const auto rank = RankOf(account);
    if (!rank) return std::nullopt;
    const Member& m = *FindMember(account);
    return RankedAccount{accounts_[m.id], m.key.score, m.key.seq, *rank};
}

std::vector<RankedAccount> RankIndex::Slice(int64_t firstRank, std::size_t limit) const {
    std::vector<RankedAccount> out;
    if (firstRank < 1 || limit == 0 || firstRank > static_cast<int64_t>(count_)) return out;
    auto [block, pos] = Locate(firstRank - 1);
    int64_t rank = firstRank;
    while (block < blocks_.size() && out.size() < limit) {
        const std::vector<Item>& items = blocks_[block];
        for (; pos < items.size() && out.size() < limit; ++pos) out.push_back(Describe(items[pos], rank++));
        ++block;
        // Only the first block is entered midway; the following ones are read from their start.
        pos = 0;
    }
    return out;
}

std::size_t RankIndex::BlockFor(const Key& key) const {
    // The first block whose worst entry is not better than the key is the one that holds (or would hold) it.
    const auto it =
        std::partition_point(lastKeys_.begin(), lastKeys_.end(), [&](const Key& last) { return Better(last, key); });
    const std::size_t block = static_cast<std::size_t>(it - lastKeys_.begin());
    // A key worse than all the last keys goes to the last block, which then grows at its end.
    return std::min(block, blocks_.empty() ? 0 : blocks_.size() - 1);
}

std::size_t RankIndex::PositionIn(std::size_t block, const Key& key) const {
    const std::vector<Item>& items = blocks_[block];
    const auto it =
        std::partition_point(items.begin(), items.end(), [&](const Item& item) { return Better(item.key, key); });
    return static_cast<std::size_t>(it - items.begin());
}

// Gallops from `near` with doubling steps, then bisects the last gap. With 10 entries, near 2 and
// the answer 7, entries 2, 3 and 5 are better and 9 is not, so the bisection covers positions 6 to
// 8.
std::size_t RankIndex::PositionNear(std::size_t block, const Key& key, std::size_t near) const {
    const std::vector<Item>& items = blocks_[block];
    const std::size_t n = items.size();
    const auto better = [&](const Item& item) { return Better(item.key, key); };
    std::size_t lo = 0;
    std::size_t hi = n;
    if (near < n && better(items[near])) {
        // Everything before `lo` is better; widen the step until an entry that is not.
        lo = near + 1;
        std::size_t step = 1;
        while (lo + step <= n && better(items[lo + step - 1])) {
            lo += step;
            step *= 2;
        }
        hi = std::min(n, lo + step - 1);
    } else {
        // Nothing from `hi` on is better; narrow down from the other side the same way.
        hi = std::min(near, n);
        std::size_t step = 1;
        while (hi >= step && !better(items[hi - step])) {
            hi -= step;
            step *= 2;
        }
        lo = hi >= step ? hi - step + 1 : 0;
    }
    const auto it = std::partition_point(items.begin() + static_cast<std::ptrdiff_t>(lo),
                                         items.begin() + static_cast<std::ptrdiff_t>(hi), better);
    return static_cast<std::size_t>(it - items.begin());
}

std::size_t RankIndex::Insert(const Key& key, uint32_t member) {
    // BlockFor and lastKeys_ need a block to point at, so the first entry gets an empty one.
    if (blocks_.empty()) {
        blocks_.emplace_back();
        RebuildSummary();
    }
    const std::size_t block = BlockFor(key);
    std::vector<Item>& items = blocks_[block];
    const std::size_t pos = PositionIn(block, key);
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(pos), Item{key, member});
    ++count_;
    // With a block size of 512, the 1025th entry splits the block into 512 and 513; an entry
    // placed at 700 is then at 188 in the upper block. Later blocks shift by one, so the summary
    // is rebuilt, which also counts the new entry.
    if (items.size() > 2 * blockSize_) {
        std::vector<Item> upper(items.begin() + static_cast<std::ptrdiff_t>(blockSize_), items.end());
        items.resize(blockSize_);
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(upper));
        RebuildSummary();
        return pos < blockSize_ ? pos : pos - blockSize_;
    }
    lastKeys_[block] = items.back().key;
    FenwickAdd(block, 1);
    return pos;
}

// Entries are matched by key alone, so no two accounts may share both score and seq. A key that is
// not found leaves the index unchanged.
void RankIndex::Remove(const Key& key, std::size_t near) {
    if (blocks_.empty()) return;
    const std::size_t block = BlockFor(key);
    std::vector<Item>& items = blocks_[block];
    const std::size_t pos = PositionNear(block, key, near);
    if (pos >= items.size() || items[pos].key.score != key.score || items[pos].key.seq != key.seq) return;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(pos));
    --count_;
    // Empty blocks are dropped, as they have no last key for BlockFor to search by.
    if (items.empty()) {
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
        RebuildSummary();
        return;
    }
    lastKeys_[block] = items.back().key;
    FenwickAdd(block, -1);
}

void RankIndex::RebuildSummary() {
    lastKeys_.resize(blocks_.size());
    fenwick_.assign(blocks_.size() + 1, 0);
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        if (!blocks_[i].empty()) lastKeys_[i] = blocks_[i].back().key;
        fenwick_[i + 1] += static_cast<int64_t>(blocks_[i].size());
        // Adding the lowest set bit gives the parent, so one pass builds the tree: node 6 passes
        // its sum on to node 8.
        const std::size_t parent = (i + 1) + ((i + 1) & (~(i + 1) + 1));
        if (parent < fenwick_.size()) fenwick_[parent] += fenwick_[i + 1];
    }
}

void RankIndex::FenwickAdd(std::size_t block, int64_t delta) {
    // For block 4 this updates nodes 5, 6 and 8, as far as the tree reaches.
    for (std::size_t i = block + 1; i < fenwick_.size(); i += i & (~i + 1)) fenwick_[i] += delta;
}

int64_t RankIndex::CountBefore(std::size_t block) const {
    int64_t sum = 0;
    // For block 6 this adds node 6 (blocks 4 and 5) and node 4 (blocks 0 to 3).
    for (std::size_t i = block; i > 0; i -= i & (~i + 1)) sum += fenwick_[i];
    return sum;
}

std::pair<std::size_t, std::size_t> RankIndex::Locate(int64_t index) const {
    // Descends the Fenwick tree to the last block whose preceding entries number at most `index`.
    std::size_t pos = 0;
    int64_t remaining = index;
    std::size_t step = 1;
    while (step * 2 < fenwick_.size()) step *= 2;
    for (; step > 0; step /= 2) {
        const std::size_t next = pos + step;
        // With block sizes 3, 4 and 2, index 5 rejects node 2 (7 entries), accepts node 1 (3
        // entries) and ends at block 1, position 2. Equality moves on, because an index of 3 is
        // the first entry of the next block. The index must be below the total count, which Slice
        // checks.
        if (next < fenwick_.size() && fenwick_[next] <= remaining) {
            pos = next;
            remaining -= fenwick_[next];
        }
    }
    return {pos, static_cast<std::size_t>(remaining)};
}

std::size_t RankIndex::PlaceOf(std::string_view account) const {
    if (members_.empty()) return kAbsent;
    const uint64_t hash = std::hash<std::string_view>{}(account);
    const std::size_t mask = members_.size() - 1;
    // The mask works because the table size is a power of two, and the probe ends because at least
    // half the slots are free.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Member& m = members_[i];
        if (m.id == kNoMember) return kAbsent;
        if (m.hash == hash && accounts_[m.id] == account) return i;
    }
}

const RankIndex::Member* RankIndex::FindMember(std::string_view account) const {
    const std::size_t at = PlaceOf(account);
    return at == kAbsent ? nullptr : &members_[at];
}

// Adds an unknown account as unranked. The reference holds only until another account is added,
// which may move the table.
RankIndex::Member& RankIndex::MemberOf(std::string_view account) {
    if (const std::size_t at = PlaceOf(account); at != kAbsent) return members_[at];
    // Growing comes before probing, since it changes both the mask and the slots.
    ReserveMembers(accounts_.size() + 1);
    const uint64_t hash = std::hash<std::string_view>{}(account);
    const std::size_t mask = members_.size() - 1;
    std::size_t i = hash & mask;
    while (members_[i].id != kNoMember) i = (i + 1) & mask;
    Member& m = members_[i];
    m.hash = hash;
    m.id = static_cast<uint32_t>(accounts_.size());
    accounts_.emplace_back(account);
    return m;
}

// Up to 8 accounts fit in 16 slots; the 9th doubles the table to 32. Ids do not change, so the
// entries in the blocks stay valid, and the kept hashes save reading the names again.
void RankIndex::ReserveMembers(std::size_t accounts) {
    if (accounts * 2 <= members_.size()) return;
    std::size_t capacity = 16;
    while (capacity < accounts * 2) capacity *= 2;
    decltype(members_) old(capacity);
    old.swap(members_);
    const std::size_t mask = capacity - 1;
    for (const Member& m : old) {
        if (m.id == kNoMember) continue;
        std::size_t i = m.hash & mask;
        while (members_[i].id != kNoMember) i = (i + 1) & mask;
        members_[i] = m;
    }
}

RankedAccount RankIndex::Describe(const Item& item, int64_t rank) const {
    return RankedAccount{accounts_[item.member], item.key.score, item.key.seq, rank};
}

// Rank 9 of 10 with gap 3 gives first rank 6 and count 5, as the lower side is cut at 10. A rank
// outside the ranking or a negative gap gives a count of 0, for which Slice returns nothing.
RankWindow GapWindow(int64_t rank, std::size_t total, int gap) {
    const auto last = static_cast<int64_t>(total);
    if (rank < 1 || rank > last || gap < 0) return RankWindow{1, 0};
    const int64_t first = std::max<int64_t>(1, rank - gap);
    const int64_t end = std::min<int64_t>(last, rank + gap);
    return RankWindow{first, static_cast<std::size_t>(end - first + 1)};
}

}  // namespace server
