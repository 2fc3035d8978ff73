#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/backend/back_end_server_manager.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

class UILocalDamagePopup;

// The sign-in screen's panels of the backend link, built hidden: the service out of reach (quit only), the
// blocked user with the service's error code (quit only), and the pending server-save move notice (confirm). When
// the sign-in stopped because a file of the game's own is damaged and cannot be made again, the player is told
// that, not that the network is out of reach.
class BackEndServerPanels : public engine::Component, public BackEndServerScreen {
public:
    engine::Ref<engine::GameObject> ServerSaveMovePanel;
    engine::Ref<engine::GameObject> OfflineServerPanel;
    engine::Ref<engine::GameObject> BanUserPanel;
    engine::Ref<engine::ui::Text> BanUserText;
    // Shown over the out-of-reach panel when the sign-in stopped at a damaged file of the game's own.
    engine::Ref<UILocalDamagePopup> LocalDamagePopup;
    engine::Ref<BackEndServerManager> link;

    void ShowPanel(BackEndServerPanel panel, bool show) override;
    void SetBanUserText(const std::string& text) override;

    // Builds the panels under the screen's root and installs them for the link, on whose object they live; their
    // buttons call the link.
    static BackEndServerPanels* Create(BackEndServerManager& link, engine::Transform* root);
};

}  // namespace game
