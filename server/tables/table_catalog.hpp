#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// Who may read rows of a table: their owner only, or every signed-in account.
enum class TableRead { Owner, Public };
// Who may write rows: each account its own rows, or operators only (shared rows such as the server info).
enum class TableWrite { Owner, Operator };

struct TableDef {
    std::string name;
    bool enabled = true;
    TableRead read = TableRead::Owner;
    TableWrite write = TableWrite::Owner;
    // The account certification table: one row per account; its lock flags are kept by the service.
    bool certification = false;
};

// A row the service ships (e.g. the server info row), inserted when missing.
struct SeedRow {
    std::string table;
    std::string inDate;
    nlohmann::json columns;
};

// The fixed list of tables; nothing else is a table.
class TableCatalog {
public:
    // Reads tables.json and seed.json of the folder; an error text names the file and the entry.
    static std::optional<std::string> Load(const std::filesystem::path& dir, TableCatalog& out);

    const TableDef* Find(std::string_view name) const;
    const std::vector<SeedRow>& seeds() const { return seeds_; }
    const std::map<std::string, TableDef, std::less<>>& tables() const { return tables_; }
    void Add(TableDef def) { tables_[def.name] = std::move(def); }

private:
    std::map<std::string, TableDef, std::less<>> tables_;
    std::vector<SeedRow> seeds_;
};

}  // namespace server
