#pragma once

#include <chrono>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/screens/start_screens.hpp"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

// The small panel that offers a manual chat reconnection once the automatic attempts have run out, and from the
// top menu at any time.
class UIServerInfo : public engine::Component, public ReconnectScreen {
public:
    static constexpr double reconnectGuardSeconds = 120.0;

    static engine::Ref<UIServerInfo>& instance();

    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::GameObject> ReconnectPanel;
    // Says whether the chat is connected now, so the offer to reconnect reads true.
    engine::Ref<engine::ui::Text> txt_desc;
    std::chrono::system_clock::time_point ReconnectDealy{};

    void Awake() override;
    void OnDestroy() override;
    void OpenReconnectPanel() override;
    virtual void OnReconnectButton();
    virtual void ClosePanel();

    static UIServerInfo* Create(engine::Transform* parent);
    static void RegisterMethods();
};

}  // namespace game
