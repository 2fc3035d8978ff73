/*
 * Reads and writes the position a tween animates. value and SetValue both go through
 * TweenedPosition, which settles once between the owner's anchored position and its transform, so
 * captured end points and applied factors use the same kind of coordinates while isLocalPosition
 * stays unchanged.
 */
#include "game/core/tween/tween_position.hpp"

#include "engine/core/anchored_component.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

void TweenedPosition::Resolve(engine::Component& owner) {
    if (resolved) return;
    // Marked before the lookup, so the choice is made once and a component added to the owner
    // later does not alter it.
    resolved = true;
    if (auto* rect = owner.GetComponent<engine::AnchoredComponent>()) {
        useAnchoredPosition = true;
        cachedRect = rect;
    } else {
        cachedTarget = owner.transform();
    }
}
Vector3 TweenedPosition::Get(engine::Component& owner, bool local) {
    Resolve(owner);
    if (useAnchoredPosition) {
        // The choice outlives the rectangle: once it is gone, reads give zero instead of falling
        // back to the transform.
        if (!cachedRect) return {};
        Vector2 p = cachedRect->anchoredPosition();
        return {p.x, p.y, 0.0f};
    }
    if (!cachedTarget) return {};
    return local ? cachedTarget->localPosition() : cachedTarget->position();
}
void TweenedPosition::Set(engine::Component& owner, const Vector3& v, bool local) {
    Resolve(owner);
    if (useAnchoredPosition) {
        // z is dropped here, and Get reports it as 0.
        if (cachedRect) cachedRect->SetAnchoredPosition({v.x, v.y});
        return;
    }
    if (!cachedTarget) return;
    if (local)
        cachedTarget->SetLocalPosition(v);
    else
        cachedTarget->SetPosition(v);
}

Vector3 TweenPosition::value() { return position_.Get(*this, isLocalPosition); }
void TweenPosition::SetValue(const Vector3& v) { position_.Set(*this, v, isLocalPosition); }
void TweenPosition::VisitFields(engine::FieldVisitor& v) {
    PropertyTween::VisitFields(v);
    v.Field("isLocalPosition", isLocalPosition);
}

}  // namespace game
