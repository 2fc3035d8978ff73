#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"
#include "game/core/tween/tween_controller.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The short banner that announces a mission item's success: it shows the name, plays its tweens once and hides
// when its end tween ends. An Open while the component is disabled is dropped.
class UIMissionSuccessPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> txt_missionName;
    engine::Ref<TweensController> tweenController;
    engine::Ref<engine::GameObject> obj_line;
    engine::Ref<engine::GameObject> obj_popup;
    bool isEnabledPopup = false;

    void Open(const std::string& missionName);
    void Close();
    void OnCompleteLineTween();
    void OnCompleteEndTween();
    bool IsShow() const;

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;

    // Builds the banner, hidden, under the UI root; its two tween ends are bound to their handlers.
    static UIMissionSuccessPopup* Create(engine::Transform* parent);
};

}  // namespace game
