/*
 * Builds the boxes, images, labels, buttons and alarm dots of the panel screens by creating each
 * object through Controls or ButtonClickEvent and then setting its anchors and flags.
 */
#include "game/panel/util/panel_layout.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/ui/button_click_event.hpp"

namespace game {

using engine::ui::Controls;

engine::GameObject* PanelLayout::Box(engine::Transform* parent, const char* name, engine::Vector2 anchorMin,
                                     engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 size,
                                     engine::Vector2 position) {
    engine::GameObject* go = Controls::CreateUIObject(name, parent);
    Controls::Place(go, anchorMin, anchorMax, pivot, size, position);
    return go;
}

engine::GameObject* PanelLayout::Fill(engine::Transform* parent, const char* name, float inset) {
    // The anchors stretch to the parent's corners, so the size is relative to the parent's own: an
    // inset of 8 gives -16 on each axis, which the centred pivot splits into 8 per side.
    return Box(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-2 * inset, -2 * inset});
}

engine::ui::Image* PanelLayout::Panel(engine::Transform* parent, const char* name, engine::Color color) {
    engine::ui::Image* image = Controls::CreateImage(parent, name, color);
    Controls::Place(image->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    return image;
}

engine::ui::Text* PanelLayout::Label(engine::Transform* parent, const char* name, const std::string& text,
                                     int32_t fontSize, engine::ui::TextAnchor alignment, engine::Color color) {
    engine::ui::Text* label = Controls::CreateText(parent, name, text, fontSize, color, alignment);
    // The text takes no pointer hits, so a click on it reaches what lies beneath.
    label->raycastTarget = false;
    return label;
}

engine::ui::Button* PanelLayout::Button(engine::Transform* parent, const char* name, const std::string& label,
                                        engine::Object* target, const char* method, int32_t fontSize,
                                        const engine::MethodArgument* argument) {
    // A null argument becomes a default-made MethodArgument, so the pointer is never followed when
    // the method takes none.
    return ButtonClickEvent::CreateButton(parent, name, label, target, method,
                                          argument ? *argument : engine::MethodArgument{}, fontSize);
}

engine::GameObject* PanelLayout::AlarmDot(engine::Transform* parent, const char* name) {
    engine::ui::Image* dot = Controls::CreateImage(parent, name, Alarm);
    // Both anchors sit on the parent's top-right corner. The centre lies 10 in from each edge and
    // the dot is 16 wide, so it covers from 2 to 18 inside the corner.
    Controls::Place(dot->gameObject(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {16, 16}, {-10, -10});
    dot->raycastTarget = false;
    // The caller shows the dot by activating the object returned here.
    dot->gameObject()->SetActive(false);
    return dot->gameObject();
}

}  // namespace game
