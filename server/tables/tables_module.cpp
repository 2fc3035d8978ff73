/*
 * Answers the requests on the data tables, whose rows all share one SQL table, table_rows, with
 * the column values kept as JSON text in data. A typical handler takes its parameters from the
 * body, settles the table and the owner through Require, Writable, WriteOwner or ReadOwner, and
 * then opens a store Read or Write in which TableRows does the SQL. CertyBan differs in that it
 * runs its own SQL on accounts and table_rows together. Register has to run before the handlers,
 * because it sets context_ and rows_, which they all depend on.
 */
#include "server/tables/tables_module.hpp"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/log/log.hpp"
#include "protocol/error_codes.hpp"
#include "protocol/operations.hpp"
#include "server/params.hpp"
#include "server/service.hpp"

namespace server {

namespace status = protocol::status;
namespace error = protocol::error;
namespace op = protocol::op;
using nlohmann::json;
using protocol::Answer;

namespace {

// inDate is unique across all the tables, not per tbl, so a row can be addressed by inDate alone,
// as CertyBan's update does. The two indexes match the two listing orders for one owner in one
// table: by id and by updated_at. IF NOT EXISTS lets the script run again on a store that already
// has them.
constexpr std::string_view kSchema = R"sql(
CREATE TABLE IF NOT EXISTS table_rows(
    id INTEGER PRIMARY KEY,
    tbl TEXT NOT NULL,
    inDate TEXT NOT NULL UNIQUE,
    owner TEXT NOT NULL,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    data TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS table_rows_owner ON table_rows(tbl, owner, id);
CREATE INDEX IF NOT EXISTS table_rows_owner_updated ON table_rows(tbl, owner, updated_at);
)sql";

// An absent limit gives kDefaultRowsPerRead; the accepted range is 1 to kMaxRowsPerRead, which
// keeps the narrowing to int within the protocol's own constants.
int Limit(const json& body) {
    return static_cast<int>(OptionalInt(body, "limit", protocol::kDefaultRowsPerRead, 1, protocol::kMaxRowsPerRead));
}

}  // namespace

// The order matters: the catalog is loaded before its seeds are read, and the table is created
// before the seeds are written to it. The handlers capture this and the context gets a plain
// pointer to rows_, so the module must outlive both uses.
void TablesModule::Register(Service& service) {
    context_ = &service.context();
    rows_ = std::make_unique<TableRows>(*context_);
    // Load hands back a description of the problem, or nothing on success. Throwing here ends the
    // registration before the schema or a route is touched.
    if (auto problem = TableCatalog::Load(context_->settings.contentDir, rows_->catalog())) {
        throw std::runtime_error(*problem);
    }
    service.store().Migrate(kSchema);
    service.KeepIdsAfterStored("table_rows", "inDate");
    // updated_at is named as well as inDate because it too is stamped from the service's ids, as
    // CertyBan does with ids.Next().
    service.KeepIdsAfterStored("table_rows", "updated_at");
    service.store().Write([&](db::Connection& db) {
        for (const auto& seed : rows_->catalog().seeds()) rows_->Seed(db, seed);
    });
    context_->tables = rows_.get();
    auto& r = service.router();
    r.Register(op::kTableMine, Access::Account, [this](const Call& c) { return Mine(c); });
    r.Register(op::kTableGet, Access::Account, [this](const Call& c) { return Get(c); });
    r.Register(op::kTableFind, Access::Account, [this](const Call& c) { return Find(c); });
    r.Register(op::kTableByOwner, Access::Account, [this](const Call& c) { return ByOwner(c); });
    r.Register(op::kTableInsert, Access::Account, [this](const Call& c) { return Insert(c); });
    r.Register(op::kTableUpdate, Access::Account, [this](const Call& c) { return Update(c); });
    r.Register(op::kTableDelete, Access::Account, [this](const Call& c) { return Delete(c); });
    r.Register(op::kTableTransaction, Access::Account, [this](const Call& c) { return Transaction(c); });
    // The operator check for this handler is the access level given here; CertyBan makes none of
    // its own.
    r.Register(op::kOperatorCertyBan, Access::Operator, [this](const Call& c) { return CertyBan(c); });
}

// Require comes first, so an unknown or disabled table is refused as such before the caller's
// rights are looked at. The check sits here and not on the route because the same insert, update
// and delete routes serve both kinds of table.
const TableDef& TablesModule::Writable(const Call& call, std::string_view table) const {
    const TableDef& def = rows_->Require(table);
    if (def.write == TableWrite::Operator && !call.session->isOperator) {
        throw Refusal(status::kForbidden, error::kForbidden, fmt::format("only operators write {}", def.name));
    }
    return def;
}

// An "owner" field can only confirm the owner worked out here, never choose another. For an
// operator-written table that owner is the empty string, so an operator who sends their own
// account key there is refused too.
std::string TablesModule::WriteOwner(const Call& call, const TableDef& def) const {
    std::string self = def.write == TableWrite::Operator ? std::string() : call.session->accountKey;
    auto owner = OptionalString(call.body, "owner", 64);
    if (owner && *owner != self) {
        throw Refusal(status::kForbidden, error::kForbidden, "rows of another account cannot be written");
    }
    return self;
}

std::string TablesModule::ReadOwner(const Call& call, const TableDef& def) const {
    std::string owner = OptionalString(call.body, "owner", 64).value_or(call.session->accountKey);
    // Three cases pass: the caller's own rows, shared rows (empty owner) in any table, and another
    // account's rows when the table is public. With caller A and a private table, owner A or an
    // empty owner is accepted and owner B is refused.
    if (owner != call.session->accountKey && !owner.empty() && def.read != TableRead::Public) {
        throw Refusal(status::kForbidden, error::kForbidden, "rows of another account cannot be read");
    }
    return owner;
}

// The owner is always the session's account, so an "owner" field in the body has no effect and no
// read check is needed. The false asks for insert order, newest first.
Answer TablesModule::Mine(const Call& call) {
    std::string table = RequireIdentifier(call.body, "table");
    rows_->Require(table);
    int limit = Limit(call.body);
    RowsText rows;
    context_->store.Read([&](db::Connection& db) {
        rows_->ListByOwner(db, table, call.session->accountKey, limit, false,
                           [&rows](const db::Statement& row) { rows.Add(row); });
    });
    return Answer::SuccessText(rows.Finish());
}

Answer TablesModule::Get(const Call& call) {
    std::string table = RequireIdentifier(call.body, "table");
    std::string inDate = RequireString(call.body, "inDate", 64);
    const TableDef& def = rows_->Require(table);
    auto row = context_->store.Read([&](db::Connection& db) { return rows_->Get(db, table, inDate); });
    if (!row) return Answer::Error(status::kNotFound, error::kRowNotFound, "no such row");
    // The rule is the one in ReadOwner, but it can be applied only after the read, because the
    // owner is known from the row itself. The row leaves the handler only once it has passed.
    if (row->owner != call.session->accountKey && !row->owner.empty() && def.read != TableRead::Public) {
        return Answer::Error(status::kForbidden, error::kForbidden, "rows of another account cannot be read");
    }
    return Answer::Success({{"row", row->Typed()}});
}

Answer TablesModule::Find(const Call& call) {
    std::string table = RequireIdentifier(call.body, "table");
    std::string column = RequireIdentifier(call.body, "column");
    const TableDef& def = rows_->Require(table);
    std::string owner = ReadOwner(call, def);
    // Only presence is tested, so a JSON null counts as a given value and goes on to FindByColumn.
    if (!call.body.contains("value")) {
        return Answer::Error(status::kBadRequest, error::kUndefinedParameter, "value is missing");
    }
    int limit = Limit(call.body);
    RowsText rows;
    context_->store.Read([&](db::Connection& db) {
        rows_->FindByColumn(db, table, owner, column, call.body["value"], limit,
                            [&rows](const db::Statement& row) { rows.Add(row); });
    });
    return Answer::SuccessText(rows.Finish());
}

Answer TablesModule::ByOwner(const Call& call) {
    std::string table = RequireIdentifier(call.body, "table");
    // Called only to make "owner" mandatory, hence the unused result. ReadOwner takes the field
    // again and would otherwise fall back to the caller. The listing below is ordered by last
    // update, unlike the one in Mine.
    RequireString(call.body, "owner", 64);
    const TableDef& def = rows_->Require(table);
    std::string owner = ReadOwner(call, def);
    int limit = Limit(call.body);
    RowsText rows;
    context_->store.Read([&](db::Connection& db) {
        rows_->ListByOwner(db, table, owner, limit, true, [&rows](const db::Statement& row) { rows.Add(row); });
    });
    return Answer::SuccessText(rows.Finish());
}

// Table rights, owner and the shape of "columns" are settled before the write begins; the checks
// on column names, types and size happen inside rows_->Insert. The new row's id is the answer.
Answer TablesModule::Insert(const Call& call) {
    std::string table = RequireIdentifier(call.body, "table");
    const TableDef& def = Writable(call, table);
    std::string owner = WriteOwner(call, def);
    const json& columns = RequireObject(call.body, "columns");
    std::string inDate =
        context_->store.Write([&](db::Connection& db) { return rows_->Insert(db, table, owner, columns); });
    return Answer::Success({{"inDate", inDate}});
}

// The owner passed on is the one the row must already have: rows_->Update refuses a row that
// belongs to someone else, so knowing an inDate is not enough.
Answer TablesModule::Update(const Call& call) {
    std::string table = RequireIdentifier(call.body, "table");
    std::string inDate = RequireString(call.body, "inDate", 64);
    const TableDef& def = Writable(call, table);
    std::string owner = WriteOwner(call, def);
    const json& columns = RequireObject(call.body, "columns");
    context_->store.Write([&](db::Connection& db) { rows_->Update(db, table, inDate, owner, columns); });
    return Answer::Success();
}

Answer TablesModule::Delete(const Call& call) {
    std::string table = RequireIdentifier(call.body, "table");
    std::string inDate = RequireString(call.body, "inDate", 64);
    const TableDef& def = Writable(call, table);
    std::string owner = WriteOwner(call, def);
    context_->store.Write([&](db::Connection& db) { rows_->Delete(db, table, inDate, owner); });
    return Answer::Success();
}

// Works in two passes. The first turns the request into a plan and settles rights and parameters
// for all actions; the second runs the plan in a single Write. A malformed fifth action is
// therefore refused before the first one has written anything.
Answer TablesModule::Transaction(const Call& call) {
    const json& actions = RequireArray(call.body, "actions");
    if (actions.empty() || actions.size() > static_cast<std::size_t>(protocol::kMaxTransactionActions)) {
        return Answer::Error(status::kBadRequest, error::kBadParameter,
                             fmt::format("a transaction has 1 to {} actions", protocol::kMaxTransactionActions));
    }
    struct Action {
        std::string kind, table, inDate, owner;
        // Points into the request body, which has to stay alive and unchanged until the plan has
        // run. It stays null for a delete, which has no columns.
        const json* columns = nullptr;
    };
    std::vector<Action> plan;
    for (const auto& a : actions) {
        if (!a.is_object())
            return Answer::Error(status::kBadRequest, error::kBadParameter, "an action is not an object");
        Action act;
        act.kind = RequireString(a, "action", 16);
        act.table = RequireIdentifier(a, "table");
        // Wraps the action as a request of its own, so that Writable and WriteOwner apply to it as
        // they do to a single write and read "owner" from the action, not from the outer body.
        Call inner{call.operation, a, call.session, call.context};
        const TableDef& def = Writable(inner, act.table);
        act.owner = WriteOwner(inner, def);
        if (act.kind == "insert") {
            act.columns = &RequireObject(a, "columns");
        } else if (act.kind == "update") {
            act.inDate = RequireString(a, "inDate", 64);
            act.columns = &RequireObject(a, "columns");
        } else if (act.kind == "delete") {
            act.inDate = RequireString(a, "inDate", 64);
        } else {
            return Answer::Error(status::kBadRequest, error::kBadParameter, "action must be insert, update or delete");
        }
        plan.push_back(std::move(act));
    }
    // Actions run in request order on one connection, so a later one works on what the earlier
    // ones left. Only inserts add to putItem: insert, update, insert answers two items, in that
    // order.
    json putItem = context_->store.Write([&](db::Connection& db) {
        json items = json::array();
        for (const auto& act : plan) {
            if (act.kind == "insert") {
                items.push_back(
                    {{"table", act.table}, {"inDate", rows_->Insert(db, act.table, act.owner, *act.columns)}});
            } else if (act.kind == "update") {
                rows_->Update(db, act.table, act.inDate, act.owner, *act.columns);
            } else {
                rows_->Delete(db, act.table, act.inDate, act.owner);
            }
        }
        return items;
    });
    return Answer::Success({{"putItem", std::move(putItem)}});
}

Answer TablesModule::CertyBan(const Call& call) {
    std::string key = RequireString(call.body, "inDate", 64);
    bool ban = OptionalBool(call.body, "ban", true);
    std::string message = OptionalString(call.body, "banMessage", 500).value_or("");
    bool found = context_->store.Write([&](db::Connection& db) {
        auto q = db.Cached("UPDATE accounts SET certy_ban = ?, certy_ban_message = ? WHERE inDate = ?");
        q->Bind(1, ban ? 1 : 0).Bind(2, message).Bind(3, key).Run();
        // No account has this key. Leaving here means that certification rows are not looked at
        // either.
        if (db.Changes() == 0) return false;
        // The account's certification rows carry the lock at once.
        auto rows = db.Cached("SELECT inDate, data FROM table_rows WHERE owner = ? AND tbl = ?");
        // The rows are gathered before any is rewritten, because the updates below change
        // updated_at, an indexed column of the very table the select steps through.
        std::vector<std::pair<std::string, json>> found;
        for (const auto& [name, def] : rows_->catalog().tables()) {
            if (!def.certification) continue;
            // The one cached statement is reused for each certification table, so it must be reset
            // before new values are bound.
            rows->Reset();
            rows->Bind(1, key).Bind(2, name);
            while (rows->Step()) found.emplace_back(rows->Text(0), json::parse(rows->TextView(1), nullptr, false));
        }
        for (auto& [inDate, data] : found) {
            // Parsing was told not to throw, so unreadable text arrives as a discarded value; it
            // is replaced by an empty object so that the lock can still be written.
            if (!data.is_object()) data = json::object();
            // CertyString is JSON stored as a string inside the row's JSON, so it is parsed,
            // changed and dumped back separately. With ban true and message "x", a stored
            // {"ban":false,"guid":"g"} becomes {"ban":true,"banMessage":"x","guid":"g"}; other
            // keys are kept.
            json certy = json::parse(data.value("CertyString", std::string()), nullptr, false);
            if (!certy.is_object()) certy = json::object();
            certy["ban"] = ban;
            certy["banMessage"] = message;
            if (!certy.contains("guid")) certy["guid"] = "";
            // The replace handler substitutes invalid UTF-8, where the default one would throw and
            // end the write.
            data["CertyString"] = certy.dump(-1, ' ', false, json::error_handler_t::replace);
            auto u = db.Cached("UPDATE table_rows SET data = ?, updated_at = ? WHERE inDate = ?");
            u->Bind(1, data.dump(-1, ' ', false, json::error_handler_t::replace))
                .Bind(2, context_->ids.Next())
                .Bind(3, inDate)
                .Run();
        }
        return true;
    });
    if (!found) return Answer::Error(status::kNotFound, error::kNotFound, "account not found");
    engine::Log::Info("Certification lock of account {} set to {}", key, ban);
    return Answer::Success();
}

}  // namespace server
