/*
 * Stores posts that may carry an item reward, lists them to accounts and hands each reward out
 * once per account. Operators fill two tables: one for posts to everyone or to one account, the
 * other for posts to a range of ranked accounts. The lists leave out rows that have expired or
 * that the caller has a receipt for; receiving a post inserts that receipt and leaves the post's
 * row in place. One receive request serves both tables, so a post id must be unique across the
 * two.
 */
#include "server/features/posts.hpp"

#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "protocol/error_codes.hpp"
#include "protocol/operations.hpp"
#include "protocol/typed_value.hpp"
#include "server/features/account_lookup.hpp"
#include "server/features/rankings.hpp"
#include "server/params.hpp"
#include "server/service.hpp"

namespace server {

using nlohmann::json;
using protocol::Answer;
namespace status = protocol::status;
namespace error = protocol::error;

namespace {

// A NULL receiver in feature_posts means everyone, whereas a rank post has exactly one receiver.
// Expiry is stored twice: the text goes out in answers and the Unix seconds are what queries
// compare. A receipt holds the post id but not its table, and its primary key allows one row per
// post and account.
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
CREATE TABLE IF NOT EXISTS feature_rank_posts (
    id TEXT PRIMARY KEY,
    ranking TEXT NOT NULL,
    receiver TEXT NOT NULL,
    title TEXT NOT NULL,
    content TEXT NOT NULL,
    item_name TEXT,
    item_count INTEGER NOT NULL,
    sent TEXT NOT NULL,
    expires TEXT NOT NULL,
    expires_unix INTEGER NOT NULL,
    author TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS feature_rank_posts_receiver ON feature_rank_posts (receiver, ranking, expires_unix);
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

// A ranking's reward posts an account may still receive.
constexpr std::string_view kRankVisible =
    "FROM feature_rank_posts p WHERE p.receiver = ?1 AND p.ranking = ?2 AND p.expires_unix > ?3 "
    "AND NOT EXISTS (SELECT 1 FROM feature_post_receipts r WHERE r.post = p.id AND r.account = ?1)";

// What an operator writes in a post, checked the same way for every kind of post.
struct PostDraft {
    std::string title;
    std::string content;
    // Set exactly when itemCount is above 0; FromBody refuses any other pairing, so the senders
    // can test itemName alone.
    std::optional<std::string> itemName;
    int64_t itemCount = 0;
    int64_t expireDays = 0;

    // Both senders call this before they open a write, so a refused body leaves nothing stored.
    static PostDraft FromBody(const json& body) {
        PostDraft d;
        d.title = RequireString(body, "title", kMaxTitleBytes);
        d.content = RequireString(body, "content", kMaxContentBytes);
        d.itemName = OptionalString(body, "itemName", protocol::kMaxIdentifierLength);
        d.itemCount = OptionalInt(body, "itemCount", 0, 0, kMaxItemCount);
        // An empty name still has a value, so with a count above 0 it would pass the pairing check
        // below.
        if (d.itemName && d.itemName->empty())
            throw Refusal(status::kBadRequest, error::kBadParameter, "itemName is empty");
        // Both or neither: a name with count 0 gives true != false and is refused, a count of 5
        // without a name gives false != true and is refused too. A post without a reward has false
        // on both sides and passes.
        if (d.itemName.has_value() != (d.itemCount > 0)) {
            throw Refusal(status::kBadRequest, error::kBadParameter, "a reward needs both itemName and itemCount");
        }
        d.expireDays = RequireInt(body, "expireDays", 1, PostsModule::kMaxExpiryDays);
        return d;
    }
};

// Returns an empty object when the row has no reward. The columns are parameters because the list
// queries have name and count at 4 and 5, the receive query at 2 and 3.
json RewardOf(db::Statement& q, int nameColumn, int countColumn) {
    json out = json::object();
    if (!q.IsNull(nameColumn) && q.Int64(countColumn) > 0) {
        out["item"] = json{{"M", json{{"ItemName", protocol::ToTyped(q.Text(nameColumn))}}}};
        out["itemCount"] = protocol::ToTyped(q.Int64(countColumn));
    }
    return out;
}

// The columns a listed post is read from, in the order PostOf reads them.
constexpr std::string_view kListedColumns = "SELECT p.id, p.title, p.content, p.expires, p.item_name, p.item_count";

// A listed post (operator or rank reward) from a row that starts with kListedColumns.
json PostOf(db::Statement& q) {
    json post = RewardOf(q, 4, 5);
    post["inDate"] = protocol::ToTyped(q.Text(0));
    post["title"] = protocol::ToTyped(q.Text(1));
    post["content"] = protocol::ToTyped(q.Text(2));
    post["expirationDate"] = protocol::ToTyped(q.Text(3));
    return post;
}

}  // namespace

void PostsModule::Register(Service& service) {
    service.store().Migrate(kSchema);
    // Both lists sort by id to put the newest first, and both tables draw on the same id source,
    // so new ids have to follow the stored ones of either table.
    service.KeepIdsAfterStored("feature_posts", "id");
    service.KeepIdsAfterStored("feature_rank_posts", "id");
    Router& router = service.router();
    // Rank reward posts name a ranking of the service; without the rankings there are none.
    const RankingsModule* rankings = service.FindModule<RankingsModule>();

    router.Register(protocol::op::kPostList, Access::Account, [](const Call& call) {
        const int64_t now = UnixSeconds(call.context.clock.Now());
        const int64_t limit = OptionalInt(call.body, "limit", kMaxListed, 1, kMaxListed);
        json posts = call.context.store.Read([&](db::Connection& db) {
            // The shared columns take indexes 0 to 5, so p.sent appended here is column 6.
            // kVisible already uses ?1 and ?2, which leaves ?3 for the limit.
            auto q = db.Cached(std::string(kListedColumns) + ", p.sent " + std::string(kVisible) +
                               " ORDER BY p.id DESC LIMIT ?3");
            q->Bind(1, std::string_view(call.session->accountKey)).Bind(2, now).Bind(3, limit);
            json out = json::array();
            while (q->Step()) {
                json post = PostOf(*q);
                post["sentDate"] = protocol::ToTyped(q->Text(6));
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
        // Finding the post, checking it and writing the receipt belong to one store write, so the
        // checks and the receipt rest on the same state.
        json reward = call.context.store.Write([&](db::Connection& db) {
            json out;
            {
                // An operator post, else one of the account's rank reward posts.
                auto q = db.Cached(
                    "SELECT receiver, expires_unix, item_name, item_count FROM feature_posts WHERE id = ?1 "
                    "UNION ALL SELECT receiver, expires_unix, item_name, item_count FROM feature_rank_posts "
                    "WHERE id = ?1");
                q->Bind(1, std::string_view(id));
                // A missing post and one addressed to another account get the same answer, so the
                // caller cannot tell that the other post exists. A NULL receiver passes for every
                // account.
                if (!q->Step() || (!q->IsNull(0) && q->Text(0) != account)) {
                    throw Refusal(status::kNotFound, error::kNotFound, "post not found");
                }
                // Matches the lists, which keep rows with expires_unix above now: a post expiring
                // at 1000 can be received at 999 and is refused at 1000.
                if (q->Int64(1) <= UnixSeconds(now)) throw Refusal(status::kNotFound, error::kNotFound, "post expired");
                out = RewardOf(*q, 2, 3);
            }
            // On a second attempt the insert meets the existing receipt and does nothing, so
            // Changes returns 0 and the request is refused. No other writing statement may come
            // between Run and that check, as Changes would then count its rows instead.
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
        // Unlike a listed post, this answer has both keys even without a reward: an empty map and
        // a count of 0.
        if (!reward.contains("item")) {
            reward["item"] = json{{"M", json::object()}};
            reward["itemCount"] = protocol::ToTyped(0);
        }
        return Answer::Success(std::move(reward));
    });

    router.Register(protocol::op::kOperatorPostSend, Access::Operator, [](const Call& call) {
        const PostDraft draft = PostDraft::FromBody(call.body);
        const auto receiverName = OptionalString(call.body, "receiverNickname", 256);

        const TimePoint now = call.context.clock.Now();
        // Days are spans of 24 hours from the moment of sending: expireDays 7 adds 168 hours.
        const TimePoint expires = now + std::chrono::hours(24 * draft.expireDays);
        const std::string id = call.context.ids.Next();
        call.context.store.Write([&](db::Connection& db) {
            std::optional<std::string> receiver;
            if (receiverName) {
                // An unknown nickname must end the request here, because a receiver left unset
                // would turn a post meant for one account into a post for everyone.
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
            q->Bind(3, std::string_view(draft.title)).Bind(4, std::string_view(draft.content));
            if (draft.itemName)
                q->Bind(5, std::string_view(*draft.itemName));
            else
                q->BindNull(5);
            q->Bind(6, draft.itemCount)
                .Bind(7, std::string_view(FormatUtc(now)))
                .Bind(8, std::string_view(FormatUtc(expires)))
                .Bind(9, UnixSeconds(expires))
                .Bind(10, std::string_view(call.session->accountKey));
            q->Run();
        });
        return Answer::Success(json{{"inDate", id}});
    });

    router.Register(protocol::op::kRankRewardPosts, Access::Account, [rankings](const Call& call) {
        const std::string uuid = RequireIdentifier(call.body, "rank");
        // The pointer is captured at registration and is null when the service has no rankings, so
        // it is tested before Has is called.
        if (!rankings || !rankings->Has(uuid)) throw Refusal(status::kNotFound, error::kNotFound, "rank not found");
        const int64_t now = UnixSeconds(call.context.clock.Now());
        json rows = call.context.store.Read([&](db::Connection& db) {
            auto q = db.Cached(std::string(kListedColumns) + " " + std::string(kRankVisible) +
                               " ORDER BY p.id DESC LIMIT ?4");
            q->Bind(1, std::string_view(call.session->accountKey))
                .Bind(2, std::string_view(uuid))
                .Bind(3, now)
                .Bind(4, static_cast<int64_t>(kMaxListed));
            json out = json::array();
            while (q->Step()) out.push_back(PostOf(*q));
            return out;
        });
        return Answer::Success(json{{"rows", std::move(rows)}});
    });

    // A season's rewards: one post to every account ranked from fromRank to toRank at the moment of sending.
    router.Register(protocol::op::kOperatorRankPostSend, Access::Operator, [rankings](const Call& call) {
        const std::string uuid = RequireIdentifier(call.body, "rank");
        if (!rankings || !rankings->Has(uuid)) throw Refusal(status::kNotFound, error::kNotFound, "rank not found");
        const int64_t fromRank = RequireInt(call.body, "fromRank", 1, std::numeric_limits<int32_t>::max());
        // Both ends count: ranks 11 to 20 ask for 20 - 11 + 1 = 10 accounts. Starting the range at
        // fromRank keeps that number at 1 or more.
        const int64_t toRank = RequireInt(call.body, "toRank", fromRank, fromRank + kMaxRankPostReceivers - 1);
        const PostDraft draft = PostDraft::FromBody(call.body);
        // The ranks are read once, before the write, so a rank that changes while the posts are
        // inserted does not change who gets one.
        const auto ranked = rankings->Ranked(uuid, fromRank, static_cast<std::size_t>(toRank - fromRank + 1));
        const TimePoint now = call.context.clock.Now();
        const TimePoint expires = now + std::chrono::hours(24 * draft.expireDays);
        int64_t sent = 0;
        call.context.store.Write([&](db::Connection& db) {
            auto q = db.Cached(
                "INSERT INTO feature_rank_posts (id, ranking, receiver, title, content, item_name, item_count, sent, "
                "expires, expires_unix, author) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
            // No result from Ranked is treated as an empty list: nothing is inserted and the
            // answer reports 0 sent.
            for (const RankedAccount& account : ranked.value_or(std::vector<RankedAccount>{})) {
                // The primary key needs a new id for each receiver, and each copy is then received
                // under its own id.
                const std::string id = call.context.ids.Next();
                // One statement serves the whole loop, and SQLite does not accept new bindings on
                // a statement that has run until it is reset.
                q->Reset();
                q->Bind(1, std::string_view(id))
                    .Bind(2, std::string_view(uuid))
                    .Bind(3, std::string_view(account.account))
                    .Bind(4, std::string_view(draft.title))
                    .Bind(5, std::string_view(draft.content));
                if (draft.itemName)
                    q->Bind(6, std::string_view(*draft.itemName));
                else
                    q->BindNull(6);
                q->Bind(7, draft.itemCount)
                    .Bind(8, std::string_view(FormatUtc(now)))
                    .Bind(9, std::string_view(FormatUtc(expires)))
                    .Bind(10, UnixSeconds(expires))
                    .Bind(11, std::string_view(call.session->accountKey));
                q->Run();
                ++sent;
            }
        });
        // Counts the posts stored, not the ranks asked for: a range of 10 for which Ranked gives 4
        // accounts answers 4.
        return Answer::Success(json{{"sent", sent}});
    });
}

}  // namespace server
