#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/ui/game_ui_manager.hpp"

namespace engine {
class GameObjectTemplate;
}

namespace game {

// Templates by resource path ("UI/SpeechBubbleController" is content/templates/UI/SpeechBubbleController.json);
// null when there is none.
class ResourceCache {
public:
    static ResourceCache& Instance();
    static void ResetForTests();
    const engine::GameObjectTemplate* Load(std::string_view path);

private:
    std::unordered_map<std::string, const engine::GameObjectTemplate*> cache_;
};

}  // namespace game
