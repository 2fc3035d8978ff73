#pragma once

#include <memory>

#include "server/call.hpp"
#include "server/module.hpp"
#include "server/tables/table_rows.hpp"

namespace server {

// The data tables: own rows, a row by id, rows by column value, another account's rows (public tables), insert,
// update, delete and transactions; seed rows from the content folder; the operators' certification lock.
class TablesModule final : public Module {
public:
    std::string_view Name() const override { return "tables"; }
    void Register(Service& service) override;

    TableRows& rows() { return *rows_; }

private:
    protocol::Answer Mine(const Call& call);
    protocol::Answer Get(const Call& call);
    protocol::Answer Find(const Call& call);
    protocol::Answer ByOwner(const Call& call);
    protocol::Answer Insert(const Call& call);
    protocol::Answer Update(const Call& call);
    protocol::Answer Delete(const Call& call);
    protocol::Answer Transaction(const Call& call);
    protocol::Answer CertyBan(const Call& call);

    // The table for a write by this session: operator-written tables refuse other accounts (403).
    const TableDef& Writable(const Call& call, std::string_view table) const;
    // The owner whose rows a write addresses: the caller, or the shared owner for operator-written tables.
    std::string WriteOwner(const Call& call, const TableDef& def) const;
    // The owner a read addresses ("owner" field or the caller), refusing private rows of others (403).
    std::string ReadOwner(const Call& call, const TableDef& def) const;

    ServiceContext* context_ = nullptr;
    std::unique_ptr<TableRows> rows_;
};

}  // namespace server
