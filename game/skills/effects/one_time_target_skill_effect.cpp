/*
 * Keeps a one-shot effect on its target or at a fixed point until its time is up. Awake sets the
 * deadline and clears the pivot, so SetPivot has to come after Awake and before InitializePosition
 * to affect the first placement.
 */
#include "game/skills/effects/one_time_target_skill_effect.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace game {

void OneTimeTargetSkillEffect::Awake() {
    destroyTime = static_cast<float>(engine::Time::time()) + time;
    pivotOffset = {};
}

void OneTimeTargetSkillEffect::PlaceOnTarget() { transform()->SetPosition(target->position() + pivotOffset); }

void OneTimeTargetSkillEffect::PlaceAtFixedPoint() {
    transform()->SetPosition(engine::Vector3(NonTargetPos.x, NonTargetPos.y, 0) + pivotOffset);
}

// The fixed point wins over a target. With neither, the object stays where it is, as a full-screen
// effect may.
void OneTimeTargetSkillEffect::InitializePosition() {
    if (NontTargetInitSkill) {
        PlaceAtFixedPoint();
    } else if (target) {
        PlaceOnTarget();
        placeOnce = false;
    }
}

void OneTimeTargetSkillEffect::Update() {
    // Keeps a later update from moving the object or requesting its destruction again.
    if (destroyRequested_) return;
    if (target) {
        if (isMove) {
            PlaceOnTarget();
        } else if (placeOnce) {
            // Cleared so that a non-following effect stays where its target stood at that moment.
            placeOnce = false;
            PlaceOnTarget();
        }
    }
    if (NontTargetInitSkill) PlaceAtFixedPoint();
    if ((!NontTargetInitSkill && !target && !isFullScreen) || engine::Time::time() > destroyTime) {
        destroyRequested_ = true;
        engine::Object::Destroy(gameObject());
    }
}

void OneTimeTargetSkillEffect::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("time", time);
    v.Field("isMove", isMove);
    v.Field("changeFullSkillDirection", changeFullSkillDirection);
}

void ChangeCameraFullScreenSkill::OnInitialized() {
    transform()->SetLocalPosition({0, 0, 10});
    transform()->SetLocalScale(engine::Vector3::one());
}

}  // namespace game
