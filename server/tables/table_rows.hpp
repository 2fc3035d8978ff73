#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/call.hpp"
#include "server/store/database.hpp"
#include "server/tables/table_catalog.hpp"

namespace server {

class ServiceContext;

// One stored row: plain column values plus the service columns.
struct RowRecord {
    std::string table;
    std::string inDate;
    std::string owner;  // account key; empty for shared rows
    std::string updatedAt;
    nlohmann::json columns = nlohmann::json::object();

    // The row as the service answers it: every column typed, plus "inDate", "updatedAt", "owner_inDate".
    nlohmann::json Typed() const;
};

// A read's rows written as the service answers them, {"rows": [typed row, ...]}, straight from the stored text of
// each row: no document is built for a row on the way (a read of many rows is the largest answer the service
// sends).
class RowsText {
public:
    RowsText();
    // Adds the row the statement stands on (a row of TableRows' queries).
    void Add(const db::Statement& row);
    // The answer's text; the object is spent.
    std::string Finish();

private:
    std::string text_;
    bool empty_ = true;
};

// Rows of the data tables, for the tables module and for other modules (rankings read score rows through it).
// Methods taking a connection run inside the caller's Store::Read or Store::Write; refusals are thrown as
// Refusal (404 unknown table, 412 disabled table, 413 row over 400 KB, 400 bad columns, 403 not the owner).
class TableRows {
public:
    explicit TableRows(ServiceContext& context) : context_(context) {}

    TableCatalog& catalog() { return catalog_; }
    // The table, refusing unknown (404) and disabled (412) ones.
    const TableDef& Require(std::string_view table) const;

    std::optional<RowRecord> Get(db::Connection& db, std::string_view table, std::string_view inDate) const;
    // Newest first: by row id (insert order), or by last update when byUpdate is set.
    std::vector<RowRecord> ListByOwner(db::Connection& db, std::string_view table, std::string_view owner, int limit,
                                       bool byUpdate) const;
    std::vector<RowRecord> FindByColumn(db::Connection& db, std::string_view table, std::string_view owner,
                                        std::string_view column, const nlohmann::json& value, int limit) const;
    // The same queries, calling `each` on the statement as it stands on each row (for RowsText).
    using RowVisitor = std::function<void(const db::Statement& row)>;
    void ListByOwner(db::Connection& db, std::string_view table, std::string_view owner, int limit, bool byUpdate,
                     const RowVisitor& each) const;
    void FindByColumn(db::Connection& db, std::string_view table, std::string_view owner, std::string_view column,
                      const nlohmann::json& value, int limit, const RowVisitor& each) const;

    // Validates the columns (names, types, size) and writes; the owner must own the row for updates and deletes.
    std::string Insert(db::Connection& db, std::string_view table, std::string_view owner,
                       const nlohmann::json& columns) const;
    void Update(db::Connection& db, std::string_view table, std::string_view inDate, std::string_view owner,
                const nlohmann::json& columns) const;
    void Delete(db::Connection& db, std::string_view table, std::string_view inDate, std::string_view owner) const;

    // Writes a row with a fixed id when no row has it (seed rows).
    void Seed(db::Connection& db, const SeedRow& row) const;

    // Validates client column values: identifiers, no service column names, finite numbers.
    static void CheckColumns(const nlohmann::json& columns);

private:
    // Applies the certification rule to a write of the account_certy table.
    void ApplyCertification(db::Connection& db, std::string_view owner, nlohmann::json& columns) const;
    void CheckSize(const std::string& data) const;

    ServiceContext& context_;
    TableCatalog catalog_;
};

}  // namespace server
