#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"

namespace engine::ui {
class RectTransform;
}

namespace game {

// A text control that can keep its text from wrapping at spaces.
class CustomUIText : public engine::ui::Text {
public:
    bool m_DisableWordWrap = false;
    // With m_DisableWordWrap every space is stored as a no-break space.
    void SetText(std::string value);
    void VisitFields(engine::FieldVisitor& v) override;
};

// Sizes a text's font in percent of the screen height and places it in percent of its parent.
class UITextScale : public engine::Component {
public:
    float ratio = 10.0f;
    engine::Rect rect{0.0f, 0.0f, 100.0f, 100.0f};
    engine::Ref<engine::ui::Text> uiText;
    engine::Ref<engine::ui::RectTransform> uiRect;

    void Apply(float screenHeight);
    void Start() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    float ScreenHeight() const;
};

// The term a label's words were written from. Where two terms share their words in one language (a tab "물약"
// and an item "물약"), a language switch rewrites the label by this term rather than by its words.
class TermLabel : public engine::Component {
public:
    std::string term;
    // Writes the term's text into the label on the object and tags it; the label it wrote, or null.
    static engine::ui::Text* Write(engine::GameObject* labelObject, const std::string& term);
    void VisitFields(engine::FieldVisitor& v) override;
};

// A list row holding one text.
class UITextSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txt_message;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
