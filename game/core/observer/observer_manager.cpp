#include "game/core/observer/observer_manager.hpp"

#include <algorithm>

namespace game {
namespace {

std::unique_ptr<ObserverManager>& Slot() {
    static std::unique_ptr<ObserverManager> instance;
    return instance;
}

}  // namespace

bool ObserverCallback::operator==(const ObserverCallback& other) const {
    if (target_ != other.target_ || tracked_ != other.tracked_) return false;
    if (methodType_ != other.methodType_ || method_ != other.method_) return false;
    // A new object at a destroyed target's address is another target.
    return !tracked_ || ref_ == other.ref_;
}

void ObserverCallback::Invoke(const ObserverMessage& message) const {
    if (!thunk_ || !IsTargetAlive()) return;
    thunk_(target_, method_, message);
}

ObserverManager& ObserverManager::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<ObserverManager>();
    return *slot;
}

bool ObserverManager::IsInstanceNull() { return Slot() == nullptr; }

void ObserverManager::ResetForTests() { Slot().reset(); }

void ObserverManager::Add(std::type_index key, const ObserverCallback& callback) {
    std::vector<ObserverCallback>& list = lists_[key];
    if (std::find(list.begin(), list.end(), callback) != list.end()) return;
    list.push_back(callback);
}

void ObserverManager::Remove(std::type_index key, const ObserverCallback& callback) {
    auto it = lists_.find(key);
    if (it == lists_.end()) return;
    std::vector<ObserverCallback>& list = it->second;
    auto found = std::find(list.begin(), list.end(), callback);
    if (found != list.end()) list.erase(found);
}

void ObserverManager::Send(std::type_index key, const ObserverMessage& message) {
    auto it = lists_.find(key);
    if (it == lists_.end()) return;
    // The list object stays put for the life of the hub; only its elements move under callbacks.
    std::vector<ObserverCallback>& list = it->second;
    size_t index = 0;
    while (index < list.size()) {
        // A copy: the callback may grow or shrink the list it lives in.
        const ObserverCallback callback = list[index];
        if (!callback.IsTargetAlive()) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        callback.Invoke(message);
        ++index;
    }
}

}  // namespace game
