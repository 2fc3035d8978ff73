#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/ui_events.hpp"

namespace engine {
class Transform;
}
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace game {

// The on-screen movement pad of the play screen. While a drag is off centre it writes a unit direction into the
// local player's joystick direction (the distance only moves the knob), zero on release; the chosen movement
// control decides whether the pad stands fixed, is hidden or follows the finger.
class MoveButtonScript : public engine::Component,
                         public engine::ui::IPointerDownHandler,
                         public engine::ui::IDragHandler,
                         public engine::ui::IPointerUpHandler {
public:
    static constexpr float StickRadius = 68.0f;

    engine::Ref<engine::ui::Image> bgImg;
    engine::Ref<engine::ui::Image> joystickImg;
    engine::Ref<engine::ui::Image> joypadStickArea;
    engine::Ref<engine::Transform> directionImg;
    engine::Vector3 inputVector;
    int appliedMoveIndex = -1;
    engine::Vector3 padHomePosition;

    void Start() override;
    void Update() override;
    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnDrag(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;

    // Builds the control in the lower left of a canvas: the touch area, the pad with its knob and arrow.
    static MoveButtonScript* Create(engine::Transform* parent);
};

}  // namespace game
