/*
 * Asks one question at a time and keeps the callback to run on confirmation. Create builds the
 * widgets once and leaves them hidden, Open fills in the texts, callback and closable flag and
 * shows them, and the button handlers hide them again. The component sits on a root object while
 * only its child panel is switched on and off, so the panel's active state is the open state.
 */
#include "game/ui/alarm_popup.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/ui/button_click_event.hpp"
#include "game/ui/system_message.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

void UIAlarmPopup::Open(const std::string& description, bool closable, std::function<void()> callback) {
    Open(GameUtil::GetLocalizedText(kDefaultTitleTerm), description, closable, std::move(callback));
}

void UIAlarmPopup::Open(const std::string& title, const std::string& description, bool closable,
                        std::function<void()> callback) {
    if (panel) panel->SetActive(true);
    // What the messages told before answered something else: the question is read alone.
    if (UISystemMessage* messages = UISystemMessage::Instance()) messages->PutAwayShown();
    // There is no queue: opening while another question is showing replaces its texts and
    // callback, and the earlier callback is dropped without running.
    confirmAction = std::move(callback);
    if (txt_title) txt_title->SetText(title);
    if (txt_desc) txt_desc->SetText(description);
    isClosable = closable;
    // Cancel stays visible but greyed when the question must be answered. Going through
    // ButtonClickEvent keeps the grey cover in step with the button.
    if (btn_cancel) btn_cancel->SetButtonComponentInteractable(closable);
}

void UIAlarmPopup::OnClickConfirm() {
    // A copy: the callback may open the popup again and replace the stored one.
    if (confirmAction) {
        auto action = confirmAction;
        action();
    }
    Close();
}

void UIAlarmPopup::OnClickClose() {
    // The flag is tested here as well as on the button, so this handler cannot dismiss a mandatory
    // question however it is reached. Close itself makes no such check.
    if (isClosable) Close();
}

void UIAlarmPopup::Close() {
    // Only hides the panel; the texts and callback stay until the next Open replaces them.
    if (panel) panel->SetActive(false);
}

bool UIAlarmPopup::IsOpen() const { return panel && panel->activeSelf(); }

void UIAlarmPopup::RegisterMethods() {
    // These names must match the strings given to AddPersistentListener in Create, as the buttons
    // find their handlers by name.
    engine::MethodRegistry::Register<UIAlarmPopup>("OnClickConfirm", &UIAlarmPopup::OnClickConfirm);
    engine::MethodRegistry::Register<UIAlarmPopup>("OnClickClose", &UIAlarmPopup::OnClickClose);
}

UIAlarmPopup* UIAlarmPopup::Create(engine::Transform* parent) {
    RegisterMethods();
    engine::GameObject* root = Controls::CreateUIObject("UIAlarmPopup", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* popup = root->AddComponent<UIAlarmPopup>();

    engine::GameObject* panel = Controls::CreateUIObject("panel", root->transform());
    Controls::Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    // Black at 55 percent opacity dims whatever lies behind the frame.
    panel->AddComponent<engine::ui::Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.55f);
    popup->panel = panel;

    engine::ui::ControlStyle style;
    engine::ui::Image* frame = Controls::CreateImage(panel->transform(), "frame", style.panel);
    Controls::Place(frame->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {560, 320});
    engine::Transform* f = frame->transform();

    engine::ui::Text* title = Controls::CreateText(f, "txt_title", "", 30, Color::FromRGBA32(0xFF, 0xBB, 0x00));
    // Stretched across the 560 wide frame less 40, the title is 520 wide and 56 high, hung 16
    // below the top edge, so it ends 72 down.
    Controls::Place(title->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-40, 56}, {0, -16});
    popup->txt_title = title;

    engine::ui::Text* desc = Controls::CreateText(f, "txt_desc", "", 24, style.text);
    // Insets of 60 and 180 leave 500 by 140. Raised by 10, the text runs from 80 to 220 below the
    // frame's top, clear of the title above and of the buttons, which start at 232.
    Controls::Place(desc->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-60, -180}, {0, 10});
    popup->txt_desc = desc;

    engine::ui::Button* confirm =
        Controls::CreateButton(f, "btn_confirm", GameUtil::GetLocalizedText("UIConst_Common_Confirm"), style);
    Controls::Place(confirm->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {200, 64}, {120, 24});
    confirm->onClick.AddPersistentListener(popup, "OnClickConfirm");
    auto* confirmFeel = confirm->gameObject()->AddComponent<ButtonClickEvent>();
    confirmFeel->button = confirm;
    popup->btn_confirm = confirm;

    engine::ui::Button* cancel =
        Controls::CreateButton(f, "btn_cancel", GameUtil::GetLocalizedText("UIConst_Common_Cancel"), style);
    // Mirrors confirm: each button is 200 wide with its centre 120 from the middle, which leaves a
    // gap of 40 between them.
    Controls::Place(cancel->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {200, 64}, {-120, 24});
    cancel->onClick.AddPersistentListener(popup, "OnClickClose");
    auto* cancelFeel = cancel->gameObject()->AddComponent<ButtonClickEvent>();
    cancelFeel->button = cancel;
    // Unlike btn_confirm, this keeps the feel component rather than the button, because Open greys
    // cancel through it.
    popup->btn_cancel = cancelFeel;

    panel->SetActive(false);
    return popup;
}

void UIAlarmPopup::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("txt_title", txt_title);
    v.Field("txt_desc", txt_desc);
    v.Field("btn_cancel", btn_cancel);
    v.Field("btn_confirm", btn_confirm);
    v.Field("isClosable", isClosable);
}

}  // namespace game
