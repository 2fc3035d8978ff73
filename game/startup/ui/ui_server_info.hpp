#pragma once

#include <chrono>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/screens/start_screens.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The small panel that offers a manual chat reconnection once the automatic attempts have run out.
class UIServerInfo : public engine::Component, public ReconnectScreen {
public:
    static constexpr double reconnectGuardSeconds = 120.0;

    static engine::Ref<UIServerInfo>& instance();

    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::GameObject> ReconnectPanel;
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
