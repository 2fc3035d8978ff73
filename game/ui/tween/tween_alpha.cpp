/*
 * Fades an object by writing one alpha value to its sprite renderer and its graphics. The
 * components are looked up on the first read or write after Awake clears the cached flag, and
 * later calls reuse them. ApplyFactor turns the tween's factor into an alpha and hands it to
 * SetValue.
 */
#include "game/ui/tween/tween_alpha.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/math.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/graphic.hpp"

namespace game {

void TweenAlpha::CacheTargets() {
    isCached = true;
    cachedSpriteRenderer = engine::Ref<engine::SpriteRenderer>(GetComponent<engine::SpriteRenderer>());
    cachedGraphics.clear();
    for (engine::ui::Graphic* g : GetComponents<engine::ui::Graphic>()) cachedGraphics.emplace_back(g);
}

engine::SpriteRenderer* TweenAlpha::targetSpreite() {
    if (!isCached) CacheTargets();
    return cachedSpriteRenderer.get();
}

float TweenAlpha::value() {
    if (!isCached) CacheTargets();
    // The sprite renderer is read ahead of the graphics, though SetValue writes to both. With
    // neither present the result is 0, which SetStartToCurrentValue would store in from.
    if (cachedSpriteRenderer) return cachedSpriteRenderer->color.a;
    for (auto& g : cachedGraphics)
        if (g) return g->color.a;
    return 0.0f;
}

void TweenAlpha::SetValue(float a) {
    if (!isCached) CacheTargets();
    if (cachedSpriteRenderer) cachedSpriteRenderer->color.a = a;
    for (auto& g : cachedGraphics)
        if (g) g->color.a = a;
}

void TweenAlpha::ApplyFactor(float f, bool) { SetValue(engine::Mathf::Lerp(from, to, f)); }

void TweenAlpha::OnEnable() {
    if (!isEnableIgnoreDelay) return;
    PlayForward();
    // Set after PlayForward so that the present time is the value that stands.
    startTime = static_cast<float>(engine::Time::time());
}

void TweenAlpha::VisitFields(engine::FieldVisitor& v) {
    UITweener::VisitFields(v);
    v.Field("from", from);
    v.Field("to", to);
    v.Field("isEnableIgnoreDelay", isEnableIgnoreDelay);
}

}  // namespace game
