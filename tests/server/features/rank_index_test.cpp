/*
 * Checks RankIndex against a slow but plain reference: Model keeps one score and seq per account
 * and sorts the whole table when ranks are wanted, and ExpectSame compares count, ranks and a full
 * slice of the two. The small tests use tables whose ranks can be worked out by hand; the larger
 * ones feed the same changes to both sides and compare as they go. GapWindow, which cuts a window
 * of ranks around one rank, is tested by itself.
 */
#include "server/features/rank_index.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using server::RankedAccount;
using server::RankIndex;

// The plain model the index must agree with: sort everything, count positions.
struct Model {
    // Score first, then seq. Keying by account means a second write replaces the first, the
    // one-entry rule the index is held to.
    std::map<std::string, std::pair<int64_t, uint64_t>> scores;

    std::vector<RankedAccount> Sorted() const {
        std::vector<RankedAccount> all;
        for (const auto& [account, key] : scores) all.push_back({account, key.first, key.second, 0});
        // A higher score comes first; among equal scores the smaller seq does. Ranks are then
        // plain positions, so tied accounts still get different ranks.
        std::sort(all.begin(), all.end(), [](const RankedAccount& a, const RankedAccount& b) {
            return a.score > b.score || (a.score == b.score && a.seq < b.seq);
        });
        for (std::size_t i = 0; i < all.size(); ++i) all[i].rank = static_cast<int64_t>(i) + 1;
        return all;
    }
};

void ExpectSame(const RankIndex& index, const Model& model) {
    const std::vector<RankedAccount> sorted = model.Sorted();
    ASSERT_EQ(index.Count(), sorted.size());
    for (const RankedAccount& entry : sorted) {
        ASSERT_EQ(index.RankOf(entry.account), entry.rank) << entry.account;
    }
    // Asks for five entries more than exist, so the slice must stop at the end by itself; with an
    // empty model it has to return nothing.
    const std::vector<RankedAccount> all = index.Slice(1, sorted.size() + 5);
    ASSERT_EQ(all.size(), sorted.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].account, sorted[i].account);
        EXPECT_EQ(all[i].score, sorted[i].score);
        EXPECT_EQ(all[i].rank, sorted[i].rank);
    }
}

TEST(RankIndex, HigherScoreFirstAndEarlierUpdateBreaksTies) {
    RankIndex index(4);
    index.Set("late", 100, 3);
    index.Set("low", 50, 1);
    index.Set("early", 100, 2);
    EXPECT_EQ(index.RankOf("early"), 1);
    EXPECT_EQ(index.RankOf("late"), 2);
    EXPECT_EQ(index.RankOf("low"), 3);
    EXPECT_EQ(index.RankOf("nobody"), std::nullopt);
}

TEST(RankIndex, NewScoreMovesTheAccountAndKeepsOneEntry) {
    RankIndex index(4);
    for (int i = 0; i < 20; ++i) index.Set("a" + std::to_string(i), i, static_cast<uint64_t>(i));
    // a0 starts last with score 0, jumps to rank 1, then drops to 20 with -5. An old entry left
    // behind by either move would raise the count.
    index.Set("a0", 1000, 100);
    EXPECT_EQ(index.Count(), 20u);
    EXPECT_EQ(index.RankOf("a0"), 1);
    index.Set("a0", -5, 101);
    EXPECT_EQ(index.RankOf("a0"), 20);
    EXPECT_EQ(index.Count(), 20u);
}

TEST(RankIndex, SliceAroundAndPastTheEnd) {
    RankIndex index(4);
    // Scores fall from 99 to 90, so account pN holds rank N. Slice(4, 3) is then p4 to p6,
    // Slice(9, 5) is cut to p9 and p10, and rank 0 gives nothing because ranks start at 1.
    for (int i = 1; i <= 10; ++i) index.Set("p" + std::to_string(i), 100 - i, static_cast<uint64_t>(i));
    const auto middle = index.Slice(4, 3);
    ASSERT_EQ(middle.size(), 3u);
    EXPECT_EQ(middle[0].account, "p4");
    EXPECT_EQ(middle[0].rank, 4);
    EXPECT_EQ(middle[2].account, "p6");
    EXPECT_EQ(index.Slice(9, 5).size(), 2u);
    EXPECT_TRUE(index.Slice(11, 5).empty());
    EXPECT_TRUE(index.Slice(0, 5).empty());
}

TEST(RankIndex, EraseRemovesOnlyThatAccount) {
    RankIndex index(4);
    for (int i = 0; i < 9; ++i) index.Set("e" + std::to_string(i), i, static_cast<uint64_t>(i));
    EXPECT_TRUE(index.Erase("e8"));
    EXPECT_FALSE(index.Erase("e8"));
    EXPECT_FALSE(index.Erase("never"));
    EXPECT_EQ(index.Count(), 8u);
    EXPECT_EQ(index.RankOf("e7"), 1);
    EXPECT_EQ(index.RankOf("e8"), std::nullopt);
}

TEST(RankIndex, BuildFromStoredRowsMatchesIncrementalInserts) {
    std::vector<RankedAccount> rows;
    // The product is taken before the remainder, so scores repeat after 977 rows: i = 0 and i =
    // 977 both give 5000, and seq decides. The rows are also out of rank order, as i = 1 gives
    // 4997 and i = 326 gives 4999.
    for (int i = 0; i < 1000; ++i)
        rows.push_back({"b" + std::to_string(i), 5000 - i * 3 % 977, static_cast<uint64_t>(i), 0});
    RankIndex built(16);
    built.Build(rows);
    Model model;
    for (const auto& row : rows) model.scores[row.account] = {row.score, row.seq};
    ExpectSame(built, model);
}

// Random updates, removals and reads against the sorted model, with tiny blocks so splits and empty blocks occur.
TEST(RankIndex, AgreesWithSortedModelUnderRandomChanges) {
    for (std::size_t blockSize : {4u, 7u, 64u}) {
        RankIndex index(blockSize);
        Model model;
        std::mt19937 random(1234);
        uint64_t seq = 0;
        for (int step = 0; step < 4000; ++step) {
            const std::string account = "u" + std::to_string(random() % 300);
            if (random() % 5 == 0) {
                EXPECT_EQ(index.Erase(account), model.scores.erase(account) == 1);
            } else {
                // A narrow score range makes ties common.
                const int64_t score = static_cast<int64_t>(random() % 40) - 10;
                index.Set(account, score, ++seq);
                model.scores[account] = {score, seq};
            }
            if (step % 500 == 0) ExpectSame(index, model);
        }
        ExpectSame(index, model);
        // Emptying the index leaves it usable.
        for (const auto& [account, key] : model.scores) index.Erase(account);
        EXPECT_EQ(index.Count(), 0u);
        index.Set("again", 1, ++seq);
        EXPECT_EQ(index.RankOf("again"), 1);
    }
}

// A random table built at once, then many new accounts and moves crowded into one score band (so entries shift
// inside the same blocks and the account table grows several times), checked against the plain sort.
TEST(RankIndex, RandomTableThenCrowdedChangesMatchPlainSort) {
    std::mt19937_64 random(99);
    std::vector<RankedAccount> rows;
    Model model;
    for (int i = 0; i < 5000; ++i) {
        const std::string account = "r" + std::to_string(i);
        const auto score = static_cast<int64_t>(random() % 100000);
        rows.push_back({account, score, static_cast<uint64_t>(i + 1), 0});
        model.scores[account] = {score, static_cast<uint64_t>(i + 1)};
    }
    RankIndex index(64);
    index.Build(rows);
    ExpectSame(index, model);
    // Continues after the built rows, whose seqs are 1 to 5000, so a changed account lands behind
    // entries already holding its score.
    uint64_t seq = rows.size();
    for (int step = 0; step < 20000; ++step) {
        // r0 to r4999 exist already and move; r5000 to r5999 and the n names are new the first
        // time they are drawn.
        const std::string account = (step % 3 == 0 ? "r" : "n") + std::to_string(random() % 6000);
        const auto score = static_cast<int64_t>(50000 + random() % 50);
        index.Set(account, score, ++seq);
        model.scores[account] = {score, seq};
        if (step % 4000 == 3999) ExpectSame(index, model);
    }
    ExpectSame(index, model);
}

TEST(RankIndex, GapWindowIsCutAtBothEnds) {
    struct Case {
        int64_t rank;
        std::size_t total;
        int gap;
        int64_t first;
        std::size_t count;
    };
    // Rank 50 with gap 5 covers 45 to 55, eleven ranks. Rank 3 loses the places below 1 and keeps
    // 1 to 8. Rank 4 of 3 lies outside the table and gives a count of 0, in which case firstRank
    // is not compared.
    const Case cases[] = {
        {50, 100, 5, 45, 11}, {1, 100, 5, 1, 6}, {3, 100, 5, 1, 8}, {100, 100, 5, 95, 6},
        {2, 3, 5, 1, 3},      {1, 1, 5, 1, 1},   {4, 3, 5, 1, 0},   {5, 10, 0, 5, 1},
    };
    for (const Case& c : cases) {
        const server::RankWindow window = server::GapWindow(c.rank, c.total, c.gap);
        EXPECT_EQ(window.count, c.count) << c.rank << "/" << c.total;
        if (c.count > 0) {
            EXPECT_EQ(window.firstRank, c.first) << c.rank << "/" << c.total;
        }
    }
}

}  // namespace
