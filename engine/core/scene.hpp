#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/frame_system.hpp"
#include "engine/core/game_object.hpp"

namespace engine {

class Transform;

// Owns GameObjects (every object of the scene, roots in sibling order), the engine services and systems of the
// scene. Scenes made by SceneManager are live: their objects get lifecycle calls and are stepped each frame.
// A holding scene (templates) keeps objects that never wake.
class Scene {
public:
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A scene whose objects are never woken or stepped: for templates and tools.
    static std::unique_ptr<Scene> CreateHolding(std::string name);

    const std::string& name() const { return name_; }
    bool isLive() const { return live_; }

    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t rootCount() const { return roots_.size(); }
    // Objects in creation order by slot; a slot may be empty (null) after a destruction.
    size_t objectCount() const { return objects_.size(); }
    GameObject* ObjectAt(size_t i) const { return i < objects_.size() ? objects_[i].get() : nullptr; }
    // Live objects (not counting destroyed ones).
    size_t liveObjectCount() const { return objects_.size() - holes_; }

    // Engine services (non-owning) by type: `scene->GetService<PhysicsWorld2D>()`. The scene kept across loads
    // falls back to the active scene's services.
    template <typename S>
    void SetService(S* service) {
        SetServiceRaw(std::type_index(typeid(S)), service);
    }
    template <typename S>
    S* GetService() const {
        return static_cast<S*>(GetServiceRaw(std::type_index(typeid(S))));
    }
    // Keeps the service for the scene's lifetime (released after its objects are destroyed) and registers it.
    template <typename S>
    S* AdoptService(std::unique_ptr<S> service) {
        S* raw = service.get();
        owned_.push_back(OwnedPtr(service.release(), [](void* p) { delete static_cast<S*>(p); }));
        SetService<S>(raw);
        return raw;
    }

    // Frame systems in registration order (non-owning).
    void AddSystem(FrameSystem* system);
    void RemoveSystem(FrameSystem* system);
    // Keeps the system for the scene's lifetime and adds it.
    template <typename S>
    S* AdoptSystem(std::unique_ptr<S> system) {
        S* raw = system.get();
        owned_.push_back(OwnedPtr(system.release(), [](void* p) { delete static_cast<S*>(p); }));
        AddSystem(raw);
        return raw;
    }
    const std::vector<FrameSystem*>& systems() const { return systems_; }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class Object;
    friend class World;

    Scene(std::string name, bool live);
    void SetServiceRaw(std::type_index type, void* service);
    void* GetServiceRaw(std::type_index type) const;
    // Takes ownership of an object moving in from another scene (with its subtree).
    void AdoptObjectTree(GameObject* root, Scene& from);
    void CompactObjects();
    void RemoveRoot(Transform* t);
    void InsertRoot(Transform* t, size_t index);
    void DestroyAllObjects();
    void DeleteObject(GameObject* obj);

    using OwnedPtr = std::unique_ptr<void, void (*)(void*)>;

    std::string name_;
    bool live_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    size_t holes_ = 0;
    std::vector<Transform*> roots_;  // sibling order
    std::vector<std::pair<std::type_index, void*>> services_;
    std::vector<FrameSystem*> systems_;
    std::vector<OwnedPtr> owned_;
};

using SceneBuilder = std::function<void(Scene&)>;

// The active scene, the scene kept across loads, and loading scenes by name through registered builders.
class SceneManager {
public:
    // The active scene; one named "Main" is created on first use.
    static Scene& GetActiveScene();
    // The scene holding objects marked DontDestroyOnLoad.
    static Scene& GetPersistentScene();

    static void RegisterScene(std::string name, SceneBuilder builder);
    static bool HasScene(std::string_view name);
    // Replaces the active scene: during a frame this happens at its end, otherwise at once. The old scene's
    // objects are destroyed (except those kept across loads), a new scene is built by the builder, then
    // sceneLoaded is called. Returns false (logged) for an unregistered name.
    static bool LoadScene(std::string_view name);
    // Makes a new empty active scene at once (destroying the old one); for tests and tools.
    static Scene& CreateScene(std::string name);
    // Called with the new scene after each load.
    static void AddSceneLoadedListener(std::function<void(Scene&)> listener);

    // Forwards application pause and quit to every active and enabled component of the loaded scenes.
    static void SendApplicationPause(bool paused);
    static void SendApplicationQuit();

    // Calls f for the scene kept across loads, then the active scene (those that exist).
    static void ForEachLoadedScene(const std::function<void(Scene&)>& f);
    // Performs a load requested during the frame; the frame loop calls it at the end of each frame.
    static void RunPendingLoad();
    // Destroys every loaded scene's objects (OnDisable, OnDestroy) and the scenes; for shutdown.
    static void UnloadAll();

    // Unloads everything, clears builders, listeners, routines and invokes.
    static void ResetForTests();

private:
    static void LoadNow(const std::string& name);
};

}  // namespace engine
