/*
 * Builds the social screens' windows, labels, buttons, pictures, lists and row templates from
 * shared widgets. The TopLeft helpers take a position measured right and down from the parent's
 * top-left corner and negate y, because the layout's y axis points up. Windows and row templates
 * come back inactive, so a caller must activate a window, or a row copied from a template, before
 * it can show.
 */
#include "game/social/ui/social_layout.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/ui/widget_kit.hpp"

namespace game::social_ui {

using engine::ui::Controls;

namespace {

// Both anchors and the pivot are {0, 1}, the top-left corner, so a position of {20, 30} becomes
// the offset {20, -30}: 20 to the right and 30 down.
void PlaceTopLeft(engine::GameObject* go, engine::Vector2 at, engine::Vector2 box) {
    Controls::Place(go, {0, 1}, {0, 1}, {0, 1}, box, {at.x, -at.y});
}

}  // namespace

engine::GameObject* Window(engine::Transform* parent, const std::string& name, engine::Vector2 size,
                           const std::string& title, const std::function<void()>& onClose) {
    engine::ui::Image* frame = widgets::Backing(parent, name, kFrame, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
    // The title's anchors span the frame's full width, so its width of -140 is relative to the
    // frame: a 600-wide window gets a 460-wide title with 70 free at each side. The close button
    // takes up 62 of that on the right, 52 wide and 10 in from the edge.
    widgets::Label(frame->transform(), "txt_title", title, 30, kTitle, engine::ui::TextAnchor::MiddleCenter, {0, 1},
                   {1, 1}, {0.5f, 1}, {-140, 56}, {0, -8});
    // An empty onClose gives a window without a close button.
    if (onClose)
        widgets::Button(frame->transform(), "btn_close", "X", engine::ui::ControlStyle{}.fontSize, {1, 1}, {1, 1},
                        {1, 1}, {52, 52}, {-10, -10}, onClose);
    frame->gameObject()->SetActive(false);
    return frame->gameObject();
}

engine::ui::Text* TopLeftLabel(engine::Transform* parent, const std::string& name, const std::string& text, int size,
                               engine::Vector2 at, engine::Vector2 box) {
    return widgets::Label(parent, name, text, size, engine::Color(0.95f, 0.95f, 0.95f, 1),
                          engine::ui::TextAnchor::MiddleLeft, {0, 1}, {0, 1}, {0, 1}, box, {at.x, -at.y});
}

engine::ui::Button* TopLeftButton(engine::Transform* parent, const std::string& name, const std::string& term,
                                  engine::Vector2 at, engine::Vector2 box, const std::function<void()>& onClick) {
    // The term is looked up once, when the button is built; TopLeftLabel instead shows its text
    // exactly as given.
    return widgets::Button(parent, name, GameUtil::GetLocalizedText(term), 20, {0, 1}, {0, 1}, {0, 1}, box,
                           {at.x, -at.y}, onClick);
}

engine::ui::Image* TopLeftImage(engine::Transform* parent, const std::string& name, engine::Color color,
                                engine::Vector2 at, engine::Vector2 box) {
    return widgets::Picture(parent, name, color, {0, 1}, {0, 1}, {0, 1}, box, {at.x, -at.y});
}

engine::ui::ScrollRect* TopLeftScroll(engine::Transform* parent, const std::string& name, engine::Vector2 at,
                                      engine::Vector2 box) {
    engine::ui::ScrollRect* scroll = Controls::CreateScrollView(parent, name);
    // The scroll view is created without a position or size, so it is placed in a second step.
    PlaceTopLeft(scroll->gameObject(), at, box);
    return scroll;
}

engine::GameObject* RowTemplate(engine::Transform* parent, const std::string& name, engine::Vector2 box) {
    engine::ui::Image* row = widgets::Backing(parent, name, kRow, {0, 1}, {0, 1}, {0, 1}, box);
    row->gameObject()->SetActive(false);
    return row->gameObject();
}

}  // namespace game::social_ui
