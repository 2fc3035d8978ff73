/*
 * Fits a canvas to the screen, works out its scale and combines the canvas groups above an object.
 * ComputeScaleFactor yields a scale of the kind ApplyScreen takes, and ApplyScreen writes it to
 * both the rect and the transform. Enabling and disabling a canvas registers and unregisters it
 * with the scene's UISystem, if there is one. The three group queries share one upward walk and
 * differ in how they combine values and when they stop.
 */
#include "engine/ui/canvas.hpp"

#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {

// Texts keep the canvas they take their scale from until the tree changes shape.
Canvas::Canvas() { RectTransform::TreeChanged(); }

Canvas::~Canvas() { RectTransform::TreeChanged(); }

void Canvas::OnDestroy() { RectTransform::TreeChanged(); }

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

// Walks the ancestors only, not the canvas's own object, and stops at the first one that carries a
// canvas.
bool Canvas::isRootCanvas() const {
    for (Transform* p = transform()->parent(); p; p = p->parent()) {
        RectTransform* rt = RectTransform::Of(p->gameObject());
        if (rt ? rt->parts().canvas != nullptr : p->gameObject()->GetComponent<Canvas>() != nullptr) return false;
    }
    return true;
}

UISystem* Canvas::system() const {
    Scene* s = scene();
    return s ? s->GetService<UISystem>() : nullptr;
}

void Canvas::ApplyScreen(Vector2 screenPixels, float scale) {
    // The negated comparison also catches NaN, which a plain "scale <= 0" would let through to the
    // division below.
    if (!(scale > 0.0f) || !std::isfinite(scale)) scale = 1.0f;
    scaleFactor_ = scale;
    screenSize_ = screenPixels;
    RectTransform* rt = rectTransform();
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    // With both anchors on one point the size delta is the size itself. A 1920 by 1080 screen at
    // scale 1.5 gives 1280 by 720 units, with the centre pivot at pixel (960, 540).
    rt->SetAnchors(Vector2::zero(), Vector2::zero());
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(screenPixels / scale);
    rt->SetAnchoredPosition(screenPixels * 0.5f);
    Vector3 s(scale, scale, 1.0f);
    // Written only on a difference, so repeated calls with the same scale leave the transform's
    // scale alone.
    if (!(transform()->localScale() == s)) transform()->SetLocalScale(s);
}

void Canvas::OnEnable() {
    if (UISystem* s = system()) s->RegisterCanvas(this);
}

void Canvas::OnDisable() {
    if (UISystem* s = system()) s->UnregisterCanvas(this);
}

void Canvas::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("sortingOrder", sortingOrder);
}

float CanvasScaler::ComputeScaleFactor(Vector2 screenPixels) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // Keeps the divisions and logarithms below away from zero and negative sizes.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenPixels.x <= 0.0f ||
        screenPixels.y <= 0.0f)
        return 1.0f;
    // Blending logarithms makes opposite ratios cancel. For a 1280 by 720 reference, a 2560 by 360
    // screen gives 1 and -1, so match 0.5 yields 0 and a scale of 1; averaging the ratios 2 and
    // 0.5 would give 1.25.
    float logWidth = std::log2(screenPixels.x / referenceResolution.x);
    float logHeight = std::log2(screenPixels.y / referenceResolution.y);
    float match = Mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, match));
}

void CanvasScaler::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("uiScaleMode", uiScaleMode);
    v.Field("scaleFactor", scaleFactor);
    v.Field("referenceResolution", referenceResolution);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
}

void CanvasGroup::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("alpha", alpha);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
    v.Field("ignoreParentGroups", ignoreParentGroups);
}

namespace {
// Calls f for each active and enabled group from obj upwards, until one ignores its parents or f answers false.
template <typename F>
void ForEachGroup(const GameObject& obj, F&& f) {
    for (Transform* t = obj.transform(); t; t = t->parent()) {
        RectTransform* rt = RectTransform::Of(t->gameObject());
        std::vector<CanvasGroup*> found;
        // Objects without a RectTransform are searched directly, so groups on plain nodes within
        // the tree still count.
        if (!rt) found = t->gameObject()->GetComponents<CanvasGroup>();
        for (CanvasGroup* g : rt ? rt->parts().groups : found) {
            if (!g->enabled()) continue;
            if (!f(*g)) return;
            // Tested after f, so the group that ignores its parents still applies its own values.
            if (g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

// Factors multiply, so two nested groups at 0.5 give 0.25; with no group the result is 1.
float CanvasGroup::GroupAlpha(const GameObject& obj) {
    float a = 1.0f;
    ForEachGroup(obj, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

// One refusal settles the answer and ends the walk, so a group further up cannot allow interaction
// again. With no group, interaction is allowed.
bool CanvasGroup::GroupsAllowInteraction(const GameObject& obj) {
    bool allowed = true;
    ForEachGroup(obj, [&](const CanvasGroup& g) {
        if (!g.interactable) allowed = false;
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject& obj) {
    bool blocks = true;
    ForEachGroup(obj, [&](const CanvasGroup& g) {
        if (!g.blocksRaycasts) blocks = false;
        return blocks;
    });
    return blocks;
}

}  // namespace engine::ui
