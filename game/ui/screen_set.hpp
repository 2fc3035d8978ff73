#pragma once

#include <memory>
#include <typeindex>

#include "engine/core/ref.hpp"

namespace game {

class GameUIManager;

// One subsystem's screens on the play screen, built by that subsystem's ui/ and kept with the UI manager in play, so
// that a new play screen starts with none. A subsystem derives its set (references to its screens, each reading
// empty while its screen is not there); when the manager wakes every set initialises its screens, then every set
// subscribes them, and every set closes them in `CloseAll` when every window is shut.
class ScreenSet {
public:
    virtual ~ScreenSet() = default;
    virtual void InitializeScreens() {}
    virtual void InitializeObservers() {}
    virtual void CloseAll() {}
};

// One screen of a set and the way it closes (`Close` unless another is named).
template <typename T>
struct Closing {
    const engine::Ref<T>& screen;
    void (T::*close)() = &T::Close;
};

// Closes, in the order given, each of the screens that is there.
template <typename... T>
void CloseInOrder(Closing<T>... screens) {
    (..., (screens.screen ? (screens.screen.get()->*screens.close)() : void()));
}

namespace screen_set_detail {
// The manager's set of that kind, made by `make` the first time it is asked for.
ScreenSet& Find(GameUIManager& manager, std::type_index kind, std::unique_ptr<ScreenSet> (*make)());
// The manager in play, or none.
GameUIManager* Playing();
}  // namespace screen_set_detail

// The set of `Set` that the manager keeps.
template <typename Set>
Set& ScreensOf(GameUIManager& manager) {
    return static_cast<Set&>(screen_set_detail::Find(
        manager, typeid(Set), []() -> std::unique_ptr<ScreenSet> { return std::make_unique<Set>(); }));
}

// The set of `Set` on the play screen in play, to read; while there is none, a set that stays empty. Screens are
// registered through the manager that keeps them (`ScreensOf`).
template <typename Set>
const Set& PlayingScreens() {
    if (GameUIManager* manager = screen_set_detail::Playing()) return ScreensOf<Set>(*manager);
    static const Set none{};
    return none;
}

// The base of a subsystem's set: `Get()` is its set on the play screen in play, `Of(manager)` the one that manager
// keeps (to register screens, before the manager wakes or after).
template <typename Set>
class ScreenSetOf : public ScreenSet {
public:
    static const Set& Get() { return PlayingScreens<Set>(); }
    static Set& Of(GameUIManager& manager) { return ScreensOf<Set>(manager); }
};

}  // namespace game
