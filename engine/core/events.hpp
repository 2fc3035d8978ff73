#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/method_registry.hpp"
#include "engine/core/ref.hpp"

namespace engine {

// A binding made "in the editor" (a template or the code that builds a screen): call this method of this target
// with a constant argument. With `passEventArgument` the event's own value is passed instead of the constant.
struct PersistentCall {
    Ref<Object> target;
    std::string method;
    MethodArgument argument;
    bool passEventArgument = false;
};

using ListenerId = uint32_t;

// The authored part of an event: its persistent calls. They are stored fields of the owning component, copied
// with the tree (targets inside remapped), and kept apart from listeners added by code.
class AuthoredEventBase {
public:
    std::vector<PersistentCall>& persistentCalls() { return persistent_; }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    void AddPersistentListener(Object* target, std::string method, MethodArgument argument = {}) {
        persistent_.push_back(PersistentCall{Ref<Object>(target), std::move(method), std::move(argument), false});
    }
    void RemovePersistentListeners() { persistent_.clear(); }

protected:
    // Calls every persistent binding; the dynamic value is used where a binding asks for it.
    void InvokePersistent(const MethodArgument* dynamicValue) const;
    std::vector<PersistentCall> persistent_;
};

template <typename... Args>
class ListenerList {
public:
    ListenerId Add(std::function<void(Args...)> f) {
        listeners_.push_back({++lastId_, std::move(f)});
        return lastId_;
    }
    void Remove(ListenerId id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == id) {
                listeners_.erase(it);
                return;
            }
    }
    void Clear() { listeners_.clear(); }
    size_t size() const { return listeners_.size(); }
    // Listeners added or removed while calling take effect from the next call.
    void Call(Args... args) const {
        if (listeners_.empty()) return;
        auto snapshot = listeners_;
        for (auto& [id, f] : snapshot)
            if (f) f(args...);
    }

private:
    std::vector<std::pair<ListenerId, std::function<void(Args...)>>> listeners_;
    ListenerId lastId_ = 0;
};

// An event without a value (a button's click).
class AuthoredEvent : public AuthoredEventBase {
public:
    ListenerId AddListener(std::function<void()> f) { return runtime_.Add(std::move(f)); }
    void RemoveListener(ListenerId id) { runtime_.Remove(id); }
    // Removes only the listeners added by code; authored bindings stay.
    void RemoveAllListeners() { runtime_.Clear(); }
    size_t listenerCount() const { return runtime_.size(); }
    // Persistent bindings first, in order, then the code listeners.
    void Invoke() const {
        InvokePersistent(nullptr);
        runtime_.Call();
    }

private:
    ListenerList<> runtime_;
};

namespace events_detail {
inline MethodArgument ToArgument(int v) { return MethodArgument::Int(v); }
inline MethodArgument ToArgument(float v) { return MethodArgument::Float(v); }
inline MethodArgument ToArgument(bool v) { return MethodArgument::Bool(v); }
inline MethodArgument ToArgument(const std::string& v) { return MethodArgument::String(v); }
}  // namespace events_detail

// An event with a value (a slider's new value, a toggle's state, an input field's text).
template <typename Arg>
class AuthoredEvent1 : public AuthoredEventBase {
public:
    ListenerId AddListener(std::function<void(Arg)> f) { return runtime_.Add(std::move(f)); }
    void RemoveListener(ListenerId id) { runtime_.Remove(id); }
    void RemoveAllListeners() { runtime_.Clear(); }
    size_t listenerCount() const { return runtime_.size(); }
    void AddDynamicPersistentListener(Object* target, std::string method) {
        persistent_.push_back(PersistentCall{Ref<Object>(target), std::move(method), {}, true});
    }
    void Invoke(Arg value) const {
        MethodArgument dynamicValue = events_detail::ToArgument(value);
        InvokePersistent(&dynamicValue);
        runtime_.Call(value);
    }

private:
    ListenerList<Arg> runtime_;
};

}  // namespace engine
