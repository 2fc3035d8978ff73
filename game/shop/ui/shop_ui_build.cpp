#include "game/shop/ui/shop_ui_build.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/ui/widget_kit.hpp"

namespace game::shop_ui {

using engine::ui::Controls;

engine::GameObject* Box(engine::Transform* parent, const std::string& name, engine::Vector2 anchor,
                        engine::Vector2 size, engine::Vector2 offset, engine::Color color) {
    return widgets::Backing(parent, name, color, anchor, anchor, anchor, size, offset)->gameObject();
}

engine::GameObject* Fill(engine::Transform* parent, const std::string& name, engine::Color color) {
    return widgets::Backing(parent, name, color, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0})->gameObject();
}

engine::ui::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text, int32_t size,
                        engine::Vector2 anchor, engine::Vector2 boxSize, engine::Vector2 offset, engine::Color color) {
    return widgets::Label(parent, name, text, size, color, engine::ui::TextAnchor::MiddleCenter, anchor, anchor, anchor,
                          boxSize, offset);
}

engine::ui::Button* Press(engine::Transform* parent, const std::string& name, const std::string& label,
                          engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 offset,
                          std::function<void()> onClick) {
    engine::ui::ControlStyle style;
    engine::ui::Button* button = Controls::CreateButton(parent, name, label, style);
    Controls::Place(button->gameObject(), anchor, anchor, anchor, size, offset);
    if (onClick) button->onClick.AddListener(std::move(onClick));
    return button;
}

}  // namespace game::shop_ui
