#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/data/dialogue_request.hpp"

namespace engine {
class GameObject;
class Transform;
struct Sprite;
}  // namespace engine

namespace game {

struct DialogueInfo;
class UISpritePivotSetter;

// A choice row as shown, read from its node ("-" and final when the node is missing).
struct DialogueChoiceRow {
    std::string text;
    bool isLast = true;
    int32_t eventIndex = 0;
    std::vector<int32_t> nextKeys;
};

// One choice button: the plain look, or the look with a second button that shows the outcome first.
class UIDialogueSlot : public engine::Component {
public:
    engine::Ref<engine::GameObject> obj_default;
    engine::Ref<engine::ui::Text> txt_default;
    engine::Ref<engine::GameObject> obj_detail;
    engine::Ref<engine::ui::Text> txt_detail;
    engine::Ref<engine::ui::Button> btn_default;
    std::function<void(int32_t)> onSelect;
    std::function<void(int32_t)> onDetail;
    int32_t index = 0;

    void SetDefaultSlot(int32_t index, const std::string& text, std::function<void(int32_t)> onSelect);
    void SetDetailSlot(int32_t index, const std::string& text, std::function<void(int32_t)> onSelect,
                       std::function<void(int32_t)> onDetail);
    engine::ui::Button* GetButtonComponent() const { return btn_default.get(); }
    void OnClickSlot();
    void OnClickDetail();
    void VisitFields(engine::FieldVisitor& v) override;
};

// The conversation window: a title, an optional animated portrait, lines typed out one character at a time, then
// a column of choices. It walks the dialogue graph as the player taps and reports a final node's event to the
// caller's handler; what the event means is the caller's business.
class UIDialogue : public engine::Component {
public:
    static constexpr int32_t startSelectIndex = DialogueRequest::startSelectIndex;
    static constexpr float typingInterval = 0.05f;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> txt_title;
    engine::Ref<engine::GameObject> obj_closeButton;
    engine::Ref<engine::ui::Image> img_preview;
    engine::Ref<UISpritePivotSetter> pivotSetter;
    engine::Ref<engine::GameObject> obj_preview;
    engine::Ref<engine::ui::Text> txt_message;
    engine::Ref<engine::Transform> slotContent;
    engine::Ref<UIDialogueSlot> originalSlot;
    engine::Ref<engine::GameObject> obj_skipButton;

    bool isOpen = false;
    DialogueRequest request;
    std::optional<DialogueEntry> selectedEntry;
    const DialogueInfo* currentDialogue = nullptr;
    bool hasChoices = false;
    bool canClose = false;
    std::vector<std::string> pages;
    int32_t pageIndex = 0;
    int32_t typedCount = 0;
    float typingTimer = 0;
    bool pageFinished = true;
    std::vector<const engine::Sprite*> previewSprites;
    int32_t previewFrame = 0;
    float previewTimer = 0;
    float previewFrameTime = 0;
    bool previewPlaying = false;
    std::vector<engine::Ref<UIDialogueSlot>> slots;
    std::string lastStringKey;

    void OpenNpc(const std::string& title, DialogueRequest request, std::vector<const engine::Sprite*> portrait,
                 float idleTime, bool canClose, bool typing);
    void OpenProp(const std::string& title, DialogueRequest request, bool canClose);
    void OpenEmpty(DialogueRequest request, bool canClose);
    void Refresh(const DialogueInfo& node);
    void RestartDialogue();
    void Close();
    void ExitButtonClose();
    void SetActiveCancelButton(bool on);
    UIDialogueSlot* GetDialogueSlot(int32_t index) const;
    bool IsShow() const { return isOpen; }
    // The text the message area shows now.
    const std::string& ShownMessage() const;

    void OnClickSkip();
    void OnClickSelectButton(int32_t row);
    void OnClickDetailButton(int32_t row);

    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

    // Builds the window, closed, under the UI root; its buttons are bound to its own handlers.
    static UIDialogue* Create(engine::Transform* parent);
    static void RegisterMethods();

private:
    void OpenRequest(const std::string& title, DialogueRequest request, bool canClose, bool typing);
    void StartPages(const std::vector<std::string>& terms, bool typing);
    void StartTypingLine();
    void FinishLine();
    void TypeStep();
    void OnCompletedCurrentPage();
    void BuildChoiceSlots(const std::vector<DialogueChoiceRow>& rows);
    void ClearSlots();
    void ShowText(std::string text);
    const std::string& CurrentLine() const;
    void UpdatePreview(float dt);
    static DialogueChoiceRow RowOf(int32_t key);
};

}  // namespace game
