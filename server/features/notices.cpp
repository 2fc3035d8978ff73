/*
 * Keeps notices in one table and answers two requests on it: accounts list the notices, and
 * operators add to them. Both handlers are registered after the table has been created, and the
 * store is what connects them. The id and posting time of a new notice are set here and not by the
 * request, so the list shows the latest one first.
 */
#include "server/features/notices.hpp"

#include <nlohmann/json.hpp>

#include "protocol/operations.hpp"
#include "protocol/typed_value.hpp"
#include "server/params.hpp"
#include "server/service.hpp"

namespace server {

using nlohmann::json;
using protocol::Answer;

namespace {

// The primary key also serves the list's sort order, so no second index is needed. The statement
// may run again on a database that already has the table.
constexpr std::string_view kSchema = R"sql(
CREATE TABLE IF NOT EXISTS feature_notices (
    id TEXT PRIMARY KEY,
    title TEXT NOT NULL,
    content TEXT NOT NULL,
    author TEXT NOT NULL,
    posted TEXT NOT NULL
);
)sql";

constexpr std::size_t kMaxTitleBytes = 256;
constexpr std::size_t kMaxContentBytes = 16 * 1024;

}  // namespace

void NoticesModule::Register(Service& service) {
    service.store().Migrate(kSchema);
    // The list takes its order from the id alone, so a new id must sort after the ones already
    // stored.
    service.KeepIdsAfterStored("feature_notices", "id");
    Router& router = service.router();

    router.Register(protocol::op::kNoticeList, Access::Account, [](const Call& call) {
        // The lower bound of 1 matters: SQLite reads a negative LIMIT as no limit at all.
        const int64_t limit =
            OptionalInt(call.body, "limit", protocol::kDefaultRowsPerRead, 1, protocol::kMaxRowsPerRead);
        json rows = call.context.store.Read([&](db::Connection& db) {
            // Ids are increasing time texts, so the newest notice has the greatest id.
            auto q = db.Cached("SELECT id, title, content, posted FROM feature_notices ORDER BY id DESC LIMIT ?1");
            q->Bind(1, limit);
            json out = json::array();
            while (q->Step()) {
                out.push_back(json{{"inDate", protocol::ToTyped(q->Text(0))},
                                   {"title", protocol::ToTyped(q->Text(1))},
                                   {"content", protocol::ToTyped(q->Text(2))},
                                   {"postingDate", protocol::ToTyped(q->Text(3))}});
            }
            return out;
        });
        return Answer::Success(json{{"rows", std::move(rows)}});
    });

    router.Register(protocol::op::kOperatorNoticeSend, Access::Operator, [](const Call& call) {
        const std::string title = RequireString(call.body, "title", kMaxTitleBytes);
        const std::string content = RequireString(call.body, "content", kMaxContentBytes);
        const std::string id = call.context.ids.Next();
        const std::string now = FormatUtc(call.context.clock.Now());
        call.context.store.Write([&](db::Connection& db) {
            auto q = db.Cached(
                "INSERT INTO feature_notices (id, title, content, author, posted) VALUES (?1, ?2, ?3, ?4, ?5)");
            // The author is kept in the table, but the list query does not select it.
            q->Bind(1, std::string_view(id))
                .Bind(2, std::string_view(title))
                .Bind(3, std::string_view(content))
                .Bind(4, std::string_view(call.session->accountKey))
                .Bind(5, std::string_view(now));
            q->Run();
        });
        return Answer::Success(json{{"inDate", id}});
    });
}

}  // namespace server
