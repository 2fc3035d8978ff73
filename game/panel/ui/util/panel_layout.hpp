#pragma once

#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/layout.hpp"

namespace engine {
class GameObject;
class Object;
class Transform;
struct MethodArgument;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

// The colours and builders the character panel's screens share, so that every page and popup reads alike.
struct PanelLayout {
    // Opaque: the play controls under the panel must not show through its pages.
    static constexpr engine::Color Backdrop{0.10f, 0.11f, 0.14f, 1.0f};
    static constexpr engine::Color Frame{0.17f, 0.19f, 0.24f, 1.0f};
    static constexpr engine::Color Row{0.22f, 0.25f, 0.31f, 1.0f};
    static constexpr engine::Color Accent{1.0f, 0.73f, 0.0f, 1.0f};
    static constexpr engine::Color Dim{0.0f, 0.0f, 0.0f, 0.45f};
    static constexpr engine::Color TextColor{0.95f, 0.95f, 0.95f, 1.0f};
    static constexpr engine::Color SubText{0.70f, 0.72f, 0.76f, 1.0f};
    static constexpr engine::Color Alarm{1.0f, 0.25f, 0.25f, 1.0f};

    // A box filling its parent, inset by `inset` on every side.
    static engine::GameObject* Fill(engine::Transform* parent, const char* name, float inset = 0);
    static engine::ui::Image* Panel(engine::Transform* parent, const char* name, engine::Color color);
    static engine::ui::Text* Label(engine::Transform* parent, const char* name, const std::string& text,
                                   int32_t fontSize,
                                   engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleLeft,
                                   engine::Color color = TextColor);
    // A game button whose click calls `method` on `target` (with `argument` when it takes one).
    static engine::ui::Button* Button(engine::Transform* parent, const char* name, const std::string& label,
                                      engine::Object* target, const char* method, int32_t fontSize = 20,
                                      const engine::MethodArgument* argument = nullptr);
    // A vertical scroll view filling `parent` (inset) whose content lays its children out as a grid of cells and
    // grows with them; answers the content.
    static engine::Transform* GridList(engine::Transform* parent, const char* name, engine::Vector2 cellSize,
                                       float inset = 8, float spacing = 8);
    // A horizontal bar (a slider the player cannot move) running 0 to 1.
    static engine::ui::Slider* Bar(engine::Transform* parent, const char* name, engine::Color fill);
    // A row of sub-tab buttons along the top of `parent`, labelled with the texts of `terms`: each has a lit look
    // (`on`) and an unlit one (`off`), and its click calls `method` on `target` with the button's index.
    static void TabRow(engine::Transform* parent, engine::Object* target, const char* method,
                       const std::vector<std::string>& terms, float height,
                       std::vector<engine::Ref<engine::GameObject>>& on,
                       std::vector<engine::Ref<engine::GameObject>>& off, float top = 0);
    // A titled box of stat rows across `parent`, `top` below its top edge; answers the parent of the rows.
    static engine::Transform* StatList(engine::Transform* parent, const char* name, const std::string& title, float top,
                                       float height);
    // The button filling a list cell, named "btn_slot", whose click calls `target`'s OnClickSlot.
    static engine::ui::Button* CellButton(engine::GameObject* cell, engine::Object* target);
    // The bar along the top of a cell that marks the one worn.
    static engine::GameObject* SelectMark(engine::GameObject* cell);
    // A red dot in the top-right corner of `parent`, hidden.
    static engine::GameObject* AlarmDot(engine::Transform* parent, const char* name = "obj_newAlarm");
};

}  // namespace game
