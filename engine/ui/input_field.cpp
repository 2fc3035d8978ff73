/*
 * Edits a single line of text from key, text and IME events and shows it through a Text, a
 * placeholder and a caret image. Focus follows selection: selecting or clicking leads to
 * ActivateInputField, while Return, Escape, deselecting and disabling lead to
 * DeactivateInputField. The committed text is UTF-8 in text_, and caret_ is a byte offset into it
 * that must lie on a code point boundary. An IME composition is kept apart and merged for display
 * alone. Edits refresh the display at once, and the caret is placed in LateUpdate.
 */
#include "engine/ui/input_field.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/utf.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {

namespace {
// Byte offset of the code point before `pos`.
size_t PreviousBoundary(const std::string& s, size_t pos) {
    // Continuation bytes have the form 10xxxxxx and are stepped over: from the end of a two-byte
    // character at offset 2, p goes from 1 to 0.
    if (pos == 0) return 0;
    size_t p = pos - 1;
    while (p > 0 && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80) --p;
    return p;
}

size_t NextBoundary(const std::string& s, size_t pos) {
    if (pos >= s.size()) return s.size();
    size_t p = pos;
    // Called for its side effect of moving p past the code point; the decoded value is not needed.
    DecodeUtf8(s, p);
    return p;
}

bool Allowed(char32_t c) { return c >= 0x20 && c != 0x7F && c != 0x2028 && c != 0x2029; }
}  // namespace

void InputField::Awake() {
    Selectable::Awake();
    if (Text* t = textComponent.get()) t->supportRichText = false;
    // Passes the stored text through the filter and the limit, since VisitFields can write it
    // directly. Listeners are not told.
    Assign(text_, false);
    UpdateDisplay();
}

void InputField::Assign(std::string value, bool notify) {
    // Line breaks and control characters have no place in a single line.
    std::string clean;
    clean.reserve(value.size());
    for (char32_t c : CodePoints(value))
        if (Allowed(c)) AppendUtf8(clean, c);
    // The limit counts UTF-16 units, so a character outside the basic plane, such as most emoji,
    // uses two.
    if (characterLimit > 0) clean = TruncateUtf16(clean, static_cast<size_t>(characterLimit));
    // Compared after cleaning: assigning "a", a line break and "b" over "ab" is no change and
    // notifies nobody.
    bool changed = clean != text_;
    text_ = std::move(clean);
    caret_ = text_.size();
    UpdateDisplay();
    if (changed && notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string value) { Assign(std::move(value), true); }
void InputField::SetTextWithoutNotify(std::string value) { Assign(std::move(value), false); }

void InputField::Insert(const std::string& utf8) {
    std::string add;
    size_t units = Utf16Length(text_);
    for (char32_t c : CodePoints(utf8)) {
        if (!Allowed(c)) continue;
        // Stops at the first character that does not fit instead of skipping it, so what goes in
        // is an unbroken start of the input. With a limit of 5 and 4 units used, an emoji ends the
        // insertion even if a single letter follows.
        if (characterLimit > 0 && units + Utf16Units(c) > static_cast<size_t>(characterLimit)) break;
        units += Utf16Units(c);
        AppendUtf8(add, c);
    }
    if (add.empty()) return;
    caret_ = std::min(caret_, text_.size());
    text_.insert(caret_, add);
    caret_ += add.size();
    UpdateDisplay();
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (!IsActive() || !IsInteractable()) return;
    EventSystem* es = eventSystem();
    // The nested call finds this object selected and does the work, so the outer one returns on
    // focused_. After Return the field can be selected yet unfocused; a click then skips this
    // block and starts editing directly.
    if (es && es->currentSelectedGameObject() != gameObject()) {
        // Selecting calls back into OnSelect, which activates.
        es->SetSelectedGameObject(gameObject());
        if (focused_) return;
    }
    if (focused_) return;
    focused_ = true;
    // Kept so that Escape can restore it.
    original_ = text_;
    composition_.clear();
    caret_ = text_.size();
    focusTime_ = Time::unscaledTime();
    if (UISystem* ui = UISystem::Of(scene()))
        if (TextInputService* input = ui->textInputService()) input->Start(ScreenRect());
    UpdateDisplay();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the callback, so an end of editing is reported once: when Return is followed
    // by a deselect, the second call stops at the guard above.
    focused_ = false;
    composition_.clear();
    if (UISystem* ui = UISystem::Of(scene()))
        if (TextInputService* input = ui->textInputService()) input->Stop();
    UpdateDisplay();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    ActivateInputField();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
    Selectable::OnDeselect();
}

void InputField::OnDisable() {
    // Ends editing before the component goes down, so text input is stopped and onEndEdit still
    // receives the text.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnTextInput(const TextEventData& data) {
    if (!focused_) return;
    // Committed text replaces the running composition; an event without text updates the
    // composition, and an empty one clears it.
    if (!data.text.empty()) {
        composition_.clear();
        Insert(data.text);
    } else {
        composition_ = data.composition;
    }
    focusTime_ = Time::unscaledTime();
    // Needed even after Insert, which returns without refreshing if the filter or the limit leaves
    // nothing to add, while the composition has already been cleared.
    UpdateDisplay();
}

void InputField::OnKey(const KeyEventData& data) {
    if (!focused_) return;
    // While the IME composes, keys belong to it.
    if (!composition_.empty()) return;
    // Restarts the blink, so the caret is visible right after a key.
    focusTime_ = Time::unscaledTime();
    switch (data.key) {
        case UiKey::Backspace:
            if (caret_ > 0) {
                size_t from = PreviousBoundary(text_, caret_);
                text_.erase(from, caret_ - from);
                caret_ = from;
                UpdateDisplay();
                onValueChanged.Invoke(text_);
            }
            break;
        case UiKey::Delete:
            if (caret_ < text_.size()) {
                size_t to = NextBoundary(text_, caret_);
                text_.erase(caret_, to - caret_);
                UpdateDisplay();
                onValueChanged.Invoke(text_);
            }
            break;
        case UiKey::Left:
            // Moving the caret changes no text, so no refresh is needed; LateUpdate picks up the
            // new offset.
            caret_ = PreviousBoundary(text_, caret_);
            break;
        case UiKey::Right:
            caret_ = NextBoundary(text_, caret_);
            break;
        case UiKey::Home:
            caret_ = 0;
            break;
        case UiKey::End:
            caret_ = text_.size();
            break;
        case UiKey::Return:
        case UiKey::KeypadEnter:
            DeactivateInputField();
            break;
        case UiKey::Escape: {
            bool changed = text_ != original_;
            text_ = original_;
            caret_ = text_.size();
            // Listeners hear of the restored text first, and then onEndEdit reports the same
            // value. DeactivateInputField refreshes the display.
            if (changed) onValueChanged.Invoke(text_);
            DeactivateInputField();
            break;
        }
        default:
            break;
    }
}

Rect InputField::ScreenRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    auto c = rt->GetWorldCorners();
    return Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
}

void InputField::UpdateDisplay() {
    Text* t = textComponent.get();
    if (t) {
        std::string shown = text_;
        // The composition goes in at the caret of a copy, so text_ and its listeners do not see it
        // until it is committed.
        if (focused_ && !composition_.empty()) shown.insert(std::min(caret_, shown.size()), composition_);
        t->SetText(std::move(shown));
    }
    // Hidden during composition too, when text_ may still be empty but letters are already
    // showing.
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty() && composition_.empty());
}

void InputField::UpdateCaret() {
    Text* t = textComponent.get();
    if (!t) return;
    Image* caret = caretImage_.get();
    if (!focused_) {
        if (caret && caret->gameObject()->activeSelf()) caret->gameObject()->SetActive(false);
        return;
    }
    // Made on the first focused frame and then reused. It sits under the text but is ignored by
    // layout, and it takes no raycasts, so clicks on it still reach the field.
    if (!caret) {
        GameObject* go = scene()->CreateGameObject("Caret", t->transform());
        go->AddComponent<RectTransform>();
        go->AddComponent<LayoutElement>()->ignore = true;
        caret = go->AddComponent<Image>();
        caret->raycastTarget = false;
        caretImage_ = caret;
    }
    RectTransform* textRect = t->rectTransform();
    RectTransform* caretRect = caret->rectTransform();
    if (!textRect || !caretRect) return;
    Rect r = textRect->rect();
    // Includes the composition, so the caret stands after the letters being composed.
    std::string before = text_.substr(0, std::min(caret_, text_.size())) + composition_;
    float full = t->MeasurePlainWidth(t->text());
    float prefix = t->MeasurePlainWidth(before);
    int anchor = static_cast<int>(t->alignment);
    // The alignment is a three by three grid counted row by row from the upper left. Value 4 gives
    // column 1 and row 1, so both factors are 0.5; the integer division is intended.
    float fx = (anchor % 3) * 0.5f;
    float fy = (anchor / 3) * 0.5f;
    float height = static_cast<float>(t->fontSize) * 1.2f;
    // Start of the aligned line plus the width before the caret: centred in a width of 200, with
    // 80 of text and 30 before the caret, it lands 60 + 30 = 90 from the left edge.
    float x = r.xMin() + (r.width - full) * fx + prefix;
    float top = r.yMax() - (r.height - height) * fy;
    caretRect->SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
    caretRect->SetPivot(Vector2(0.0f, 1.0f));
    caretRect->SetSizeDelta(Vector2(2.0f, height));
    // Anchored at the centre of the text's rectangle.
    Vector2 centre = r.center();
    caretRect->SetAnchoredPosition(Vector2(x - centre.x, top - centre.y));
    caret->color = t->color;
    double phase = std::fmod(Time::unscaledTime() - focusTime_, static_cast<double>(caretBlinkRate));
    // The rate is the length of a whole cycle in seconds, visible for the first half. At zero fmod
    // gives no usable number, but the first test already decides for a steady caret.
    bool visible = caretBlinkRate <= 0.0f || phase < caretBlinkRate * 0.5;
    caret->SetEnabled(visible);
    if (!caret->gameObject()->activeSelf()) caret->gameObject()->SetActive(true);
}

void InputField::LateUpdate() { UpdateCaret(); }

void InputField::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("textComponent", textComponent);
    v.Field("placeholder", placeholder);
    v.Field("characterLimit", characterLimit);
    v.Field("caretBlinkRate", caretBlinkRate);
    v.Field("text", text_);
    v.Field("onValueChanged", onValueChanged);
    v.Field("onEndEdit", onEndEdit);
}

}  // namespace engine::ui
