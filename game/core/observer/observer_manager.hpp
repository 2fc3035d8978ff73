#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"

namespace game {

// Base of every message sent through the hub.
class ObserverMessage {
public:
    virtual ~ObserverMessage() = default;
};

// A message carrying one number; only its derived types are sent.
class IntValueMessage : public ObserverMessage {
public:
    int32_t value = 0;
};

// A handler bound to one target object and one of its methods. Two callbacks are equal when they name the same
// method of the same target. A target that is an engine object is followed through a Ref: once it is destroyed
// the callback is never invoked again and the hub drops it.
class ObserverCallback {
public:
    template <typename C, typename M>
    requires std::is_base_of_v<ObserverMessage, M> ObserverCallback(C* target, void (C::*method)(const M&)) {
        Bind<C, M>(target, method);
    }
    template <typename C, typename M>
    requires std::is_base_of_v<ObserverMessage, M> ObserverCallback(C* target, void (C::*method)(const M&) const) {
        Bind<C, M>(target, method);
    }

    bool operator==(const ObserverCallback& other) const;
    // False once an engine-object target has been destroyed.
    bool IsTargetAlive() const { return !tracked_ || static_cast<bool>(ref_); }
    // Calls the method with the message; a message of a type the method does not take is ignored.
    void Invoke(const ObserverMessage& message) const;

private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    using Thunk = void (*)(void* target, const MethodBytes& method, const ObserverMessage& message);

    template <typename C, typename M, typename P>
    void Bind(C* target, P method) {
        static_assert(sizeof(P) <= sizeof(MethodBytes), "member function pointer too wide");
        target_ = static_cast<void*>(target);
        if constexpr (std::is_base_of_v<engine::Object, C>) {
            ref_.Set(static_cast<const engine::Object*>(target));
            tracked_ = true;
        }
        methodType_ = std::type_index(typeid(P));
        std::memcpy(method_.data(), &method, sizeof(P));
        thunk_ = [](void* t, const MethodBytes& bytes, const ObserverMessage& message) {
            P m;
            std::memcpy(&m, bytes.data(), sizeof(P));
            if (const M* typed = dynamic_cast<const M*>(&message)) (static_cast<C*>(t)->*m)(*typed);
        };
    }

    void* target_ = nullptr;
    engine::RefBase ref_;
    bool tracked_ = false;
    std::type_index methodType_ = std::type_index(typeid(void));
    MethodBytes method_{};
    Thunk thunk_ = nullptr;
};

// The game's one publish/subscribe hub. Callbacks are kept per message type, in registration order and without
// duplicates; a message reaches the callbacks registered for exactly its type as named by the sender.
class ObserverManager {
public:
    static ObserverManager& Instance();
    static bool IsInstanceNull();
    // Drops the hub and every registration.
    static void ResetForTests();

    template <typename T>
    void AddObserver(const ObserverCallback& callback) {
        Add(std::type_index(typeid(T)), callback);
    }
    template <typename T>
    void RemoveObserver(const ObserverCallback& callback) {
        Remove(std::type_index(typeid(T)), callback);
    }
    // Invokes every callback registered for T, at once and in order. The list is walked by index with its length
    // read again before each step, so callbacks added meanwhile run in the same notification and removals close
    // the list up under the walk.
    template <typename T>
    requires std::is_base_of_v<ObserverMessage, T>
    void Notify(const T& message) { Send(std::type_index(typeid(T)), message); }

    // Callbacks registered for T (dead targets included until the hub meets them).
    template <typename T>
    size_t ObserverCount() const {
        auto it = lists_.find(std::type_index(typeid(T)));
        return it == lists_.end() ? 0 : it->second.size();
    }

private:
    void Add(std::type_index key, const ObserverCallback& callback);
    void Remove(std::type_index key, const ObserverCallback& callback);
    void Send(std::type_index key, const ObserverMessage& message);

    // Node-based, so a list stays where it is while other types are added during a notification.
    std::unordered_map<std::type_index, std::vector<ObserverCallback>> lists_;
};

}  // namespace game
