#pragma once

// Tweens of drawn things. This library sits below the drawing layer, so only code linked with it (tamer_engine
// and above) includes this header.

#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "engine/tween/tween_bindings.hpp"
#include "engine/tween/tweens.hpp"

namespace engine {
namespace render_tweens_detail {

template <typename R>
TweenProperty<Color> ColorOf(R* renderer) {
    TweenProperty<Color> p;
    if (!renderer) return p;
    p.owner = renderer;
    p.get = [renderer] { return renderer->color; };
    p.set = [renderer](Color c) { renderer->color = c; };
    return p;
}

template <typename R>
TweenHandle ColorTween(R* renderer, const Color& end, float duration) {
    auto p = ColorOf(renderer);
    if (!p) return {};
    return Tweens::To<Color>(p.owner, p.get, p.set, end, duration);
}

template <typename R>
TweenHandle FadeTween(R* renderer, float endAlpha, float duration) {
    auto p = ColorOf(renderer);
    if (!p) return {};
    return Tweens::Fade(p.owner, p.get, p.set, endAlpha, duration);
}

}  // namespace render_tweens_detail

// Colour and alpha of a sprite or a world text; a null renderer gives an empty handle. The tween dies with the
// renderer.
inline TweenHandle TweenColor(SpriteRenderer* renderer, const Color& end, float duration) {
    return render_tweens_detail::ColorTween(renderer, end, duration);
}
inline TweenHandle TweenFade(SpriteRenderer* renderer, float endAlpha, float duration) {
    return render_tweens_detail::FadeTween(renderer, endAlpha, duration);
}
inline TweenHandle TweenColor(TextRenderer* renderer, const Color& end, float duration) {
    return render_tweens_detail::ColorTween(renderer, end, duration);
}
inline TweenHandle TweenFade(TextRenderer* renderer, float endAlpha, float duration) {
    return render_tweens_detail::FadeTween(renderer, endAlpha, duration);
}

// Lets authored Fade and Color animations (TweenAnimation) reach sprite and world-text colours; call once at
// start-up.
inline void AddRenderTweenBindings() {
    TweenBindings::AddColor([](GameObject& go) {
        if (auto* sprite = go.GetComponent<SpriteRenderer>()) return render_tweens_detail::ColorOf(sprite);
        return render_tweens_detail::ColorOf(go.GetComponent<TextRenderer>());
    });
}

}  // namespace engine
