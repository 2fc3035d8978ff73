#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/core/entity/entity_types.hpp"

namespace engine {
class Transform;
}

namespace game {

class AnimationController;
class NavMeshAgent2D;
class SpeechBubbleController;

// What every walking townsperson shares (citizens and a pedlar's followers): the agent's speed each frame, a small
// state machine, the local player's nearness, animation flags and idle speech. Far from the local player it only
// keeps its agent's speed up to date, and the nearness test runs once a second: so, far away and with its agent's
// path settled, it rests off the frame lists from one check frame to the next, while its agent walks on out of the
// frame steps and is caught up at each check.
class BaseCitizen : public engine::Component {
public:
    engine::Ref<NavMeshAgent2D> agent;
    engine::Ref<AnimationController> animationController;
    engine::Vector2 lookDirection = engine::Vector2::left();
    EntityState _state = EntityState::IDLE;
    bool isPlayerInside = true;
    engine::Ref<engine::Transform> cachedTransform;
    engine::Ref<SpeechBubbleController> speechBubbleController;
    float speechBubbleDelay = 30.0f;
    float speechBubbleTimer = 0;
    const std::vector<std::string>* speechKeys = nullptr;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // The late step (LateStep), then the rest while far.
    void LateUpdate() final;

    EntityState state() const { return _state; }
    void stateChange(EntityState next) {
        if (_state != next) _state = next;
    }
    bool IsMoving() const;
    bool HasArrived() const { return _state == EntityState::MOVING && !IsMoving(); }
    void WarpTo(engine::Vector2 point);
    void DestroyObject();
    void InitilizeSpeechBubble();
    void ShowSpeechBubble(const std::string& text, float duration);

    virtual void UpdatePlayerInside();
    virtual EntityState UpdateStateCasting() { return EntityState::CASTING; }
    virtual EntityState UpdateStateDead() { return EntityState::DEAD; }
    virtual EntityState UpdateStateMoving() { return EntityState::MOVING; }
    virtual EntityState UpdateStateIdle() { return EntityState::IDLE; }
    virtual float GetMoveSpeed() const { return 2.0f; }
    virtual bool IsInView() const { return isPlayerInside; }

protected:
    // The per-frame late update.
    virtual void LateStep();
    void StopAgent();
    void UpdateState();
    void UpdateAnimation();
    void UpdateSpeech();
};

}  // namespace game
