/*
 * Implements the part of a component that reaches outward: its owner's name, tag, transform and
 * scene, and its routines, delayed calls and resting state. The World singleton holds and runs the
 * scheduled work, while this code checks whether the component may start it. Accessors tolerate a
 * component with no owner by returning null or a fallback.
 */
#include "engine/core/component.hpp"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/component_registry.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

namespace engine {

namespace {
// The accessors return references, so the fallbacks for an unattached component need storage that
// outlives the call.
const std::string kEmpty;
const std::string kUntagged = "Untagged";
}  // namespace

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
Scene* Component::scene() const { return gameObject_ ? gameObject_->scene() : nullptr; }
const std::string& Component::GetName() const { return gameObject_ ? gameObject_->name : kEmpty; }
const std::string& Component::tag() const { return gameObject_ ? gameObject_->tag : kUntagged; }
bool Component::CompareTag(std::string_view t) const { return gameObject_ && gameObject_->tag == t; }

void Component::SetEnabled(bool value) {
    // An unchanged value stops here, so the world is not refreshed for nothing. Without an owner
    // the flag is just stored.
    if (enabled_ == value) return;
    enabled_ = value;
    if (gameObject_) World::Get().Refresh(this);
}

// Routines and invokes may start from Awake on (before OnEnable has run), as long as the component is about to be
// or is active and enabled.
bool Component::CanRun() const {
    if (enabledInWorld_) return true;
    GameObject* go = gameObject_;
    // The null test on go must come first, since the later tests read through it; likewise the
    // scene is tested before isLive.
    return go && enabled_ && awoken_ && !destroyedCalled_ && !go->destroying_ && !go->lifecycleSuspended_ &&
           go->activeInHierarchy() && go->scene() && go->scene()->isLive();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!routine.valid()) return {};
    if (!CanRun()) {
        Log::Warning("Routine not started on '{}': the component is not active and enabled.", GetName());
        return {};
    }
    return World::Get().StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    // The component's own count lets the common case of no running routines skip the call into the
    // world. This relies on routineCount_ matching what the world holds; the invoke methods below
    // use invokeCount_ in the same way.
    if (handle && routineCount_ > 0) World::Get().StopRoutine(this, handle);
}

void Component::StopAllCoroutines() {
    if (routineCount_ > 0) World::Get().StopAllRoutines(this);
}

void Component::Invoke(const std::string& methodName, float time) { InvokeRepeating(methodName, time, 0.0f); }

void Component::InvokeRepeating(const std::string& methodName, float time, float repeatRate) {
    if (!CanRun()) {
        Log::Warning("Invoke of '{}' not scheduled on '{}': the component is not active and enabled.", methodName,
                     GetName());
        return;
    }
    World::Get().AddInvoke(this, methodName, time, repeatRate);
}

void Component::RestUntilMoved(Transform* first, Transform* second) { World::Get().Rest(this, first, second); }

void Component::Wake() { World::Get().Wake(this); }

void Component::CancelInvoke() {
    // A null name stands for every pending invoke of this component; the overload below passes a
    // name to narrow it.
    if (invokeCount_ > 0) World::Get().CancelInvokes(this, nullptr);
}

void Component::CancelInvoke(const std::string& methodName) {
    if (invokeCount_ > 0) World::Get().CancelInvokes(this, &methodName);
}

bool Component::IsInvoking() const { return invokeCount_ > 0 && World::Get().HasInvoke(this, nullptr); }

bool Component::IsInvoking(const std::string& methodName) const {
    return invokeCount_ > 0 && World::Get().HasInvoke(this, &methodName);
}

std::string Component::TypeName() const {
    // typeid on *this gives the most derived type, so a base class method still finds the
    // subclass's registered name.
    std::string n = ComponentRegistry::NameOf(std::type_index(typeid(*this)));
    if (!n.empty()) return n;
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    n = status == 0 && demangled ? demangled : typeid(*this).name();
    // __cxa_demangle returns memory from malloc, which the caller must free; n already holds a
    // copy, and free accepts the null left by a failure.
    std::free(demangled);
    // Drops just the leading namespace, 8 characters: "engine::Foo" becomes "Foo".
    if (n.rfind("engine::", 0) == 0) n.erase(0, 8);
    return n;
}

}  // namespace engine
