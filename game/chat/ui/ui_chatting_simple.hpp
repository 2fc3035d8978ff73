#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class RectTransform;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

struct ChatEntry;
class PlayerHealthMessage;
class UIChatting;

// The one-line chat strip on the play screen: the newest line, an on/off switch, the way into the detailed
// window, the local player's health bar, and two placements as the bottom panel opens and closes.
class UIChatting_Simple : public engine::Component {
public:
    static constexpr size_t maxShownUnits = 25;
    // Placement while the bottom panel is closed: the strip's foot over the panel's tab bar, and the top of the strip
    // with its health bar and system-message area, which the play controls keep clear of.
    static constexpr float ClosedBottom = 145;
    static constexpr float StripWidth = 592;
    static constexpr float StripHeight = 48;
    // Placement while the bottom panel is open: the strip's top this far below the top of the screen.
    static constexpr float RaisedTop = 640;
    static constexpr float HealthBarHeight = 12;
    static constexpr float SystemMessageHeight = 32;
    static constexpr float ClosedTop = ClosedBottom + StripHeight + HealthBarHeight + SystemMessageHeight;

    engine::Ref<engine::ui::Text> SimpleChatText;
    engine::Ref<engine::GameObject> obj_simpleChatOn;
    engine::Ref<engine::GameObject> obj_simpleChatOff;
    engine::Ref<engine::ui::RectTransform> trans_uiSimpleChat;
    engine::Ref<engine::GameObject> obj_systemMessage;
    engine::Ref<engine::ui::Text> txt_uiSystemMessage;
    engine::Ref<engine::ui::Slider> slider_hp;
    bool simpleChatOff = false;

    void AddChat(const std::string& nickname, const ChatEntry& entry);
    void SimpleChatOnOff();
    void OnClickDetailChatting();
    void SetSimpleChatBottomUIPosition(bool bottomOpen);
    void SetUISystemMessage(const std::string& text) { (void)text; }
    void InitalizeObserver();
    void RefreshPlayerHealth(const PlayerHealthMessage& message);

    // The strip at the bottom of the play screen, under the parent.
    static UIChatting_Simple* Create(engine::Transform* parent);
    static void RegisterMethods();
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
