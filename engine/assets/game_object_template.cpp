#include "engine/assets/game_object_template.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/instantiate.hpp"

namespace engine {

GameObjectTemplate::~GameObjectTemplate() = default;

std::unique_ptr<GameObjectTemplate> GameObjectTemplate::FromText(const std::string& text, const std::string& fileName,
                                                                 std::vector<std::string>& errors, bool strict) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        errors.push_back(fileName + ": not valid JSON");
        return nullptr;
    }
    return FromJson(doc, fileName, errors, strict);
}

std::unique_ptr<GameObjectTemplate> GameObjectTemplate::FromJson(const nlohmann::json&, const std::string& fileName,
                                                                 std::vector<std::string>& errors, bool) {
    errors.push_back(fileName + ": templates are not read yet");
    return nullptr;
}

GameObject* Instantiate(const GameObjectTemplate& tmpl, Transform* parent) { return Instantiate(tmpl.root(), parent); }

GameObject* Instantiate(const GameObjectTemplate& tmpl, const Vector3& position, Transform* parent) {
    return Instantiate(tmpl.root(), position, parent);
}

}  // namespace engine
