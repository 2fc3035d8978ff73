#pragma once

#include <string>

#include "engine/core/events.hpp"
#include "engine/ui/selectable.hpp"

namespace engine::ui {

class Text;
class Image;

// A single-line text input. Selecting it (a click, or ActivateInputField) starts editing: typed text and the IME's
// composition go in at the caret; Return ends editing, so does losing the selection (a click elsewhere), and
// Escape ends it with the text it had before. onEndEdit runs with the text each time editing ends.
// characterLimit counts UTF-16 units (0: no limit); a character that would pass the limit is refused whole.
class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int32_t characterLimit = 0;
    float caretBlinkRate = 0.85f;
    AuthoredEvent1<std::string> onValueChanged;
    AuthoredEvent1<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to the limit; notifies onValueChanged when the text changes.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Byte offset of the caret in text(), always at a character boundary.
    size_t caretPosition() const { return caret_; }
    const std::string& compositionString() const { return composition_; }

    void OnPointerClick(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const TextEventData& data) override;
    void OnKey(const KeyEventData& data) override;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void VisitFields(FieldVisitor& v) override;

private:
    void Insert(const std::string& utf8);
    void Assign(std::string value, bool notify);
    void UpdateDisplay();
    void UpdateCaret();
    Rect ScreenRect() const;

    std::string text_;
    std::string original_;
    std::string composition_;
    size_t caret_ = 0;
    bool focused_ = false;
    double focusTime_ = 0.0;
    Ref<Image> caretImage_;
};

}  // namespace engine::ui
