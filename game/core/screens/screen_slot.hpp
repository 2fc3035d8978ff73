#pragma once

#include "engine/core/ref.hpp"

namespace game {

// Where the screen that implements an interface T of the model installs itself. The model asks `Installed()` and
// gets null while no such screen is up (a headless rule test, a tool without that screen) or once the object
// that owns it has been destroyed.
template <typename T>
class ScreenSlot {
public:
    static T* Installed() { return slot().owner ? slot().screen : nullptr; }
    static void Install(T* screen, const engine::Object* owner) {
        slot().screen = owner ? screen : nullptr;
        slot().owner.Set(screen ? owner : nullptr);
    }

private:
    struct Slot {
        T* screen = nullptr;
        engine::RefBase owner;
    };
    static Slot& slot() {
        static Slot one;
        return one;
    }
};

}  // namespace game
