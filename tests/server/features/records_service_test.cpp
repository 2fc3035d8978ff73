/*
 * Covers three kinds of stored records as a player's calls reach them: game logs, purchase rows in
 * an ordinary private table, and cloud saves addressed by name. The tests store a record as one
 * account and then try what must be refused: bad input, a call without a session, or reading as a
 * second account.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/server/features/feature_fixture.hpp"

namespace {

using feature_tests::FeatureService;
using feature_tests::json;
using feature_tests::TypedText;
namespace op = protocol::op;

TEST(GameLogService, InsertsLogsAndRefusesBadOnes) {
    FeatureService s;
    auto a = s.Player("alpha");
    auto ok = s.Call(a, op::kGameLogInsert, {{"logType", "GachaEnd"}, {"fields", {{"Data", "GachaLv. 3 / ..."}}}});
    ASSERT_EQ(ok.status, 200) << ok.body.dump();
    EXPECT_FALSE(ok.body.value("inDate", std::string()).empty());

    struct Case {
        const char* what;
        json body;
        int status;
    };
    // Bad shape gives 400 and excess size 413: the last document is 401 KB of one letter against a
    // limit of 400 KB. Field values must be plain, so the nested object is refused.
    const Case cases[] = {
        {"type with a quote", {{"logType", "Gacha'; DROP TABLE x; --"}, {"fields", {{"Data", "x"}}}}, 400},
        {"no fields", {{"logType", "Overall"}}, 400},
        {"empty fields", {{"logType", "Overall"}, {"fields", json::object()}}, 400},
        {"nested value", {{"logType", "Overall"}, {"fields", {{"Data", {{"a", 1}}}}}}, 400},
        {"over 400 KB", {{"logType", "UserBackUP"}, {"fields", {{"DB", std::string(401 * 1024, 'x')}}}}, 413},
    };
    for (const Case& c : cases) EXPECT_EQ(s.Call(a, op::kGameLogInsert, c.body).status, c.status) << c.what;
    // Without a token even a well-formed log is refused.
    EXPECT_EQ(s.backend().Post(op::kGameLogInsert, {{"logType", "Overall"}, {"fields", {{"Data", "x"}}}}).status, 401);
}

// A purchase record is a row of the account's own "account_purchase" table with its four text columns.
TEST(PurchaseRecordService, RowIsWrittenAndPrivateToItsAccount) {
    FeatureService s;
    auto a = s.Player("alpha");
    auto b = s.Player("bravo");
    const json columns = {{"ProductId", "gem_100"},
                          {"ProductName", "Gems 100"},
                          {"ProductDesc", "receipt-text"},
                          {"ProductPrice", "1,200"}};
    auto inserted = s.Call(a, op::kTableInsert, {{"table", "account_purchase"}, {"columns", columns}});
    ASSERT_LT(inserted.status, 300) << inserted.body.dump();
    auto mine = s.Call(a, op::kTableMine, {{"table", "account_purchase"}});
    ASSERT_EQ(mine.body["rows"].size(), 1u);
    for (const char* column : {"ProductId", "ProductName", "ProductDesc", "ProductPrice"}) {
        EXPECT_EQ(TypedText(mine.body["rows"][0], column), columns[column]) << column;
    }
    // Bravo's own view is empty, while naming alpha as the owner is refused with 403, so a
    // forbidden read does not pass for an empty table.
    EXPECT_TRUE(s.Call(b, op::kTableMine, {{"table", "account_purchase"}}).body["rows"].empty());
    auto other = s.Call(b, op::kTableByOwner, {{"table", "account_purchase"}, {"owner", a.key}});
    EXPECT_EQ(other.status, 403) << other.body.dump();
}

TEST(CloudSaveService, SavedGameRoundTripsPerAccount) {
    FeatureService s;
    auto a = s.Player("alpha");
    auto b = s.Player("bravo");
    EXPECT_EQ(s.Call(a, op::kCloudLoad, {{"name", "GPGSGameSave"}}).status, 404);

    // The save is JSON with non-ASCII text in it, but travels as one string and must return
    // unchanged.
    const std::string document = R"({"SaveTime":"2024-05-01 10:00:00","Characters":[{"name":"타머"}]})";
    auto saved = s.Call(a, op::kCloudSave, {{"name", "GPGSGameSave"}, {"data", document}});
    ASSERT_EQ(saved.status, 200) << saved.body.dump();
    auto loaded = s.Call(a, op::kCloudLoad, {{"name", "GPGSGameSave"}});
    ASSERT_EQ(loaded.status, 200);
    EXPECT_EQ(loaded.body["data"], document);
    EXPECT_FALSE(loaded.body.value("modifiedTime", std::string()).empty());

    // A second write replaces the first; another account sees nothing of it.
    ASSERT_EQ(s.Call(a, op::kCloudSave, {{"name", "GPGSGameSave"}, {"data", "{}"}}).status, 200);
    EXPECT_EQ(s.Call(a, op::kCloudLoad, {{"name", "GPGSGameSave"}}).body["data"], "{}");
    EXPECT_EQ(s.Call(b, op::kCloudLoad, {{"name", "GPGSGameSave"}}).status, 404);

    // A name holding a path, data that is not a string and data one byte over 1 MiB are each
    // refused; the load at the end still returns {} and so shows that none of them replaced the
    // save.
    EXPECT_EQ(s.Call(a, op::kCloudSave, {{"name", "../etc/passwd"}, {"data", "x"}}).status, 400);
    EXPECT_EQ(s.Call(a, op::kCloudSave, {{"name", "GPGSGameSave"}, {"data", 5}}).status, 400);
    EXPECT_EQ(s.Call(a, op::kCloudSave, {{"name", "GPGSGameSave"}, {"data", std::string(1024 * 1024 + 1, 'x')}}).status,
              413);
    EXPECT_EQ(s.Call(a, op::kCloudLoad, {{"name", "GPGSGameSave"}}).body["data"], "{}");
}

}  // namespace
