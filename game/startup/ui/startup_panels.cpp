/*
 * Makes the start-up screens' widgets by handing fixed anchors, colours and font sizes to the
 * shared widget kit and UI controls. Apart from the full-screen one, each is anchored and pivoted
 * at its parent's centre, so a position is the offset of the widget's middle from there. Button
 * captions and input placeholders arrive as terms and are translated here, while label text is
 * shown as given.
 */
#include "game/startup/ui/startup_panels.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/ui/widget_kit.hpp"

namespace game::startup_ui {

using engine::ui::Controls;

engine::GameObject* Panel(engine::Transform* parent, const std::string& name, engine::Vector2 size, engine::Color color,
                          bool visible) {
    engine::ui::Image* image = widgets::Backing(parent, name, color, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
    // A see-through holder must not hide what lies under it from the pointer.
    image->raycastTarget = color.a > 0;
    // Visibility is the object's active state: a panel made hidden is shown by SetActive(true) on
    // the object returned.
    image->gameObject()->SetActive(visible);
    return image->gameObject();
}

// Anchors on opposite corners with a zero size make it cover its parent at whatever size that has.
engine::GameObject* Screen(engine::Transform* parent, const std::string& name, engine::Color color, bool visible) {
    engine::ui::Image* image = widgets::Backing(parent, name, color, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    image->raycastTarget = color.a > 0;
    image->gameObject()->SetActive(visible);
    return image->gameObject();
}

engine::ui::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text, int fontSize,
                        engine::Vector2 position, engine::Vector2 size) {
    // The kit takes size before position, the reverse of this function's own order. Both are
    // Vector2, so swapping them would still compile.
    return widgets::Label(parent, name, text, fontSize, engine::Color(0.96f, 0.96f, 0.96f, 1),
                          engine::ui::TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size,
                          position);
}

engine::ui::Button* Button(engine::Transform* parent, const std::string& name, const std::string& term,
                           engine::Vector2 position, const std::function<void()>& onClick, engine::Vector2 size) {
    return widgets::Button(parent, name, GameUtil::GetLocalizedText(term), 26, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                           size, position, onClick);
}

engine::ui::InputField* Input(engine::Transform* parent, const std::string& name, const std::string& placeholderTerm,
                              engine::Vector2 position, int characterLimit) {
    engine::ui::ControlStyle style;
    style.fontSize = 26;
    engine::ui::InputField* input =
        Controls::CreateInputField(parent, name, GameUtil::GetLocalizedText(placeholderTerm), style);
    Controls::Place(input->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {420, 64}, position);
    // The limit bounds the text, not the box, which stays 420 x 64 for every caller.
    input->characterLimit = characterLimit;
    return input;
}

}  // namespace game::startup_ui
