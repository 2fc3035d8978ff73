#pragma once

#include "engine/core/math.hpp"

namespace game {

// A colour moving from one value to another over two seconds, one channel rate each.
class ColorFade {
public:
    static constexpr float FadeTime = 2.0f;

    bool isFading = false;
    float elapsed = 0;
    engine::Color rate{0, 0, 0, 0};
    engine::Color fromColor{0, 0, 0, 0};
    engine::Color toColor{0, 0, 0, 0};

    // Starts a fade; equal colours start nothing.
    void Start(engine::Color from, engine::Color to);
    // Advances a running fade by the frame time into `color`; false (and `color` untouched) when none runs.
    bool Tick(engine::Color& color);
    void Stop() { isFading = false; }
};

}  // namespace game
