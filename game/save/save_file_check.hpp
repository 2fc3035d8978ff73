#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "game/save/sqlite_database.hpp"

namespace game {

// The checks a save database file passes before the game uses it, and what is kept of one that fails them. Both
// read the file as it is and never write to it.
class SaveFileCheck {
public:
    // `schema`: the CREATE TABLE statements of the save. Every table of the schema that the file holds must have its
    // columns (names and declared types, in order), and every value must be of its column's kind and range.
    explicit SaveFileCheck(std::span<const char* const> schema);

    // What is wrong with the file, one line per problem naming the table, the row and the column where there is
    // one; empty for a good file. A missing file is good (it is made on first start); an empty one is not. Throws
    // the SqliteError when the disk keeps the file from being read (a fault of the disk, not of the file).
    std::vector<std::string> Problems(const std::filesystem::path& file) const;

    // Copies into `target` (open, holding the schema) every row of `source` whose key can be read, with the values
    // that can be read; a value that cannot be read takes its column's default and is logged with the file, table,
    // row and column. Returns how many rows were kept.
    int Salvage(const std::filesystem::path& source, SqliteDatabase& target) const;

private:
    enum class Kind { Text, Int32, Int64, Real };
    struct Column {
        std::string name;
        std::string type;
        Kind kind = Kind::Int32;
        bool key = false;
        bool single = false;
    };
    struct Table {
        std::string name;
        std::vector<Column> columns;
    };

    // Why the value cannot be a value of the column, or empty when it can.
    static std::string BadValue(const Column& column, const SqlValue& value);
    static std::string RowName(const Table& table, int64_t rowid, const SqlRow& row);

    std::vector<Table> tables_;
};

}  // namespace game
