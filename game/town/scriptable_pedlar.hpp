#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObjectTemplate;
}

namespace game {

class ContentProblems;
class Pedlar;

// Every pedlar kind, loaded once from content/tables/ScriptablePedlar.json; a template's position in
// pedlarPrefabs is its definition index.
class ScriptablePedlar {
public:
    static constexpr std::string_view DataName = "ScriptablePedlar";

    std::vector<const engine::GameObjectTemplate*> pedlarPrefabs;

    // The table, loaded on first use; null when there is none.
    static ScriptablePedlar* Instance();
    static void SetInstanceForTests(std::unique_ptr<ScriptablePedlar> table);
    static void ResetForTests();

    static std::unique_ptr<ScriptablePedlar> FromJson(const nlohmann::json& doc, const std::string& file,
                                                      ContentProblems& problems);
    // The pedlar settings of the kind at a definition index; null past the end.
    const Pedlar* GetPedlar(size_t index) const;
};

}  // namespace game
