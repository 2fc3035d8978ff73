#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/tween/base_ui_tweener.hpp"

namespace game {

// Drives the tweens on its own object together; the list is taken once, when the controller wakes.
class TweenController : public engine::Component {
public:
    std::vector<engine::Ref<UITweener>> _tweens;

    void Play();
    void PlayForward();
    void PlayReverse();
    void Stop();
    void ResetToBeginning();
    void ResetToBeginningFirstOnly();
    void SetEnableAll(bool enabled);
    void SetDurationAll(float duration);

    void Awake() override { Collect(); }

protected:
    virtual void Collect();
};

// Drives the tweens of its whole subtree, as it is active when the controller wakes.
class TweensController : public TweenController {
protected:
    void Collect() override;
};

}  // namespace game
