/*
 * Declares the chat window and its tab component, which work as a pair: the window refills each
 * tab with a history's type and partner plus a callback, and a click on the tab runs that callback
 * to change the shown history. The window keeps what is shown apart from where text is sent.
 */
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/chat/chat_records.hpp"

namespace engine {
class GameObject;
class Transform;
struct Sprite;
}  // namespace engine
namespace engine::ui {
class Dropdown;
class Image;
class InputField;
class RectTransform;
class Text;
class VerticalLayoutGroup;
}  // namespace engine::ui

namespace game {

class UIDetailChattingSlot;

// One tab of the detailed chat window: the normal history or one whisper partner's.
class UIDetailChatting_TabSlot : public engine::Component {
public:
    using SelectAction = std::function<void(ChatType, const std::string&, bool, bool)>;

    engine::Ref<engine::GameObject> obj_enable;
    engine::Ref<engine::GameObject> obj_disable;
    engine::Ref<engine::ui::Text> txt_tabName;
    // With whisperTarget this forms the key of the tab's history; the partner is compared only for
    // whispers.
    ChatType tabType = ChatType::Normal;
    std::string whisperTarget;
    // Receives the type, the partner, whether to move the send choice, and the rebuild flag, in
    // the order RefreshContent takes them.
    SelectAction onSelect;

    void SetTabSlot(ChatType type, const std::string& partner, SelectAction action);
    void SetEnableObject(ChatType type, const std::string& partner);
    void OnClickSelectTab();
    void OnClickDeleteTab();
    void VisitFields(engine::FieldVisitor& v) override;
};

// The large chat panel: a tab per history, the lines of the chosen tab, the send choice and the input field.
class UIDetailChatting : public engine::Component {
public:
    // Index 0 in the histories and the send dropdown is the normal chat, so whisper searches start
    // at 1.
    static constexpr int32_t startWhisperIndex = 1;
    // Distance of the frame's top edge from the top of its parent, so the smaller fullPosY gives
    // the taller window.
    static constexpr float detaultPosY = 640.0f;
    static constexpr float fullPosY = 60.0f;
    static constexpr size_t tabNameUnits = 6;
    static constexpr size_t sendNameUnits = 4;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::RectTransform> sizeRect;
    engine::Ref<engine::Transform> tabContent;
    engine::Ref<UIDetailChatting_TabSlot> original_tabSlot;
    engine::Ref<engine::Transform> chatContent;
    engine::Ref<UIDetailChattingSlot> original_chatSlot;
    engine::Ref<engine::ui::VerticalLayoutGroup> layoutGroup;
    engine::Ref<engine::ui::InputField> ChattInputField;
    engine::Ref<engine::ui::Text> SendTypeText;
    engine::Ref<engine::ui::Dropdown> dropdown_SendType;
    engine::Ref<engine::ui::Image> img_fullSizeIcon;
    // Non-owning pointers: index 0 for full size, 1 for the small size.
    std::array<const engine::Sprite*, 2> sizeIcons{};

    // Where typed text goes. It can differ from currentTabType, for example when a whisper target
    // is picked while the normal tab is shown.
    ChatType SendType = ChatType::Normal;
    std::string SendWhisperTarget;
    ChatType currentTabType = ChatType::Normal;
    std::string currentWhisperTarget;
    bool isFullSize = false;
    // Set when rows or tabs change; LateUpdate clears it once the rows can be laid out.
    bool layoutDirty = false;

    void OpenPanel(ChatType type, const std::string& partner);
    void OpenPanel();
    void ClosePanel();
    bool isOpen() const;
    void RefreshTabChild();
    void RefreshContent(ChatType type, const std::string& partner, bool updateSendSelection, bool rebuildAll);
    void SetSendDropbox();
    void OnClickChatSendTypeChange(int value);
    void ApplySendTypeSelection();
    // Handler for the end of editing, attached by OpenPanel and not by Create.
    void SendChatMsgToChannel(const std::string& text);
    void SendChatting(const std::string& text);
    void ButtonInputOpen();
    void SetFullSize(bool full);
    void OnClickChangeSize();
    void LateUpdate() override;

    // A nickname cut to `units` UTF-16 units with "..." when longer.
    static std::string ShortName(const std::string& name, size_t units);

    // The window, closed, over the play screen under the parent.
    static UIDetailChatting* Create(engine::Transform* parent);
    static void RegisterMethods();

private:
    void RefreshTabMarks();
};

}  // namespace game
