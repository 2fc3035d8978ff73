#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"

namespace engine {
class CircleCollider2D;
class Collider2D;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

struct MovePositionMissionPointItem;

// The world marker of one move point. Touched by the local player it counts the point for every move item in
// progress, or, placed by the guide, runs the guide's callback instead.
class MoveMissionPoint : public engine::Component {
public:
    // The pool's key for markers: the name of the object they are copied from.
    static constexpr const char* PoolName = "MoveMissionPoint";

    int32_t positionIndex = -1;
    int32_t childIndex = 0;
    engine::Ref<engine::Transform> cachedTransform;
    engine::Ref<engine::CircleCollider2D> cachedCollider;
    std::function<void()> collisionDelegate;

    void Initialize(int32_t positionIndex, const MovePositionMissionPointItem& item);
    void GuideInitialize(const MovePositionMissionPointItem& item, std::function<void()> onReached);
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void VisitFields(engine::FieldVisitor& v) override;

    // A marker object with its look and its trigger circle, under the parent.
    static MoveMissionPoint* Create(engine::Transform* parent);
};

}  // namespace game
