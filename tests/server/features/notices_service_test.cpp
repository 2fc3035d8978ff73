/*
 * Exercises operator notices and the nickname lookup through the service, including the refusals
 * for missing rights, bad input and a missing session. Each test makes its own service, so a
 * notice list holds just what that test has sent.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/server/features/feature_fixture.hpp"

namespace {

using feature_tests::FeatureService;
using feature_tests::TypedText;
namespace op = protocol::op;

TEST(NoticeService, OnlyOperatorsSendAndTheNewestComesFirst) {
    FeatureService s;
    auto a = s.Player("alpha");
    auto op1 = s.Operator();
    EXPECT_TRUE(s.Call(a, op::kNoticeList).body["rows"].empty());
    // The refused notice must leave no trace: the later list of up to 10 holds exactly the two
    // sent by the operator.
    EXPECT_EQ(s.Call(a, op::kOperatorNoticeSend, {{"title", "Fake"}, {"content", "from a player"}}).status, 403);
    ASSERT_EQ(s.Call(op1, op::kOperatorNoticeSend, {{"title", "First"}, {"content", "one"}}).status, 200);
    ASSERT_EQ(s.Call(op1, op::kOperatorNoticeSend, {{"title", "점검 안내"}, {"content", "두 번째"}}).status, 200);

    // A limit of 1 has to return the second notice, which proves newest-first order. The Korean
    // text must also come back unchanged.
    auto one = s.Call(a, op::kNoticeList, {{"limit", 1}});
    ASSERT_EQ(one.status, 200);
    ASSERT_EQ(one.body["rows"].size(), 1u);
    EXPECT_EQ(TypedText(one.body["rows"][0], "title"), "점검 안내");
    EXPECT_EQ(TypedText(one.body["rows"][0], "content"), "두 번째");
    EXPECT_EQ(s.Call(a, op::kNoticeList, {{"limit", 10}}).body["rows"].size(), 2u);
    EXPECT_EQ(s.Call(op1, op::kOperatorNoticeSend, {{"title", "no body"}}).status, 400);
    // A limit of 0 is an error, not a request for an empty list.
    EXPECT_EQ(s.Call(a, op::kNoticeList, {{"limit", 0}}).status, 400);
    // A call without a session reads nothing.
    EXPECT_EQ(s.backend().Post(op::kNoticeList).status, 401);
}

TEST(UserLookupService, FindsByExactNickname) {
    FeatureService s;
    auto a = s.Player("alpha");
    auto b = s.Player("Bravo");
    auto found = s.Call(a, op::kUserByNickname, {{"nickname", "Bravo"}});
    ASSERT_EQ(found.status, 200) << found.body.dump();
    EXPECT_EQ(found.body["row"]["inDate"], b.key);
    EXPECT_EQ(found.body["row"]["nickname"], "Bravo");
    // Nicknames are matched with their case, so "bravo" is as unknown as "nobody".
    EXPECT_EQ(s.Call(a, op::kUserByNickname, {{"nickname", "bravo"}}).status, 404);
    EXPECT_EQ(s.Call(a, op::kUserByNickname, {{"nickname", "nobody"}}).status, 404);
    // A missing nickname is a bad request, kept apart from the 404 for a name nobody has.
    EXPECT_EQ(s.Call(a, op::kUserByNickname, feature_tests::json::object()).status, 400);
}

}  // namespace
