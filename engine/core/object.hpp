#pragma once

#include <cstdint>
#include <string>

namespace engine {

class GameObject;

// Base of GameObject and Component. Every live object has a slot in a handle table so that Refs can tell when it
// is gone; the slot is released (and Refs read empty) when the object is actually destroyed.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    // True once destruction was requested (deferred to the end of the frame) or has begun.
    bool IsDestroyed() const { return destroyRequested_; }
    virtual const std::string& GetName() const = 0;

    // Deferred to the end of the frame, or to the first frame end at least delaySeconds (scaled time) from now.
    // A null pointer is ignored.
    static void Destroy(Object* obj, float delaySeconds = 0.0f);
    // Destroys now, with OnDisable/OnDestroy. For tests and tools; frame code uses Destroy.
    static void DestroyImmediate(Object* obj);
    // Moves the root of the object's tree to the scene that survives scene loads.
    static void DontDestroyOnLoad(GameObject* obj);

    // Handle-table internals, used by Ref.
    uint32_t handleIndex() const { return handleIndex_; }
    uint32_t handleGeneration() const { return handleGeneration_; }
    static Object* Resolve(uint32_t index, uint32_t generation);

protected:
    bool destroyRequested_ = false;

private:
    friend class Scene;
    friend class GameObject;
    friend class World;
    int instanceId_;
    uint32_t handleIndex_;
    uint32_t handleGeneration_;
};

}  // namespace engine
