#pragma once

#include <deque>
#include <string>

#include "engine/core/component.hpp"

namespace engine {
class Transform;
}

namespace game {

// Takes the operators' real-time notices from the realtime channel and acts on each, one a frame in the order
// received: a line in the chat window, the notice window, a save and then the notice window, or the end of the
// game.
class UINotification : public engine::Component {
public:
    std::deque<std::string> NoticeList;
    bool isConnected = false;

    void ConnectNotification();
    void AddNotice(const std::string& subject, const std::string& message);

    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    static UINotification* Create(engine::Transform* parent);

private:
    void Disconnect();
};

}  // namespace game
