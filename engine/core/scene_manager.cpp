/*
 * Keeps the active and the persistent scene in one shared state and switches the active one. A
 * load requested during a frame is stored and carried out by RunPendingLoad, while outside a frame
 * it runs at once. LoadNow destroys the old scene, installs an empty one, then runs the builder
 * and the listeners on it. Both scenes are created on first access, so merely asking for one can
 * bring it into being.
 */
#include <algorithm>
#include <map>

#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

struct SceneState {
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    // The transparent comparator std::less<> lets HasScene look up a string_view without building
    // a string.
    std::map<std::string, SceneBuilder, std::less<>> builders;
    std::vector<std::function<void(Scene&)>> loadedListeners;
    std::string pendingLoad;
    bool hasPendingLoad = false;
};

// Never destroyed: scenes must not be torn down during static destruction at exit.
SceneState& State() {
    static SceneState* state = new SceneState;
    return *state;
}

void ForEachLiveComponent(const std::function<void(Component*)>& f) {
    SceneState& s = State();
    for (Scene* scene : {s.persistent.get(), s.active.get()}) {
        if (!scene) continue;
        // Indexes and rereads the counts at each step, so a callback may append objects or
        // components without breaking the loop.
        for (size_t i = 0; i < scene->objectCount(); ++i) {
            GameObject* go = scene->ObjectAt(i);
            if (!go) continue;
            for (size_t k = 0; k < go->componentCount(); ++k) {
                Component* c = go->GetComponentAt(k);
                if (c && c->isActiveAndEnabled()) f(c);
            }
        }
    }
}

}  // namespace

Scene& SceneManager::GetActiveScene() {
    SceneState& s = State();
    // This default scene is created empty, with no builder run and no listeners called.
    if (!s.active) s.active = std::unique_ptr<Scene>(new Scene("Main", true));
    return *s.active;
}

Scene& SceneManager::GetPersistentScene() {
    SceneState& s = State();
    if (!s.persistent) s.persistent = std::unique_ptr<Scene>(new Scene("DontDestroyOnLoad", true));
    return *s.persistent;
}

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its earlier builder.
    State().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) { return State().builders.count(name) > 0; }

void SceneManager::LoadNow(const std::string& name) {
    SceneState& s = State();
    auto it = s.builders.find(name);
    // A queued load runs later than the check in LoadScene, so the name is looked up again.
    if (it == s.builders.end()) return;
    // Copied so that the builder can be run even if its map entry is replaced meanwhile.
    SceneBuilder builder = it->second;
    if (s.active) {
        // Objects are destroyed while the scene is still the active one, so their OnDestroy code
        // gets this scene from GetActiveScene. After reset() the same call would create a new
        // "Main".
        s.active->DestroyAllObjects();
        s.active.reset();
    }
    s.active = std::unique_ptr<Scene>(new Scene(name, true));
    Scene& scene = *s.active;
    builder(scene);
    // Iterates over a copy: a listener added by another listener is first called on the next load.
    auto listeners = s.loadedListeners;
    for (auto& l : listeners) l(scene);
}

bool SceneManager::LoadScene(std::string_view name) {
    SceneState& s = State();
    if (!HasScene(name)) {
        Log::Error("No scene named '{}' is registered.", name);
        return false;
    }
    if (World::Get().inFrame) {
        // A later request in the same frame overwrites this one, so the last one wins. The caller
        // gets true although the load has not happened yet.
        s.pendingLoad = std::string(name);
        s.hasPendingLoad = true;
    } else {
        LoadNow(std::string(name));
    }
    return true;
}

void SceneManager::RunPendingLoad() {
    SceneState& s = State();
    if (!s.hasPendingLoad) return;
    // The request is cleared before loading, so one queued by the builder or a listener is kept
    // for the next call.
    s.hasPendingLoad = false;
    LoadNow(std::exchange(s.pendingLoad, {}));
}

// Runs no builder and calls no listeners, and leaves a pending load in place.
Scene& SceneManager::CreateScene(std::string name) {
    SceneState& s = State();
    if (s.active) {
        s.active->DestroyAllObjects();
        s.active.reset();
    }
    s.active = std::unique_ptr<Scene>(new Scene(std::move(name), true));
    return *s.active;
}

void SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    State().loadedListeners.push_back(std::move(listener));
}

void SceneManager::SendApplicationPause(bool paused) {
    ForEachLiveComponent([paused](Component* c) { c->OnApplicationPause(paused); });
}

void SceneManager::SendApplicationQuit() {
    ForEachLiveComponent([](Component* c) { c->OnApplicationQuit(); });
}

void SceneManager::ForEachLoadedScene(const std::function<void(Scene&)>& f) {
    SceneState& s = State();
    if (s.persistent) f(*s.persistent);
    if (s.active) f(*s.active);
}

void SceneManager::UnloadAll() {
    SceneState& s = State();
    // Both scenes are emptied before either is freed, so OnDestroy code in one can still reach the
    // other.
    if (s.active) s.active->DestroyAllObjects();
    if (s.persistent) s.persistent->DestroyAllObjects();
    s.active.reset();
    s.persistent.reset();
    s.hasPendingLoad = false;
    s.pendingLoad.clear();
}

void SceneManager::ResetForTests() {
    // Unloading comes first because destroying objects goes through World, which is reset last.
    UnloadAll();
    SceneState& s = State();
    s.builders.clear();
    s.loadedListeners.clear();
    World::Get().Reset();
}

}  // namespace engine
