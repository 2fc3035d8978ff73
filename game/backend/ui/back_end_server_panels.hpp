#pragma once

#include <string>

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

// The sign-in screen's panels of the backend link, built hidden: the service out of reach (quit only), the
// blocked user with the service's error code (quit only), and the pending server-save move notice (confirm).
class BackEndServerPanels : public BackEndServerScreen {
public:
    engine::Ref<engine::GameObject> ServerSaveMovePanel;
    engine::Ref<engine::GameObject> OfflineServerPanel;
    engine::Ref<engine::GameObject> BanUserPanel;
    engine::Ref<engine::ui::Text> BanUserText;

    void ShowPanel(BackEndServerPanel panel, bool show) override;
    void SetBanUserText(const std::string& text) override;

    // Builds the panels under the screen's root and hands them to the link, on whose object they live; their
    // buttons call the link.
    static BackEndServerPanels* Create(BackEndServerManager& link, engine::Transform* root);
};

}  // namespace game
