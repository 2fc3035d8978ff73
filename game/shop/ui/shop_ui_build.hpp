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
class Text;
}  // namespace engine::ui

namespace game {

// Small builders the shop's screens share: each makes one placed control under a parent.
namespace shop_ui {

inline constexpr engine::Color kPanelColor{0.13f, 0.15f, 0.19f, 0.97f};
inline constexpr engine::Color kSlotColor{0.22f, 0.25f, 0.31f, 1.0f};
inline constexpr engine::Color kDimColor{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr engine::Color kOnColor{1.0f, 0.73f, 0.0f, 1.0f};
inline constexpr engine::Color kOffColor{0.35f, 0.38f, 0.45f, 1.0f};

// A rectangle of the parent: anchors and pivot at (ax, ay), the given size and offset.
engine::GameObject* Box(engine::Transform* parent, const std::string& name, engine::Vector2 anchor,
                        engine::Vector2 size, engine::Vector2 offset, engine::Color color);
// A box stretched over the whole parent.
engine::GameObject* Fill(engine::Transform* parent, const std::string& name, engine::Color color);
engine::ui::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text, int32_t size,
                        engine::Vector2 anchor, engine::Vector2 boxSize, engine::Vector2 offset,
                        engine::Color color = engine::Color::white());
// A row's name, made smaller down to minSize where its box holds it no other way, so that it always shows whole.
engine::ui::Text* NameLabel(engine::Transform* parent, int32_t size, int32_t minSize, engine::Vector2 anchor,
                            engine::Vector2 boxSize, engine::Vector2 offset);
engine::ui::Button* Press(engine::Transform* parent, const std::string& name, const std::string& label,
                          engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 offset,
                          std::function<void()> onClick);

}  // namespace shop_ui
}  // namespace game

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "game/ui/widget_kit.hpp"

namespace game::shop_ui {

// Makes the parent show exactly n rows of kind Row: rows are built by `build` while there are too few, the first n
// are shown and any further ones hidden for later use. Answers the shown rows in child order.
template <typename Row, typename Build>
std::vector<Row*> EnsureRows(engine::Transform* parent, size_t n, Build&& build) {
    std::vector<Row*> rows;
    if (!parent) return rows;
    for (int i = 0; i < parent->childCount(); ++i)
        if (Row* row = parent->GetChild(i)->gameObject()->template GetComponent<Row>()) rows.push_back(row);
    while (rows.size() < n) rows.push_back(build(parent));
    for (size_t i = 0; i < rows.size(); ++i) widgets::Show(rows[i]->gameObject(), i < n);
    rows.resize(n);
    return rows;
}

}  // namespace game::shop_ui
