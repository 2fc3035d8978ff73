#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "server/features/redis_rank_board.hpp"
#include "server/shared/redis.hpp"
#include "tests/support/test_database.hpp"

namespace {

using server::RankBoardUnready;
using server::RankedAccount;
using server::RedisRankBoard;

// What the store holds of the ranking, best first.
std::vector<RankedAccount> Stored() {
    return {{"amy", 500, 3, 0}, {"bob", 400, 1, 0}, {"cat", 400, 2, 0}, {"dan", 100, 4, 0}};
}

std::vector<std::string> Accounts(const server::RankPage& page) {
    std::vector<std::string> out;
    for (const RankedAccount& e : page.entries) out.push_back(e.account + "=" + std::to_string(e.score));
    return out;
}

const std::vector<std::string> kStoredOrder{"amy=500", "bob=400", "cat=400", "dan=100"};

// Boards of one ranking on the Redis server the tests share, under keys of the test's own; each board stands for
// an instance of the service.
class SharedRankBoard : public ::testing::Test {
protected:
    void SetUp() override {
        const auto url = test_support::RedisTestUrl();
        if (!url) GTEST_SKIP() << "a shared board needs Redis (TAMER_TEST_REDIS)";
        std::string error;
        redis_ = std::make_unique<server::redis::Client>(*server::redis::Url::Parse(*url, error));
        static std::atomic<int> counter{0};
        key_ = fmt::format("test_board_{}_{}:rank:overall", ::getpid(), counter++);
    }
    void TearDown() override {
        if (redis_) Flush();
    }

    std::unique_ptr<RedisRankBoard> Board() { return std::make_unique<RedisRankBoard>(*redis_, key_); }

    // What a Redis server restarted empty (or flushed) holds of the ranking: nothing.
    void Flush() {
        for (const char* part : {":order", ":members", ":whole", ":filling"}) redis_->Run({"DEL", key_ + part});
    }

    // Reads the stored scores a part of two at a time, counting the reads of the whole ranking.
    RedisRankBoard::Stored Counted(std::vector<RankedAccount> rows) {
        return [this, parts = server::StoredInParts(std::move(rows), 2)](const std::optional<RankedAccount>& after) {
            if (!after) ++storeReads_;
            return parts(after);
        };
    }

    std::unique_ptr<server::redis::Client> redis_;
    std::string key_;
    int storeReads_ = 0;
};

TEST_F(SharedRankBoard, ABoardRedisLostAnswersNoReadUntilItIsFilledAgainAsItWas) {
    auto board = Board();
    ASSERT_TRUE(board->Fill(Counted(Stored())));
    ASSERT_EQ(Accounts(board->Slice(1, 10)), kStoredOrder);
    EXPECT_FALSE(board->Unready());

    Flush();
    // No part of a board: not an empty ranking, not "no rank" for a ranked account.
    EXPECT_THROW(board->Slice(1, 10), RankBoardUnready);
    EXPECT_THROW(board->Around("cat", 1), RankBoardUnready);
    ASSERT_TRUE(board->Unready());
    EXPECT_NE(board->Unready()->find("filled again"), std::string::npos) << *board->Unready();

    ASSERT_TRUE(board->Fill(Counted(Stored())));
    EXPECT_FALSE(board->Unready());
    EXPECT_EQ(Accounts(board->Slice(1, 10)), kStoredOrder);
    const auto around = board->Around("cat", 1);
    ASSERT_TRUE(around);
    EXPECT_EQ(Accounts(*around), (std::vector<std::string>{"bob=400", "cat=400", "dan=100"}));
    EXPECT_EQ(around->total, 4u);
}

TEST_F(SharedRankBoard, ABoardRedisRestoredFromAnOlderRunIsFilledAgain) {
    auto board = Board();
    ASSERT_TRUE(board->Fill(Counted(Stored())));
    // A server restarted from an older copy: the board as it stood then (dan not on it yet), marked by that run.
    redis_->Run({"ZREMRANGEBYRANK", key_ + ":order", "3", "3"});
    redis_->Run({"HDEL", key_ + ":members", "dan"});
    redis_->Run({"SET", key_ + ":whole", "an-older-run"});
    EXPECT_TRUE(board->Unready());
    // Nothing is read from the older copy, though every key of a board is there.
    EXPECT_THROW(board->Slice(1, 10), RankBoardUnready);
    EXPECT_THROW(board->Around("amy", 1), RankBoardUnready);

    ASSERT_TRUE(board->Fill(Counted(Stored())));
    EXPECT_FALSE(board->Unready());
    EXPECT_EQ(Accounts(board->Slice(1, 10)), kStoredOrder);
}

TEST_F(SharedRankBoard, OneInstanceFillsItAndAFillerThatDiedHalfWayIsTakenOver) {
    // What a filler that died after its first part leaves: part of the scores and its hold, no mark of a whole
    // board.
    const std::vector<RankedAccount> stored = Stored();
    const std::vector<RankedAccount> firstPart(stored.begin(), stored.begin() + 2);
    ASSERT_TRUE(Board()->Fill(Counted(firstPart)));
    redis_->Run({"DEL", key_ + ":whole"});
    redis_->Run({"SET", key_ + ":filling", "a-filler-that-died", "PX", "600000"});
    storeReads_ = 0;

    auto board = Board();
    EXPECT_FALSE(board->Fill(Counted(Stored())));
    EXPECT_EQ(storeReads_, 0);
    EXPECT_THROW(board->Slice(1, 10), RankBoardUnready);

    // Its lease ran out.
    redis_->Run({"DEL", key_ + ":filling"});
    ASSERT_TRUE(board->Fill(Counted(Stored())));
    EXPECT_EQ(Accounts(board->Slice(1, 10)), kStoredOrder);
    // Every other instance finds it whole, without reading the store.
    auto other = Board();
    EXPECT_TRUE(other->Fill(Counted(Stored())));
    EXPECT_EQ(storeReads_, 1);
    EXPECT_EQ(Accounts(other->Slice(1, 10)), kStoredOrder);
}

TEST_F(SharedRankBoard, UpdatesMadeWhileItIsFilledAreKeptOverTheStoredScores) {
    auto board = Board();
    ASSERT_TRUE(board->Fill(Counted(Stored())));
    Flush();
    // Bob's update committed after the filler read the store; amy's older one arrives late.
    board->Set("bob", 900, 10);
    board->Set("amy", 1, 2);
    ASSERT_TRUE(board->Fill(Counted(Stored())));
    EXPECT_EQ(Accounts(board->Slice(1, 10)), (std::vector<std::string>{"bob=900", "amy=500", "cat=400", "dan=100"}));
}

TEST_F(SharedRankBoard, AFillerWhoseHoldWasTakenOverLeavesTheBoardUnmarked) {
    auto board = Board();
    // While it reads the store its lease runs out and another filler takes the hold.
    const auto overtaken = [&](const std::optional<RankedAccount>& after) {
        redis_->Run({"SET", key_ + ":filling", "another-filler"});
        return after ? std::vector<RankedAccount>{} : Stored();
    };
    EXPECT_FALSE(board->Fill(overtaken));
    EXPECT_TRUE(board->Unready());
    EXPECT_THROW(board->Slice(1, 10), RankBoardUnready);
    EXPECT_EQ(redis_->Run({"GET", key_ + ":filling"}).text, "another-filler");
}

}  // namespace

namespace {

TEST_F(SharedRankBoard, ARankingWhoseReadOutlastsTheLeaseIsFilledOnceAndNeverTakenOver) {
    // Each part of the read takes most of a lease: a lease not renewed since the part before has run out by the
    // next one, and another instance then fills the board over (its lease marked here by a hold far longer than
    // a filler's own, which a renewal shortens again).
    constexpr const char* kUnrenewed = "3600000";
    std::vector<RankedAccount> many;
    for (int i = 0; i < 9; ++i) many.push_back({"p" + std::to_string(i), 900 - 100 * i, uint64_t(i + 1), 0});
    auto board = Board();
    auto other = Board();
    int parts = 0;
    int takenOver = 0;
    auto slowParts = server::StoredInParts(many, 2);
    const auto slow = [&](const std::optional<RankedAccount>& after) {
        if (!after) ++storeReads_;
        if (parts++ > 0) {
            const int64_t left = redis_->Run({"PTTL", key_ + ":filling"}).Int();
            if (left > 15000) {
                redis_->Run({"DEL", key_ + ":filling"});
                if (other->Fill(Counted(many))) ++takenOver;
            }
        }
        redis_->Run({"PEXPIRE", key_ + ":filling", kUnrenewed});
        return slowParts(after);
    };
    EXPECT_TRUE(board->Fill(slow));
    EXPECT_EQ(takenOver, 0);
    EXPECT_EQ(storeReads_, 1);
    EXPECT_GT(parts, 4);
    EXPECT_FALSE(board->Unready());
    const auto page = board->Slice(1, 20);
    EXPECT_EQ(page.total, many.size());
    ASSERT_EQ(page.entries.size(), many.size());
    EXPECT_EQ(page.entries.back().account, "p8");
    // The others find it whole.
    EXPECT_TRUE(other->Fill(Counted(many)));
    EXPECT_EQ(storeReads_, 1);
}

}  // namespace
