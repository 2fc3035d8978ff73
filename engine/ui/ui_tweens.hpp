#pragma once

#include "engine/core/math.hpp"
#include "engine/tween/tween_handle.hpp"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class RectTransform;

// Tweens of UI values, each bound to its component: a tween dies with the component it moves. A null component
// gives an empty handle.
struct UiTweens {
    static TweenHandle AnchorPos(RectTransform* rect, Vector2 end, float duration);
    static TweenHandle SizeDelta(RectTransform* rect, Vector2 end, float duration);
    // The colour of an image or text; Fade moves only its alpha.
    static TweenHandle Color(Graphic* graphic, engine::Color end, float duration);
    static TweenHandle Fade(Graphic* graphic, float endAlpha, float duration);
    static TweenHandle Fade(CanvasGroup* group, float endAlpha, float duration);
};

// Lets authored tween animations find UI properties: the colour of an image or text, the alpha of a canvas group,
// the anchored position of a UI rectangle. Called by RegisterUiComponents.
void RegisterUiTweenBindings();

}  // namespace engine::ui
