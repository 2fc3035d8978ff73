#pragma once

#include <utility>
#include <vector>

#include "game/core/tween/base_ui_tweener.hpp"

namespace uifw_test {

// A tween that records every factor it is asked to apply.
class ProbeTween : public game::UITweener {
public:
    std::vector<std::pair<float, bool>> samples;
    int finished = 0;

    void ApplyFactor(float f, bool isFinished) override { samples.emplace_back(f, isFinished); }
    float last() const { return samples.empty() ? -1.0f : samples.back().first; }
    float factorNow() const { return tweenFactor(); }
    bool started() const { return isStarted; }
    float startAt() const { return startTime; }
};

// Steps a tween the way the frame loop does: only while it is enabled, with a running clock.
struct TweenDriver {
    float time = 0.0f;
    void Step(game::BaseUITweener& t, float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            time += dt;
            if (t.enabled()) t.UpdateTween(dt, time);
        }
    }
};

}  // namespace uifw_test
