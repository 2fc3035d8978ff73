/*
 * Scales a popup between nothing and full size and reports the end of each run through a callback.
 * The play methods choose the direction in isOpen before starting the tween, because the curve,
 * the end points and the callback all depend on it. UpdateTween then advances factor until it
 * passes the end.
 */
#include "game/ui/popup_open.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"

namespace game {

void UIPopupOpen::PlayOpenAnimation() {
    isOpen = true;
    PlayForward();
}

void UIPopupOpen::PlayCloseAnimation() {
    isOpen = false;
    PlayForward();
}

engine::Transform* UIPopupOpen::GetCachedTransform() {
    if (!cachedTransform) cachedTransform = transform();
    return cachedTransform.get();
}

engine::Vector3 UIPopupOpen::value() {
    engine::Transform* t = GetCachedTransform();
    return t ? t->localScale() : engine::Vector3{};
}

void UIPopupOpen::SetValue(const engine::Vector3& v) {
    if (engine::Transform* t = GetCachedTransform()) t->SetLocalScale(v);
}

void UIPopupOpen::ApplyFactor(float f, bool) {
    const engine::Vector3 shown{1.0f, 1.0f, 0.0f};
    const engine::Vector3 hidden{0.0f, 0.0f, 0.0f};
    const engine::Vector3& start = isOpen ? hidden : shown;
    const engine::Vector3& end = isOpen ? shown : hidden;
    // The blend is not clamped, so an opening value of 1.05 gives an x and y scale of 1.05, the
    // overshoot.
    SetValue(start * (1.0f - f) + end * f);
}

void UIPopupOpen::UpdateTween(float deltaTime, float time) {
    if (!isStarted) {
        startTime = delay + time;
        isStarted = true;
        deltaTime = 0.0f;
    }
    if (time < startTime) return;
    factor += duration == 0.0f ? 1.0f : deltaTime * amountPerDelta();
    // A factor of exactly 1 still counts as running; a zero duration skips this branch and ends at
    // once.
    if (duration != 0.0f && factor >= 0.0f && factor <= 1.0f) {
        Sample(factor, false);
        return;
    }
    factor = engine::Mathf::Clamp01(factor);
    Sample(factor, true);
    SetEnabled(false);
    isStarted = false;
    auto& callback = isOpen ? onOpenFinished : onCloseFinished;
    if (callback) {
        // Runs a copy, since the callback may replace or clear the member that holds it.
        auto run = callback;
        run();
    }
}

void UIPopupOpen::VisitFields(engine::FieldVisitor& v) {
    BaseUITweener::VisitFields(v);
    v.Field("openAnimationCurve", openAnimationCurve);
    v.Field("closeAnimationCurve", closeAnimationCurve);
    v.Field("isOpen", isOpen);
}

void BaseUIPopup::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
}

}  // namespace game
