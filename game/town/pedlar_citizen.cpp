#include "game/town/pedlar_citizen.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"

namespace game {

void PedlarCitizen::VisitFields(engine::FieldVisitor& v) {
    BaseCitizen::VisitFields(v);
    v.Field("idleAniTime", idleAniTime);
    v.Field("moveAniTime", moveAniTime);
}

void PedlarCitizen::InitCitizenInfo(Entity* pedlar, engine::Vector2 home) {
    owner = pedlar;
    homePosition = home;
    wanderRange = 3.5f;
    wanderRate = 0.2f;
    if (AnimationController* ac = animationController.get()) {
        ac->ChangeAnimationPlayTime(AnimationType::idle, idleAniTime);
        ac->ChangeAnimationPlayTime(AnimationType::move, moveAniTime);
    }
}

engine::Vector2 PedlarCitizen::GetRandomAroundPosition() const {
    return homePosition + engine::Random::insideUnitCircle() * wanderRange;
}

EntityState PedlarCitizen::UpdateStateIdle() {
    const float r = engine::Random::value();
    if (r <= wanderRate * engine::Time::deltaTime() && GetMoveSpeed() > 0 && agent) {
        agent->SetStoppingDistance(0);
        agent->SetDestination(GetRandomAroundPosition());
        return EntityState::MOVING;
    }
    return EntityState::IDLE;
}

EntityState PedlarCitizen::UpdateStateMoving() {
    if (GetMoveSpeed() <= 0) {
        StopAgent();
        return EntityState::IDLE;
    }
    if (HasArrived()) return EntityState::IDLE;
    return EntityState::MOVING;
}

}  // namespace game
