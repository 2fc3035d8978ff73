/*
 * Reads seed events from a JSON file, checks them and writes them to an SQL table, then registers
 * calls for the server time, the event list and adding an event. Seeded and added events share one
 * insert, with an event's content held as JSON text in a column. The table is migrated before it
 * is read or filled, and the seed file is checked before the write opens, so a malformed event
 * throws before a row is written.
 */
#include "server/info/info_module.hpp"

#include <fmt/format.h>

#include <fstream>
#include <stdexcept>

#include "protocol/error_codes.hpp"
#include "protocol/operations.hpp"
#include "protocol/typed_value.hpp"
#include "server/params.hpp"
#include "server/service.hpp"

namespace server {

using nlohmann::json;
using protocol::Answer;

namespace {
// A missing file gives an empty list, so the service starts without seeds. A file that is there
// but malformed throws with its path and, for a bad event, its index counted from 0.
json LoadEvents(const std::filesystem::path& file) {
    json rows = json::array();
    if (!std::filesystem::exists(file)) return rows;
    std::ifstream in(file);
    // With exceptions off, broken JSON comes back as a discarded value and gets the same message
    // as a missing list.
    auto j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("events") || !j["events"].is_array()) {
        throw std::runtime_error(fmt::format("{}: needs an \"events\" list", file.string()));
    }
    for (std::size_t i = 0; i < j["events"].size(); ++i) {
        const auto& e = j["events"][i];
        auto text = [&](const char* key) {
            if (!e.is_object() || !e.contains(key) || !e[key].is_string()) {
                throw std::runtime_error(fmt::format("{}: event {}: {} must be a text", file.string(), i, key));
            }
            return e[key].get<std::string>();
        };
        // An entry that is no object stops here: "events": [5] fails with event 0 and the content
        // message.
        if (!e.is_object() || !e.contains("content") || !e["content"].is_object()) {
            throw std::runtime_error(fmt::format("{}: event {}: content must be an object", file.string(), i));
        }
        auto date = [&](const char* key) {
            std::string value = text(key);
            if (!ParseDateTime(value)) {
                throw std::runtime_error(
                    fmt::format("{}: event {}: {} must be {}", file.string(), i, key, DateTimeRule()));
            }
            return value;
        };
        // Content is dumped to text so that the four fields are strings, as InsertEvent's reads
        // need.
        json row = {{"title", text("title")},
                    {"startDate", date("startDate")},
                    {"endDate", date("endDate")},
                    {"content", e["content"].dump()}};
        rows.push_back(protocol::ToTypedRow(row));
    }
    return rows;
}

constexpr std::string_view kEventSchema = R"sql(
CREATE TABLE IF NOT EXISTS info_events (
    id TEXT PRIMARY KEY,
    title TEXT NOT NULL,
    start_date TEXT NOT NULL,
    end_date TEXT NOT NULL,
    content TEXT NOT NULL,
    author TEXT NOT NULL
);
)sql";

// Both limits count bytes: a title of 85 three-byte UTF-8 characters (255 bytes) fits, one of 86
// does not.
constexpr std::size_t kMaxEventTitleBytes = 256;
constexpr std::size_t kMaxEventContentBytes = 4096;

void InsertEvent(db::Connection& db, const std::string& id, const json& row, std::string_view author) {
    auto q = db.Cached(
        "INSERT INTO info_events (id, title, start_date, end_date, content, author) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    // Named strings keep the text alive until Run has returned, as the binds are given views of
    // it.
    const std::string title = row["title"].get<std::string>(), start = row["startDate"].get<std::string>(),
                      end = row["endDate"].get<std::string>(), content = row["content"].get<std::string>();
    q->Bind(1, std::string_view(id))
        .Bind(2, std::string_view(title))
        .Bind(3, std::string_view(start))
        .Bind(4, std::string_view(end))
        .Bind(5, std::string_view(content))
        .Bind(6, author);
    q->Run();
}

}  // namespace

void InfoModule::Register(Service& service) {
    // The events of the content folder seed the service's own table on its first start; operators add more.
    service.store().Migrate(kEventSchema);
    service.KeepIdsAfterStored("info_events", "id");
    // Read on each start, even when the table is already filled, so a malformed file stops
    // registration then too.
    const json seed = LoadEvents(service.settings().contentDir / "events.json");
    ServiceContext& context = service.context();
    context.store.Write([&](db::Connection& db) {
        auto count = db.Cached("SELECT COUNT(*) FROM info_events");
        // One row of any author is enough to skip the seeds, so events put in the file later do
        // not reach a filled table.
        if (count->Step() && count->Int64(0) > 0) return;
        for (const json& typed : seed) {
            json row = json::object();
            for (const char* key : {"title", "startDate", "endDate", "content"})
                row[key] = protocol::ReadS(typed, key).value_or("");
            // Seeded rows carry "content" as their author, added ones the operator's account key.
            InsertEvent(db, context.ids.Next(), row, "content");
        }
    });
    auto& r = service.router();
    r.RegisterLocal(protocol::op::kServerTime, Access::Public, [](const Call& call) {
        return Answer::Success({{"utcTime", FormatUtc(call.context.clock.Now(), 3)}});
    });
    r.Register(protocol::op::kEventList, Access::Account, [](const Call& call) {
        json rows = call.context.store.Read([&](db::Connection& db) {
            auto q = db.Cached("SELECT title, start_date, end_date, content FROM info_events ORDER BY id");
            json out = json::array();
            while (q->Step()) {
                out.push_back(protocol::ToTypedRow(json{{"title", q->Text(0)},
                                                        {"startDate", q->Text(1)},
                                                        {"endDate", q->Text(2)},
                                                        {"content", q->Text(3)}}));
            }
            return out;
        });
        return Answer::Success({{"rows", std::move(rows)}});
    });
    r.Register(kOperatorEventAdd, Access::Operator, [](const Call& call) {
        const std::string title = RequireString(call.body, "title", kMaxEventTitleBytes);
        // Wall-clock times of UTC+9, as the operators write them.
        const std::string start = RequireDateTime(call.body, "startDate");
        const std::string end = RequireDateTime(call.body, "endDate");
        // Both texts passed RequireDateTime, so the optionals hold a value here. An end equal to
        // the start is accepted.
        if (*ParseDateTime(end) < *ParseDateTime(start))
            throw Refusal(400, protocol::error::kBadParameter, "endDate is before startDate");
        // The size is taken from the compact dump, so spaces between tokens do not count: {"a": 1}
        // is 7 bytes.
        const std::string content = RequireObject(call.body, "content").dump();
        if (content.size() > kMaxEventContentBytes)
            throw Refusal(400, protocol::error::kBadParameter, "content is too long");
        const std::string id = call.context.ids.Next();
        const json row = {{"title", title}, {"startDate", start}, {"endDate", end}, {"content", content}};
        call.context.store.Write([&](db::Connection& db) { InsertEvent(db, id, row, call.session->accountKey); });
        return Answer::Success(json{{"inDate", id}});
    });
}

}  // namespace server
