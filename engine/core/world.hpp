#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/transform_watcher.hpp"

namespace engine {

class Component;
class GameObject;
class Scene;

// Engine-internal frame state shared by all loaded scenes: the flat per-frame lists (in creation order),
// pending Starts, routines, invokes and the destruction queue. Game code never touches it.
class World final : public TransformWatcher {
public:
    static World& Get();

    enum ListKind { kUpdate = 0, kLate = 1, kFixed = 2 };

    // Component membership.
    void Register(Component* c);
    void Unregister(Component* c);
    // Brings the component's Awake/OnEnable/OnDisable in line with its object's state.
    void Refresh(Component* c);
    void RefreshObject(GameObject* go);  // every component of this object
    void RefreshTree(GameObject* go);    // this object and its descendants, parents first

    // Components at rest (Component::RestUntilMoved) are off the frame lists until woken; they rejoin in their
    // registration order before the next walk of each list. So do disabled ones (and those of inactive objects),
    // which a walk takes off its list until they are enabled again.
    void Rest(Component* c, Transform* first, Transform* second);
    void Wake(Component* c);
    void WakeAllResting();
    size_t restingCount() const { return resting_.size(); }
    void OnTransformChanged(Transform& transform, uintptr_t tag) override;

    // Frame phases.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void TickRoutinesAndInvokes();
    void RunDelayedDestroys();
    void FlushDestroys();

    // Routines.
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(Component* owner, RoutineHandle h);
    void StopAllRoutines(Component* owner);

    // Invokes.
    void AddInvoke(Component* owner, const std::string& method, double delay, double repeat);
    void CancelInvokes(Component* owner, const std::string* method);
    bool HasInvoke(const Component* owner, const std::string* method) const;

    // Destruction.
    void QueueDestroy(Object* obj, double delaySeconds);
    void DestroyNow(Object* obj);

    bool inFrame = false;
    void Reset();

private:
    struct RoutineEntry {
        Component* owner;
        Routine::Handle handle;
        uint32_t id;
        bool stopped;
        bool running;
    };
    struct InvokeEntry {
        Component* owner;
        std::string method;
        double due;
        double repeat;  // <= 0: once
        bool cancelled;
    };
    struct DelayedDestroy {
        RefBase target;
        double due;
    };

    void RunList(ListKind kind);
    void RemoveFromList(ListKind kind, Component* c);
    void CompactList(ListKind kind);
    void Rejoin(ListKind kind);
    void StopResting(Component* c);
    // An enabled component taken off lists while disabled goes back to them.
    void Unpark(Component* c);
    void DestroyObjectTree(GameObject* go);
    void DestroyComponent(Component* c);
    void CollectPostOrder(GameObject* go, std::vector<GameObject*>& out);
    void EndRoutine(RoutineEntry& e);
    void CompactRoutines();
    void CompactInvokes();

    std::vector<Component*> lists_[3];
    uint32_t holes_[3] = {0, 0, 0};
    uint64_t nextListOrder_ = 0;
    std::vector<Component*> resting_;
    std::vector<Component*> rejoining_[3];
    std::vector<RefBase> pendingStarts_;
    std::vector<RoutineEntry> routines_;
    uint32_t nextRoutineId_ = 0;
    int tickDepth_ = 0;
    bool routinesDirty_ = false;
    std::vector<InvokeEntry> invokes_;
    bool invokesDirty_ = false;
    std::vector<DelayedDestroy> delayed_;
    std::vector<RefBase> destroyQueue_;
    std::vector<GameObject*> scratchObjects_;
};

}  // namespace engine
