/*
 * Maps names to component factories and exact types back to their names, in two tables that Add
 * fills together. Create looks up the first and NameOf the second. The tables live in one shared
 * state that is built on first use.
 */
#include "engine/core/component_registry.hpp"

#include <map>

#include "engine/log/log.hpp"

namespace engine {
namespace {
struct RegistryState {
    std::map<std::string, ComponentRegistry::Factory, std::less<>> byName;
    std::map<std::type_index, std::string> names;
};
RegistryState& State() {
    // Building on first use lets static registrars in other source files call Add whatever the
    // order of static initialization.
    static auto* state = new RegistryState;
    return *state;
}
}  // namespace

void ComponentRegistry::Add(std::string name, std::type_index type, Factory factory) {
    RegistryState& s = State();
    auto it = s.byName.find(name);
    if (it != s.byName.end()) {
        auto old = s.names.find(type);
        // Registering a type again under its current name passes quietly. If another type takes
        // the name, Create builds the new type, yet NameOf still returns that name for the old
        // one.
        if (old == s.names.end() || old->second != name)
            Log::Warning("Component type name '{}' registered again; the newer type is used.", name);
    }
    s.byName[name] = factory;
    s.names[type] = std::move(name);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    RegistryState& s = State();
    auto it = s.byName.find(name);
    if (it == s.byName.end()) return nullptr;
    return it->second();
}

bool ComponentRegistry::IsRegistered(std::string_view name) { return State().byName.count(name) > 0; }

std::string ComponentRegistry::NameOf(std::type_index type) {
    RegistryState& s = State();
    auto it = s.names.find(type);
    return it == s.names.end() ? std::string{} : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [name, f] : State().byName) out.push_back(name);
    return out;
}

void ComponentRegistry::ResetForTests() {
    State().byName.clear();
    State().names.clear();
}

// Component befriends this class, not the lambda's generated type in Register, so the private
// factory_ is set through this member.
void ComponentRegistry::SetFactory(Component& c, Component* (*factory)()) { c.factory_ = factory; }

}  // namespace engine
