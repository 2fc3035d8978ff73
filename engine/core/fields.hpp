#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class AuthoredEventBase;
class FieldVisitor;
class GameObject;
class Component;

// How a Ref field finds its target when it is set by path in a template: the object found at the path is cast
// to the field's type (the GameObject itself, or its first component of that type).
struct RefTarget {
    const char* typeName;
    // Answers the object as the wanted type (as Object*), or null.
    Object* (*cast)(Object* obj);
};

template <typename T>
Object* CastRefTarget(Object* obj);

template <typename T>
RefTarget RefTargetOf() {
    return RefTarget{typeid(T).name(), &CastRefTarget<T>};
}

// Visits the elements of a list field.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    // Visits element i as a field named FieldVisitor::kElement.
    virtual void VisitElement(size_t i, FieldVisitor& v) = 0;
};

// The one list of a component's stored fields. Components implement
//   void VisitFields(FieldVisitor& v) override { Base::VisitFields(v); v.Field("speed", speed); ... }
// and the same list serves loading templates, copying trees, and dumping them as text.
class FieldVisitor {
public:
    // The name under which list elements are visited.
    static constexpr const char* kElement = "[]";

    virtual ~FieldVisitor() = default;

    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, int32_t& v) = 0;
    virtual void Field(const char* name, int64_t& v) = 0;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, double& v) = 0;
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, Vector2& v) = 0;
    virtual void Field(const char* name, Vector3& v) = 0;
    virtual void Field(const char* name, Color& v) = 0;
    virtual void Field(const char* name, AuthoredEventBase& v) = 0;
    virtual void FieldRef(const char* name, RefBase& ref, const RefTarget& target) = 0;
    virtual void List(const char* name, ListAccess& list) = 0;
    virtual void Struct(const char* name, const std::function<void(FieldVisitor&)>& body) = 0;

    // Narrow integers go through int32.
    template <typename I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, int32_t> &&
             !std::is_same_v<I, int64_t> && sizeof(I) <= 4) void Field(const char* name, I& v) {
        int32_t tmp = static_cast<int32_t>(v);
        Field(name, tmp);
        v = static_cast<I>(tmp);
    }
    // Enums as their integer value.
    template <typename E>
    requires std::is_enum_v<E>
    void Field(const char* name, E& v) {
        int32_t tmp = static_cast<int32_t>(v);
        Field(name, tmp);
        v = static_cast<E>(tmp);
    }
    template <typename T>
    void Field(const char* name, Ref<T>& ref) {
        FieldRef(name, ref, RefTargetOf<T>());
    }
    // A struct with its own `void VisitFields(FieldVisitor&)`.
    template <typename S>
    requires requires(S& s, FieldVisitor& v) { s.VisitFields(v); }
    void Field(const char* name, S& s) {
        Struct(name, [&s](FieldVisitor& v) { s.VisitFields(v); });
    }
    template <typename T>
    void Field(const char* name, std::vector<T>& vec);
};

namespace fields_detail {
template <typename T>
class VectorAccess final : public ListAccess {
public:
    explicit VectorAccess(std::vector<T>& v) : vec_(v) {}
    size_t Size() const override { return vec_.size(); }
    void Resize(size_t n) override { vec_.resize(n); }
    void VisitElement(size_t i, FieldVisitor& v) override {
        if constexpr (std::is_same_v<T, bool>) {
            bool tmp = vec_[i];
            v.Field(FieldVisitor::kElement, tmp);
            vec_[i] = tmp;
        } else {
            v.Field(FieldVisitor::kElement, vec_[i]);
        }
    }

private:
    std::vector<T>& vec_;
};
}  // namespace fields_detail

template <typename T>
void FieldVisitor::Field(const char* name, std::vector<T>& vec) {
    fields_detail::VectorAccess<T> access(vec);
    List(name, access);
}

}  // namespace engine

#include "engine/core/game_object.hpp"

namespace engine {
template <typename T>
Object* CastRefTarget(Object* obj) {
    if (!obj) return nullptr;
    if (auto* t = dynamic_cast<T*>(obj)) return static_cast<Object*>(t);
    if constexpr (std::is_base_of_v<Component, T>) {
        if (auto* go = dynamic_cast<GameObject*>(obj)) return go->GetComponent<T>();
        if (auto* c = dynamic_cast<Component*>(obj); c && c->gameObject()) return c->gameObject()->GetComponent<T>();
    } else if constexpr (std::is_same_v<T, GameObject>) {
        if (auto* c = dynamic_cast<Component*>(obj)) return c->gameObject();
    }
    return nullptr;
}
}  // namespace engine
