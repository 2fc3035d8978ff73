#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"

namespace engine {

enum class ArgKind : uint8_t { None, Int, Float, String, Bool, Object };

const char* ArgKindName(ArgKind kind);

// A constant argument of an authored binding, or the value passed to a method called by name.
struct MethodArgument {
    ArgKind kind = ArgKind::None;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    bool boolValue = false;
    std::string stringValue;
    Ref<Object> objectValue;

    static MethodArgument None() { return {}; }
    static MethodArgument Int(int32_t v) {
        MethodArgument a;
        a.kind = ArgKind::Int;
        a.intValue = v;
        return a;
    }
    static MethodArgument Float(float v) {
        MethodArgument a;
        a.kind = ArgKind::Float;
        a.floatValue = v;
        return a;
    }
    static MethodArgument Bool(bool v) {
        MethodArgument a;
        a.kind = ArgKind::Bool;
        a.boolValue = v;
        return a;
    }
    static MethodArgument String(std::string v) {
        MethodArgument a;
        a.kind = ArgKind::String;
        a.stringValue = std::move(v);
        return a;
    }
    static MethodArgument ObjectRef(Object* v) {
        MethodArgument a;
        a.kind = ArgKind::Object;
        a.objectValue = v;
        return a;
    }
    bool operator==(const MethodArgument& o) const;
};

// A registered method: how to call it on an object of its class.
struct MethodEntry {
    std::string name;
    ArgKind argKind = ArgKind::None;
    const char* className = "";
    // The receiver as the class's type (through dynamic_cast), or null when the object is not of that class.
    void* (*cast)(Object*) = nullptr;
    std::function<void(void* self, const MethodArgument& arg)> call;
};

// Methods callable by name: authored event bindings and Invoke/InvokeRepeating resolve through it.
//   MethodRegistry::Register<Door>("Open", &Door::Open);
class MethodRegistry {
public:
    template <typename T>
    static void Register(std::string name, void (T::*m)()) {
        Add(Make<T>(std::move(name), ArgKind::None, [m](T* t, const MethodArgument&) { (t->*m)(); }));
    }
    template <typename T>
    static void Register(std::string name, void (T::*m)(int)) {
        Add(Make<T>(std::move(name), ArgKind::Int, [m](T* t, const MethodArgument& a) { (t->*m)(a.intValue); }));
    }
    template <typename T>
    static void Register(std::string name, void (T::*m)(float)) {
        Add(Make<T>(std::move(name), ArgKind::Float, [m](T* t, const MethodArgument& a) { (t->*m)(a.floatValue); }));
    }
    template <typename T>
    static void Register(std::string name, void (T::*m)(bool)) {
        Add(Make<T>(std::move(name), ArgKind::Bool, [m](T* t, const MethodArgument& a) { (t->*m)(a.boolValue); }));
    }
    template <typename T>
    static void Register(std::string name, void (T::*m)(std::string)) {
        Add(Make<T>(std::move(name), ArgKind::String, [m](T* t, const MethodArgument& a) { (t->*m)(a.stringValue); }));
    }
    template <typename T>
    static void Register(std::string name, void (T::*m)(const std::string&)) {
        Add(Make<T>(std::move(name), ArgKind::String, [m](T* t, const MethodArgument& a) { (t->*m)(a.stringValue); }));
    }
    template <typename T, typename O>
    requires std::is_base_of_v<Object, O>
    static void Register(std::string name, void (T::*m)(O*)) {
        Add(Make<T>(std::move(name), ArgKind::Object,
                    [m](T* t, const MethodArgument& a) { (t->*m)(dynamic_cast<O*>(a.objectValue.get())); }));
    }

    // The method of this name that applies to the target: for a component, registered on its class (or a base);
    // for a GameObject, on the first of its components that has it. `receiver` gets the object to call it on.
    static const MethodEntry* Find(Object* target, std::string_view name, Object** receiver = nullptr);
    // Calls the method; false (logged) when the target is gone, no such method exists or the argument kind
    // does not match.
    static bool Call(Object* target, std::string_view name, const MethodArgument& arg = {});
    static bool CallEntry(const MethodEntry& entry, Object* receiver, const MethodArgument& arg);

    static void ResetForTests();

private:
    template <typename T, typename F>
    static MethodEntry Make(std::string name, ArgKind kind, F f) {
        MethodEntry e;
        e.name = std::move(name);
        e.argKind = kind;
        e.className = typeid(T).name();
        e.cast = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
        e.call = [f](void* self, const MethodArgument& a) { f(static_cast<T*>(self), a); };
        return e;
    }
    static void Add(MethodEntry entry);
};

}  // namespace engine
