/*
 * Builds tweens from a getter and a setter on a UI component, and gives authored animations the
 * same kind of access starting from a GameObject. The UiTweens methods pass the component as the
 * tween's target, which ties the tween's life to it. RegisterUiTweenBindings instead registers
 * lookups that search an object for a fitting component and hand back an owner with its accessors.
 */
#include "engine/ui/ui_tweens.hpp"

#include "engine/core/game_object.hpp"
#include "engine/tween/tween_bindings.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

// The setters may hold the raw component: a bound tween never calls them once its target is gone.
TweenHandle UiTweens::AnchorPos(RectTransform* rect, Vector2 end, float duration) {
    if (!rect) return {};
    return Tweens::To<Vector2>(
        rect, [rect] { return rect->anchoredPosition(); }, [rect](Vector2 v) { rect->SetAnchoredPosition(v); }, end,
        duration);
}

TweenHandle UiTweens::SizeDelta(RectTransform* rect, Vector2 end, float duration) {
    if (!rect) return {};
    return Tweens::To<Vector2>(
        rect, [rect] { return rect->sizeDelta(); }, [rect](Vector2 v) { rect->SetSizeDelta(v); }, end, duration);
}

// Inside UiTweens the bare name Color means this method, so the type has to be written
// engine::Color.
TweenHandle UiTweens::Color(Graphic* graphic, engine::Color end, float duration) {
    if (!graphic) return {};
    return Tweens::To<engine::Color>(
        graphic, [graphic] { return graphic->color; }, [graphic](engine::Color c) { graphic->color = c; }, end,
        duration);
}

TweenHandle UiTweens::Fade(Graphic* graphic, float endAlpha, float duration) {
    if (!graphic) return {};
    return Tweens::Fade(
        graphic, [graphic] { return graphic->color; }, [graphic](engine::Color c) { graphic->color = c; }, endAlpha,
        duration);
}

// The group's alpha is a plain float and is tweened directly, where the Graphic overload has to
// read and write a whole colour.
TweenHandle UiTweens::Fade(CanvasGroup* group, float endAlpha, float duration) {
    if (!group) return {};
    return Tweens::To<float>(
        group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, endAlpha, duration);
}

void RegisterUiTweenBindings() {
    TweenBindings::AddColor([](GameObject& go) {
        TweenProperty<engine::Color> p;
        // An object without a Graphic gives back the property as constructed, with no owner or
        // accessors filled in.
        if (auto* g = go.GetComponent<Graphic>()) {
            p.owner = g;
            p.get = [g] { return g->color; };
            p.set = [g](engine::Color c) { g->color = c; };
        }
        return p;
    });
    // Looks only for a CanvasGroup: an object with an image but no group gives back the unfilled
    // property, even though its colour has an alpha.
    TweenBindings::AddAlpha([](GameObject& go) {
        TweenProperty<float> p;
        if (auto* group = go.GetComponent<CanvasGroup>()) {
            p.owner = group;
            p.get = [group] { return group->alpha; };
            p.set = [group](float a) { group->alpha = a; };
        }
        return p;
    });
    TweenBindings::AddAnchoredPosition([](GameObject& go) {
        TweenProperty<Vector2> p;
        if (RectTransform* rt = RectTransform::Of(&go)) {
            p.owner = rt;
            p.get = [rt] { return rt->anchoredPosition(); };
            p.set = [rt](Vector2 v) { rt->SetAnchoredPosition(v); };
        }
        return p;
    });
}

}  // namespace engine::ui
