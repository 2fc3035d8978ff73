/*
 * Stores and returns one text per account and save name. Registering creates the table and adds
 * two handlers that need a signed-in account. Both take the account from the session and only the
 * save name from the request, so a caller reaches no save but their own.
 */
#include "server/features/cloud_saves.hpp"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "protocol/error_codes.hpp"
#include "protocol/operations.hpp"
#include "server/params.hpp"
#include "server/service.hpp"

namespace server {

using nlohmann::json;
using protocol::Answer;
namespace status = protocol::status;
namespace error = protocol::error;

namespace {

// The pair (account, name) is the primary key, and the upsert in the save handler names the same
// pair as its conflict target; the two must change together.
constexpr std::string_view kSchema = R"sql(
CREATE TABLE IF NOT EXISTS feature_cloud_saves (
    account TEXT NOT NULL,
    name TEXT NOT NULL,
    data TEXT NOT NULL,
    modified TEXT NOT NULL,
    PRIMARY KEY (account, name)
) WITHOUT ROWID;
)sql";

}  // namespace

void CloudSavesModule::Register(Service& service) {
    service.store().Migrate(kSchema);
    Router& router = service.router();

    router.Register(protocol::op::kCloudSave, Access::Account, [](const Call& call) {
        const std::string name = RequireIdentifier(call.body, "name");
        // The contains check must come first: nlohmann's operator[] on a const object may not be
        // used with a missing key.
        const auto* data = call.body.contains("data") ? &call.body["data"] : nullptr;
        if (!data || !data->is_string())
            throw Refusal(status::kBadRequest, error::kBadParameter, "data must be a text");
        const std::string& text = data->get_ref<const std::string&>();
        // The limit counts bytes, not letters: 1,048,576 bytes are accepted and one more is
        // refused.
        if (text.size() > kMaxSaveBytes) {
            throw Refusal(status::kPayloadTooLarge, error::kRowTooLarge, "the saved game is larger than 1 MB");
        }
        const std::string now = FormatUtc(call.context.clock.Now());
        call.context.store.Write([&](db::Connection& db) {
            // A second save under the same name lands in the DO UPDATE branch, which replaces data
            // and time and leaves a single row.
            auto q = db.Cached(
                "INSERT INTO feature_cloud_saves (account, name, data, modified) VALUES (?1, ?2, ?3, ?4) "
                "ON CONFLICT (account, name) DO UPDATE SET data = excluded.data, modified = excluded.modified");
            q->Bind(1, std::string_view(call.session->accountKey)).Bind(2, std::string_view(name));
            q->Bind(3, std::string_view(text));
            q->Bind(4, std::string_view(now));
            q->Run();
        });
        return Answer::Success(json{{"name", name}, {"modifiedTime", now}});
    });

    router.Register(protocol::op::kCloudLoad, Access::Account, [](const Call& call) {
        const std::string name = RequireIdentifier(call.body, "name");
        auto found = call.context.store.Read([&](db::Connection& db) -> std::optional<json> {
            auto q = db.Cached("SELECT data, modified FROM feature_cloud_saves WHERE account = ?1 AND name = ?2");
            q->Bind(1, std::string_view(call.session->accountKey)).Bind(2, std::string_view(name));
            if (!q->Step()) return std::nullopt;
            return json{{"name", name}, {"data", q->Text(0)}, {"modifiedTime", q->Text(1)}};
        });
        // An account that saved under another name only gets this answer too.
        if (!found) throw Refusal(status::kNotFound, error::kNotFound, "saved game not found");
        return Answer::Success(std::move(*found));
    });
}

}  // namespace server
