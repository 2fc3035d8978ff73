/*
 * Attaches a marker to a target's animation object and switches between two looks by health rate.
 * Moving it and showing it are separate calls, so a caller that sets a target also decides
 * visibility.
 */
#include "game/skills/targeting/target_marker.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/entity/entity.hpp"

namespace game {

void TargetMarker::SetActive(bool visible) {
    if (thisObject) thisObject->SetActive(visible);
}

void TargetMarker::SetTarget(Entity* target) {
    if (!target) return;
    if (thisTrans && target->animationController) {
        // Passing false and then zeroing the local position puts the marker exactly on its new
        // parent.
        thisTrans->SetParent(target->animationController->transform(), false);
        thisTrans->SetLocalPosition({0, 0, 0});
    }
    const float rate = target->GetHealthRate();
    if (rate > 0) {
        // At exactly 0.2 the normal look stays; at 0.19 the low-health look replaces it.
        if (obj_default) obj_default->SetActive(rate >= lowHealthRate);
        if (obj_low) obj_low->SetActive(rate < lowHealthRate);
    }
}

void TargetMarker::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("thisObject", thisObject);
    v.Field("thisTrans", thisTrans);
    v.Field("obj_default", obj_default);
    v.Field("obj_low", obj_low);
}

}  // namespace game
