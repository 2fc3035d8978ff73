#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

namespace game {

class TweenAnimationGroup;

// Anchors its element to a rectangle given in percent of the parent, optionally squeezed by the screen's
// width-to-height ratio; applied at start and every frame.
class UICanvasScale : public engine::Component {
public:
    bool screenRatioScale = false;
    engine::Rect rect{0, 0, 100, 100};
    engine::Ref<engine::ui::RectTransform> rectTransform;

    void Apply();
    void Start() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

// Shows its outline panel when the scene starts.
class UICameraOutline : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    void Start() override;
};

// The full-screen overlay of a rest at the inn keeper: shown with its animations played from the start.
class SleepEffect : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<TweenAnimationGroup> tweenController;
    void Open();
    void Close();
    static SleepEffect* Create(engine::Transform* parent);
};

}  // namespace game
