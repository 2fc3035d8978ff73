#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/data/content_problems.hpp"
#include "game/data/record_descriptor.hpp"

namespace game {

// A content JSON file read through the engine's resources ("tables/ScriptableWeapon"); empty, with a problem,
// when it is missing or does not parse.
std::optional<nlohmann::json> ReadContentJson(std::string_view path, ContentProblems& problems);
// Every JSON file under a content folder, in path order, with its content path.
std::vector<std::pair<std::string, nlohmann::json>> ReadContentJsonFolder(std::string_view folder,
                                                                          ContentProblems& problems);

// The content path of a table file: "tables/" + name + ".json".
std::string TablePath(std::string_view name);

// How a row is named in problem reports: "weaponInfos[3] (intKey 12)".
std::string RowName(std::string_view list, size_t position, const nlohmann::json& row, const char* keyField);

// Reports top-level keys of a table object that are not among `known`.
void CheckTableKeys(const nlohmann::json& doc, const std::string& file, std::initializer_list<std::string_view> known,
                    ContentProblems& problems);

// Reads the rows of one list of a table object with a descriptor; rows with problems are left out.
template <typename Row>
std::vector<Row> ReadRows(const nlohmann::json& doc, const std::string& file, const char* list,
                          const RecordDescriptor<Row>& d, const char* keyField, ContentProblems& problems,
                          std::vector<std::string>* rowNames = nullptr) {
    std::vector<Row> rows;
    auto it = doc.find(list);
    if (it == doc.end()) return rows;
    if (!it->is_array()) {
        problems.Add(file, "", list, "must be a list of " + d.name());
        return rows;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& j = (*it)[i];
        RowPlace at{file, RowName(list, i, j, keyField), &problems};
        Row row{};
        if (!d.Read(j, row, at)) continue;
        rows.push_back(std::move(row));
        if (rowNames) rowNames->push_back(at.row);
    }
    return rows;
}

}  // namespace game
