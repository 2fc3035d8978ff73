/*
 * Builds the common pieces of the crafting popups from the shared widget helpers, fixing their
 * anchors, pivots and colours so that callers supply just names, sizes and positions. MakeWindow
 * comes first for a popup, since its frame is the natural parent for the pieces the other builders
 * make.
 */
#include "game/crafting/ui/crafting_layout.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/ui/press_button.hpp"
#include "game/ui/widget_kit.hpp"

namespace game::crafting_layout {

using engine::ui::Controls;
using engine::ui::TextAnchor;

Window MakeWindow(engine::Transform*, engine::GameObject* root, engine::Vector2 size, const std::string& title,
                  engine::Object* target, const char* closeMethod) {
    Window w;
    engine::ui::Image* shade = PanelLayout::Panel(root->transform(), "panel", engine::Color(0, 0, 0, 0.6f));
    // The window is built beneath the shade, so switching this one object shows or hides both
    // while the root stays as it is.
    w.panel = shade->gameObject();
    engine::ui::Image* frame = widgets::Backing(shade->transform(), "window", PanelLayout::Frame, {0.5f, 0.5f},
                                                {0.5f, 0.5f}, {0.5f, 0.5f}, size, {0, 0});
    w.frame = frame->transform();
    // Stretched along the top edge, so the width of -140 leaves 70 free on each side. The close
    // button reaches 66 in from the right (56 wide, 10 inset), so the title stays clear of it.
    widgets::Label(w.frame, "txt_title", title, 28, PanelLayout::Accent, TextAnchor::MiddleCenter, {0, 1}, {1, 1},
                   {0.5f, 1}, {-140, 52}, {0, -10});
    engine::ui::Button* close = PanelLayout::Button(w.frame, "btn_close", "X", target, closeMethod, 24);
    Controls::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {56, 48}, {-10, -10});
    w.panel->SetActive(false);
    return w;
}

// The pivot is at the top, so position sets the upper edge and a taller icon grows downwards.
engine::ui::Image* Icon(engine::Transform* parent, const char* name, engine::Vector2 anchor, engine::Vector2 size,
                        engine::Vector2 position) {
    return widgets::Picture(parent, name, engine::Color(1, 1, 1, 1), anchor, anchor, {0.5f, 1}, size, position);
}

UIPressButton* PressButton(engine::Transform* parent, const char* name, const std::string& label,
                           engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 position) {
    UIPressButton* press = widgets::PressButton(parent, name, label);
    Controls::Place(press->gameObject(), anchor, anchor, {0.5f, 0.5f}, size, position);
    return press;
}

// Shares PressButton's centre pivot, so passing the same anchor, size and position covers that
// button exactly.
engine::GameObject* DisableCover(engine::Transform* parent, const char* name, engine::Vector2 anchor,
                                 engine::Vector2 size, engine::Vector2 position) {
    return widgets::Backing(parent, name, engine::Color(0.12f, 0.12f, 0.12f, 0.7f), anchor, anchor, {0.5f, 0.5f}, size,
                            position)
        ->gameObject();
}

}  // namespace game::crafting_layout
