#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

// Component types by name, so templates can create them. Register each type once at start-up:
//   ComponentRegistry::Register<Monster>("Monster");
// (TAMER_REGISTER_COMPONENT works too, but a static registrar in a static library is only linked when its object
// file is otherwise used: prefer explicit registration from a function the program calls.)
class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();

    template <typename T>
    static void Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>,
                      "registered components need a default constructor");
        Add(std::move(name), std::type_index(typeid(T)), []() -> std::unique_ptr<Component> {
            auto c = std::make_unique<T>();
            SetFactory(*c, []() -> Component* { return new T(); });
            return c;
        });
    }
    // Registers the type unless some type already has the name (registration functions may run more than once).
    template <typename T>
    static void RegisterOnce(const char* name) {
        if (!IsRegistered(name)) Register<T>(name);
    }
    // Null when no type has this name.
    static std::unique_ptr<Component> Create(std::string_view name);
    static bool IsRegistered(std::string_view name);
    // The registered name of this exact type, or "" when unregistered.
    static std::string NameOf(std::type_index type);
    static std::vector<std::string> Names();
    static void ResetForTests();

private:
    static void Add(std::string name, std::type_index type, Factory factory);
    static void SetFactory(Component& c, Component* (*factory)());
};

namespace registry_detail {
struct ComponentRegistrar {
    template <typename T>
    ComponentRegistrar(T*, const char* name) {
        ComponentRegistry::Register<T>(name);
    }
};
}  // namespace registry_detail

}  // namespace engine

#define TAMER_REGISTER_COMPONENT(T) \
    static const ::engine::registry_detail::ComponentRegistrar tamerRegistrar_##T { static_cast<T*>(nullptr), #T }
