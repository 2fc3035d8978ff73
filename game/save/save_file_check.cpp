/*
 * Builds a model of the save's tables by running the schema in an in-memory database and reading
 * the result back, then measures save files against it. Problems opens a file for inspection,
 * compares each table's shape first and its values second, and gathers findings as text. Salvage
 * reads a file more loosely: it pairs columns by name, swaps unusable values for defaults and
 * writes the rows into another open database. Both take their verdict on a value from the blob
 * flag first and BadValue second, so they agree on what counts as good. Rows travel with the rowid
 * in front, which puts schema column i at index i + 1.
 */
#include "game/save/save_file_check.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <set>
#include <system_error>

#include "engine/app/private_files.hpp"
#include "engine/app/storage_fault.hpp"
#include "engine/log/log.hpp"

namespace game {

namespace {

// The INTEGER columns that hold 64-bit values; every other INTEGER column holds a 32-bit one.
const std::set<std::string> kWideColumns = {
    "database_log.version", "characters.experience",   "characters.bmGem",      "characters.freeGem",
    "characters.ruby",      "characters.enchantStone", "character_summons.exp", "character_content_resource.Amount",
};
// Given as the reason whenever the blob flag is set, in place of asking BadValue, which sees only
// the converted value.
constexpr const char* kBlob = "a blob where no blob is stored";
// The REAL columns read into single precision.
const std::set<std::string> kSingleColumns = {"characters.x", "characters.y"};

// The cast to unsigned char is needed because std::tolower has undefined behaviour for negative
// values, which a plain char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Backticks let a column be called by an SQL keyword such as Index. The names passed in equal the
// schema's own, apart from letter case.
std::string Quoted(std::string_view name) { return fmt::format("`{}`", name); }

// Renders a value for a message. A text of 41 bytes is cut to its first 40 and gets dots, while
// one of 40 is shown whole, so a long value cannot flood the log.
std::string Shown(const SqlValue& v) {
    if (std::holds_alternative<std::monostate>(v)) return "NULL";
    if (const auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) return fmt::format("{}", *d);
    std::string text = std::get<std::string>(v);
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    return fmt::format("'{}'", text);
}

struct FileColumn {
    std::string name;
    std::string type;
    bool key = false;
};

std::vector<FileColumn> ColumnsOf(SqliteDatabase& db, const std::string& table) {
    std::vector<FileColumn> out;
    SqliteStatement info(db.handle(), fmt::format("PRAGMA table_info({})", Quoted(table)));
    while (info.Step()) {
        FileColumn c;
        SqlValue name = info.Column(1);
        if (const auto* n = std::get_if<std::string>(&name)) c.name = *n;
        SqlValue type = info.Column(2);
        if (const auto* t = std::get_if<std::string>(&type)) c.type = *t;
        SqlValue pk = info.Column(5);
        c.key = std::holds_alternative<int64_t>(pk) && std::get<int64_t>(pk) > 0;
        out.push_back(std::move(c));
    }
    return out;
}

// The statement's current row, and which of its columns hold blobs. Reading a blob as text changes its type,
// so its kind is taken first.
std::pair<SqlRow, std::vector<bool>> RowWithKinds(SqliteStatement& rows) {
    std::pair<SqlRow, std::vector<bool>> out;
    for (int i = 0; i < rows.ColumnCount(); ++i) {
        out.second.push_back(rows.IsBlob(i));
        out.first.push_back(rows.Column(i));
    }
    return out;
}

}  // namespace

SaveFileCheck::SaveFileCheck(std::span<const char* const> schema) {
    SqliteDatabase reference(":memory:");
    for (const char* sql : schema) reference.Exec(sql);
    SqliteStatement names(reference.handle(), "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
    std::vector<std::string> tableNames;
    while (names.Step()) tableNames.push_back(std::get<std::string>(names.Column(0)));
    for (const auto& name : tableNames) {
        Table table{name, {}};
        for (const FileColumn& c : ColumnsOf(reference, name)) {
            // A column starts as Int32 and leaves that kind only when its type is exactly text or
            // real, in any letter case, or when it is listed as wide. The lookups in the two sets
            // are case-sensitive, so their entries must be spelled as the schema spells them.
            Column column{c.name, c.type, Kind::Int32, c.key, kSingleColumns.count(name + "." + c.name) > 0};
            const std::string type = Lower(c.type);
            if (type == "text")
                column.kind = Kind::Text;
            else if (type == "real")
                column.kind = Kind::Real;
            else if (kWideColumns.count(name + "." + c.name))
                column.kind = Kind::Int64;
            table.columns.push_back(std::move(column));
        }
        tables_.push_back(std::move(table));
    }
}

// An empty result means the value is good. NULL is refused before the kind is looked at, so it is
// bad in each column, whether or not the schema allows it there.
std::string SaveFileCheck::BadValue(const Column& column, const SqlValue& v) {
    if (std::holds_alternative<std::monostate>(v)) return "NULL where a value is needed";
    switch (column.kind) {
        case Kind::Text:
            if (std::holds_alternative<std::string>(v)) return {};
            return fmt::format("{} where a text is stored", Shown(v));
        case Kind::Real: {
            // A whole number is accepted in a REAL column and judged as a double; only text and
            // NULL are refused outright.
            double d = 0;
            if (const auto* i = std::get_if<int64_t>(&v))
                d = static_cast<double>(*i);
            else if (const auto* r = std::get_if<double>(&v))
                d = *r;
            else
                return fmt::format("{} where a number is stored", Shown(v));
            if (!std::isfinite(d)) return fmt::format("{} is not a finite number", Shown(v));
            // The largest float is about 3.4e38, so 1e39 in characters.x is finite as a double and
            // still refused here.
            if (column.single && std::fabs(d) > std::numeric_limits<float>::max())
                return fmt::format("{} is outside single precision", Shown(v));
            return {};
        }
        case Kind::Int32:
        case Kind::Int64: {
            const auto* i = std::get_if<int64_t>(&v);
            if (!i) return fmt::format("{} where a whole number is stored", Shown(v));
            // The value 2147483648 is one past the 32-bit maximum: it is refused for Int32 and
            // passes for Int64.
            if (column.kind == Kind::Int32 &&
                (*i < std::numeric_limits<int32_t>::min() || *i > std::numeric_limits<int32_t>::max()))
                return fmt::format("{} is outside 32 bits", *i);
            return {};
        }
    }
    return {};
}

// Expects the row in schema order behind its rowid, which is why Salvage rearranges its rows
// before calling this. The first name or character column holding text wins, giving for example
// "row 7 (Hero)"; if there is none, the rowid stands alone.
std::string SaveFileCheck::RowName(const Table& table, int64_t rowid, const SqlRow& row) {
    // The row's own name helps a person find it: the character it belongs to, when the table has one.
    for (size_t i = 0; i < table.columns.size() && i + 1 < row.size(); ++i) {
        const std::string& col = table.columns[i].name;
        if ((col == "name" || col == "character") && std::holds_alternative<std::string>(row[i + 1]))
            return fmt::format("row {} ({})", rowid, std::get<std::string>(row[i + 1]));
    }
    return fmt::format("row {}", rowid);
}

std::vector<std::string> SaveFileCheck::Problems(const std::filesystem::path& file) const {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    // SQLite opens a zero-length file as a valid database without tables, and missing tables are
    // passed over below, so an empty file would otherwise come out as good.
    if (engine::DatabaseFileEmpty(file)) return {"the file is empty"};
    std::vector<std::string> problems;
    try {
        SqliteDatabase db(file, SqliteDatabase::Mode::Inspect);
        std::string integrity = db.IntegrityCheck();
        // Once SQLite itself reports damage, its text is the whole answer and no row is looked at.
        if (integrity != "ok") return {integrity};
        for (const Table& table : tables_) {
            std::vector<FileColumn> found = ColumnsOf(db, table.name);
            if (found.empty()) continue;  // a missing table is added at open
            // The sizes are compared first because the loop indexes both lists with the same i.
            // Order counts: the right columns with two of them swapped are still a different
            // shape.
            bool same = found.size() == table.columns.size();
            for (size_t i = 0; same && i < found.size(); ++i)
                same = Lower(found[i].name) == Lower(table.columns[i].name) &&
                       Lower(found[i].type) == Lower(table.columns[i].type);
            if (!same) {
                std::string have;
                for (const auto& c : found) have += (have.empty() ? "" : ", ") + c.name + " " + c.type;
                std::string want;
                for (const auto& c : table.columns) want += (want.empty() ? "" : ", ") + c.name + " " + c.type;
                problems.push_back(
                    fmt::format("table {}: its columns are ({}) where ({}) are expected", table.name, have, want));
                // Values are matched to columns by position, so in a table of another shape they
                // would be judged against the wrong columns.
                continue;
            }
            // The rowid is asked for explicitly to name the row in messages, which requires that
            // no table of the schema is declared WITHOUT ROWID.
            SqliteStatement rows(db.handle(), fmt::format("SELECT rowid, * FROM {}", Quoted(table.name)));
            while (rows.Step()) {
                auto [row, blob] = RowWithKinds(rows);
                const int64_t rowid = std::holds_alternative<int64_t>(row[0]) ? std::get<int64_t>(row[0]) : 0;
                for (size_t i = 0; i < table.columns.size(); ++i) {
                    // The flag is tested first because a blob read as text could pass for a stored
                    // text in BadValue.
                    std::string why = blob[i + 1] ? std::string(kBlob) : BadValue(table.columns[i], row[i + 1]);
                    if (why.empty()) continue;
                    problems.push_back(fmt::format("table {}, {}, column {}: {}", table.name,
                                                   RowName(table, rowid, row), table.columns[i].name, why));
                }
            }
        }
    } catch (const SqliteError& e) {
        // A file the disk will not let be read is not damaged: that is the caller's to tell, not a problem of it.
        if (engine::StorageFaultOfSqlite(e.code(), e.systemErrno()) != engine::StorageFault::None) throw;
        // Problems found before the error stay in the list ahead of it.
        problems.push_back(e.what());
    }
    return problems;
}

// Opens no transaction on the target, so rows written before a failure stay unless the caller has
// one open.
int SaveFileCheck::Salvage(const std::filesystem::path& source, SqliteDatabase& target) const {
    int kept = 0;
    std::unique_ptr<SqliteDatabase> db;
    try {
        if (engine::DatabaseFileEmpty(source)) return 0;
        db = std::make_unique<SqliteDatabase>(source, SqliteDatabase::Mode::Inspect);
    } catch (const SqliteError& e) {
        engine::Log::Warning("{}: nothing can be read ({}).", source.filename().string(), e.what());
        return 0;
    }
    const std::string file = source.filename().string();
    for (const Table& table : tables_) {
        // Each table has its own try block: an error ends the copying of that table, keeps the
        // rows already copied and lets the next table go on.
        try {
            // Columns are matched by name, so a table of another shape still gives what it holds of ours.
            std::vector<FileColumn> found = ColumnsOf(*db, table.name);
            if (found.empty()) continue;
            // Holds, for each schema column, its index in the selected row, or -1 when the file
            // lacks it. Counting starts at 1 because the rowid takes index 0. With schema columns
            // a, b, c and a file holding c, a, the query selects rowid, a, c and this becomes 1,
            // -1, 2.
            std::vector<int> at(table.columns.size(), -1);
            std::string select = "SELECT rowid";
            int next = 1;
            for (size_t i = 0; i < table.columns.size(); ++i) {
                for (const auto& f : found) {
                    if (Lower(f.name) != Lower(table.columns[i].name)) continue;
                    select += ", " + Quoted(f.name);
                    at[i] = next++;
                    break;
                }
            }
            select += " FROM " + Quoted(table.name);
            // A row whose key the target already holds is skipped instead of raising an error, so
            // the target's row wins. The values are positional, "VALUES (@c0, @c1)" for two
            // columns, so the target's table must have the schema's columns in the schema's order.
            std::string insert = "INSERT OR IGNORE INTO " + Quoted(table.name) + " VALUES (";
            for (size_t i = 0; i < table.columns.size(); ++i) insert += fmt::format("{}@c{}", i ? ", " : "", i);
            insert += ")";
            SqliteStatement rows(db->handle(), select);
            SqliteStatement write(target.handle(), insert);
            while (rows.Step()) {
                auto [row, blob] = RowWithKinds(rows);
                const int64_t rowid = std::holds_alternative<int64_t>(row[0]) ? std::get<int64_t>(row[0]) : 0;
                // The row put back into schema order, with columns the file lacks left at the
                // default value.
                SqlRow named(table.columns.size() + 1);
                named[0] = row[0];
                for (size_t i = 0; i < table.columns.size(); ++i)
                    if (at[i] > 0) named[i + 1] = row[static_cast<size_t>(at[i])];
                const std::string where =
                    fmt::format("{}: table {}, {}", file, table.name, RowName(table, rowid, named));
                bool keyLost = false;
                // SQLite refuses to bind to a statement that has been stepped and not reset, so
                // this comes before the first Bind of each row.
                write.Reset();
                for (size_t i = 0; i < table.columns.size(); ++i) {
                    const Column& column = table.columns[i];
                    SqlValue value = named[i + 1];
                    // The missing case must come first, since an index of -1 cannot be used on the
                    // blob flags.
                    std::string why = at[i] < 0                          ? std::string("the column is missing")
                                      : blob[static_cast<size_t>(at[i])] ? std::string(kBlob)
                                                                         : BadValue(column, value);
                    if (!why.empty()) {
                        // A default in a key would give damaged rows the same key and make them
                        // collide, so the row is dropped instead. A file that lacks a key column
                        // therefore yields no rows from that table.
                        if (column.key) {
                            engine::Log::Warning("{}, column {}: {}; the row cannot be kept.", where, column.name, why);
                            keyLost = true;
                            break;
                        }
                        engine::Log::Warning("{}, column {}: {}; it starts again from its default.", where, column.name,
                                             why);
                        // A character starts at level 1, every other number at 0.
                        if (column.kind == Kind::Text)
                            value = std::string();
                        else if (column.name == "level" && table.name == "characters")
                            value = int64_t{1};
                        else
                            value = int64_t{0};
                    }
                    // A REAL column's default is bound as the integer 0, which SQLite's column
                    // affinity turns into 0.0.
                    write.Bind(fmt::format("@c{}", i), value);
                }
                // Skipping before Step keeps a half-bound row from being written; the next row
                // that is kept binds each parameter anew.
                if (keyLost) continue;
                while (write.Step()) {
                }
                ++kept;
            }
        } catch (const SqliteError& e) {
            engine::Log::Warning("{}: table {} cannot be read further: {}", file, table.name, e.what());
        }
    }
    return kept;
}

}  // namespace game
