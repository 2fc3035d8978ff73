#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/events.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/tween/animation_curve.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween_handle.hpp"
#include "engine/tween/tweens.hpp"

namespace engine {

enum class TweenAnimationType : int32_t {
    Move,              // world position to endValueV3
    LocalMove,         // local position to endValueV3
    AnchoredPosition,  // a UI rectangle's anchored position to endValueV2
    Scale,             // local scale to endValueV3
    Rotate,            // world Euler angles to endValueV3
    LocalRotate,       // local Euler angles to endValueV3
    Fade,              // alpha to endValueFloat
    Color,             // colour to endValueColor
};

// One tween set up as stored fields (in a template, or by the code that builds a screen) and driven through its
// controls; groups of these are played, paused, restarted and sent to a time together. The tween is made when the
// component starts (autoPlay) or on the first control call, and made again when a control finds it gone (killed
// on completion, or with its target). The target is the component's own object unless another is set.
// Fade, Color and AnchoredPosition need a TweenBindings finder for the target's kind of component.
class TweenAnimation : public Component {
public:
    TweenAnimationType animationType = TweenAnimationType::Move;
    Ref<GameObject> target;
    Vector3 endValueV3;
    Vector2 endValueV2;
    float endValueFloat = 0.0f;
    engine::Color endValueColor = engine::Color::white();
    RotateMode rotateMode = RotateMode::Fast;
    float duration = 1.0f;
    float delay = 0.0f;
    Ease easeType = Ease::OutQuad;
    // Used when easeType is Custom.
    AnimationCurve easeCurve;
    EaseParams easeParams;
    int32_t loops = 1;
    LoopType loopType = LoopType::Restart;
    bool isSpeedBased = false;
    bool isIndependentUpdate = false;
    bool autoPlay = true;
    bool autoKill = false;

    AuthoredEvent onStart;
    AuthoredEvent onStepComplete;
    AuthoredEvent onComplete;
    AuthoredEvent onRewind;

    void Play();
    void Pause();
    void PlayForward();
    void PlayBackwards();
    // From the start, waiting the delay again.
    void Restart();
    // Back to the start without playing.
    void Rewind();
    // To a time in seconds, playing on from there when andPlay is set.
    void Goto(float to, bool andPlay);
    void Complete();
    void Kill();

    // The live tween, empty before it is made and once it is gone.
    TweenHandle tween() const { return tween_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

private:
    // The live tween, made when missing; empty when the target has nothing to animate.
    TweenHandle& EnsureTween();
    TweenHandle Make();

    TweenHandle tween_;
    bool warnedUnbound_ = false;
};

// Registers TweenAnimation for templates and its controls for authored bindings.
void RegisterTweenComponents();

}  // namespace engine
