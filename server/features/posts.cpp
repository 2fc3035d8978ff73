#include "server/features/posts.hpp"

#include <chrono>
#include <nlohmann/json.hpp>

#include "protocol/error_codes.hpp"
#include "protocol/operations.hpp"
#include "protocol/typed_value.hpp"
#include "server/features/account_lookup.hpp"
#include "server/params.hpp"
#include "server/service.hpp"

namespace server {

using nlohmann::json;
using protocol::Answer;
namespace status = protocol::status;
namespace error = protocol::error;

namespace {

constexpr std::string_view kSchema = R"sql(
CREATE TABLE IF NOT EXISTS feature_posts (
    id TEXT PRIMARY KEY,
    receiver TEXT,
    title TEXT NOT NULL,
    content TEXT NOT NULL,
    item_name TEXT,
    item_count INTEGER NOT NULL,
    sent TEXT NOT NULL,
    expires TEXT NOT NULL,
    expires_unix INTEGER NOT NULL,
    author TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS feature_posts_receiver ON feature_posts (receiver, expires_unix);
CREATE TABLE IF NOT EXISTS feature_post_receipts (
    post TEXT NOT NULL,
    account TEXT NOT NULL,
    received TEXT NOT NULL,
    PRIMARY KEY (post, account)
) WITHOUT ROWID;
)sql";

constexpr std::size_t kMaxTitleBytes = 256;
constexpr std::size_t kMaxContentBytes = 4096;
constexpr int64_t kMaxItemCount = 1'000'000'000;

// Posts an account may still receive: sent to everyone or to it, not expired, not received by it.
constexpr std::string_view kVisible =
    "FROM feature_posts p WHERE (p.receiver IS NULL OR p.receiver = ?1) AND p.expires_unix > ?2 "
    "AND NOT EXISTS (SELECT 1 FROM feature_post_receipts r WHERE r.post = p.id AND r.account = ?1)";

json RewardOf(sqlite::Statement& q, int nameColumn, int countColumn) {
    json out = json::object();
    if (!q.IsNull(nameColumn) && q.Int64(countColumn) > 0) {
        out["item"] = json{{"M", json{{"ItemName", protocol::ToTyped(q.Text(nameColumn))}}}};
        out["itemCount"] = protocol::ToTyped(q.Int64(countColumn));
    }
    return out;
}

}  // namespace

void PostsModule::Register(Service& service) {
    service.store().Migrate(kSchema);
    Router& router = service.router();

    router.Register(protocol::op::kPostList, Access::Account, [](const Call& call) {
        const int64_t now = UnixSeconds(call.context.clock.Now());
        const int64_t limit = OptionalInt(call.body, "limit", kMaxListed, 1, kMaxListed);
        json posts = call.context.store.Read([&](sqlite::Connection& db) {
            auto q = db.Cached(
                std::string("SELECT p.id, p.title, p.content, p.expires, p.sent, p.item_name, p.item_count ") +
                std::string(kVisible) + " ORDER BY p.id DESC LIMIT ?3");
            q->Bind(1, std::string_view(call.session->accountKey)).Bind(2, now).Bind(3, limit);
            json out = json::array();
            while (q->Step()) {
                json post = RewardOf(*q, 5, 6);
                post["inDate"] = protocol::ToTyped(q->Text(0));
                post["title"] = protocol::ToTyped(q->Text(1));
                post["content"] = protocol::ToTyped(q->Text(2));
                post["expirationDate"] = protocol::ToTyped(q->Text(3));
                post["sentDate"] = protocol::ToTyped(q->Text(4));
                out.push_back(std::move(post));
            }
            return out;
        });
        return Answer::Success(json{{"fromAdmin", std::move(posts)}});
    });

    router.Register(protocol::op::kPostReceive, Access::Account, [](const Call& call) {
        const std::string id = RequireString(call.body, "postInDate", protocol::kMaxIdentifierLength);
        const std::string& account = call.session->accountKey;
        const TimePoint now = call.context.clock.Now();
        json reward = call.context.store.Write([&](sqlite::Connection& db) {
            json out;
            {
                auto q =
                    db.Cached("SELECT receiver, expires_unix, item_name, item_count FROM feature_posts WHERE id = ?1");
                q->Bind(1, std::string_view(id));
                if (!q->Step() || (!q->IsNull(0) && q->Text(0) != account)) {
                    throw Refusal(status::kNotFound, error::kNotFound, "post not found");
                }
                if (q->Int64(1) <= UnixSeconds(now)) throw Refusal(status::kNotFound, error::kNotFound, "post expired");
                out = RewardOf(*q, 2, 3);
            }
            auto r = db.Cached(
                "INSERT INTO feature_post_receipts (post, account, received) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (post, account) DO NOTHING");
            r->Bind(1, std::string_view(id))
                .Bind(2, std::string_view(account))
                .Bind(3, std::string_view(FormatUtc(now)));
            r->Run();
            if (db.Changes() == 0) throw Refusal(status::kConflict, error::kDuplicated, "post already received");
            return out;
        });
        if (!reward.contains("item")) {
            reward["item"] = json{{"M", json::object()}};
            reward["itemCount"] = protocol::ToTyped(0);
        }
        return Answer::Success(std::move(reward));
    });

    router.Register(protocol::op::kOperatorPostSend, Access::Operator, [](const Call& call) {
        const std::string title = RequireString(call.body, "title", kMaxTitleBytes);
        const std::string content = RequireString(call.body, "content", kMaxContentBytes);
        const auto itemName = OptionalString(call.body, "itemName", protocol::kMaxIdentifierLength);
        const int64_t itemCount = OptionalInt(call.body, "itemCount", 0, 0, kMaxItemCount);
        if (itemName && itemName->empty())
            throw Refusal(status::kBadRequest, error::kBadParameter, "itemName is empty");
        if (itemName.has_value() != (itemCount > 0)) {
            throw Refusal(status::kBadRequest, error::kBadParameter, "a reward needs both itemName and itemCount");
        }
        const int64_t days = RequireInt(call.body, "expireDays", 1, kMaxExpiryDays);
        const auto receiverName = OptionalString(call.body, "receiverNickname", 256);

        const TimePoint now = call.context.clock.Now();
        const TimePoint expires = now + std::chrono::hours(24 * days);
        const std::string id = call.context.ids.Next();
        call.context.store.Write([&](sqlite::Connection& db) {
            std::optional<std::string> receiver;
            if (receiverName) {
                const auto account = AccountByNickname(db, *receiverName);
                if (!account) throw Refusal(status::kNotFound, error::kNotFound, "no account has that nickname");
                receiver = account->key;
            }
            auto q = db.Cached(
                "INSERT INTO feature_posts (id, receiver, title, content, item_name, item_count, sent, expires, "
                "expires_unix, author) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
            q->Bind(1, std::string_view(id));
            if (receiver)
                q->Bind(2, std::string_view(*receiver));
            else
                q->BindNull(2);
            q->Bind(3, std::string_view(title)).Bind(4, std::string_view(content));
            if (itemName)
                q->Bind(5, std::string_view(*itemName));
            else
                q->BindNull(5);
            q->Bind(6, itemCount)
                .Bind(7, std::string_view(FormatUtc(now)))
                .Bind(8, std::string_view(FormatUtc(expires)))
                .Bind(9, UnixSeconds(expires))
                .Bind(10, std::string_view(call.session->accountKey));
            q->Run();
        });
        return Answer::Success(json{{"inDate", id}});
    });
}

}  // namespace server
