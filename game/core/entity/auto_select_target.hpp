#pragma once

#include <array>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Collider2D;
class Transform;
}  // namespace engine

namespace game {

class Entity;

// Keeps its owner's target on the nearest enemy in reach, searching every 0.25 s.
class AutoSelectTarget : public engine::Component {
public:
    static constexpr float TARGET_RANGE = 12.0f;
    static constexpr float AUTO_TARGET_RANGE = 24.0f;
    static constexpr float SEARCH_INTERVAL = 0.25f;

    engine::Ref<Entity> ownerEntity;
    engine::Ref<engine::Transform> ownerTransform;
    float searchTimer = 0;

    void Initialize();
    // The owner is the entity on this object; kept for callers that name it.
    void Initialize(Entity*) { Initialize(); }
    void OnLateUpdate();
    void SetDeadAutoTarget(Entity* dead);
    void RefreshTarget(const Entity* excluded, bool pvp);
    Entity* FindNearestTarget(const Entity* excluded, bool pvp, float radius);

private:
    std::array<engine::Collider2D*, 20> colliderBuffer{};
};

}  // namespace game
