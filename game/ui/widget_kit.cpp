/*
 * Wraps the engine's control factories so that a widget is created, placed and given its tap
 * behaviour in one call. The fuller forms take both anchors and a pivot, and the shorter ones pass
 * a single point for all three. The builders return a pointer to the new widget, which already
 * hangs under the given parent. The helpers at the end accept null widgets, so screens can update
 * optional parts without testing them first.
 */
#include "game/ui/widget_kit.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/data/sprite_ref.hpp"
#include "game/ui/button_click_event.hpp"
#include "game/ui/press_button.hpp"

namespace game::widgets {

using engine::ui::Controls;

engine::GameObject* Area(engine::Transform* parent, const std::string& name, engine::Vector2 anchorMin,
                         engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 size,
                         engine::Vector2 position) {
    engine::GameObject* go = Controls::CreateUIObject(name, parent);
    Controls::Place(go, anchorMin, anchorMax, pivot, size, position);
    return go;
}

// One point serves as both anchors and the pivot, so the position is an offset between matching
// corners: anchor {1, 1} with position {-10, -72} puts the object's top right corner 10 units left
// of and 72 below the parent's.
engine::GameObject* Area(engine::Transform* parent, const std::string& name, engine::Vector2 anchor,
                         engine::Vector2 size, engine::Vector2 position) {
    return Area(parent, name, anchor, anchor, anchor, size, position);
}

engine::ui::Image* Backing(engine::Transform* parent, const std::string& name, engine::Color color,
                           engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 pivot,
                           engine::Vector2 size, engine::Vector2 position) {
    engine::ui::Image* image = Controls::CreateImage(parent, name, color);
    Controls::Place(image->gameObject(), anchorMin, anchorMax, pivot, size, position);
    return image;
}

// Differs from Backing in the raycast flag alone: with it off, a tap goes on to whatever lies
// behind the picture.
engine::ui::Image* Picture(engine::Transform* parent, const std::string& name, engine::Color color,
                           engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 pivot,
                           engine::Vector2 size, engine::Vector2 position) {
    engine::ui::Image* image = Backing(parent, name, color, anchorMin, anchorMax, pivot, size, position);
    image->raycastTarget = false;
    return image;
}

engine::ui::Image* Icon(engine::Transform* parent, const std::string& name, engine::Vector2 anchor,
                        engine::Vector2 size, engine::Vector2 position) {
    return Picture(parent, name, engine::Color::white(), anchor, anchor, anchor, size, position);
}

engine::ui::Slider* Bar(engine::Transform* parent, const std::string& name, engine::Vector2 anchor,
                        engine::Vector2 size, engine::Vector2 position) {
    engine::ui::Slider* slider = Controls::CreateSlider(parent, name);
    Controls::Place(slider->gameObject(), anchor, anchor, anchor, size, position);
    // Stops the player's input from moving the bar; code still sets its value.
    slider->SetInteractable(false);
    return slider;
}

// The method is given as a string, so renaming it on the target means changing the callers'
// strings too; the compiler does not notice a mismatch.
engine::ui::Button* BoundButton(engine::Transform* parent, const std::string& name, const std::string& label,
                                engine::Object* target, const std::string& method, engine::Vector2 anchor,
                                engine::Vector2 size, engine::Vector2 position) {
    engine::ui::Button* button = ButtonClickEvent::CreateButton(parent, name, label, target, method.c_str());
    Controls::Place(button->gameObject(), anchor, anchor, anchor, size, position);
    return button;
}

engine::ui::Button* Button(engine::Transform* parent, const std::string& name, const std::string& label,
                           int32_t fontSize, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                           engine::Vector2 pivot, engine::Vector2 size, engine::Vector2 position,
                           std::function<void()> onClick) {
    engine::ui::ControlStyle style;
    style.fontSize = fontSize;
    engine::ui::Button* button = Controls::CreateButton(parent, name, label, style);
    Controls::Place(button->gameObject(), anchorMin, anchorMax, pivot, size, position);
    // An empty std::function throws when it is called, so none is registered and the button simply
    // does nothing.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    return button;
}

// Both components sit on the button's own object. The press component is returned instead of the
// button, and the caller reaches the object through it for placing.
UIPressButton* PressButton(engine::Transform* parent, const std::string& name, const std::string& label) {
    engine::ui::Button* button = Controls::CreateButton(parent, name, label);
    button->gameObject()->AddComponent<ButtonClickEvent>()->button = button;
    return button->gameObject()->AddComponent<UIPressButton>();
}

engine::ui::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text, int32_t fontSize,
                        engine::Color color, engine::ui::TextAnchor alignment, engine::Vector2 anchorMin,
                        engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 size,
                        engine::Vector2 position) {
    engine::ui::Text* label = Controls::CreateText(parent, name, text, fontSize, color, alignment);
    Controls::Place(label->gameObject(), anchorMin, anchorMax, pivot, size, position);
    label->raycastTarget = false;
    return label;
}

void SetText(engine::ui::Text* label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// Compares the object's own flag, not whether it is visible on screen: a child switched on under a
// hidden parent counts as on and is left alone.
void Show(engine::GameObject* object, bool on) {
    if (object && object->activeSelf() != on) object->SetActive(on);
}

// Forwards the address for the length of this call, which lets both overloads share one path.
void ShowSprite(engine::ui::Image* image, const SpriteRef& sprite) { ShowSprite(image, &sprite); }

void ShowSprite(engine::ui::Image* image, const SpriteRef* sprite) {
    if (image) image->SetSprite(SpriteOf(sprite));
}

// Finds the label by the child name "Text", so renaming that child makes the lookup fail. A null
// button, a missing child and a child without a Text component all give null, which SetText above
// accepts.
engine::ui::Text* ButtonLabel(engine::ui::Button* button) {
    engine::Transform* label = button ? button->transform()->Find("Text") : nullptr;
    return label ? label->gameObject()->GetComponent<engine::ui::Text>() : nullptr;
}

}  // namespace game::widgets
