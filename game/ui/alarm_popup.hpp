#pragma once

#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class ButtonClickEvent;

// The game's single confirmation dialog: a title, a description, a confirm and a cancel button. Confirm runs the
// caller's callback and closes; the caller decides whether it may be dismissed without confirming.
class UIAlarmPopup : public engine::Component {
public:
    static constexpr const char* kDefaultTitleTerm = "UIConst_Common_3";

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> txt_title;
    engine::Ref<engine::ui::Text> txt_desc;
    engine::Ref<ButtonClickEvent> btn_cancel;
    engine::Ref<engine::ui::Button> btn_confirm;
    std::function<void()> confirmAction;
    bool isClosable = false;

    void Open(const std::string& description, bool closable, std::function<void()> callback);
    void Open(const std::string& title, const std::string& description, bool closable, std::function<void()> callback);
    void OnClickConfirm();
    void OnClickClose();
    void Close();
    bool IsOpen() const;

    // Builds the popup, closed, under a canvas; its buttons are bound to its own handlers as stored bindings.
    static UIAlarmPopup* Create(engine::Transform* parent);
    static void RegisterMethods();

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
