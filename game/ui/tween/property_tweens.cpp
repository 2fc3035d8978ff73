/*
 * Ties single properties of a UI object to the tween base: each class supplies value() to read its
 * property and SetValue() to write it. Targets other than the transform are looked up on the
 * tween's own object at first use; while one is missing, reads give zero and writes do nothing.
 * TweenRotation alone also replaces the blending step here, because angles can be blended in two
 * ways.
 */
#include "game/ui/tween/property_tweens.hpp"

#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/text_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {

// Finds the component on the owner's object the first time; stays empty (and looks again) while there is none.
template <typename T>
T* Cached(engine::Component& owner, engine::Ref<T>& ref) {
    if (!ref) ref = owner.GetComponent<T>();
    return ref.get();
}

// Brings an angle into 0 up to but not including 360: -90 becomes 270 and 725 becomes 5. A tiny
// negative angle plus 360 can round to exactly 360, which the last line turns into 0.
float Wrap360(float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0.0f) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}

}  // namespace

engine::ui::CanvasGroup* TweenCanvasGroupAlpha::Target() { return Cached(*this, cachedCanvasGroup); }
float TweenCanvasGroupAlpha::value() {
    auto* g = Target();
    return g ? g->alpha : 0.0f;
}
void TweenCanvasGroupAlpha::SetValue(const float& v) {
    if (auto* g = Target()) g->alpha = v;
}
void TweenCanvasGroupAlpha::VisitFields(engine::FieldVisitor& v) {
    PropertyTween::VisitFields(v);
    v.Field("cachedCanvasGroup", cachedCanvasGroup);
}

float TweenGridSpacing::value() {
    auto* grid = Cached(*this, cachedTarget);
    if (!grid) return 0.0f;
    // One axis is tweened per component; writing keeps the other axis as it is.
    return isX ? grid->spacing.x : grid->spacing.y;
}
void TweenGridSpacing::SetValue(const float& v) {
    auto* grid = Cached(*this, cachedTarget);
    if (!grid) return;
    if (isX)
        grid->spacing = Vector2(v, grid->spacing.y);
    else
        grid->spacing = Vector2(grid->spacing.x, v);
}
void TweenGridSpacing::VisitFields(engine::FieldVisitor& v) {
    PropertyTween::VisitFields(v);
    v.Field("isX", isX);
}

// Carries the size delta in a Vector3 with z 0, leaving the transform's scale alone, unlike
// TweenScale.
Vector3 TweenRectScale::value() {
    auto* rect = Cached(*this, cachedTarget);
    if (!rect) return {};
    Vector2 s = rect->sizeDelta();
    return {s.x, s.y, 0.0f};
}
void TweenRectScale::SetValue(const Vector3& v) {
    if (auto* rect = Cached(*this, cachedTarget)) rect->SetSizeDelta({v.x, v.y});
}

Vector3 TweenRotation::value() {
    // Angles are wrapped only on reading, so 370 written to the transform can read back as 10.
    const Vector3& e = transform()->localEulerAngles();
    return {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)};
}
void TweenRotation::SetValue(const Vector3& euler) { transform()->SetLocalEulerAngles(euler); }
void TweenRotation::ApplyFactor(float f, bool) {
    // Clamped, so a factor beyond 0 to 1 holds at an end instead of turning past it.
    float t = Mathf::Clamp01(f);
    // Despite the flag's name the blend runs on each Euler angle, taking the shorter way round.
    // From 350 to 10, halfway is 360, a turn of 10 degrees; the plain blend below gives 180, going
    // back through the whole circle.
    if (quaternionLerp) {
        SetValue(
            {Mathf::LerpAngle(from.x, to.x, t), Mathf::LerpAngle(from.y, to.y, t), Mathf::LerpAngle(from.z, to.z, t)});
        return;
    }
    SetValue({Mathf::Lerp(from.x, to.x, t), Mathf::Lerp(from.y, to.y, t), Mathf::Lerp(from.z, to.z, t)});
}
void TweenRotation::VisitFields(engine::FieldVisitor& v) {
    PropertyTween::VisitFields(v);
    v.Field("quaternionLerp", quaternionLerp);
}

// Needs no cached target, as it goes straight to the object's transform.
Vector3 TweenScale::value() { return transform()->localScale(); }
void TweenScale::SetValue(const Vector3& v) { transform()->SetLocalScale(v); }

Vector2 TweenSizeDelta::value() {
    auto* rect = Cached(*this, cachedTarget);
    return rect ? rect->sizeDelta() : Vector2{};
}
void TweenSizeDelta::SetValue(const Vector2& v) {
    if (auto* rect = Cached(*this, cachedTarget)) rect->SetSizeDelta(v);
}

float TweenTextMeshAlpha::value() {
    auto* text = Cached(*this, cachedTarget);
    return text ? text->color.a : 0.0f;
}
void TweenTextMeshAlpha::SetValue(const float& v) {
    // Touches only the alpha, so a colour set elsewhere during the tween keeps its red, green and
    // blue.
    if (auto* text = Cached(*this, cachedTarget)) text->color.a = v;
}

}  // namespace game
