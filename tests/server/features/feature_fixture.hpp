#pragma once

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "protocol/operations.hpp"
#include "tests/support/backend_service_fixture.hpp"

namespace feature_tests {

using nlohmann::json;
using test_support::TestAccount;
using test_support::TestReply;

// Players on a real service: each one signed up with a nickname equal to its login id.
class FeatureService {
public:
    explicit FeatureService(test_support::BackendServiceOptions options = {}) : backend_(std::move(options)) {}

    test_support::BackendService& backend() { return backend_; }

    TestAccount Player(const std::string& name) { return backend_.Player(name, name); }
    TestAccount Operator() { return backend_.Operator(); }

    TestReply Call(const TestAccount& who, std::string_view operation, const json& body = json::object()) {
        return backend_.Post(operation, body, who.accessToken);
    }

    // Inserts the player's row of a ranking table and reports its row id.
    std::string InsertScoreRow(const TestAccount& who, const std::string& table, int64_t score) {
        auto reply = Call(who, protocol::op::kTableInsert,
                          {{"table", table}, {"columns", {{"NickName", who.id}, {"Overall", score}}}});
        EXPECT_LT(reply.status, 300) << reply.body.dump();
        return reply.body.is_object() ? reply.body.value("inDate", std::string()) : std::string();
    }

    // Inserts (first time) or updates the player's ranking row and the ranking, as the game's score upload does.
    TestReply SetScore(const TestAccount& who, const std::string& rank, const std::string& table, int64_t score) {
        std::string& row = rows_[who.key + "/" + table];
        if (row.empty()) row = InsertScoreRow(who, table, score);
        return Call(who, protocol::op::kRankUpdate,
                    {{"rank", rank},
                     {"table", table},
                     {"inDate", row},
                     {"columns", {{"NickName", who.id}, {"Overall", score}}}});
    }

private:
    test_support::BackendService backend_;
    std::map<std::string, std::string> rows_;
};

// The text of a typed column ("S" or "N") of an answer row; empty when missing.
inline std::string TypedText(const json& row, const std::string& column) {
    if (!row.is_object() || !row.contains(column) || !row[column].is_object()) return {};
    const json& v = row[column];
    if (v.contains("S") && v["S"].is_string()) return v["S"].get<std::string>();
    if (v.contains("N") && v["N"].is_string()) return v["N"].get<std::string>();
    return {};
}

}  // namespace feature_tests
