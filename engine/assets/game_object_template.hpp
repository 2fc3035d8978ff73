#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene.hpp"

namespace engine {

class Transform;

// An object tree read from a JSON template (content/templates/*.json), kept as a sleeping prototype that
// Instantiate copies. Load through Resources::Load<GameObjectTemplate>("templates/Slime").
//
// Format: {"name": "Slime", "active": true, "layer": "Monster", "tag": "Enemy",
//          "transform": {"position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z]},
//          "components": [{"type": "Monster", "enabled": true, "fields": {"speed": 2.5, "target": "Body"}}],
//          "children": [ ...objects... ]}
// Field values: numbers, booleans, strings, [x, y] / [x, y, z] vectors, colours "#RRGGBB(AA)" or [r, g, b, a],
// arrays for lists, objects for nested structs; references as a path from the template root ("" is the root,
// "Body/Hand" a descendant) or {"template": "templates/Arrow"} for another template's root; events as
// [{"target": "path", "method": "Close", "argument": 3}] (argument a number, string, bool, {"int": n},
// {"float": x} or {"object": "path"}; "dynamic": true passes the event's value).
class GameObjectTemplate {
public:
    ~GameObjectTemplate();

    const std::string& path() const { return path_; }
    // The prototype's root. It never wakes; copy it with Instantiate.
    GameObject* root() const { return root_; }

    // Reads a template. Problems are appended to `errors` as "file: object path: field: what". When strict,
    // any problem fails the load (null); otherwise the bad parts are skipped and logged.
    static std::unique_ptr<GameObjectTemplate> FromJson(const nlohmann::json& doc, const std::string& fileName,
                                                        std::vector<std::string>& errors, bool strict);
    static std::unique_ptr<GameObjectTemplate> FromText(const std::string& text, const std::string& fileName,
                                                        std::vector<std::string>& errors, bool strict);

private:
    GameObjectTemplate() = default;
    std::string path_;
    std::unique_ptr<Scene> holder_;
    GameObject* root_ = nullptr;
};

GameObject* Instantiate(const GameObjectTemplate& tmpl, Transform* parent = nullptr);
GameObject* Instantiate(const GameObjectTemplate& tmpl, const Vector3& position, Transform* parent = nullptr);

}  // namespace engine
