#pragma once

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/town/base_citizen.hpp"

namespace game {

class Entity;

// One of a pedlar's retinue: it strolls at random within 3.5 of the pedlar's point while the pedlar stays, and goes
// with it.
class PedlarCitizen : public BaseCitizen {
public:
    float idleAniTime = 0;
    float moveAniTime = 0;
    // The pedlar that brought it; not owned.
    engine::Ref<Entity> owner;
    engine::Vector2 homePosition;
    float wanderRange = 0;
    float wanderRate = 0;

    void VisitFields(engine::FieldVisitor& v) override;
    void InitCitizenInfo(Entity* pedlar, engine::Vector2 home);
    engine::Vector2 GetRandomAroundPosition() const;
    EntityState UpdateStateMoving() override;
    EntityState UpdateStateIdle() override;
};

}  // namespace game
