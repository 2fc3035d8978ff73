#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/object.hpp"

namespace engine {

// Untyped weak handle to an Object. Reads as null once the object has been destroyed.
class RefBase {
public:
    constexpr RefBase() = default;
    RefBase(std::nullptr_t) {}
    explicit RefBase(const Object* obj) { Set(obj); }

    Object* GetObject() const { return index_ != 0 ? Object::Resolve(index_, generation_) : nullptr; }
    void Set(const Object* obj) {
        if (obj) {
            index_ = obj->handleIndex();
            generation_ = obj->handleGeneration();
        } else {
            index_ = 0;
            generation_ = 0;
        }
    }
    void Reset() { index_ = generation_ = 0; }
    explicit operator bool() const { return GetObject() != nullptr; }

    // Two refs are equal when they name the same live object, or are both empty.
    bool operator==(const RefBase& o) const { return GetObject() == o.GetObject(); }
    bool operator==(std::nullptr_t) const { return GetObject() == nullptr; }
    bool operator==(const Object* o) const { return GetObject() == o; }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// Typed weak handle. The only way to keep another object across frames: test it before use (`if (target)`).
template <typename T>
class Ref : public RefBase {
public:
    using element_type = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) : RefBase(static_cast<const Object*>(obj)) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o)
        : RefBase(static_cast<const Object*>(static_cast<T*>(o.get()))) {}

    Ref& operator=(T* obj) {
        Set(obj);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    T* get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    explicit operator bool() const { return GetObject() != nullptr; }

    bool operator==(const Ref& o) const { return RefBase::operator==(o); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* o) const { return get() == o; }
};

}  // namespace engine
