/*
 * Covers reward posts end to end: operators send them to everyone, to one account or to places in
 * a ranking, and players list and receive them. Small helpers build the request bodies and reduce
 * replies to titles, so the tests can compare what each account still has waiting. Both kinds of
 * post are received through the same operation but listed by separate ones. A received post leaves
 * its owner's list without affecting other accounts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/features/feature_fixture.hpp"

namespace {

using feature_tests::FeatureService;
using feature_tests::json;
using feature_tests::TypedText;
namespace op = protocol::op;

// Builds a complete, valid body. Item name and count belong together and an expiry is required, so
// the refusal cases below start from this and spoil one thing.
json RewardPost(const std::string& title) {
    return {
        {"title", title}, {"content", "body of " + title}, {"itemName", "Ruby"}, {"itemCount", 50}, {"expireDays", 7}};
}

// Keeps the order of the reply, so comparing with a vector checks order as well as content.
std::vector<std::string> Titles(const json& answer) {
    std::vector<std::string> out;
    for (const json& post : answer["fromAdmin"]) out.push_back(TypedText(post, "title"));
    return out;
}

TEST(PostService, OperatorPostIsReceivedOnceByEachAccount) {
    FeatureService s;
    auto op1 = s.Operator();
    auto a = s.Player("alpha");
    auto b = s.Player("bravo");
    auto sent = s.Call(op1, op::kOperatorPostSend, RewardPost("Gift"));
    ASSERT_EQ(sent.status, 200) << sent.body.dump();
    // The id of the post, used later as postInDate; one id serves all accounts that can see this
    // post.
    const std::string id = sent.body["inDate"];

    auto list = s.Call(a, op::kPostList);
    ASSERT_EQ(list.status, 200);
    ASSERT_EQ(list.body["fromAdmin"].size(), 1u);
    const json& post = list.body["fromAdmin"][0];
    EXPECT_EQ(TypedText(post, "inDate"), id);
    EXPECT_EQ(TypedText(post, "content"), "body of Gift");
    EXPECT_EQ(TypedText(post["item"]["M"], "ItemName"), "Ruby");
    EXPECT_EQ(TypedText(post, "itemCount"), "50");
    EXPECT_FALSE(TypedText(post, "expirationDate").empty());

    auto first = s.Call(a, op::kPostReceive, {{"postInDate", id}});
    ASSERT_EQ(first.status, 200) << first.body.dump();
    EXPECT_EQ(TypedText(first.body["item"]["M"], "ItemName"), "Ruby");
    EXPECT_EQ(TypedText(first.body, "itemCount"), "50");

    auto second = s.Call(a, op::kPostReceive, {{"postInDate", id}});
    // A post already received answers 409, while one that is unknown, expired or meant for someone
    // else answers 404.
    EXPECT_EQ(second.status, 409);
    EXPECT_TRUE(s.Call(a, op::kPostList).body["fromAdmin"].empty());
    // Another account still has it.
    EXPECT_EQ(Titles(s.Call(b, op::kPostList).body), (std::vector<std::string>{"Gift"}));
    EXPECT_EQ(s.Call(b, op::kPostReceive, {{"postInDate", id}}).status, 200);
}

// Receives raced from many connections at once still hand the reward over exactly once.
TEST(PostService, ConcurrentReceivesHandOverOnce) {
    FeatureService s;
    auto a = s.Player("alpha");
    const std::string id = s.Call(s.Operator(), op::kOperatorPostSend, RewardPost("Race")).body["inDate"];
    // Atomic because the eight threads raise these counters without a lock.
    std::atomic<int> granted{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        // Capturing by reference is fine here because the threads are joined before the test's
        // locals go out of scope.
        threads.emplace_back([&] {
            auto reply = s.Call(a, op::kPostReceive, {{"postInDate", id}});
            (reply.status == 200 ? granted : refused)++;
        });
    }
    for (auto& t : threads) t.join();
    // One thread wins and the other seven are refused. Two grants would mean that checking and
    // marking the post as received are not one step.
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(refused, 7);
}

TEST(PostService, OnlyOperatorsSendAndPostsToOneAccountStayItsOwn) {
    FeatureService s;
    auto op1 = s.Operator();
    auto a = s.Player("alpha");
    auto b = s.Player("bravo");
    EXPECT_EQ(s.Call(a, op::kOperatorPostSend, RewardPost("Fake")).status, 403);

    json toA = RewardPost("ForAlpha");
    // With a receiver named the post goes to that account alone; without one, as in the tests
    // above, each account gets it.
    toA["receiverNickname"] = "alpha";
    const std::string id = s.Call(op1, op::kOperatorPostSend, toA).body["inDate"];
    EXPECT_EQ(Titles(s.Call(a, op::kPostList).body), (std::vector<std::string>{"ForAlpha"}));
    EXPECT_TRUE(s.Call(b, op::kPostList).body["fromAdmin"].empty());
    // The other account gets 404, as if the post did not exist, and its attempt must not use up
    // the post for the real receiver.
    EXPECT_EQ(s.Call(b, op::kPostReceive, {{"postInDate", id}}).status, 404);
    EXPECT_EQ(s.Call(a, op::kPostReceive, {{"postInDate", id}}).status, 200);

    struct Case {
        const char* what;
        json body;
        int status;
    };
    // An item and its count are valid only as a pair, and an expiry is required even without a
    // reward. The first case is 404 because its body is sound but the receiver is unknown.
    const Case cases[] = {
        {"unknown receiver",
         [] {
             json j = RewardPost("x");
             j["receiverNickname"] = "nobody";
             return j;
         }(),
         404},
        {"item without count", {{"title", "x"}, {"content", "y"}, {"itemName", "Ruby"}, {"expireDays", 1}}, 400},
        {"count without item", {{"title", "x"}, {"content", "y"}, {"itemCount", 3}, {"expireDays", 1}}, 400},
        {"no expiry", {{"title", "x"}, {"content", "y"}}, 400},
        {"expiry too long", {{"title", "x"}, {"content", "y"}, {"expireDays", 366}}, 400},
        {"title too long", {{"title", std::string(300, 'x')}, {"content", "y"}, {"expireDays", 1}}, 400},
    };
    for (const Case& c : cases) EXPECT_EQ(s.Call(op1, op::kOperatorPostSend, c.body).status, c.status) << c.what;
}

TEST(PostService, ExpiredPostsAreNeitherListedNorReceived) {
    server::ManualClock clock(std::chrono::system_clock::now());
    test_support::BackendServiceOptions options;
    options.clock = &clock;
    // The clock moves 25 hours in this test. Tokens lasting seven days keep the sessions valid, so
    // the answers depend on the post's expiry and not on a lapsed sign-in.
    options.configure = [](server::ServiceSettings& settings) { settings.accessTokenSeconds = 7 * 24 * 3600; };
    FeatureService s(options);
    auto a = s.Player("alpha");
    const std::string id =
        s.Call(s.Operator(), op::kOperatorPostSend, {{"title", "Soon"}, {"content", "gone"}, {"expireDays", 1}})
            .body["inDate"];
    // The post lasts one day: at 23 hours it is still listed, and two hours later, at 25, it has
    // expired.
    clock.Advance(std::chrono::hours(23));
    EXPECT_EQ(s.Call(a, op::kPostList).body["fromAdmin"].size(), 1u);
    clock.Advance(std::chrono::hours(2));
    EXPECT_TRUE(s.Call(a, op::kPostList).body["fromAdmin"].empty());
    EXPECT_EQ(s.Call(a, op::kPostReceive, {{"postInDate", id}}).status, 404);
}

TEST(PostService, PostWithoutRewardAnswersCountZero) {
    FeatureService s;
    auto a = s.Player("alpha");
    const std::string id =
        s.Call(s.Operator(), op::kOperatorPostSend, {{"title", "Hi"}, {"content", "no gift"}, {"expireDays", 3}})
            .body["inDate"];
    // The reply is a temporary, so auto without a reference matters: it copies the post before the
    // reply is destroyed.
    auto listed = s.Call(a, op::kPostList).body["fromAdmin"][0];
    // A post without a reward leaves the item key out altogether, but receiving it still answers
    // with a count, "0".
    EXPECT_FALSE(listed.contains("item"));
    auto got = s.Call(a, op::kPostReceive, {{"postInDate", id}});
    ASSERT_EQ(got.status, 200);
    EXPECT_EQ(TypedText(got.body, "itemCount"), "0");
    EXPECT_EQ(s.Call(a, op::kPostReceive, {{"postInDate", "no-such-post"}}).status, 404);
}

// Extends the reward body with a ranking and a range of places, counted from 1 and including both
// ends.
json RankPost(const std::string& title, int64_t fromRank, int64_t toRank) {
    json body = RewardPost(title);
    body["rank"] = "account_overall_ranking";
    body["fromRank"] = fromRank;
    body["toRank"] = toRank;
    return body;
}

// Lists the rank posts an account still has for one ranking. The status is checked here, so an
// empty result in a test means no posts and not a failed call.
std::vector<std::string> RankPostTitles(FeatureService& s, const test_support::TestAccount& who,
                                        const char* rank = "account_overall_ranking") {
    auto reply = s.Call(who, op::kRankRewardPosts, {{"rank", rank}});
    EXPECT_EQ(reply.status, 200) << reply.body.dump();
    std::vector<std::string> out;
    for (const json& post : reply.body["rows"]) out.push_back(TypedText(post, "title"));
    return out;
}

TEST(PostService, RankRewardPostsReachTheRankedPlacesAndAreReceivedOnce) {
    FeatureService s;
    auto a = s.Player("alpha");
    auto b = s.Player("bravo");
    auto c = s.Player("charlie");
    // The scores 90, 50 and 10 put the accounts on places 1, 2 and 3, so the range 1 to 2 reaches
    // the first two and leaves out the third.
    ASSERT_EQ(s.SetScore(a, "account_overall_ranking", "ranking_overall", 90).status, 200);
    ASSERT_EQ(s.SetScore(b, "account_overall_ranking", "ranking_overall", 50).status, 200);
    ASSERT_EQ(s.SetScore(c, "account_overall_ranking", "ranking_overall", 10).status, 200);

    auto sent = s.Call(s.Operator(), op::kOperatorRankPostSend, RankPost("Season top two", 1, 2));
    ASSERT_EQ(sent.status, 200) << sent.body.dump();
    // The reply counts the posts made, one for each ranked account in the range.
    EXPECT_EQ(sent.body["sent"], 2);
    EXPECT_EQ(RankPostTitles(s, a), (std::vector<std::string>{"Season top two"}));
    EXPECT_EQ(RankPostTitles(s, b), (std::vector<std::string>{"Season top two"}));
    EXPECT_TRUE(RankPostTitles(s, c).empty());
    // Listed by their ranking only: not among the operator posts, not under another ranking.
    EXPECT_TRUE(s.Call(a, op::kPostList).body["fromAdmin"].empty());
    EXPECT_TRUE(RankPostTitles(s, a, "account_damage_race").empty());

    // The rows are copied out of the temporary reply, which keeps the reference to the first row
    // valid below.
    auto rows = s.Call(a, op::kRankRewardPosts, {{"rank", "account_overall_ranking"}}).body["rows"];
    const json& post = rows[0];
    EXPECT_EQ(TypedText(post["item"]["M"], "ItemName"), "Ruby");
    // The count must be typed as a number, "N", whose value is still written as text.
    ASSERT_TRUE(post["itemCount"].contains("N"));
    EXPECT_EQ(post["itemCount"]["N"], "50");
    EXPECT_FALSE(TypedText(post, "expirationDate").empty());
    const std::string id = TypedText(post, "inDate");

    // Each account's post is its own.
    EXPECT_EQ(s.Call(c, op::kPostReceive, {{"postInDate", id}}).status, 404);
    auto first = s.Call(a, op::kPostReceive, {{"postInDate", id}});
    ASSERT_EQ(first.status, 200) << first.body.dump();
    EXPECT_EQ(TypedText(first.body["item"]["M"], "ItemName"), "Ruby");
    EXPECT_EQ(TypedText(first.body, "itemCount"), "50");
    EXPECT_EQ(s.Call(a, op::kPostReceive, {{"postInDate", id}}).status, 409);
    EXPECT_TRUE(RankPostTitles(s, a).empty());
    // Receiving the first account's post leaves the second account's copy waiting.
    EXPECT_EQ(RankPostTitles(s, b), (std::vector<std::string>{"Season top two"}));
}

TEST(PostService, RankRewardSendsAreForOperatorsAndNameAKnownRankingAndRange) {
    FeatureService s;
    auto op1 = s.Operator();
    auto a = s.Player("alpha");
    // Gives this account place 1, which most of the refused sends below would reach. The empty
    // lists checked later would otherwise prove nothing.
    ASSERT_EQ(s.SetScore(a, "account_overall_ranking", "ranking_overall", 90).status, 200);
    EXPECT_EQ(s.Call(a, op::kOperatorRankPostSend, RankPost("Fake", 1, 1)).status, 403);
    EXPECT_TRUE(RankPostTitles(s, a).empty());
    EXPECT_EQ(s.Call(a, op::kRankRewardPosts, {{"rank", "no_such_ranking"}}).status, 404);

    struct Case {
        const char* what;
        json body;
        int status;
    };
    // Takes the body by value and returns the changed copy, so one field can be altered inside the
    // table.
    auto with = [](json body, const char* key, json value) {
        body[key] = std::move(value);
        return body;
    };
    // Places start at 1, the range must not run backwards, and 1 to 1001 covers 1001 places, one
    // over the thousand. An item with count 0 is refused like an item without a count.
    const Case cases[] = {
        {"unknown ranking", with(RankPost("x", 1, 1), "rank", "no_such_ranking"), 404},
        {"no ranking",
         [] {
             json j = RankPost("x", 1, 1);
             j.erase("rank");
             return j;
         }(),
         400},
        {"place 0", RankPost("x", 0, 1), 400},
        {"range upside down", RankPost("x", 5, 4), 400},
        {"range over a thousand places", RankPost("x", 1, 1001), 400},
        {"item without count", with(RankPost("x", 1, 1), "itemCount", 0), 400},
        {"no expiry",
         [] {
             json j = RankPost("x", 1, 1);
             j.erase("expireDays");
             return j;
         }(),
         400},
    };
    for (const Case& c : cases) EXPECT_EQ(s.Call(op1, op::kOperatorRankPostSend, c.body).status, c.status) << c.what;
    EXPECT_TRUE(RankPostTitles(s, a).empty());
    // Places nobody holds send nothing.
    auto none = s.Call(op1, op::kOperatorRankPostSend, RankPost("Nobody", 2, 10));
    ASSERT_EQ(none.status, 200);
    EXPECT_EQ(none.body["sent"], 0);
}

}  // namespace
