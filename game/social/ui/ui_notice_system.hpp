#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}

namespace game {

struct NoticeInfo {
    std::string Title;
    std::string Content;
};

// The operators' notice (the newest of the service's notice list) in a window. The notice is kept for five minutes
// so that opening the window again does not ask the service each time; a real-time notice asks at once.
class UINoticeSystem : public engine::Component {
public:
    static constexpr std::chrono::minutes RefreshInterval{5};

    static engine::Ref<UINoticeSystem>& instance();
    // False until the automatic first show has run; it also lets failures be told to the player.
    static inline bool noticeShownOnce = false;
    static void ResetForTests() { noticeShownOnce = false; }

    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::ui::Text> TitleText;
    engine::Ref<engine::ui::Text> ContentText;
    std::chrono::system_clock::time_point refreshTime{};
    std::optional<NoticeInfo> notice;
    // The last read found the list whole and empty: there is no notice, rather than none could be read.
    bool noticeListEmpty = false;

    void OpenNotice();
    void OpenRealTimeNotice();
    void CloseNotice();
    bool IsOpen() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static UINoticeSystem* Create(engine::Transform* parent);

private:
    void ShowNotice();
    void TellFailure();
    void TellNoNotice();
};

}  // namespace game
