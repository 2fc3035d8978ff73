#pragma once

#include <functional>
#include <string>

#include "engine/core/math.hpp"
#include "engine/ui/layout.hpp"

namespace engine {
class GameObject;
class Object;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

struct SpriteRef;
class UIPressButton;

// The widgets every screen builds alike, placed by anchors, pivot, size and position under a parent. The screens'
// own builders add their colours and sizes on top of these.
namespace widgets {

// An empty UI object.
engine::GameObject* Area(engine::Transform* parent, const std::string& name, engine::Vector2 anchorMin,
                         engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 size,
                         engine::Vector2 position = {});
// An empty UI object anchored and pivoted at one point of its parent.
engine::GameObject* Area(engine::Transform* parent, const std::string& name, engine::Vector2 anchor,
                         engine::Vector2 size, engine::Vector2 position);
// A coloured rectangle; it takes the taps that fall on it.
engine::ui::Image* Backing(engine::Transform* parent, const std::string& name, engine::Color color,
                           engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 pivot,
                           engine::Vector2 size, engine::Vector2 position = {});
// A picture that takes no taps.
engine::ui::Image* Picture(engine::Transform* parent, const std::string& name, engine::Color color,
                           engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 pivot,
                           engine::Vector2 size, engine::Vector2 position = {});
// A white picture anchored and pivoted at one point of its parent; it takes no taps.
engine::ui::Image* Icon(engine::Transform* parent, const std::string& name, engine::Vector2 anchor,
                        engine::Vector2 size, engine::Vector2 position = {});
// A bar showing a value, anchored and pivoted at one point of its parent; it takes no drags.
engine::ui::Slider* Bar(engine::Transform* parent, const std::string& name, engine::Vector2 anchor,
                        engine::Vector2 size, engine::Vector2 position);
// A button anchored and pivoted at one point of its parent whose click calls the named method of the target (a
// stored binding, kept by copies of the tree).
engine::ui::Button* BoundButton(engine::Transform* parent, const std::string& name, const std::string& label,
                                engine::Object* target, const std::string& method, engine::Vector2 anchor,
                                engine::Vector2 size, engine::Vector2 position);
// A button labelled `label` whose click runs `onClick` (none for no action).
engine::ui::Button* Button(engine::Transform* parent, const std::string& name, const std::string& label,
                           int32_t fontSize, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                           engine::Vector2 pivot, engine::Vector2 size, engine::Vector2 position,
                           std::function<void()> onClick);
// A button labelled `label` that repeats its action while held (the caller places it and gives the action).
UIPressButton* PressButton(engine::Transform* parent, const std::string& name, const std::string& label);
// A text that takes no taps.
engine::ui::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text, int32_t fontSize,
                        engine::Color color, engine::ui::TextAnchor alignment, engine::Vector2 anchorMin,
                        engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 size,
                        engine::Vector2 position = {});
// Writes a label's text; a missing label is left alone.
void SetText(engine::ui::Text* label, std::string text);
// Shows or hides an object, touching it only when that changes (a change runs its enable or disable).
void Show(engine::GameObject* object, bool on);
// Shows the sprite of a content reference (a missing one draws as the engine's placeholder); empty clears it.
void ShowSprite(engine::ui::Image* image, const SpriteRef& sprite);
// The same for a reference a table may not have (null clears it).
void ShowSprite(engine::ui::Image* image, const SpriteRef* sprite);
// The text on a button the engine's controls made; null for none.
engine::ui::Text* ButtonLabel(engine::ui::Button* button);

}  // namespace widgets
}  // namespace game
