/*
 * Tweens that keep a list of destinations and blend towards the one selectIndex picks. Play stores
 * the target's present value in startValue and then hands over to UITweener; ApplyFactor mixes
 * that start with the destination and writes the result through SetValue. The index is read again
 * at each ApplyFactor, so changing it during a play makes the value jump onto the path to the new
 * destination.
 */
#include "game/ui/tween/multi_tweens.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {

// The chosen destination, or none when the index lies outside the list: then nothing is written.
template <typename T>
const T* Destination(const std::vector<T>& to, int index) {
    if (index < 0 || index >= static_cast<int>(to.size())) return nullptr;
    return &to[static_cast<size_t>(index)];
}

// Looks the component up again on later calls for as long as none is found.
template <typename T>
T* Cached(engine::Component& owner, engine::Ref<T>& ref) {
    if (!ref) ref = owner.GetComponent<T>();
    return ref.get();
}

}  // namespace

// Reads 0 when the object has no canvas group, so a start taken then is 0 too.
float TweenMultiCanvasGroupAlpha::value() {
    auto* g = Cached(*this, cachedTarget);
    return g ? g->alpha : 0.0f;
}
void TweenMultiCanvasGroupAlpha::SetValue(float v) {
    if (auto* g = Cached(*this, cachedTarget)) g->alpha = v;
}
void TweenMultiCanvasGroupAlpha::Play(bool forward) {
    // Taken before the base starts, because ApplyFactor blends from startValue.
    startValue = value();
    UITweener::Play(forward);
}
void TweenMultiCanvasGroupAlpha::SetEndToCurrentValue() {
    // Overwrites only the selected entry; an index outside the list changes nothing.
    if (Destination(to, selectIndex)) to[static_cast<size_t>(selectIndex)] = value();
}
void TweenMultiCanvasGroupAlpha::ApplyFactor(float f, bool) {
    if (const float* d = Destination(to, selectIndex)) SetValue(engine::Mathf::Lerp(startValue, *d, f));
}
void TweenMultiCanvasGroupAlpha::VisitFields(engine::FieldVisitor& v) {
    UITweener::VisitFields(v);
    v.Field("to", to);
    v.Field("selectIndex", selectIndex);
}

Vector3 TweenMultiPosition::value() { return position_.Get(*this, isLocalPosition); }
// Reading and writing share the one flag, so the start and the destinations must be in the same
// space; switching it during a play would mix the two.
void TweenMultiPosition::SetValue(const Vector3& v) { position_.Set(*this, v, isLocalPosition); }
void TweenMultiPosition::Play(bool forward) {
    startValue = value();
    UITweener::Play(forward);
}
void TweenMultiPosition::SetEndToCurrentValue() {
    if (Destination(to, selectIndex)) to[static_cast<size_t>(selectIndex)] = value();
}
void TweenMultiPosition::ApplyFactor(float f, bool) {
    // The factor is not clamped here, so one above 1 overshoots: from 10 to 20 at 1.2 gives -2 +
    // 24 = 22.
    if (const Vector3* d = Destination(to, selectIndex)) SetValue(startValue * (1.0f - f) + *d * f);
}
void TweenMultiPosition::VisitFields(engine::FieldVisitor& v) {
    UITweener::VisitFields(v);
    v.Field("to", to);
    v.Field("selectIndex", selectIndex);
    v.Field("isLocalPosition", isLocalPosition);
}

// Works on the rect's sizeDelta, not on its scale; z is always 0 on reading and dropped on
// writing.
Vector3 TweenMultiRectScale::value() {
    auto* rect = Cached(*this, cachedTarget);
    if (!rect) return {};
    Vector2 s = rect->sizeDelta();
    return {s.x, s.y, 0.0f};
}
void TweenMultiRectScale::SetValue(const Vector3& v) {
    if (auto* rect = Cached(*this, cachedTarget)) rect->SetSizeDelta({v.x, v.y});
}
void TweenMultiRectScale::Play(bool forward) {
    startValue = value();
    UITweener::Play(forward);
}
void TweenMultiRectScale::SetEndToCurrentValue() {
    // The stored destination gets a z of 0.
    if (Destination(to, selectIndex)) to[static_cast<size_t>(selectIndex)] = value();
}
void TweenMultiRectScale::ApplyFactor(float f, bool) {
    if (const Vector3* d = Destination(to, selectIndex)) SetValue(startValue * (1.0f - f) + *d * f);
}
void TweenMultiRectScale::VisitFields(engine::FieldVisitor& v) {
    UITweener::VisitFields(v);
    v.Field("to", to);
    v.Field("selectIndex", selectIndex);
}

}  // namespace game
