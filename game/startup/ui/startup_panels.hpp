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
class InputField;
class Text;
}  // namespace engine::ui

namespace game::startup_ui {

// The building blocks of the start-up screens, laid out on a 1280 x 720 reference canvas: a centred panel of a
// given size (hidden unless shown), a label, and a button whose label is a localised term.
engine::GameObject* Panel(engine::Transform* parent, const std::string& name, engine::Vector2 size,
                          engine::Color color = {0.10f, 0.12f, 0.16f, 0.94f}, bool visible = false);
// Full-screen panel.
engine::GameObject* Screen(engine::Transform* parent, const std::string& name, engine::Color color, bool visible);
engine::ui::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text, int fontSize,
                        engine::Vector2 position, engine::Vector2 size);
engine::ui::Button* Button(engine::Transform* parent, const std::string& name, const std::string& term,
                           engine::Vector2 position, const std::function<void()>& onClick,
                           engine::Vector2 size = {240, 64});
engine::ui::InputField* Input(engine::Transform* parent, const std::string& name, const std::string& placeholderTerm,
                              engine::Vector2 position, int characterLimit);

}  // namespace game::startup_ui
