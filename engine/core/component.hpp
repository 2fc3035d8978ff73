#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class GameObject;
class Transform;
class Scene;
class FieldVisitor;
class Collider2D;  // defined by the collision world
struct Vector3;

// A behaviour or piece of data attached to a GameObject. Lifecycle, in order: Awake (once, when its object is first
// active) -> OnEnable -> Start (before its first Update) -> Update / LateUpdate every frame, FixedUpdate at the
// fixed step -> OnDisable -> OnDestroy. Disabled components and inactive objects get no calls.
// The base Update/LateUpdate/FixedUpdate do nothing and take the component off that frame list, so an override
// need not (and should not) call them.
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    Scene* scene() const;
    const std::string& GetName() const override;
    const std::string& name() const { return GetName(); }
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    // Calls OnEnable/OnDisable when the effective state changes; disabling stops routines and invokes.
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return enabledInWorld_; }

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { wantsUpdate_ = false; }
    virtual void LateUpdate() { wantsLateUpdate_ = false; }
    virtual void FixedUpdate() { wantsFixedUpdate_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }

    // The stored fields, listed once: templates, copies and dumps all go through this.
    // Overrides call the base first: `Base::VisitFields(v); v.Field("speed", speed);`
    virtual void VisitFields(FieldVisitor& v) { (void)v; }

    // Runs the routine now up to its first wait; refused (empty handle, warning) when not active and enabled.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Calls a method registered in MethodRegistry by name after a delay (scaled time), or repeatedly.
    void Invoke(const std::string& methodName, float time);
    void InvokeRepeating(const std::string& methodName, float time, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(const std::string& methodName);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& methodName) const;

    // Takes the component off the frame lists (Update, LateUpdate, FixedUpdate) until Wake, until one of the given
    // transforms changes, or until the world wakes everything at rest (the navigation meshes changed); it then
    // rejoins in its old place in the lists. For a component with nothing to do until one of those happens.
    void RestUntilMoved(Transform* first, Transform* second = nullptr);
    void Wake();
    bool isResting() const { return restSlot_ >= 0; }

    // Registered type name (ComponentRegistry), or the C++ type name when unregistered.
    std::string TypeName() const;

private:
    bool CanRun() const;

    friend class GameObject;
    friend class World;
    friend class Scene;
    friend class Transform;
    friend class ComponentRegistry;
    friend GameObject* CopyTree(const GameObject*, Scene&, Transform*, const Vector3*);

    GameObject* gameObject_ = nullptr;
    Component* (*factory_)() = nullptr;  // default construction of the same type, for copies
    bool enabled_ = true;
    bool enabledInWorld_ = false;  // OnEnable delivered and no OnDisable since
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool wantsUpdate_ = true;
    bool wantsLateUpdate_ = true;
    bool wantsFixedUpdate_ = true;
    int32_t listIndex_[3] = {-1, -1, -1};
    // Registration order, the order of the frame lists.
    uint64_t listOrder_ = 0;
    // Place among the world's resting components (-1 when awake), the frame lists it left to rest (or while
    // disabled), and the transforms that wake it.
    int32_t restSlot_ = -1;
    uint8_t restLists_ = 0;
    RefBase restWatched_[2];
    bool destroyedCalled_ = false;
    uint32_t routineCount_ = 0;
    uint32_t invokeCount_ = 0;
};

}  // namespace engine

#include "engine/core/game_object.hpp"
