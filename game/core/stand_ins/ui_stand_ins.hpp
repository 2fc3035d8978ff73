#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObjectTemplate;
}

namespace game {

class Entity;

// Stand-ins for the game's UI root and the parts actors call, until the game UI lands.
class UIMinimapController {
public:
    std::vector<Entity*> items;
    void OnAddItem(Entity* entity);
    void OnRemoveItem(Entity* entity);
};

class UIPlayerController {
public:
    int openCount = 0;
    void Open() { ++openCount; }
};

class GameUIManager {
public:
    UIMinimapController* minimapController = nullptr;
    UIPlayerController* playerController = nullptr;

    // Null until a UI root is installed.
    static GameUIManager* Instance();
    static void SetInstance(GameUIManager* manager);
    static void ResetForTests() { SetInstance(nullptr); }
};

class UIDailyReward {
public:
    static int tryOpenCount;
    static void TryOpen() { ++tryOpenCount; }
};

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
