/*
 * Thin wrappers that give the shop's screens one short way to place boxes, labels and buttons.
 * Each passes a single anchor point on as both anchors and the pivot, except Fill, which spans the
 * parent. NameLabel builds on Label and adds the shrinking text.
 */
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

// The one point fixes both ends: with anchor {0.5, 1} the box's top centre sits at the parent's
// top centre, and an offset of {0, -18} moves it 18 down.
engine::GameObject* Box(engine::Transform* parent, const std::string& name, engine::Vector2 anchor,
                        engine::Vector2 size, engine::Vector2 offset, engine::Color color) {
    return widgets::Backing(parent, name, color, anchor, anchor, anchor, size, offset)->gameObject();
}

engine::GameObject* Fill(engine::Transform* parent, const std::string& name, engine::Color color) {
    // With the anchors at opposite corners the size counts relative to the parent, so {0, 0} means
    // exactly as large.
    return widgets::Backing(parent, name, color, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0})->gameObject();
}

engine::ui::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text, int32_t size,
                        engine::Vector2 anchor, engine::Vector2 boxSize, engine::Vector2 offset, engine::Color color) {
    return widgets::Label(parent, name, text, size, color, engine::ui::TextAnchor::MiddleCenter, anchor, anchor, anchor,
                          boxSize, offset);
}

engine::ui::Text* NameLabel(engine::Transform* parent, int32_t size, int32_t minSize, engine::Vector2 anchor,
                            engine::Vector2 boxSize, engine::Vector2 offset) {
    engine::ui::Text* name = Label(parent, "txt_name", "", size, anchor, boxSize, offset);
    name->resizeTextForBestFit = true;
    name->resizeTextMinSize = minSize;
    // The requested size is the upper limit, so a short name is not blown up to fill its box.
    name->resizeTextMaxSize = size;
    return name;
}

engine::ui::Button* Press(engine::Transform* parent, const std::string& name, const std::string& label,
                          engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 offset,
                          std::function<void()> onClick) {
    return widgets::Button(parent, name, label, engine::ui::ControlStyle{}.fontSize, anchor, anchor, anchor, size,
                           offset, std::move(onClick));
}

}  // namespace game::shop_ui
