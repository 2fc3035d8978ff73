/*
 * Keeps the rows of the catalog's tables in one SQL table, with the columns of a row as one JSON
 * text, and turns them back into typed answers. Insert and Update check the table, the columns and
 * the final size before they write; whatever is refused is thrown as a Refusal. The list and find
 * queries hand the live statement to a visitor, which either collects records or writes the
 * answer's text directly. Get, the lists and the finds do not consult the catalog. The changing
 * methods read before they write, so a caller has to run each inside one store write to keep check
 * and change together.
 */
#include "server/tables/table_rows.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "protocol/error_codes.hpp"
#include "protocol/operations.hpp"
#include "protocol/typed_value.hpp"
#include "server/service_context.hpp"

namespace server {

namespace status = protocol::status;
namespace error = protocol::error;
using nlohmann::json;

namespace {

// Every row query answers tbl, inDate, owner, updated_at and data, in this order (ReadRecord and RowsText read
// them by place).
constexpr std::string_view kGetSql =
    "SELECT tbl, inDate, owner, updated_at, data FROM table_rows WHERE inDate = ? AND tbl = ?";
constexpr std::string_view kByOwnerSql =
    "SELECT tbl, inDate, owner, updated_at, data FROM table_rows WHERE tbl = ? AND owner = ? "
    "ORDER BY id DESC LIMIT ?";
// The id settles the order of rows whose update stamps are equal, so that the limit cuts at a
// definite place.
constexpr std::string_view kByOwnerUpdatedSql =
    "SELECT tbl, inDate, owner, updated_at, data FROM table_rows WHERE tbl = ? AND owner = ? "
    "ORDER BY updated_at DESC, id DESC LIMIT ?";
// The third parameter is the bare column name here, while the SQLite query below takes a JSON path
// in the same place.
constexpr std::string_view kFindPostgresSql =
    "SELECT tbl, inDate, owner, updated_at, data FROM table_rows WHERE tbl = ? AND owner = ? "
    "AND (CAST(data AS jsonb) -> ?) = CAST(? AS jsonb) ORDER BY id DESC LIMIT ?";
constexpr std::string_view kFindSqliteSql =
    "SELECT tbl, inDate, owner, updated_at, data FROM table_rows WHERE tbl = ? AND owner = ? "
    "AND json_extract(data, ?) = ? ORDER BY id DESC LIMIT ?";

// Update stamps are stored with microseconds and strictly increasing, so "newest update first" holds even for two
// writes in one millisecond; answers show them with milliseconds as clients read them.
std::string DisplayStamp(std::string stamp) {
    // "2021-12-29T06:04:29.681123Z" -> "2021-12-29T06:04:29.681Z"
    if (stamp.size() == 27 && stamp[19] == '.' && stamp.back() == 'Z') stamp.erase(23, 3);
    // The digits past the milliseconds are cut, not rounded: .681999 becomes .681. A stamp of any
    // other shape is returned as it came.
    return stamp;
}

// Stored data that does not parse, or is no object, reads as a row without columns, so one bad row
// does not fail a whole list.
RowRecord ReadRecord(const db::Statement& q) {
    RowRecord r;
    r.table = q.Text(0);
    r.inDate = q.Text(1);
    r.owner = q.Text(2);
    r.updatedAt = DisplayStamp(q.Text(3));
    r.columns = json::parse(q.TextView(4), nullptr, false);
    if (!r.columns.is_object()) r.columns = json::object();
    return r;
}

// Compact JSON; invalid UTF-8 becomes the replacement character, where the default error handler
// would throw.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Names that the answer fills from the row's own SQL columns. Clients may not write them, and a
// stored column of such a name is left out of RowsText, since the name would otherwise appear
// twice in one object.
bool IsServiceColumn(std::string_view name) {
    return name == "inDate" || name == "updatedAt" || name == "owner_inDate";
}

// `"name":{"S":"text"}`: the service's own texts (ids, stamps) are plain ASCII and written as they stand.
void AppendTypedText(std::string& out, std::string_view name, std::string_view text) {
    out += '"';
    out += name;
    out += "\":{\"S\":";
    // The cast matters where char is signed: a byte from 0x80 up would be negative there. Control
    // characters, quotes, backslashes and non-ASCII bytes take the slower way through Dump, which
    // adds the quotes and escapes itself.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80 && c != '"' && c != '\\';
    });
    if (plain) {
        out += '"';
        out += text;
        out += '"';
    } else {
        out += Dump(json(std::string(text)));
    }
    out += '}';
}

}  // namespace

RowsText::RowsText() : text_("{\"rows\":[") {}

void RowsText::Add(const db::Statement& row) {
    if (!empty_) text_ += ',';
    empty_ = false;
    text_ += '{';
    // Marks where the columns begin: if nothing was written after it, the comma before inDate is
    // left out, so a row without columns still gives valid JSON.
    const std::size_t start = text_.size();
    if (!protocol::AppendTypedMembers(row.TextView(4), text_, IsServiceColumn)) {
        // Not what the service writes: read as the documents read it (a text that does not parse has no columns).
        json columns = json::parse(row.TextView(4), nullptr, false);
        if (!columns.is_object()) columns = json::object();
        for (const auto& name : {"inDate", "updatedAt", "owner_inDate"}) columns.erase(name);
        std::string members = Dump(protocol::ToTypedRow(columns));
        // Drops the outer braces, as the row's object is already open: {"a":{"S":"x"}} has 15
        // characters, and the 13 from position 1 are added. For {} the count is 0 and nothing is
        // added.
        text_.append(members, 1, members.size() - 2);
    }
    if (text_.size() > start) text_ += ',';
    AppendTypedText(text_, "inDate", row.TextView(1));
    text_ += ',';
    AppendTypedText(text_, "updatedAt", DisplayStamp(row.Text(3)));
    text_ += ',';
    AppendTypedText(text_, "owner_inDate", row.TextView(2));
    text_ += '}';
}

// Moves the text out, so it is called once, after the last Add. With no row added the answer is
// {"rows":[]}.
std::string RowsText::Finish() {
    text_ += "]}";
    return std::move(text_);
}

// The service's values are set after the columns, so they replace a stored column of the same
// name.
json RowRecord::Typed() const {
    json row = protocol::ToTypedRow(columns);
    row["inDate"] = protocol::ToTyped(inDate);
    row["updatedAt"] = protocol::ToTyped(updatedAt);
    row["owner_inDate"] = protocol::ToTyped(owner);
    return row;
}

// The reference points into the catalog. A disabled table is refused with another status than an
// unknown one, so a client can tell them apart.
const TableDef& TableRows::Require(std::string_view table) const {
    const TableDef* def = catalog_.Find(table);
    if (!def) throw Refusal(status::kNotFound, error::kTableNotFound, fmt::format("table {} does not exist", table));
    if (!def->enabled) {
        throw Refusal(status::kPreconditionFailed, error::kTableDisabled, fmt::format("table {} is disabled", table));
    }
    return *def;
}

// Runs on the client's columns before anything is stored. Non-finite numbers have to be refused
// here because JSON cannot hold them: Dump would write them as null.
void TableRows::CheckColumns(const json& columns) {
    if (!columns.is_object()) throw Refusal(status::kBadRequest, error::kBadParameter, "columns must be an object");
    for (const auto& [name, value] : columns.items()) {
        if (!protocol::IsIdentifier(name) || IsServiceColumn(name)) {
            throw Refusal(status::kBadRequest, error::kBadParameter, fmt::format("column {} is not allowed", name));
        }
        if (!protocol::AllNumbersFinite(value)) {
            throw Refusal(status::kBadRequest, error::kNonFiniteNumber, fmt::format("column {} is not finite", name));
        }
        if (!protocol::FitsRowAnswer(value)) {
            // Every reader of the row would get an answer nested deeper than clients accept.
            throw Refusal(status::kBadRequest, error::kBadParameter,
                          fmt::format("column {} is nested too deeply to be read back", name));
        }
    }
}

// Measures the serialized text, so callers pass exactly what they will store: after the
// certification rewrite and, for an update, after the merge with the old columns.
void TableRows::CheckSize(const std::string& data) const {
    if (data.size() > protocol::kMaxRowBytes) {
        throw Refusal(status::kPayloadTooLarge, error::kRowTooLarge, "the row is over 400 KB");
    }
}

std::optional<RowRecord> TableRows::Get(db::Connection& db, std::string_view table, std::string_view inDate) const {
    auto q = db.Cached(kGetSql);
    q->Bind(1, inDate).Bind(2, table);
    if (!q->Step()) return std::nullopt;
    return ReadRecord(*q);
}

std::vector<RowRecord> TableRows::ListByOwner(db::Connection& db, std::string_view table, std::string_view owner,
                                              int limit, bool byUpdate) const {
    std::vector<RowRecord> rows;
    ListByOwner(db, table, owner, limit, byUpdate, [&rows](const db::Statement& q) { rows.push_back(ReadRecord(q)); });
    return rows;
}

// The visitor gets the statement standing on the current row and must take what it needs before it
// returns, as the next Step moves on.
void TableRows::ListByOwner(db::Connection& db, std::string_view table, std::string_view owner, int limit,
                            bool byUpdate, const RowVisitor& each) const {
    auto q = db.Cached(byUpdate ? kByOwnerUpdatedSql : kByOwnerSql);
    q->Bind(1, table).Bind(2, owner).Bind(3, limit);
    while (q->Step()) each(*q);
}

std::vector<RowRecord> TableRows::FindByColumn(db::Connection& db, std::string_view table, std::string_view owner,
                                               std::string_view column, const json& value, int limit) const {
    std::vector<RowRecord> rows;
    FindByColumn(db, table, owner, column, value, limit,
                 [&rows](const db::Statement& q) { rows.push_back(ReadRecord(q)); });
    return rows;
}

void TableRows::FindByColumn(db::Connection& db, std::string_view table, std::string_view owner,
                             std::string_view column, const json& value, int limit, const RowVisitor& each) const {
    // The name becomes part of the JSON path in the SQLite branch, so it is checked before either
    // query is prepared.
    if (!protocol::IsIdentifier(column)) {
        throw Refusal(status::kBadRequest, error::kBadParameter, "column is not a valid name");
    }
    if (db.dialect() == db::Dialect::PostgreSQL) {
        // The value as JSON beside the row's: texts, numbers and flags compare as JSON does.
        if (!value.is_string() && !value.is_boolean() && !(value.is_number() && protocol::AllNumbersFinite(value))) {
            throw Refusal(status::kBadRequest, error::kBadParameter, "value must be a string, number or boolean");
        }
        auto q = db.Cached(kFindPostgresSql);
        // Dump keeps the value's JSON type: the text 5 is bound as "5" with its quotes and the
        // number as 5, so one does not match the other.
        q->Bind(1, table).Bind(2, owner).Bind(3, column).Bind(4, Dump(value)).Bind(5, limit);
        while (q->Step()) each(*q);
        return;
    }
    auto q = db.Cached(kFindSqliteSql);
    // A column named score becomes the path $."score".
    q->Bind(1, table).Bind(2, owner).Bind(3, fmt::format("$.\"{}\"", column));
    if (value.is_string()) {
        q->Bind(4, value.get_ref<const std::string&>());
    } else if (value.is_boolean()) {
        // json_extract answers 1 or 0 for a JSON true or false, so a flag is compared as that
        // integer.
        q->Bind(4, value.get<bool>() ? 1 : 0);
    } else if (value.is_number_integer()) {
        q->Bind(4, value.get<int64_t>());
    } else if (value.is_number_float() && protocol::AllNumbersFinite(value)) {
        q->Bind(4, value.get<double>());
    } else {
        throw Refusal(status::kBadRequest, error::kBadParameter, "value must be a string, number or boolean");
    }
    q->Bind(5, limit);
    while (q->Step()) each(*q);
}

std::string TableRows::Insert(db::Connection& db, std::string_view table, std::string_view owner,
                              const json& columns) const {
    const TableDef& def = Require(table);
    CheckColumns(columns);
    std::string data;
    if (def.certification) {
        // One certification row per account: a limit of 1 is enough to learn whether there is one.
        // The check holds only if it and the INSERT below run in the same transaction.
        if (!ListByOwner(db, table, owner, 1, false).empty()) {
            throw Refusal(status::kConflict, error::kDuplicated, "the account already has its certification row");
        }
        json certified = columns;
        ApplyCertification(db, owner, certified);
        data = Dump(certified);
    } else {
        data = Dump(columns);
    }
    CheckSize(data);
    // The row's id and its first stamp are two separate values of one source; created_at and
    // updated_at start out equal.
    std::string inDate = context_.ids.Next();
    std::string now = context_.ids.Next();
    auto q =
        db.Cached("INSERT INTO table_rows(tbl, inDate, owner, created_at, updated_at, data) VALUES(?, ?, ?, ?, ?, ?)");
    q->Bind(1, table).Bind(2, inDate).Bind(3, owner).Bind(4, now).Bind(5, now).Bind(6, data).Run();
    return inDate;
}

// Merges instead of replacing: {"b":3} on a stored {"a":1,"b":2} gives {"a":1,"b":3}. A null is
// stored as null, so an update cannot remove a column. The whole JSON text is read, changed and
// written back, so two updates of a row must not interleave.
void TableRows::Update(db::Connection& db, std::string_view table, std::string_view inDate, std::string_view owner,
                       const json& columns) const {
    const TableDef& def = Require(table);
    CheckColumns(columns);
    auto row = Get(db, table, inDate);
    if (!row) throw Refusal(status::kNotFound, error::kRowNotFound, "no such row");
    if (row->owner != owner) throw Refusal(status::kForbidden, error::kForbidden, "the row belongs to another account");
    json incoming = columns;
    if (def.certification) ApplyCertification(db, owner, incoming);
    // The merge comes after ApplyCertification, so a rewritten CertyString is stored and not the
    // client's text.
    for (auto& [name, value] : incoming.items()) row->columns[name] = value;
    std::string data = Dump(row->columns);
    CheckSize(data);
    auto q = db.Cached("UPDATE table_rows SET data = ?, updated_at = ? WHERE inDate = ? AND tbl = ?");
    q->Bind(1, data).Bind(2, context_.ids.Next()).Bind(3, inDate).Bind(4, table).Run();
}

void TableRows::Delete(db::Connection& db, std::string_view table, std::string_view inDate,
                       std::string_view owner) const {
    // Called only for its refusals: rows of a disabled table cannot be deleted.
    Require(table);
    auto row = Get(db, table, inDate);
    if (!row) throw Refusal(status::kNotFound, error::kRowNotFound, "no such row");
    if (row->owner != owner) throw Refusal(status::kForbidden, error::kForbidden, "the row belongs to another account");
    auto q = db.Cached("DELETE FROM table_rows WHERE inDate = ? AND tbl = ?");
    q->Bind(1, inDate).Bind(2, table).Run();
}

// A row that is already there stays as it is, data included, so seeding again does not undo later
// changes. The columns are stored without the checks that client columns pass.
void TableRows::Seed(db::Connection& db, const SeedRow& row) const {
    std::string now = context_.ids.Next();
    auto q = db.Cached(
        "INSERT INTO table_rows(tbl, inDate, owner, created_at, updated_at, data) VALUES(?, ?, '', ?, ?, ?) "
        "ON CONFLICT DO NOTHING");
    q->Bind(1, row.table).Bind(2, row.inDate).Bind(3, now).Bind(4, now).Bind(5, Dump(row.columns)).Run();
}

// Refuses a locked account before it looks at the columns, so such an account can neither insert
// nor update a certification row, whatever it sends. An owner without an accounts row counts as
// not locked, with an empty message.
void TableRows::ApplyCertification(db::Connection& db, std::string_view owner, json& columns) const {
    auto lock = db.Cached("SELECT certy_ban, certy_ban_message FROM accounts WHERE inDate = ?");
    lock->Bind(1, owner);
    bool banned = false;
    std::string message;
    if (lock->Step()) {
        banned = lock->Int64(0) != 0;
        message = lock->Text(1);
    }
    if (banned) throw Refusal(status::kUnauthorized, error::kUnauthorized, "the account is locked");
    auto it = columns.find("CertyString");
    // Without a CertyString, or with an empty one, the columns are left as given.
    if (it == columns.end()) return;
    if (!it->is_string()) throw Refusal(status::kBadRequest, error::kBadParameter, "CertyString must be a string");
    if (it->get_ref<const std::string&>().empty()) return;
    // Only the device id comes from the client; the lock flags are the service's.
    auto given = json::parse(it->get_ref<const std::string&>(), nullptr, false);
    // CertyString is JSON kept inside a string. Text that does not parse is no object and is
    // refused here too. The string is then built anew from the guid alone, so a "ban" or any other
    // key the client put beside it is dropped.
    if (!given.is_object() || !given.contains("guid") || !given["guid"].is_string()) {
        throw Refusal(status::kBadRequest, error::kBadParameter, "CertyString needs a guid");
    }
    *it = Dump(json{{"guid", given["guid"]}, {"ban", banned}, {"banMessage", message}});
}

}  // namespace server
