/*
 * Accepts small flat log entries from signed-in accounts and stores each as a new row. A request
 * passes through the checks on type, count, names, value kinds and total size before an id is
 * drawn and the row is written, so a refused log uses up no id.
 */
#include "server/features/game_logs.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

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

// The index on (account, id) lets one account's logs be read in id order without a sort.
constexpr std::string_view kSchema = R"sql(
CREATE TABLE IF NOT EXISTS feature_game_logs (
    id TEXT PRIMARY KEY,
    account TEXT NOT NULL,
    type TEXT NOT NULL,
    data TEXT NOT NULL,
    created TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS feature_game_logs_account ON feature_game_logs (account, id);
)sql";

}  // namespace

void GameLogsModule::Register(Service& service) {
    service.store().Migrate(kSchema);
    // This column holds ids drawn from context.ids, the generator the handler below uses.
    service.KeepIdsAfterStored("feature_game_logs", "id");
    service.router().Register(protocol::op::kGameLogInsert, Access::Account, [](const Call& call) {
        const std::string type = RequireIdentifier(call.body, "logType");
        const json& data = RequireObject(call.body, "fields");
        // With kMaxValues at 16, an empty object and one of 17 values are both refused.
        if (data.empty() || data.size() > static_cast<std::size_t>(kMaxValues)) {
            throw Refusal(status::kBadRequest, error::kBadParameter,
                          fmt::format("fields must hold 1 to {} values", kMaxValues));
        }
        for (const auto& [key, value] : data.items()) {
            if (!protocol::IsIdentifier(key)) {
                throw Refusal(status::kBadRequest, error::kBadParameter, "fields has a bad value name");
            }
            // Null, arrays and nested objects are refused here, so the stored JSON is one level
            // deep.
            if (!value.is_string() && !value.is_number() && !value.is_boolean()) {
                throw Refusal(status::kBadRequest, error::kBadParameter,
                              fmt::format("fields value {} must be a text, a number or a flag", key));
            }
        }
        // The size is measured on the serialized text, the same text that is stored, so names,
        // quotes and commas count towards the limit.
        std::string text = data.dump();
        if (text.size() > protocol::kMaxRowBytes) {
            throw Refusal(status::kPayloadTooLarge, error::kRowTooLarge, "the log is larger than 400 KB");
        }
        const std::string id = call.context.ids.Next();
        const std::string now = FormatUtc(call.context.clock.Now());
        call.context.store.Write([&](db::Connection& db) {
            auto q = db.Cached(
                "INSERT INTO feature_game_logs (id, account, type, data, created) VALUES (?1, ?2, ?3, ?4, ?5)");
            q->Bind(1, std::string_view(id))
                .Bind(2, std::string_view(call.session->accountKey))
                .Bind(3, std::string_view(type))
                .Bind(4, std::string_view(text))
                .Bind(5, std::string_view(now));
            q->Run();
        });
        return Answer::Success(json{{"inDate", id}});
    });
}

}  // namespace server
