#pragma once

#include <functional>
#include <string>

#include "engine/core/math.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace engine::ui

// The building blocks the social windows share, on the 720 x 1280 play screen: a window frame with its title and
// close button, a row background, a label placed from the top left, a button and a scroll area.
namespace game::social_ui {

inline const engine::Color kFrame{0.12f, 0.14f, 0.18f, 0.97f};
inline const engine::Color kRow{0.2f, 0.23f, 0.28f, 1.0f};
inline const engine::Color kTitle{1.0f, 0.73f, 0.0f, 1.0f};

// A centred window of the given size, hidden, with its title and a close button at the top right.
engine::GameObject* Window(engine::Transform* parent, const std::string& name, engine::Vector2 size,
                           const std::string& title, const std::function<void()>& onClose);
// An element placed by its top-left corner relative to the parent's top-left corner.
engine::ui::Text* TopLeftLabel(engine::Transform* parent, const std::string& name, const std::string& text, int size,
                               engine::Vector2 at, engine::Vector2 box);
engine::ui::Button* TopLeftButton(engine::Transform* parent, const std::string& name, const std::string& term,
                                  engine::Vector2 at, engine::Vector2 box, const std::function<void()>& onClick);
engine::ui::Image* TopLeftImage(engine::Transform* parent, const std::string& name, engine::Color color,
                                engine::Vector2 at, engine::Vector2 box);
engine::ui::ScrollRect* TopLeftScroll(engine::Transform* parent, const std::string& name, engine::Vector2 at,
                                      engine::Vector2 box);
// An inactive row template of the given size with its background.
engine::GameObject* RowTemplate(engine::Transform* parent, const std::string& name, engine::Vector2 box);

}  // namespace game::social_ui
