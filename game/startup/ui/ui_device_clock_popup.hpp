#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/screens/back_end_server_screen.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

// Tells the player that the device's clock is ahead of or behind the service's, over everything else on the screen;
// its one button ends the game, whose progress was saved before. Built hidden.
class UIDeviceClockPopup : public engine::Component, public DeviceClockScreen {
public:
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::ui::Text> MessageText;
    engine::Ref<engine::GameObject> QuitButton;

    void ShowDeviceClockFarOff(bool ahead) override;
    void ShowDeviceClockUnusable() override;
    bool IsOpen() const;

    // Builds the popup under the screen's root and installs it for the backend link.
    static UIDeviceClockPopup* Create(engine::Transform* parent);

private:
    void Show(const char* term);
};

}  // namespace game
