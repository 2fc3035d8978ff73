/*
 * Builds a full-screen notice about the device clock and shows it on request. Create makes the
 * widgets with the panel hidden and hands the popup to DeviceClockScreen. Either ShowDeviceClock
 * method then picks a text term and passes it to Show, which fills in the message and reveals the
 * panel. Nothing here hides it again, since its one button quits the game.
 */
#include "game/startup/ui/ui_device_clock_popup.hpp"

#include "engine/app/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/startup/ui/startup_panels.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

namespace ui = startup_ui;

UIDeviceClockPopup* UIDeviceClockPopup::Create(engine::Transform* parent) {
    engine::GameObject* root = ui::Screen(parent, "UIDeviceClockPopup", {0, 0, 0, 0}, true);
    auto* self = root->AddComponent<UIDeviceClockPopup>();
    // Its dark cover takes every tap while it is open: the game behind it is over.
    self->Panel = ui::Screen(root->transform(), "Panel", {0, 0, 0, 0.85f}, false);
    engine::GameObject* box = ui::Panel(self->Panel->transform(), "Box", {640, 380}, {0.10f, 0.12f, 0.16f, 1}, true);
    ui::Label(box->transform(), "Title", GameUtil::GetLocalizedText("UIConst_DeviceClock_Title"), 28, {0, 135},
              {600, 70});
    self->MessageText = ui::Label(box->transform(), "MessageText", "", 22, {0, 10}, {580, 170});
    self->QuitButton = ui::Button(box->transform(), "QuitButton", "UIConst_Button_Quit", {0, -130}, [] {
                           engine::Application::Quit();
                       })->gameObject();
    // Installed last, when MessageText and Panel are set, because a notice may be asked for from
    // here on.
    DeviceClockScreen::Install(self, root);
    return self;
}

void UIDeviceClockPopup::ShowDeviceClockFarOff(bool ahead) {
    Show(ahead ? "UIConst_DeviceClock_Ahead" : "UIConst_DeviceClock_Behind");
}

void UIDeviceClockPopup::ShowDeviceClockUnusable() { Show("UIConst_DeviceClock_Unusable"); }

void UIDeviceClockPopup::Show(const char* term) {
    if (MessageText) MessageText->SetText(GameUtil::GetLocalizedText(term));
    widgets::Show(Panel.get(), true);
    // Drawn over whatever opened after it was built.
    if (engine::Transform* t = transform()) t->SetAsLastSibling();
}

// Looks at the parents as well, so a panel under a hidden parent counts as closed.
bool UIDeviceClockPopup::IsOpen() const { return Panel && Panel->activeInHierarchy(); }

}  // namespace game
