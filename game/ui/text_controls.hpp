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

// A list row holding one text.
class UITextSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txt_message;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
