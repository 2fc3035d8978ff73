/*
 * Builds the table list and the seed rows from two JSON files of one folder, and looks tables up
 * by name. Tables are read first, so that each seed row can be checked against the finished list.
 * The first bad entry ends the load with a text that gives the entry's place, counted from 0.
 */
#include "server/tables/table_catalog.hpp"

#include <fmt/format.h>

#include <fstream>

#include "protocol/operations.hpp"
#include "protocol/typed_value.hpp"

namespace server {

namespace {
std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = fmt::format("Cannot read {}", file.string());
        return std::nullopt;
    }
    // Parsing without exceptions turns malformed text into a discarded value, so bad syntax and a
    // top level that is no object end in the same error text.
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = fmt::format("{} is not a JSON object", file.string());
        return std::nullopt;
    }
    return j;
}
}  // namespace

// None means success. Entries go into `out` as they pass, so after an error it still holds those
// before the bad one and must not be taken for a full catalog.
std::optional<std::string> TableCatalog::Load(const std::filesystem::path& dir, TableCatalog& out) {
    std::string error;
    auto tablesFile = dir / "tables.json";
    auto tables = ReadJson(tablesFile, error);
    if (!tables) return error;
    auto list = tables->find("tables");
    if (list == tables->end() || !list->is_array())
        return fmt::format("{}: \"tables\" must be a list", tablesFile.string());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& t = (*list)[i];
        auto where = fmt::format("{}: table {}", tablesFile.string(), i);
        if (!t.is_object() || !t.contains("name") || !t["name"].is_string()) return where + ": needs a name";
        TableDef def;
        def.name = t["name"].get<std::string>();
        if (!protocol::IsIdentifier(def.name))
            return fmt::format("{} ({}): name is not an identifier", where, def.name);
        // Add replaces a table of the same name without notice, so a repeated name has to be
        // caught before it.
        if (out.Find(def.name)) return fmt::format("{} ({}): listed twice", where, def.name);
        def.enabled = t.value("enabled", true);
        std::string read = t.value("read", "owner");
        std::string write = t.value("write", "owner");
        if (read != "owner" && read != "public")
            return fmt::format("{} ({}): read must be owner or public", where, def.name);
        if (write != "owner" && write != "operator") {
            return fmt::format("{} ({}): write must be owner or operator", where, def.name);
        }
        def.read = read == "public" ? TableRead::Public : TableRead::Owner;
        def.write = write == "operator" ? TableWrite::Operator : TableWrite::Owner;
        def.certification = t.value("certification", false);
        out.Add(std::move(def));
    }

    auto seedFile = dir / "seed.json";
    // The seed file is optional, unlike tables.json: without it the catalog is complete with no
    // seed rows.
    if (!std::filesystem::exists(seedFile)) return std::nullopt;
    auto seed = ReadJson(seedFile, error);
    if (!seed) return error;
    auto rows = seed->find("rows");
    if (rows == seed->end() || !rows->is_array()) return fmt::format("{}: \"rows\" must be a list", seedFile.string());
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const auto& r = (*rows)[i];
        auto where = fmt::format("{}: row {}", seedFile.string(), i);
        if (!r.is_object() || !r.contains("table") || !r["table"].is_string() || !r.contains("inDate") ||
            !r["inDate"].is_string() || !r.contains("columns") || !r["columns"].is_object()) {
            return where + ": needs table, inDate and columns";
        }
        SeedRow row{r["table"].get<std::string>(), r["inDate"].get<std::string>(), r["columns"]};
        // Being listed is enough here: a seed row for a disabled table is accepted too.
        if (!out.Find(row.table)) return fmt::format("{}: table {} is not listed", where, row.table);
        if (!protocol::AllNumbersFinite(row.columns)) return where + ": numbers must be finite";
        out.seeds_.push_back(std::move(row));
    }
    return std::nullopt;
}

// The map's transparent comparison finds the name without building a string. The pointer leads
// into the map and lives as long as the entry; adding other tables does not move it.
const TableDef* TableCatalog::Find(std::string_view name) const {
    auto it = tables_.find(name);
    return it == tables_.end() ? nullptr : &it->second;
}

}  // namespace server
