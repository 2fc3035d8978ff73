/*
 * Reads JSON text assets through the engine's resources and gives the table loaders parsed
 * documents, together with the names used in problem reports. Parse errors are caught here and
 * become a problem and an empty result, so a caller handles a missing file and a malformed one
 * alike.
 */
#include "game/data/table_reading.hpp"

#include "engine/assets/resources.hpp"

namespace game {
namespace {

std::optional<nlohmann::json> Parse(const std::string& text, const std::string& file, ContentProblems& problems) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // also numbers too large for a double (1e999)
        problems.Add(file, "", "", std::string("is not valid JSON: ") + e.what());
    }
    return std::nullopt;
}

}  // namespace

std::string TablePath(std::string_view name) { return "tables/" + std::string(name) + ".json"; }

std::optional<nlohmann::json> ReadContentJson(std::string_view path, ContentProblems& problems) {
    std::string file(path);
    // The extension is optional: "tables/A" and "tables/A.json" name the same file. The length is
    // tested first because the subtraction would wrap around on a shorter path.
    if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) file += ".json";
    const engine::TextAsset* text = engine::Resources::Load<engine::TextAsset>(file);
    if (!text) {
        problems.Add(file, "", "", "is missing");
        return std::nullopt;
    }
    return Parse(text->text, file, problems);
}

std::vector<std::pair<std::string, nlohmann::json>> ReadContentJsonFolder(std::string_view folder,
                                                                          ContentProblems& problems) {
    std::vector<std::pair<std::string, nlohmann::json>> out;
    for (const engine::TextAsset* text : engine::Resources::LoadAll<engine::TextAsset>(folder)) {
        // Text assets of other types are passed over without a report, while a JSON file that does
        // not parse is reported and left out.
        if (text->path.size() < 5 || text->path.compare(text->path.size() - 5, 5, ".json") != 0) continue;
        if (auto doc = Parse(text->text, text->path, problems)) out.emplace_back(text->path, std::move(*doc));
    }
    return out;
}

std::string RowName(std::string_view list, size_t position, const nlohmann::json& row, const char* keyField) {
    std::string name =
        list.empty() ? "row " + std::to_string(position) : std::string(list) + "[" + std::to_string(position) + "]";
    if (keyField && row.is_object()) {
        auto it = row.find(keyField);
        // Only integer keys are shown. They are printed from the JSON value itself, so a key too
        // large for int32_t still appears as written.
        if (it != row.end() && it->is_number_integer()) name += " (" + std::string(keyField) + " " + it->dump() + ")";
    }
    return name;
}

void CheckTableKeys(const nlohmann::json& doc, const std::string& file, std::initializer_list<std::string_view> known,
                    ContentProblems& problems) {
    // Iterator keys exist only for objects, so any other document must leave before the loop.
    if (!doc.is_object()) {
        problems.Add(file, "", "", "must hold a JSON object");
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        bool ok = false;
        for (std::string_view k : known) ok = ok || it.key() == k;
        // This is what exposes a misspelt list name, since ReadRows treats an absent list as empty
        // without a report.
        if (!ok) problems.Add(file, "", it.key(), "unknown field of the table");
    }
}

}  // namespace game
