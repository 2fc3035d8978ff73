/*
 * Drives component lifecycles and the per-frame calls. Refresh compares the state a component
 * should have with the one it was last told, and issues Awake, OnEnable and OnDisable; RunStarts
 * serves the queued Starts, and RunList walks one of three call lists. Components leave those
 * lists as null holes, so a walk survives removals made by the calls it makes. Resting components
 * watch transforms until a change wakes them, and Rejoin then merges them back by registration
 * order. Routines, invokes and destroys are likewise marked or queued first and cleaned up later.
 */
#include "engine/core/world.hpp"

#include <algorithm>
#include <typeinfo>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {
// Stepped clocks add up deltas in floating point; a due time this close counts as reached.
constexpr double kTimeEpsilon = 1e-6;

// An exact type comparison is enough because Transform is final.
bool IsTransform(const Component* c) { return typeid(*c) == typeid(Transform); }
}  // namespace

World& World::Get() {
    // Allocated and never deleted, so the instance outlives static destructors that run at exit.
    static World* world = new World;
    return *world;
}

void World::Register(Component* c) {
    if (IsTransform(c)) return;
    // 0 means not numbered yet. The number is given once and kept while the component is off the
    // lists, which is how Rejoin can find its old place.
    if (c->listOrder_ == 0) c->listOrder_ = ++nextListOrder_;
    for (int k = 0; k < 3; ++k) {
        // An index of -1 means absent; a component already listed is left alone, so it cannot be
        // entered twice.
        if (c->listIndex_[k] >= 0) continue;
        c->listIndex_[k] = static_cast<int32_t>(lists_[k].size());
        lists_[k].push_back(c);
    }
}

void World::RemoveFromList(ListKind kind, Component* c) {
    int32_t idx = c->listIndex_[kind];
    if (idx < 0) return;
    // Leaves a hole instead of shifting, so the stored indices of other components and the
    // position of a running walk stay valid.
    lists_[kind][static_cast<size_t>(idx)] = nullptr;
    c->listIndex_[kind] = -1;
    ++holes_[kind];
}

// Clears every place in the world that holds this component as a raw pointer; it has to run before
// the component is deleted.
void World::Unregister(Component* c) {
    for (int k = 0; k < 3; ++k) RemoveFromList(static_cast<ListKind>(k), c);
    StopResting(c);
    // A remaining bit means the component may still be queued to rejoin, even though it no longer
    // rests.
    if (c->restLists_ != 0) {
        for (auto& waiting : rejoining_) std::erase(waiting, c);
        c->restLists_ = 0;
    }
    if (c->routineCount_ > 0) StopAllRoutines(c);
    if (c->invokeCount_ > 0) CancelInvokes(c, nullptr);
}

void World::CompactList(ListKind kind) {
    auto& list = lists_[kind];
    // Compacts once holes reach an eighth of the list or number 256: with 100 slots, 12 holes are
    // left (96 < 100) and 13 trigger it. This moves entries, so RunList calls it only after its
    // walk.
    if (holes_[kind] == 0 || (holes_[kind] < 256 && holes_[kind] * 8 < list.size())) return;
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        Component* c = list[r];
        if (!c) continue;
        list[w] = c;
        c->listIndex_[kind] = static_cast<int32_t>(w);
        ++w;
    }
    list.resize(w);
    holes_[kind] = 0;
}

// Off the resting list and unwatched; the frame lists it left stay to rejoin.
void World::StopResting(Component* c) {
    if (c->restSlot_ < 0) return;
    const auto slot = static_cast<size_t>(c->restSlot_);
    // Fills the gap with the last entry, so removal takes constant time but does not keep order.
    resting_[slot] = resting_.back();
    resting_[slot]->restSlot_ = static_cast<int32_t>(slot);
    resting_.pop_back();
    // Has to follow the slot write above: when c is itself the last entry, that write has just
    // given it a slot again.
    c->restSlot_ = -1;
    for (RefBase& watched : c->restWatched_) {
        // The watched transform may be gone by now, in which case there is nothing to unwatch.
        if (auto* t = static_cast<Transform*>(watched.GetObject())) t->Unwatch(this, reinterpret_cast<uintptr_t>(c));
        watched.Reset();
    }
}

void World::Rest(Component* c, Transform* first, Transform* second) {
    if (c->restSlot_ >= 0 || IsTransform(c) || c->destroyedCalled_ || !c->enabledInWorld_) return;
    for (int k = 0; k < 3; ++k) {
        if (c->listIndex_[k] < 0) continue;
        RemoveFromList(static_cast<ListKind>(k), c);
        // Remembers exactly which lists were left, so waking does not add the component to one it
        // had already dropped out of. Leaving lists 0 and 2 gives the bits 5.
        c->restLists_ |= static_cast<uint8_t>(1u << k);
    }
    c->restSlot_ = static_cast<int32_t>(resting_.size());
    resting_.push_back(c);
    Transform* watched[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        if (!watched[i]) continue;
        c->restWatched_[i].Set(watched[i]);
        watched[i]->Watch(this, reinterpret_cast<uintptr_t>(c));
    }
}

// Only queues the component; the lists themselves change in Rejoin. The rest has to end first,
// because Rejoin drops entries that still have a rest slot.
void World::Wake(Component* c) {
    if (c->restSlot_ < 0) return;
    StopResting(c);
    for (int k = 0; k < 3; ++k)
        if (c->restLists_ & (1u << k)) rejoining_[k].push_back(c);
}

// Brings back a component that RunList dropped while it was disabled, which has list bits but no
// rest slot. After a Wake it may queue the same component twice; Rejoin filters the second entry.
void World::Unpark(Component* c) {
    if (c->restSlot_ >= 0) return;
    for (int k = 0; k < 3; ++k)
        if (c->restLists_ & (1u << k)) rejoining_[k].push_back(c);
}

void World::WakeAllResting() {
    while (!resting_.empty()) Wake(resting_.back());
}

// The tag is the component pointer that Rest passed to Watch. Waking also removes the watch on the
// other transform, if there is one.
void World::OnTransformChanged(Transform&, uintptr_t tag) { Wake(reinterpret_cast<Component*>(tag)); }

// Woken components go back in their registration order, so the walk calls everyone in the order it would have
// without the rest.
void World::Rejoin(ListKind kind) {
    auto& waiting = rejoining_[kind];
    if (waiting.empty()) return;
    const auto bit = static_cast<uint8_t>(1u << kind);
    size_t n = 0;
    for (Component* c : waiting) {
        // Resting again, or already back (woken twice).
        if (c->restSlot_ >= 0 || !(c->restLists_ & bit)) continue;
        // Clearing the bit here is what makes a second entry for the same component fail the test
        // above.
        c->restLists_ = static_cast<uint8_t>(c->restLists_ & ~bit);
        waiting[n++] = c;
    }
    waiting.resize(n);
    if (n > 0) {
        std::sort(waiting.begin(), waiting.end(),
                  [](const Component* a, const Component* b) { return a->listOrder_ < b->listOrder_; });
        auto& list = lists_[kind];
        std::vector<Component*> merged;
        // Merges two sequences sorted by registration order: 1, 4, 6 with 2, 5 waiting becomes 1,
        // 2, 4, 5, 6. Holes are skipped on the way, so the hole count returns to 0.
        merged.reserve(list.size() - holes_[kind] + n);
        size_t j = 0;
        for (Component* c : list) {
            if (!c) continue;
            while (j < n && waiting[j]->listOrder_ < c->listOrder_) merged.push_back(waiting[j++]);
            merged.push_back(c);
        }
        while (j < n) merged.push_back(waiting[j++]);
        for (size_t i = 0; i < merged.size(); ++i) merged[i]->listIndex_[kind] = static_cast<int32_t>(i);
        list.swap(merged);
        holes_[kind] = 0;
    }
    waiting.clear();
}

void World::Refresh(Component* c) {
    GameObject* go = c->gameObject_;
    if (!go || c->destroyedCalled_) return;
    // Evaluated afresh at each use, because Awake can deactivate or destroy the object.
    auto objectActive = [go]() {
        Scene* s = go->scene_;
        return s && s->live_ && !go->lifecycleSuspended_ && !go->destroying_ && go->activeInHierarchy_;
    };
    if (c == go->transform_) {
        c->enabledInWorld_ = objectActive();
        return;
    }
    // Awake depends on the object being active and not on the component's own enabled switch, so a
    // disabled component wakes too, once.
    if (objectActive() && !c->awoken_) {
        c->awoken_ = true;
        go->everActive_ = true;
        // Tracks whether c still exists after Awake, since the callback may delete it.
        RefBase alive(c);
        c->Awake();
        if (!alive || c->destroyedCalled_) return;
    }
    bool want = objectActive() && c->enabled_;
    // Enabling or disabling ends a rest.
    if (want != c->enabledInWorld_) Wake(c);
    if (want && !c->enabledInWorld_) {
        // Set before OnEnable, so a nested Refresh from the callback sees the change as made and
        // does not repeat it.
        c->enabledInWorld_ = true;
        Unpark(c);
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            pendingStarts_.emplace_back(c);
        }
        c->OnEnable();
    } else if (!want && c->enabledInWorld_) {
        c->enabledInWorld_ = false;
        if (c->routineCount_ > 0) StopAllRoutines(c);
        if (c->invokeCount_ > 0) CancelInvokes(c, nullptr);
        c->OnDisable();
    }
}

void World::RefreshObject(GameObject* go) {
    RefBase alive(go);
    // Indexed, because callbacks may add components and move the vector's storage; the added ones
    // are visited as well.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Refresh(go->components_[i].get());
        if (!alive) return;
    }
}

void World::RefreshTree(GameObject* root) {
    // The whole tree is recorded before any callback runs, so reparenting or destroying objects in
    // a callback cannot upset the traversal; objects gone by their turn are skipped.
    std::vector<RefBase> order;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        order.emplace_back(go);
        const auto& children = go->transform_->children();
        // Pushed in reverse so the stack pops siblings in order: with children A and B, A and its
        // whole subtree come before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    for (const RefBase& r : order)
        if (auto* go = static_cast<GameObject*>(r.GetObject())) RefreshObject(go);
}

void World::RunStarts() {
    // The size is read on each pass, so a Start that enables further components gets theirs run in
    // this same call.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        auto* c = static_cast<Component*>(pendingStarts_[i].GetObject());
        if (!c) continue;
        // Cleared before the checks, so a component that is disabled now can be queued again when
        // it is next enabled.
        c->startQueued_ = false;
        if (c->started_ || !c->enabledInWorld_) continue;
        c->started_ = true;
        c->Start();
    }
    pendingStarts_.clear();
}

void World::RunList(ListKind kind) {
    Rejoin(kind);
    auto& list = lists_[kind];
    // The place of the walk, by registration order: components woken by a call of this walk rejoin at once, and
    // those placed after it are still called in it, as they would have been had they never rested.
    uint64_t walked = 0;
    for (size_t i = 0;; ++i) {
        if (!rejoining_[kind].empty()) {
            Rejoin(kind);
            // Merging shifts positions, so the walk resumes at the first entry numbered above the
            // last one visited. After visiting 4 in 1, 4, 6, waking 2 and 5 gives 1, 2, 4, 5, 6
            // and i = 3: 5 is still called, and 2 waits for the next run.
            i = static_cast<size_t>(
                std::upper_bound(list.begin(), list.end(), walked,
                                 [](uint64_t order, const Component* c) { return order < c->listOrder_; }) -
                list.begin());
        }
        if (i >= list.size()) break;
        Component* c = list[i];
        if (!c) continue;
        walked = c->listOrder_;
        if (!c->enabledInWorld_) {
            // Nothing to call until it is enabled again, which puts it back in its place.
            RemoveFromList(kind, c);
            c->restLists_ = static_cast<uint8_t>(c->restLists_ | (1u << kind));
            continue;
        }
        // Not started yet: it keeps its slot and is looked at again on the next run.
        if (!c->started_) continue;
        bool wants;
        switch (kind) {
            case kUpdate:
                c->Update();
                // The call may have rested or deleted c, which empties the slot, so the slot is
                // compared before any member of c is read.
                if (list[i] != c) continue;
                wants = c->wantsUpdate_;
                break;
            case kLate:
                c->LateUpdate();
                if (list[i] != c) continue;
                wants = c->wantsLateUpdate_;
                break;
            default:
                c->FixedUpdate();
                if (list[i] != c) continue;
                wants = c->wantsFixedUpdate_;
                break;
        }
        // Removed without setting a rest bit, so neither waking nor enabling brings it back to
        // this list.
        if (!wants) RemoveFromList(kind, c);
    }
    CompactList(kind);
}

void World::RunFixedUpdate() { RunList(kFixed); }
void World::RunUpdate() { RunList(kUpdate); }
void World::RunLateUpdate() { RunList(kLate); }

// Routines.

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (++nextRoutineId_ == 0) nextRoutineId_ = 1;
    uint32_t id = nextRoutineId_;
    // Entered as running before its first step, so a stop requested from inside that step only
    // marks the entry and leaves the frame alive.
    routines_.push_back(RoutineEntry{owner, h, id, false, true});
    ++owner->routineCount_;
    size_t idx = routines_.size() - 1;
    bool done = Routine::Begin(h);
    // Looked up again by index, since the first step may start other routines and move the
    // vector's storage. The index holds because CompactRoutines does nothing while an entry is
    // running.
    RoutineEntry& e = routines_[idx];
    e.running = false;
    if (done || e.stopped) {
        EndRoutine(e);
        return {};
    }
    return {id};
}

void World::EndRoutine(RoutineEntry& e) {
    // Clearing the owner makes the count drop only once, even when a routine stopped during its
    // own step reaches here a second time.
    if (e.owner) {
        --e.owner->routineCount_;
        e.owner = nullptr;
    }
    e.stopped = true;
    // A coroutine cannot be destroyed while it executes; a running one is only marked, and whoever
    // resumed it ends it afterwards.
    if (!e.running && e.handle) {
        Routine::Handle h = std::exchange(e.handle, {});
        h.destroy();
    }
    routinesDirty_ = true;
}

void World::StopRoutine(Component* owner, RoutineHandle h) {
    for (auto& e : routines_)
        if (e.id == h.id && e.owner == owner && !e.stopped) {
            EndRoutine(e);
            return;
        }
}

void World::StopAllRoutines(Component* owner) {
    for (auto& e : routines_) {
        if (owner->routineCount_ == 0) break;
        if (e.owner == owner && !e.stopped) EndRoutine(e);
    }
}

void World::CompactRoutines() {
    // Erasing shifts entries, which would break the indices held by a tick or by a routine's first
    // step.
    if (!routinesDirty_ || tickDepth_ > 0) return;
    for (const auto& e : routines_)
        if (e.running) return;
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return !e.handle; }),
                    routines_.end());
    routinesDirty_ = false;
}

// Invokes.

void World::AddInvoke(Component* owner, const std::string& method, double delay, double repeat) {
    if (!MethodRegistry::Find(owner, method)) {
        Log::Error("Invoke: '{}' has no method '{}' registered.", owner->GetName(), method);
        return;
    }
    if (repeat < 0.0) repeat = 0.0;
    // Due times follow scaled time, so invokes stand still at time scale 0. A negative delay means
    // due at once, and a repeat of 0 means a single call.
    invokes_.push_back(InvokeEntry{owner, method, Time::time() + std::max(0.0, delay), repeat, false});
    ++owner->invokeCount_;
}

void World::CancelInvokes(Component* owner, const std::string* method) {
    for (auto& e : invokes_) {
        if (owner->invokeCount_ == 0) break;
        if (e.cancelled || e.owner != owner) continue;
        if (method && e.method != *method) continue;
        // Only marked, because a tick may be walking the vector; CompactInvokes erases it later.
        e.cancelled = true;
        --owner->invokeCount_;
        invokesDirty_ = true;
    }
}

bool World::HasInvoke(const Component* owner, const std::string* method) const {
    for (const auto& e : invokes_)
        if (!e.cancelled && e.owner == owner && (!method || e.method == *method)) return true;
    return false;
}

void World::CompactInvokes() {
    if (!invokesDirty_ || tickDepth_ > 0) return;
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.cancelled; }),
                   invokes_.end());
    invokesDirty_ = false;
}

void World::TickRoutinesAndInvokes() {
    ++tickDepth_;
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (!routines_[i].handle || routines_[i].stopped) continue;
        routines_[i].running = true;
        bool done = Routine::Tick(routines_[i].handle);
        // Fetched again after the step, which may have grown routines_ and left older references
        // dangling.
        RoutineEntry& e = routines_[i];
        e.running = false;
        if (done || e.stopped) EndRoutine(e);
    }
    const double now = Time::time();
    for (size_t i = 0; i < invokes_.size(); ++i) {
        int repeats = 0;
        while (!invokes_[i].cancelled && now + kTimeEpsilon >= invokes_[i].due) {
            InvokeEntry& e = invokes_[i];
            Component* owner = e.owner;
            // Copied, because the called method may add invokes and move the entry during the
            // call.
            std::string method = e.method;
            bool once = e.repeat <= 0.0;
            if (once) {
                // A single call is retired before it is made, so the method can schedule itself
                // again and HasInvoke does not count the spent entry.
                e.cancelled = true;
                --owner->invokeCount_;
                invokesDirty_ = true;
            } else {
                // Counts from the due time and not from now, which keeps the rhythm: due 1.0,
                // repeat 0.5 and now 2.1 makes three calls and leaves 2.5.
                e.due += e.repeat;
            }
            MethodRegistry::Call(owner, method);
            if (once) break;
            // A repeat rate far below the frame time would loop for long: resynchronise instead.
            if (++repeats >= 1000) {
                if (!invokes_[i].cancelled) invokes_[i].due = now + invokes_[i].repeat;
                break;
            }
        }
    }
    // Lowered first, since both compactions refuse to run while a tick is open.
    --tickDepth_;
    CompactRoutines();
    CompactInvokes();
}

// Destruction.

void World::QueueDestroy(Object* obj, double delaySeconds) {
    if (delaySeconds > 0.0) {
        // Held by a reference that can go empty, so an object destroyed sooner by other means is
        // passed over when the time comes.
        delayed_.push_back(DelayedDestroy{RefBase(obj), Time::time() + delaySeconds});
        return;
    }
    // A second request for the same object has no effect.
    if (obj->destroyRequested_) return;
    if (auto* c = dynamic_cast<Component*>(obj); c && IsTransform(c)) {
        Log::Error("A Transform cannot be destroyed on its own; destroy its GameObject '{}'.", c->GetName());
        return;
    }
    obj->destroyRequested_ = true;
    destroyQueue_.emplace_back(obj);
}

void World::RunDelayedDestroys() {
    if (delayed_.empty()) return;
    const double now = Time::time();
    for (size_t i = 0; i < delayed_.size();) {
        if (now + kTimeEpsilon >= delayed_[i].due) {
            Object* o = delayed_[i].target.GetObject();
            // The last entry takes this place and i stays put, so the moved entry is tested next.
            delayed_[i] = delayed_.back();
            delayed_.pop_back();
            if (o) QueueDestroy(o, 0.0);
        } else {
            ++i;
        }
    }
}

void World::FlushDestroys() {
    // Objects queued by callbacks during the flush are handled in the same call. An entry whose
    // object went with an earlier one, such as a child after its parent, yields null and is
    // skipped.
    for (size_t i = 0; i < destroyQueue_.size(); ++i)
        if (Object* o = destroyQueue_[i].GetObject()) DestroyNow(o);
    destroyQueue_.clear();
}

void World::DestroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyObjectTree(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (IsTransform(c)) {
            Log::Error("A Transform cannot be destroyed on its own; destroy its GameObject '{}'.", c->GetName());
            return;
        }
        DestroyComponent(c);
    }
}

void World::CollectPostOrder(GameObject* go, std::vector<GameObject*>& out) {
    for (Transform* c : go->transform_->children()) CollectPostOrder(c->gameObject(), out);
    out.push_back(go);
}

void World::DestroyObjectTree(GameObject* root) {
    if (root->destroying_) return;
    std::vector<GameObject*> order;
    CollectPostOrder(root, order);
    // The whole tree is marked before any callback, so Refresh finds these objects inactive and
    // cannot enable anything in them again.
    for (GameObject* go : order) {
        go->destroying_ = true;
        go->destroyRequested_ = true;
    }
    // Children first: each object's components get OnDisable, then OnDestroy (if they ever woke).
    for (GameObject* go : order) {
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (!c->enabledInWorld_) continue;
            c->enabledInWorld_ = false;
            if (c->routineCount_ > 0) StopAllRoutines(c);
            if (c->invokeCount_ > 0) CancelInvokes(c, nullptr);
            c->OnDisable();
        }
        // A separate pass, so all of an object's enabled components get OnDisable before the first
        // OnDestroy.
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->destroyedCalled_) continue;
            c->destroyedCalled_ = true;
            c->destroyRequested_ = true;
            if (c->awoken_) c->OnDestroy();
        }
    }
    // Deletion waits until the callbacks of the whole tree are done, so they can still reach its
    // other objects.
    for (GameObject* go : order) {
        for (auto& c : go->components_) Unregister(c.get());
        go->scene_->DeleteObject(go);
    }
}

void World::DestroyComponent(Component* c) {
    if (c->destroyedCalled_) return;
    c->destroyRequested_ = true;
    if (c->enabledInWorld_) {
        c->enabledInWorld_ = false;
        if (c->routineCount_ > 0) StopAllRoutines(c);
        if (c->invokeCount_ > 0) CancelInvokes(c, nullptr);
        c->OnDisable();
    }
    if (c->destroyedCalled_) return;
    c->destroyedCalled_ = true;
    if (c->awoken_) c->OnDestroy();
    Unregister(c);
    GameObject* go = c->gameObject_;
    if (go->destroying_) return;  // the object's own teardown deletes it
    auto& comps = go->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == c) {
            // Taken out of the vector before it is destroyed, so the destructor runs with the
            // component list already consistent.
            std::unique_ptr<Component> owned = std::move(*it);
            comps.erase(it);
            return;
        }
}

// Empties the bookkeeping without calling OnDisable or OnDestroy; the components themselves are
// not deleted here.
void World::Reset() {
    while (!resting_.empty()) {
        resting_.back()->restLists_ = 0;
        StopResting(resting_.back());
    }
    for (auto& waiting : rejoining_) {
        for (Component* c : waiting) c->restLists_ = 0;
        waiting.clear();
    }
    for (auto& e : routines_)
        if (e.handle) e.handle.destroy();
    routines_.clear();
    invokes_.clear();
    delayed_.clear();
    destroyQueue_.clear();
    pendingStarts_.clear();
    for (int k = 0; k < 3; ++k) {
        // Marks each component as unlisted, so that Register can enter it again.
        for (Component* c : lists_[k])
            if (c) c->listIndex_[k] = -1;
        lists_[k].clear();
        holes_[k] = 0;
    }
    inFrame = false;
    tickDepth_ = 0;
    routinesDirty_ = false;
    invokesDirty_ = false;
}

}  // namespace engine
