#pragma once

#include <functional>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/core/tween/base_ui_tweener.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The opening and closing motion of a popup: scales it up from nothing with a slight overshoot, or back down to
// nothing. Every run plays once.
class UIPopupOpen : public BaseUITweener {
public:
    engine::AnimationCurve openAnimationCurve{engine::Keyframe(0.0f, 0.0f, 0.5f, 0.5f),
                                              engine::Keyframe(0.8f, 1.05f, 0.0f, 0.0f),
                                              engine::Keyframe(1.0f, 1.0f, 0.5f, 0.5f)};
    engine::AnimationCurve closeAnimationCurve{engine::Keyframe(0.0f, 0.0f, 0.0f, 1.0f),
                                               engine::Keyframe(1.0f, 1.0f, 1.0f, 0.0f)};
    std::function<void()> onOpenFinished;
    std::function<void()> onCloseFinished;
    bool isOpen = false;

    void PlayOpenAnimation();
    void PlayCloseAnimation();
    engine::Transform* GetCachedTransform();
    engine::Vector3 value();
    void SetValue(const engine::Vector3& v);
    float tweenFactor() const { return factor; }

    const engine::AnimationCurve* GetCurve() const override {
        return isOpen ? &openAnimationCurve : &closeAnimationCurve;
    }
    void UpdateTween(float deltaTime, float time) override;
    void ApplyFactor(float f, bool isFinished) override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::Transform> cachedTransform;
};

// A minimal popup: its root object and an opening that does nothing.
class BaseUIPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    virtual void Open() {}
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
