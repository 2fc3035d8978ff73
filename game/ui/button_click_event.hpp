#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/ui_events.hpp"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

namespace game {

// The common feel of the game's buttons: grows while pressed, a click plays the UI click sound, and a switched-off
// button gets a grey copy of its picture over it. The button's own click handlers are untouched.
class ButtonClickEvent : public engine::Component,
                         public engine::ui::IPointerDownHandler,
                         public engine::ui::IPointerUpHandler,
                         public engine::ui::IPointerClickHandler {
public:
    static constexpr engine::Vector2 CenterPivot{0.5f, 0.5f};

    bool isPlaySound = true;
    bool isScaleChange = true;
    engine::Ref<engine::ui::RectTransform> scaleTarget;
    engine::Vector2 scaleChangeSize{1.1f, 1.1f};
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::GameObject> obj_disable;
    engine::Vector2 originalScale{1.0f, 1.0f};

    void SetButtonComponentInteractable(bool interactable);

    void Awake() override;
    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;
    void OnPointerClick(engine::ui::PointerEventData& data) override;
    void VisitFields(engine::FieldVisitor& v) override;

    // A standard button with the game's feel whose click calls `method` of `target` with `argument`, bound as a
    // stored binding; the caller places it.
    static engine::ui::Button* CreateButton(engine::Transform* parent, const std::string& name,
                                            const std::string& label, engine::Object* target, const char* method,
                                            const engine::MethodArgument& argument = {}, int32_t fontSize = 20);

    // Moves the pivot to the centre while keeping the rectangle where it is on screen.
    static void RecenterPivot(engine::ui::RectTransform& rect);

private:
    bool ButtonAllows() const;
    void SetTargetScale(engine::Vector2 scale);
    void CreateDisabledCover();
};

}  // namespace game
