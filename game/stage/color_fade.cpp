/*
 * Fades a colour linearly: Start fixes the rate and Tick applies it by frame time until FadeTime
 * is reached.
 */
#include "game/stage/color_fade.hpp"

#include "engine/core/time.hpp"

namespace game {

void ColorFade::Start(engine::Color from, engine::Color to) {
    if (from == to) {
        isFading = false;
        return;
    }
    elapsed = 0;
    fromColor = from;
    toColor = to;
    rate = (to - from) * (1.0f / FadeTime);
    isFading = true;
}

bool ColorFade::Tick(engine::Color& color) {
    if (!isFading) return false;
    elapsed += engine::Time::deltaTime();
    if (elapsed < FadeTime) {
        color = fromColor + rate * elapsed;
    } else {
        // Assigning the target itself prevents overshoot after a long last frame.
        color = toColor;
        isFading = false;
    }
    return true;
}

}  // namespace game
