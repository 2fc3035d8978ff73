#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "platform/backend/backend_client.hpp"
#include "protocol/operations.hpp"
#include "protocol/typed_value.hpp"
#include "tests/support/answer_dropping_proxy.hpp"
#include "tests/support/backend_service_fixture.hpp"
#include "tests/support/patience.hpp"

namespace {

using nlohmann::json;
using platform::BackendClient;
using platform::BackendResult;
namespace op = protocol::op;

std::string S(const json& row, const char* column) { return protocol::ReadS(row, column).value_or(""); }

// A service, a proxy in front of it that loses answers, and a player whose client goes through the proxy.
struct LostAnswers {
    test_support::BackendService service;
    test_support::AnswerDroppingProxy proxy{service.port()};
    std::unique_ptr<BackendClient> player = Through(proxy.url(), "player");
    // Another player on the service directly.
    std::unique_ptr<BackendClient> other = Through(service.url(), "other");

    static std::unique_ptr<BackendClient> Through(const std::string& url, const std::string& name) {
        auto client = std::make_unique<BackendClient>();
        client->Initialize({url, {}, std::chrono::seconds(10)});
        EXPECT_TRUE(client->CustomSignUp(name, "password1").success);
        EXPECT_TRUE(client->UpdateNickname(name).success);
        return client;
    }

    int64_t Count(const std::string& sql) {
        return service.service().store().Read([&](server::db::Connection& db) {
            auto q = db.Cached(sql);
            q->Bind(1, std::string_view(player->AccountKey()));
            return q->Step() ? q->Int64(0) : -1;
        });
    }
};

struct LostAnswerCase {
    const char* what;
    // The operation whose first answer is lost.
    std::string_view operation;
    std::function<BackendResult(LostAnswers&)> act;
    // Checks that the change was made once.
    std::function<void(LostAnswers&, const BackendResult&)> once;
};

const LostAnswerCase kCases[] = {
    {"post receive", op::kPostReceive,
     [](LostAnswers& w) {
         auto op = w.service.Operator();
         w.service.Post(
             op::kOperatorPostSend,
             {{"title", "Gift"}, {"content", "c"}, {"itemName", "Gem"}, {"itemCount", 10}, {"expireDays", 3}},
             op.accessToken);
         const auto posts = w.player->GetPostList();
         return w.player->ReceivePost(S(posts.json["fromAdmin"][0], "inDate"));
     },
     [](LostAnswers& w, const BackendResult& r) {
         EXPECT_EQ(protocol::ReadInt64(r.json, "itemCount").value_or(0), 10);
         EXPECT_EQ(w.Count("SELECT COUNT(*) FROM feature_post_receipts WHERE account = ?1"), 1);
         EXPECT_TRUE(w.player->GetPostList().json["fromAdmin"].empty()) << "the received post left the box";
     }},
    {"guild create", op::kGuildCreate,
     [](LostAnswers& w) {
         return w.player->CreateGuild("Hawks", 3, {{"value_01", 1}});
     },
     [](LostAnswers& w, const BackendResult&) {
         EXPECT_EQ(w.Count("SELECT COUNT(*) FROM feature_guilds WHERE master = ?1"), 1);
         EXPECT_EQ(S(w.player->GetMyGuild().json["guild"], "guildName"), "Hawks");
     }},
    {"guild apply", op::kGuildApply,
     [](LostAnswers& w) {
         EXPECT_TRUE(w.other->CreateGuild("Owls", 3, {{"value_01", 1}}).success);
         return w.player->ApplyGuild(S(w.other->GetMyGuild().json["guild"], "inDate"));
     },
     [](LostAnswers& w, const BackendResult&) { EXPECT_EQ(w.other->GetGuildApplicants().json["rows"].size(), 1u); }},
    {"purchase grant record", op::kTableInsert,
     [](LostAnswers& w) {
         return w.player->InsertRow("account_purchase", {{"ProductId", "gem_100"}});
     },
     [](LostAnswers& w, const BackendResult& r) {
         const auto rows = w.player->GetMyRows("account_purchase", 10).json["rows"];
         ASSERT_EQ(rows.size(), 1u);
         EXPECT_EQ(S(rows[0], "inDate"), r.json.value("inDate", ""));
     }},
    {"ranking upload", op::kRankUpdate,
     [](LostAnswers& w) {
         const auto row = w.player->InsertRow("ranking_damage_race", {{"NickName", "player"}, {"Overall", 0}});
         return w.player->UpdateRankScore("account_damage_race", "ranking_damage_race", row.json.value("inDate", ""),
                                          {{"Overall", 777}});
     },
     [](LostAnswers& w, const BackendResult&) {
         const auto mine = w.player->GetMyRank("account_damage_race");
         EXPECT_EQ(protocol::ReadInt64(mine.json["rows"][0], "score").value_or(0), 777);
         EXPECT_EQ(mine.json["totalCount"], 1);
     }},
    {"cloud save", op::kCloudSave,
     [](LostAnswers& w) { return w.player->SaveCloudGame("GPGSGameSave", R"({"SaveTime":"1","Characters":[]})"); },
     [](LostAnswers& w, const BackendResult&) {
         EXPECT_EQ(w.player->LoadCloudGame("GPGSGameSave").json["data"], R"({"SaveTime":"1","Characters":[]})");
     }},
    {"account save", op::kTableInsert,
     [](LostAnswers& w) {
         return w.player->InsertRow("account_save_info", {{"NickName", "player"}, {"Level", 3}, {"saveData", "{}"}});
     },
     [](LostAnswers& w, const BackendResult&) {
         EXPECT_EQ(w.player->GetMyRows("account_save_info", 10).json["rows"].size(), 1u);
     }},
    {"row writes in one transaction", op::kTableTransaction,
     [](LostAnswers& w) {
         platform::TransactionList list;
         list.Insert("character_indate_info", {{"NickName", "a"}}).Insert("character_indate_info", {{"NickName", "b"}});
         return w.player->WriteTransaction(list);
     },
     [](LostAnswers& w, const BackendResult&) {
         EXPECT_EQ(w.player->GetMyRows("character_indate_info", 10).json["rows"].size(), 2u);
     }},
    {"row delete", op::kTableDelete,
     [](LostAnswers& w) {
         const auto row = w.player->InsertRow("account_purchase", {{"ProductId", "gem_100"}});
         return w.player->DeleteRow("account_purchase", row.json.value("inDate", ""));
     },
     [](LostAnswers& w, const BackendResult&) {
         EXPECT_TRUE(w.player->GetMyRows("account_purchase", 10).json["rows"].empty());
     }},
    {"queued game log", op::kGameLogInsert,
     [](LostAnswers& w) {
         std::optional<BackendResult> answer;
         w.player->InsertGameLog("GachaEnd", {{"Data", "counts"}}, [&](const BackendResult& r) { answer = r; });
         const auto giveUp = std::chrono::steady_clock::now() + test_support::kPatience;
         while (!answer && std::chrono::steady_clock::now() < giveUp) {
             w.player->Poll();
             if (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(1));
         }
         return answer.value_or(BackendResult{});
     },
     [](LostAnswers& w, const BackendResult&) {
         EXPECT_EQ(w.Count("SELECT COUNT(*) FROM feature_game_logs WHERE account = ?1"), 1);
     }},
};

}  // namespace

TEST(LostAnswers, AStateChangingCallWhoseAnswerIsLostActsOnceAndSucceeds) {
    for (const LostAnswerCase& c : kCases) {
        SCOPED_TRACE(c.what);
        LostAnswers world;
        world.proxy.DropNextAnswers(c.operation);
        const int before = world.proxy.Forwarded(c.operation);
        const BackendResult result = c.act(world);
        EXPECT_TRUE(result.success) << result.ToString();
        EXPECT_EQ(world.proxy.Dropped(), 1);
        EXPECT_EQ(world.proxy.Forwarded(c.operation) - before, 2) << "sent again once, with the same key";
        c.once(world, result);
    }
}

TEST(LostAnswers, ASignInWhoseAnswerIsLostIsNotSentAgain) {
    test_support::BackendService service;
    test_support::AnswerDroppingProxy proxy{service.port()};
    BackendClient client;
    client.Initialize({proxy.url(), {}, std::chrono::seconds(10)});
    proxy.DropNextAnswers(op::kSignUp);
    EXPECT_FALSE(client.CustomSignUp("player", "password1").success);
    EXPECT_EQ(proxy.Forwarded(op::kSignUp), 1);
    // The account was made once; signing in reaches it.
    EXPECT_TRUE(client.CustomSignIn("player", "password1").success);
}

TEST(LostAnswers, AReadWhoseAnswerIsLostIsReadAgain) {
    LostAnswers world;
    world.proxy.DropNextAnswers(op::kTableMine, 2);
    EXPECT_TRUE(world.player->GetMyRows("account_purchase", 10).success);
    EXPECT_EQ(world.proxy.Forwarded(op::kTableMine), 3);
}
