/*
 * Keeps a process-wide table from method names to the entries registered under them, and calls
 * those entries on objects at run time. Call resolves the name with Find, then CallEntry checks
 * the argument kind and runs the stored function. The table has no lock, so registering on one
 * thread while another looks up or calls is not allowed.
 */
#include "engine/core/method_registry.hpp"

#include <map>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {
std::map<std::string, std::vector<MethodEntry>, std::less<>>& Methods() {
    // Built on first use and never freed, so it stays usable while other statics are being
    // destroyed.
    static auto* methods = new std::map<std::string, std::vector<MethodEntry>, std::less<>>;
    return *methods;
}

// Base classes must be registered before their subclasses: cast also accepts derived objects, so a
// base entry added later would hide the subclass's own.
const MethodEntry* FindOn(Object* obj, const std::vector<MethodEntry>& entries) {
    // The last registration wins, so a subclass can register a name its base also has.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->cast(obj)) return &*it;
    return nullptr;
}
}  // namespace

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "none";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::String:
            return "string";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::Object:
            return "object";
    }
    return "?";
}

bool MethodArgument::operator==(const MethodArgument& o) const {
    // Only the field chosen by kind is compared; leftovers in the others don't count.
    if (kind != o.kind) return false;
    switch (kind) {
        case ArgKind::None:
            return true;
        case ArgKind::Int:
            return intValue == o.intValue;
        case ArgKind::Float:
            return floatValue == o.floatValue;
        case ArgKind::String:
            return stringValue == o.stringValue;
        case ArgKind::Bool:
            return boolValue == o.boolValue;
        case ArgKind::Object:
            return objectValue.GetObject() == o.objectValue.GetObject();
    }
    return false;
}

void MethodRegistry::Add(MethodEntry entry) {
    auto& list = Methods()[entry.name];
    // Each class has one entry per name: registering "Open" without an argument and then with an
    // int leaves just the int one, in the old position.
    for (auto& e : list)
        if (std::string_view(e.className) == entry.className) {
            e = std::move(entry);
            return;
        }
    list.push_back(std::move(entry));
}

// The object itself is tried before its components, and the argument kind plays no part in the
// choice. The returned pointer leads into the table, so use it before the next Add or
// ResetForTests.
const MethodEntry* MethodRegistry::Find(Object* target, std::string_view name, Object** receiver) {
    if (!target) return nullptr;
    auto it = Methods().find(name);
    if (it == Methods().end()) return nullptr;
    if (const MethodEntry* e = FindOn(target, it->second)) {
        if (receiver) *receiver = target;
        return e;
    }
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        for (size_t i = 0; i < go->componentCount(); ++i) {
            Component* c = go->GetComponentAt(i);
            if (const MethodEntry* e = FindOn(c, it->second)) {
                if (receiver) *receiver = c;
                return e;
            }
        }
    }
    return nullptr;
}

bool MethodRegistry::CallEntry(const MethodEntry& entry, Object* receiver, const MethodArgument& arg) {
    if (!receiver) return false;
    // Kinds are not converted: an Int argument is refused by a method that takes a Float.
    if (entry.argKind != arg.kind) {
        Log::Error("Method '{}' takes {} but was given {}.", entry.name, ArgKindName(entry.argKind),
                   ArgKindName(arg.kind));
        return false;
    }
    // The stored function casts self from void* straight back to its class, so it must get the
    // pointer made by cast, not receiver.
    void* self = entry.cast(receiver);
    if (!self) return false;
    entry.call(self, arg);
    return true;
}

bool MethodRegistry::Call(Object* target, std::string_view name, const MethodArgument& arg) {
    if (!target) {
        Log::Warning("Method '{}' not called: its target is gone.", name);
        return false;
    }
    Object* receiver = nullptr;
    const MethodEntry* entry = Find(target, name, &receiver);
    if (!entry) {
        Log::Error("'{}' has no method '{}' registered.", target->GetName(), name);
        return false;
    }
    return CallEntry(*entry, receiver, arg);
}

void MethodRegistry::ResetForTests() { Methods().clear(); }

}  // namespace engine
