#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Collider2D;
class Transform;
}  // namespace engine

namespace game {

class Entity;

// Keeps its owner's target on the nearest opposing entity within 18 units, searching on its own timer in the
// late-frame step: often for a boss, less often while the owner is engaged.
class AggroArea : public engine::Component {
public:
    static constexpr float AGGRO_INTERVAL_BOSS = 0.3f;
    static constexpr float AGGRO_INTERVAL_IDLE = 1.0f;
    static constexpr float AGGRO_INTERVAL_ENGAGED = 1.5f;
    static constexpr float AGGRO_RANGE = 18.0f;
    static constexpr size_t kBufferSize = 20;

    engine::Ref<Entity> owner;
    bool targetMonster = false;
    float searchTimer = 0;
    engine::Ref<engine::Transform> ownerTransform;
    std::vector<engine::Collider2D*> colliderBuffer;
    // Set by an owner that calls `Step` from its own late step; the area then takes no engine tick.
    bool drivenByOwner = false;

    void LateUpdate() override;
    // One late step: the timer, and a search when the interval has passed.
    void Step();
    // The owner's target died: search again at once, passing over it.
    void SetDeadAutoTarget(Entity* entity);
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void RefreshTarget(const Entity* excluded);
    Entity* FindNearestTarget(const Entity* excluded, float radius);
};

}  // namespace game
