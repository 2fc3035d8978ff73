#pragma once

#include <string>

#include "engine/core/math.hpp"

namespace engine {
class GameObject;
class Object;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class UIPressButton;

// Builders the crafting, mixing and collection popups share on the portrait screen.
namespace crafting_layout {

struct Window {
    engine::GameObject* panel = nullptr;  // the dimmed cover, shown and hidden as the popup
    engine::Transform* frame = nullptr;   // the window in its middle
};

// A popup root filling `parent`, its dimmed cover (hidden) and a window of `size` in the middle with a title and
// a close button calling `closeMethod` on `target`.
Window MakeWindow(engine::Transform* parent, engine::GameObject* root, engine::Vector2 size, const std::string& title,
                  engine::Object* target, const char* closeMethod);
// An image that takes no taps, anchored at its top centre.
engine::ui::Image* Icon(engine::Transform* parent, const char* name, engine::Vector2 anchor, engine::Vector2 size,
                        engine::Vector2 position);
// A button that repeats its action while held; its click does nothing else.
UIPressButton* PressButton(engine::Transform* parent, const char* name, const std::string& label,
                           engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 position);
// A dark cover lying over a button (a later sibling placed alike), which takes its taps.
engine::GameObject* DisableCover(engine::Transform* parent, const char* name, engine::Vector2 anchor,
                                 engine::Vector2 size, engine::Vector2 position);

}  // namespace crafting_layout
}  // namespace game
