/*
 * Text components that work out what a label holds: its words with spaces swapped, its words
 * looked up from a term, or its font size and anchors taken from the screen height and
 * percentages. UITextScale finds its text and rect in Start and applies the sizes again on every
 * update, while the other text is written only when a caller asks.
 */
#include "game/ui/text_controls.hpp"

#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/data/game_util.hpp"

namespace game {

void CustomUIText::SetText(std::string value) {
    if (m_DisableWordWrap) {
        std::string out;
        // A space grows from one byte to two, so the extra quarter covers text with up to one
        // space in four bytes; beyond that the string just grows again.
        out.reserve(value.size() + value.size() / 4);
        for (char c : value) {
            // Going byte by byte is sound in UTF-8, since the byte of a space never occurs inside
            // a longer character.
            if (c == ' ')
                out += "\xC2\xA0";
            else
                out += c;
        }
        value = std::move(out);
    }
    Text::SetText(std::move(value));
}

void CustomUIText::VisitFields(engine::FieldVisitor& v) {
    Text::VisitFields(v);
    v.Field("m_DisableWordWrap", m_DisableWordWrap);
}

engine::ui::Text* TermLabel::Write(engine::GameObject* labelObject, const std::string& term) {
    auto* label = labelObject ? labelObject->GetComponent<engine::ui::Text>() : nullptr;
    if (!label) return nullptr;
    auto* tag = labelObject->GetComponent<TermLabel>();
    // An existing tag is reused, so writing a label again replaces its term instead of stacking a
    // second tag.
    if (!tag) tag = labelObject->AddComponent<TermLabel>();
    tag->term = term;
    label->SetText(GameUtil::GetLocalizedText(term));
    return label;
}

void TermLabel::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("term", term);
}

float UITextScale::ScreenHeight() const {
    // Without a UI system the height is 0, which makes the font size 0 as well.
    if (auto* system = engine::ui::UISystem::Of(scene())) return system->screenSize().y;
    return 0.0f;
}

void UITextScale::Apply(float screenHeight) {
    // Rounds down to whole units: a ratio of 3 on a height of 1080 gives 32.4, so 32.
    if (uiText) uiText->fontSize = static_cast<int32_t>(std::floor(ratio / 100.0f * screenHeight));
    // The rect is in percent: x 10 and width 50 put the anchors at 0.1 and 0.6.
    if (uiRect)
        uiRect->SetAnchors({rect.x / 100.0f, rect.y / 100.0f},
                           {(rect.x + rect.width) / 100.0f, (rect.y + rect.height) / 100.0f});
}

void UITextScale::Start() {
    uiText = GetComponent<engine::ui::Text>();
    uiRect = GetComponent<engine::ui::RectTransform>();
    Apply(ScreenHeight());
}

// Repeated so that a changed screen height is followed; a font size set elsewhere lasts only until
// the next update.
void UITextScale::Update() { Apply(ScreenHeight()); }

void UITextScale::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("ratio", ratio);
    v.Struct("rect", [this](engine::FieldVisitor& f) {
        f.Field("x", rect.x);
        f.Field("y", rect.y);
        f.Field("width", rect.width);
        f.Field("height", rect.height);
    });
}

void UITextSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("txt_message", txt_message);
}

}  // namespace game
