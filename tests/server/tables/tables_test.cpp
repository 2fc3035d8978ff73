/*
 * Drives the table operations end to end: each test posts a JSON body with an account's access
 * token to a backend and checks the status, the error code and the rows in the answer. An insert
 * answers with the row's inDate, and that id is what later reads, updates, deletes and
 * transactions use to name the row. Rows come back in a typed form, so values are checked through
 * the protocol readers or against the exact wrapped JSON. Tests built on the fixture share its two
 * signed-in players; the last two build their own backend because they need options in place
 * before it is constructed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "protocol/error_codes.hpp"
#include "protocol/operations.hpp"
#include "protocol/typed_value.hpp"
#include "tests/support/backend_service_fixture.hpp"

using nlohmann::json;
using test_support::BackendService;
namespace op = protocol::op;

namespace {

// GoogleTest constructs a new fixture object for each TEST_F, so the backend member is built and
// both players are requested again every time; no id or token carries over from one test to the
// next.
class TablesTest : public ::testing::Test {
protected:
    // Must stay declared before alice and bob: members are initialised in declaration order, and
    // both of their initialisers call into the backend.
    BackendService backend;
    test_support::TestAccount alice = backend.Player("alice", "Alice");
    test_support::TestAccount bob = backend.Player("bob", "Bob");

    // Inserts as the given account and returns the new row's inDate. It uses EXPECT because the
    // fatal ASSERT macros cannot be used in a function that returns a value; a refused insert is
    // recorded with its body, and the caller goes on with an empty id if the answer has none.
    std::string Insert(const test_support::TestAccount& who, const std::string& table, const json& columns) {
        auto reply = backend.Post(op::kTableInsert, {{"table", table}, {"columns", columns}}, who.accessToken);
        EXPECT_EQ(reply.status, 200) << reply.body.dump();
        return reply.body.value("inDate", std::string());
    }
};

}  // namespace

TEST_F(TablesTest, InsertedRowReadsBackTypedWithServiceColumns) {
    // The brace nesting decides the JSON kind: {"a", 2} becomes a list, while {{"k", true}}, a
    // list of string-keyed pairs, becomes a map. Dropping one pair of braces would change the type
    // under test.
    std::string id =
        Insert(alice, "characters",
               {{"NickName", "Alice"}, {"BMGem", 120}, {"Gold", 1.5}, {"Tags", {"a", 2}}, {"Extra", {{"k", true}}}});
    ASSERT_FALSE(id.empty());
    auto reply = backend.Post(op::kTableGet, {{"table", "characters"}, {"inDate", id}}, alice.accessToken);
    ASSERT_EQ(reply.status, 200);
    const json& row = reply.body["row"];
    EXPECT_EQ(row["NickName"], json({{"S", "Alice"}}));
    // Numbers travel as text inside the wrapper, so 120 is expected as {"N":"120"} and not
    // {"N":120}; the readers below turn it back into a number.
    EXPECT_EQ(row["BMGem"], json({{"N", "120"}}));
    EXPECT_EQ(protocol::ReadInt64(row, "BMGem"), 120);
    EXPECT_EQ(protocol::ReadDouble(row, "Gold"), 1.5);
    // Wrapping is recursive: each element carries its own type tag, giving
    // {"L":[{"S":"a"},{"N":"2"}]}. The map on the next line follows the same rule for its values.
    EXPECT_EQ(row["Tags"], json({{"L", {{{"S", "a"}}, {{"N", "2"}}}}}));
    EXPECT_EQ(row["Extra"], json({{"M", {{"k", {{"BOOL", true}}}}}}));
    EXPECT_EQ(protocol::ReadS(row, "inDate"), id);
    // The owner column holds the account key, the same value other tests pass as "owner" to list
    // someone's rows.
    EXPECT_EQ(protocol::ReadS(row, "owner_inDate"), alice.key);
    EXPECT_TRUE(protocol::ReadS(row, "updatedAt").has_value());
    // A column never written is absent (the game reads it as 0).
    EXPECT_FALSE(row.contains("Ruby"));
}

TEST_F(TablesTest, OwnRowsNewestFirstWithLimit) {
    for (int i = 0; i < 5; ++i) Insert(alice, "account_save_info", {{"Level", i}});
    // Written last and by another account, so if the listing ignored ownership this row would take
    // first place and the check for Level 4 would fail.
    Insert(bob, "account_save_info", {{"Level", 99}});
    auto reply = backend.Post(op::kTableMine, {{"table", "account_save_info"}, {"limit", 3}}, alice.accessToken);
    ASSERT_EQ(reply.status, 200);
    ASSERT_EQ(reply.body["rows"].size(), 3u);
    // Alice's levels go in as 0, 1, 2, 3, 4; newest first with a limit of 3 leaves 4, 3, 2, so
    // index 0 is 4 and index 2 is 2.
    EXPECT_EQ(protocol::ReadInt32(reply.body["rows"][0], "Level"), 4);
    EXPECT_EQ(protocol::ReadInt32(reply.body["rows"][2], "Level"), 2);
}

TEST_F(TablesTest, ARowInAListReadsAsTheSameRowReadAlone) {
    // The samples are values that two ways of building an answer could render differently: a row
    // with no columns, non-ASCII text with quotes, a backslash and a newline, a float with a whole
    // value, null and an empty list inside a list, the largest signed 64-bit integer, and a very
    // large exponent.
    const json rows[] = {
        json::object(),
        {{"NickName", "앨리스 \"quoted\" \\ \n"}, {"BMGem", 120}, {"Gold", 1.5}, {"Whole", 3.0}},
        {{"Tags", {"a", 2, nullptr, false}}, {"Extra", {{"k", true}, {"deep", {{"l", json::array({json::array()})}}}}}},
        {{"Big", 9223372036854775807LL}, {"Small", -0.125}, {"Exp", 1e300}},
    };
    for (const auto& columns : rows) Insert(alice, "characters", columns);
    auto listed = backend.Post(op::kTableMine, {{"table", "characters"}, {"limit", 10}}, alice.accessToken);
    ASSERT_EQ(listed.status, 200);
    // Four rows against a limit of 10, so the limit cannot hide one and the loop below covers
    // every sample.
    ASSERT_EQ(listed.body["rows"].size(), std::size(rows));
    // Each listed row is fetched again by its own inDate, so the comparison does not depend on
    // list order. Whole rows are compared, service columns included.
    for (const auto& row : listed.body["rows"]) {
        const auto inDate = protocol::ReadS(row, "inDate");
        ASSERT_TRUE(inDate);
        auto alone = backend.Post(op::kTableGet, {{"table", "characters"}, {"inDate", *inDate}}, alice.accessToken);
        ASSERT_EQ(alone.status, 200);
        EXPECT_EQ(row, alone.body["row"]);
    }
}

TEST_F(TablesTest, UpdateMergesColumnsAndDeleteRemovesTheRow) {
    std::string id = Insert(alice, "characters", {{"NickName", "Alice"}, {"Level", 1}});
    // Only Level is sent. NickName must survive, which shows that an update merges into the stored
    // columns and does not replace them.
    auto update = backend.Post(op::kTableUpdate, {{"table", "characters"}, {"inDate", id}, {"columns", {{"Level", 7}}}},
                               alice.accessToken);
    EXPECT_EQ(update.status, 200);
    auto row = backend.Post(op::kTableGet, {{"table", "characters"}, {"inDate", id}}, alice.accessToken).body["row"];
    EXPECT_EQ(protocol::ReadInt32(row, "Level"), 7);
    EXPECT_EQ(protocol::ReadS(row, "NickName"), "Alice");
    EXPECT_EQ(backend.Post(op::kTableDelete, {{"table", "characters"}, {"inDate", id}}, alice.accessToken).status, 200);
    auto gone = backend.Post(op::kTableGet, {{"table", "characters"}, {"inDate", id}}, alice.accessToken);
    EXPECT_EQ(gone.status, 404);
}

TEST_F(TablesTest, RowsByColumnValue) {
    // Both rows hold the same StatusData, so only NickName can tell them apart when the search
    // asks for "B".
    Insert(alice, "character_status_data", {{"NickName", "A"}, {"StatusData", "{}"}});
    Insert(alice, "character_status_data", {{"NickName", "B"}, {"StatusData", "{}"}});
    Insert(alice, "characters", {{"NickName", "A"}, {"Level", 3}});
    auto byName =
        backend.Post(op::kTableFind, {{"table", "character_status_data"}, {"column", "NickName"}, {"value", "B"}},
                     alice.accessToken);
    ASSERT_EQ(byName.body["rows"].size(), 1u);
    EXPECT_EQ(protocol::ReadS(byName.body["rows"][0], "NickName"), "B");
    // The value is sent as a JSON number, not as text, and has to match a column that was stored
    // as a number.
    auto byNumber =
        backend.Post(op::kTableFind, {{"table", "characters"}, {"column", "Level"}, {"value", 3}}, alice.accessToken);
    EXPECT_EQ(byNumber.body["rows"].size(), 1u);
    // A quote in the value is data, not SQL.
    auto odd =
        backend.Post(op::kTableFind, {{"table", "characters"}, {"column", "NickName"}, {"value", "x' OR '1'='1"}},
                     alice.accessToken);
    // The odd value is an ordinary search with no match, so it answers 200 with an empty list. A
    // column name outside the allowed form is different: it is refused with 400 below.
    EXPECT_EQ(odd.status, 200);
    EXPECT_TRUE(odd.body["rows"].empty());
    auto badColumn = backend.Post(op::kTableFind, {{"table", "characters"}, {"column", "a') OR 1=1 --"}, {"value", 1}},
                                  alice.accessToken);
    EXPECT_EQ(badColumn.status, 400);
}

TEST_F(TablesTest, AnotherAccountsRowsByOwnerNewestUpdateFirst) {
    std::string first = Insert(bob, "character_indate_info", {{"NickName", "B1"}});
    Insert(bob, "character_indate_info", {{"NickName", "B2"}});
    // Touching the first makes it the newest by update.
    backend.Post(op::kTableUpdate, {{"table", "character_indate_info"}, {"inDate", first}, {"columns", {{"x", 1}}}},
                 bob.accessToken);
    auto reply =
        backend.Post(op::kTableByOwner, {{"table", "character_indate_info"}, {"owner", bob.key}}, alice.accessToken);
    ASSERT_EQ(reply.status, 200);
    ASSERT_EQ(reply.body["rows"].size(), 2u);
    // By insertion alone B2 would come first; the update to B1 moves it ahead, so the order
    // follows the last write and not creation.
    EXPECT_EQ(protocol::ReadS(reply.body["rows"][0], "NickName"), "B1");
    EXPECT_EQ(protocol::ReadS(reply.body["rows"][1], "NickName"), "B2");
}

TEST_F(TablesTest, AnotherAccountsRowsAreRefused) {
    std::string privateRow = Insert(bob, "account_save_info", {{"saveData", "secret"}});
    std::string publicRow = Insert(bob, "characters", {{"NickName", "Bob"}});
    // One refused request: a label printed on failure, the operation, its body and the expected
    // status.
    struct Case {
        const char* what;
        std::string_view operation;
        json body;
        int status;
    };
    // Bodies that name bob as owner are included on purpose: stating the true owner must not give
    // alice his rights. The last case targets the server info row, which players can read but not
    // write.
    const Case cases[] = {
        {"read a private row", op::kTableGet, {{"table", "account_save_info"}, {"inDate", privateRow}}, 403},
        {"list a private table", op::kTableByOwner, {{"table", "account_save_info"}, {"owner", bob.key}}, 403},
        {"find in a private table",
         op::kTableFind,
         {{"table", "account_save_info"}, {"owner", bob.key}, {"column", "saveData"}, {"value", "secret"}},
         403},
        {"update a public row",
         op::kTableUpdate,
         {{"table", "characters"}, {"inDate", publicRow}, {"columns", {{"Level", 99}}}},
         403},
        {"update naming the owner",
         op::kTableUpdate,
         {{"table", "characters"}, {"inDate", publicRow}, {"owner", bob.key}, {"columns", {{"Level", 99}}}},
         403},
        {"delete a row", op::kTableDelete, {{"table", "characters"}, {"inDate", publicRow}}, 403},
        {"insert as another owner",
         op::kTableInsert,
         {{"table", "characters"}, {"owner", bob.key}, {"columns", {{"Level", 1}}}},
         403},
        {"transaction on another's row",
         op::kTableTransaction,
         {{"actions", {{{"action", "delete"}, {"table", "characters"}, {"inDate", publicRow}}}}},
         403},
        {"write the server info",
         op::kTableUpdate,
         {{"table", "serverInfoTable"}, {"inDate", "2021-12-29T06:04:29.681Z"}, {"columns", {{"GameInfoJson", "{}"}}}},
         403},
    };
    // Every case is sent with alice's token. EXPECT keeps the loop going after a failure, and the
    // label tells which case broke.
    for (const auto& c : cases) {
        auto reply = backend.Post(c.operation, c.body, alice.accessToken);
        EXPECT_EQ(reply.status, c.status) << c.what;
        EXPECT_EQ(reply.errorCode(), protocol::error::kForbidden) << c.what;
    }
    // Bob reads his public row back: two of the refused updates tried to set Level, so the column
    // must still be absent.
    auto row = backend.Post(op::kTableGet, {{"table", "characters"}, {"inDate", publicRow}}, bob.accessToken);
    EXPECT_FALSE(row.body["row"].contains("Level"));
    // The owner still gets 200 for the private row that answered 403 to alice, so that refusal
    // depended on the caller and not on the row.
    EXPECT_EQ(
        backend.Post(op::kTableGet, {{"table", "account_save_info"}, {"inDate", privateRow}}, bob.accessToken).status,
        200);
}

TEST_F(TablesTest, TransactionAnswersPutItemAndIsAllOrNothing) {
    std::string existing = Insert(alice, "characters", {{"NickName", "Alice"}, {"Level", 1}});
    auto ok = backend.Post(
        op::kTableTransaction,
        {{"actions",
          {{{"action", "insert"}, {"table", "characters"}, {"columns", {{"NickName", "A2"}}}},
           {{"action", "insert"}, {"table", "character_status_data"}, {"columns", {{"x", 1}}}},
           {{"action", "update"}, {"table", "characters"}, {"inDate", existing}, {"columns", {{"Level", 2}}}}}}},
        alice.accessToken);
    ASSERT_EQ(ok.status, 200) << ok.body.dump();
    // Three actions but two entries: putItem lists the inserts, in the order they were sent, and
    // the update adds none.
    ASSERT_EQ(ok.body["putItem"].size(), 2u);
    EXPECT_EQ(ok.body["putItem"][0]["table"], "characters");
    EXPECT_EQ(ok.body["putItem"][1]["table"], "character_status_data");
    // The id taken from putItem is a real row id, so the read that follows must find the inserted
    // row.
    std::string inserted = ok.body["putItem"][0]["inDate"];
    EXPECT_EQ(backend.Post(op::kTableGet, {{"table", "characters"}, {"inDate", inserted}}, alice.accessToken).status,
              200);

    // The second action fails: the first one is undone.
    auto bad = backend.Post(
        op::kTableTransaction,
        {{"actions",
          {{{"action", "update"}, {"table", "characters"}, {"inDate", existing}, {"columns", {{"Level", 50}}}},
           {{"action", "delete"}, {"table", "characters"}, {"inDate", "no-such-row"}}}}},
        alice.accessToken);
    // The failing action's own status becomes the answer for the whole transaction: deleting a
    // missing row gives 404.
    EXPECT_EQ(bad.status, 404);
    auto row = backend.Post(op::kTableGet, {{"table", "characters"}, {"inDate", existing}}, alice.accessToken);
    // Level is 2 from the successful transaction. A value of 50 would mean the first action of the
    // failed one had been kept.
    EXPECT_EQ(protocol::ReadInt32(row.body["row"], "Level"), 2);

    // Each action here is valid by itself, so the 400 comes from the number of actions.
    json eleven = json::array();
    for (int i = 0; i < 11; ++i)
        eleven.push_back({{"action", "insert"}, {"table", "characters"}, {"columns", json::object()}});
    EXPECT_EQ(backend.Post(op::kTableTransaction, {{"actions", eleven}}, alice.accessToken).status, 400);
}

TEST_F(TablesTest, UnknownTableIs404AndRowOver400KBIs413) {
    auto unknown =
        backend.Post(op::kTableInsert, {{"table", "no_such_table"}, {"columns", {{"a", 1}}}}, alice.accessToken);
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.errorCode(), protocol::error::kTableNotFound);
    // Reading an unknown table is an error as well, not an empty list, so a misspelt table name
    // cannot pass for a player without rows.
    auto unknownRead = backend.Post(op::kTableMine, {{"table", "no_such_table"}}, alice.accessToken);
    EXPECT_EQ(unknownRead.status, 404);

    // The value alone is 400 * 1024 = 409600 bytes, so the column name and the rest of the row
    // push it over the limit.
    std::string big(400 * 1024, 'x');
    auto tooBig = backend.Post(op::kTableInsert, {{"table", "account_save_info"}, {"columns", {{"saveData", big}}}},
                               alice.accessToken);
    EXPECT_EQ(tooBig.status, 413);
    EXPECT_EQ(tooBig.errorCode(), protocol::error::kRowTooLarge);
    // Growing a row past the limit by an update is refused too; the row keeps its old value.
    std::string id = Insert(alice, "account_save_info", {{"saveData", std::string(300 * 1024, 'a')}});
    // The stored 300 KB and the added 150 KB each fit by themselves; merged they make 450 KB. The
    // size therefore has to be checked on the merged row, not on the columns sent.
    auto grow = backend.Post(
        op::kTableUpdate,
        {{"table", "account_save_info"}, {"inDate", id}, {"columns", {{"More", std::string(150 * 1024, 'b')}}}},
        alice.accessToken);
    EXPECT_EQ(grow.status, 413);
    auto inTransaction = backend.Post(
        op::kTableTransaction,
        {{"actions", {{{"action", "insert"}, {"table", "account_save_info"}, {"columns", {{"saveData", big}}}}}}},
        alice.accessToken);
    EXPECT_EQ(inTransaction.status, 413);
}

// A value nested `levels` deep, lists and maps in turn, with a number at the bottom.
json Nested(int levels) {
    // Wraps from the inside out, starting from 7: Nested(1) is [7], Nested(2) is {"k":[7]},
    // Nested(3) is [{"k":[7]}], and Nested(0) is the bare number. json::array is spelled out so
    // that a one-element list stays a list.
    json value = 7;
    for (int i = 0; i < levels; ++i) value = i % 2 == 0 ? json::array({value}) : json{{"k", value}};
    return value;
}

TEST_F(TablesTest, ValueTooDeepForOtherReadersIsRefusedAndNothingIsStored) {
    // Its typed answer would nest about twice as deep, beyond what the game's client reads.
    auto insert = backend.Post(op::kTableInsert, {{"table", "characters"}, {"columns", {{"Deep", Nested(40)}}}},
                               alice.accessToken);
    EXPECT_EQ(insert.status, 400);
    EXPECT_EQ(insert.errorCode(), protocol::error::kBadParameter);
    // The message has to name the offending column, so a caller who sent several can tell which
    // one was refused.
    EXPECT_NE(insert.message().find("Deep"), std::string::npos) << insert.message();
    // No limit is given and no row was inserted before, so one leftover from the refused insert
    // would show up here.
    auto mine = backend.Post(op::kTableMine, {{"table", "characters"}}, alice.accessToken);
    EXPECT_TRUE(mine.body["rows"].empty());

    // Thirty levels are accepted and the 31 used below are refused, which pins the boundary
    // exactly. Each level adds two in typed form, the tag and its list or map, so Nested(30)
    // becomes 2 * 30 + 1 = 61 levels deep.
    std::string id = Insert(alice, "characters", {{"Shallow", Nested(30)}});
    auto update =
        backend.Post(op::kTableUpdate, {{"table", "characters"}, {"inDate", id}, {"columns", {{"Deep", Nested(31)}}}},
                     alice.accessToken);
    EXPECT_EQ(update.status, 400);
    auto inTransaction = backend.Post(
        op::kTableTransaction,
        {{"actions", {{{"action", "insert"}, {"table", "characters"}, {"columns", {{"Deep", Nested(31)}}}}}}},
        alice.accessToken);
    EXPECT_EQ(inTransaction.status, 400);
    // The deepest accepted value reads back for another player, in a single row and in a list of rows.
    auto row = backend.Post(op::kTableGet, {{"table", "characters"}, {"inDate", id}}, bob.accessToken);
    ASSERT_EQ(row.status, 200) << row.body.dump();
    // FromTyped strips the type tags again, so the value can be compared with the plain one that
    // was written.
    EXPECT_EQ(protocol::FromTyped(row.body["row"]["Shallow"]), Nested(30));
    // The refused update must not have left its column on the row.
    EXPECT_FALSE(row.body["row"].contains("Deep"));
    auto rows = backend.Post(op::kTableByOwner, {{"table", "characters"}, {"owner", alice.key}}, bob.accessToken);
    ASSERT_EQ(rows.status, 200) << rows.body.dump();
    EXPECT_EQ(protocol::FromTyped(rows.body["rows"][0]["Shallow"]), Nested(30));
}

TEST_F(TablesTest, ServiceColumnsAndBadNamesCannotBeWritten) {
    // Each entry is a separate one-column insert, so one refusal cannot hide another. The first
    // three names belong to columns the service fills in itself; the last two contain characters a
    // column name may not have.
    const json bad[] = {
        {{"inDate", "forged"}}, {{"owner_inDate", bob.key}}, {{"updatedAt", "2000-01-01"}}, {{"bad name", 1}},
        {{"x;DROP", 1}},
    };
    for (const auto& columns : bad) {
        auto reply = backend.Post(op::kTableInsert, {{"table", "characters"}, {"columns", columns}}, alice.accessToken);
        EXPECT_EQ(reply.status, 400) << columns.dump();
    }
    // A malformed table name gives 400, whereas a well-formed but unknown one gives 404.
    EXPECT_EQ(
        backend.Post(op::kTableInsert, {{"table", "bad table"}, {"columns", json::object()}}, alice.accessToken).status,
        400);
}

TEST_F(TablesTest, SeededServerInfoRowIsReadableByEveryone) {
    // The test inserts nothing: the row is expected to exist from the start, under this fixed
    // inDate.
    auto reply = backend.Post(op::kTableGet, {{"table", "serverInfoTable"}, {"inDate", "2021-12-29T06:04:29.681Z"}},
                              alice.accessToken);
    ASSERT_EQ(reply.status, 200);
    auto text = protocol::ReadS(reply.body["row"], "GameInfoJson");
    ASSERT_TRUE(text);
    // The column is a string that itself holds JSON, so it needs a second parse after the typed
    // value is read.
    auto info = json::parse(*text);
    EXPECT_TRUE(info.contains("Version"));
    EXPECT_EQ(info["PlayLock"], 0);
}

TEST_F(TablesTest, OperatorLockOfTheCertificationRowHoldsAgainstClientWrites) {
    // Builds the certification text as a client would send it: a JSON document stored as a string
    // column, with the ban switched off.
    auto certy = [](const std::string& guid) {
        return json{{"guid", guid}, {"ban", false}, {"banMessage", ""}}.dump();
    };
    std::string id = Insert(alice, "account_certy", {{"NickName", "Alice"}, {"CertyString", certy("g1")}});
    // A client cannot lift or set the lock itself: only its device id is taken.
    auto forged = backend.Post(op::kTableUpdate,
                               {{"table", "account_certy"},
                                {"inDate", id},
                                {"columns", {{"CertyString", json{{"guid", "g2"}, {"ban", true}}.dump()}}}},
                               alice.accessToken);
    // The write is accepted, not refused, but only part of it counts: guid changes to g2 while the
    // ban of true sent with it is dropped.
    EXPECT_EQ(forged.status, 200);
    // Fetches the row again on every call, so each check sees the stored state. It needs an
    // existing row with a CertyString, which is why it is not called after the delete.
    auto read = [&] {
        auto row = backend.Post(op::kTableMine, {{"table", "account_certy"}, {"limit", 1}}, alice.accessToken);
        return json::parse(*protocol::ReadS(row.body["rows"][0], "CertyString"));
    };
    EXPECT_EQ(read()["guid"], "g2");
    EXPECT_EQ(read()["ban"], false);

    auto ops = backend.Operator();
    // The inDate given here is alice's account key, not the id of her certification row; the lock
    // is placed on the account.
    EXPECT_EQ(backend
                  .Post(op::kOperatorCertyBan, {{"inDate", alice.key}, {"ban", true}, {"banMessage", "정지"}},
                        ops.accessToken)
                  .status,
              200);
    EXPECT_EQ(read()["ban"], true);
    EXPECT_EQ(read()["banMessage"], "정지");
    auto update = backend.Post(
        op::kTableUpdate, {{"table", "account_certy"}, {"inDate", id}, {"columns", {{"CertyString", certy("g3")}}}},
        alice.accessToken);
    // Once locked, the whole write is refused rather than trimmed as before, so guid stays g2 and
    // does not become g3.
    EXPECT_EQ(update.status, 401);
    EXPECT_EQ(update.errorCode(), "401");
    EXPECT_EQ(read()["ban"], true);
    EXPECT_EQ(read()["guid"], "g2");
    // Deleting the row and writing a new one does not escape the lock.
    EXPECT_EQ(backend.Post(op::kTableDelete, {{"table", "account_certy"}, {"inDate", id}}, alice.accessToken).status,
              200);
    auto insert = backend.Post(
        op::kTableInsert, {{"table", "account_certy"}, {"columns", {{"CertyString", certy("g4")}}}}, alice.accessToken);
    // No row is left at this point, yet the insert is still refused, so the lock cannot live in
    // the deleted row alone.
    EXPECT_EQ(insert.status, 401);
    // Players cannot lock others.
    EXPECT_EQ(backend.Post(op::kOperatorCertyBan, {{"inDate", bob.key}}, alice.accessToken).status, 403);
}

TEST(TablesContent, DisabledTableIs412) {
    test_support::BackendServiceOptions options;
    // The process id in the name keeps test processes running at the same time from sharing a
    // directory.
    std::filesystem::path content =
        std::filesystem::temp_directory_path() / ("tamer-tables-" + std::to_string(::getpid()));
    std::filesystem::create_directories(content);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the backend is built.
    std::ofstream(content / "tables.json")
        << R"({"tables":[{"name":"characters"},{"name":"old_table","enabled":false}]})";
    // Has to be set before the backend is constructed from these options. The lambda captures
    // content by reference, so content must still be alive when it is called.
    options.configure = [&](server::ServiceSettings& s) { s.contentDir = content; };
    BackendService backend(options);
    auto a = backend.SignUp("amy");
    // One body serves both operations; a write and a read must give the same answer. 412 sets a
    // disabled table apart from an unknown one, which gives 404.
    for (auto operation : {op::kTableInsert, op::kTableMine}) {
        auto reply = backend.Post(operation, {{"table", "old_table"}, {"columns", {{"a", 1}}}}, a.accessToken);
        EXPECT_EQ(reply.status, 412) << operation;
        EXPECT_EQ(reply.errorCode(), protocol::error::kTableDisabled);
    }
    // Reached even when a check above fails, because the loop uses EXPECT; an ASSERT there would
    // return early and leave the directory behind.
    std::filesystem::remove_all(content);
}

TEST(TablesStamps, UpdateInTheSameMillisecondStillCountsAsNewest) {
    // The service clock stands still, so every write shares one timestamp.
    server::ManualClock clock(std::chrono::system_clock::time_point(std::chrono::seconds(1700000000)));
    test_support::BackendServiceOptions options;
    // The options carry a pointer, so the clock must outlive the backend. Declaring it first
    // ensures that, since locals are destroyed in reverse order.
    options.clock = &clock;
    BackendService backend(options);
    auto bob = backend.Player("bob", "Bob");
    auto alice = backend.Player("alice", "Alice");
    // Stands in for the fixture's Insert, which this plain TEST does not have, and always writes
    // as bob.
    auto insert = [&](const char* nick) {
        auto reply = backend.Post(
            op::kTableInsert, {{"table", "character_indate_info"}, {"columns", {{"NickName", nick}}}}, bob.accessToken);
        EXPECT_EQ(reply.status, 200);
        return reply.body.value("inDate", std::string());
    };
    std::string first = insert("B1");
    insert("B2");
    backend.Post(op::kTableUpdate, {{"table", "character_indate_info"}, {"inDate", first}, {"columns", {{"x", 1}}}},
                 bob.accessToken);
    auto reply =
        backend.Post(op::kTableByOwner, {{"table", "character_indate_info"}, {"owner", bob.key}}, alice.accessToken);
    ASSERT_EQ(reply.status, 200);
    ASSERT_EQ(reply.body["rows"].size(), 2u);
    // With the clock frozen, the updates share the same time, and falling back on insertion order
    // would put B2 first. B1 on top shows that the order of writes is kept even within one
    // millisecond.
    EXPECT_EQ(protocol::ReadS(reply.body["rows"][0], "NickName"), "B1");
    // Answers keep the millisecond form clients parse.
    auto stamp = protocol::ReadS(reply.body["rows"][0], "updatedAt");
    ASSERT_TRUE(stamp.has_value());
    // A stamp such as 2021-12-29T06:04:29.681Z is 24 characters: 10 for the date, 1 for T, 8 for
    // the time, 4 for the fraction and 1 for Z. Whatever breaks the tie must not lengthen it.
    EXPECT_EQ(stamp->size(), 24u) << *stamp;
}
