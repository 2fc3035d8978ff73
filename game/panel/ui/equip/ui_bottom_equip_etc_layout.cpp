/*
 * Builds the widget tree of the other-items grid in code: the page root with its scrolling grid,
 * and a hidden template cell with the two looks a holding can have. The template hangs under the
 * page root, beside the grid and not inside it, so it does not take a place among the cells. No
 * holding is read here; the widgets start blank and are stored in the component's fields for later
 * use.
 */
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/panel/ui/equip/ui_bottom_equip_etc.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/ui/widget_kit.hpp"

// How the other-items grid and its cells are laid out on the portrait screen.

namespace game {

using engine::ui::Controls;
using engine::ui::TextAnchor;

namespace {

// Used for both the template cell and the grid's cell size, so the two stay equal.
constexpr engine::Vector2 CellSize{90, 106};

// Anchor and pivot sit at the top centre, so `pos` counts from the parent's top edge and a
// negative y moves the icon down: {0, -10} leaves 10 units above it. The icon takes no raycast,
// which leaves the tap to the cell.
engine::ui::Image* Icon(engine::Transform* parent, const char* name, engine::Vector2 size, engine::Vector2 pos) {
    engine::ui::Image* icon = Controls::CreateImage(parent, name, engine::Color(1, 1, 1, 1));
    Controls::Place(icon->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, size, pos);
    icon->raycastTarget = false;
    return icon;
}

}  // namespace

UIBottomEquip_etcSlot* UIBottomEquip_etcSlot::CreateTemplate(engine::Transform* parent) {
    // The click looks its method up by this name, so the registration comes before the button is
    // made.
    engine::MethodRegistry::Register<UIBottomEquip_etcSlot>("OnClickSlot", &UIBottomEquip_etcSlot::OnClickSlot);
    engine::GameObject* cell = widgets::Area(parent, "originalSlot", {0, 1}, {0, 1}, {0, 1}, CellSize);
    auto* slot = cell->AddComponent<UIBottomEquip_etcSlot>();
    PanelLayout::CellButton(cell, slot);

    engine::ui::Image* empty = PanelLayout::Panel(cell->transform(), "obj_empty", engine::Color(0, 0, 0, 0.3f));
    empty->raycastTarget = false;
    slot->obj_empty = empty->gameObject();
    engine::GameObject* has = PanelLayout::Fill(cell->transform(), "obj_has");
    slot->obj_has = has;
    engine::GameObject* etc = PanelLayout::Fill(has->transform(), "obj_etcItem");
    slot->obj_etcItem = etc;
    slot->img_etcIcon = Icon(etc->transform(), "img_etcIcon", {64, 64}, {0, -10});
    engine::GameObject* card = PanelLayout::Fill(has->transform(), "obj_cardItem");
    slot->obj_cardItem = card;
    slot->img_cardIcon = Icon(card->transform(), "img_cardIcon", {54, 54}, {0, -6});
    slot->txt_cardName = PanelLayout::Label(card->transform(), "txt_cardName", "", 14, TextAnchor::MiddleCenter);
    // Bottom up, the amount takes 3 to 23 and the name 24 to 44. The card icon ends 60 below the
    // top of the 106 high cell, at 46, so the three do not overlap.
    Controls::Place(slot->txt_cardName->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-4, 20}, {0, 24});
    // The amount and the warning mark are children of obj_has, not of one look, so the icon and
    // card looks share them.
    slot->txt_amount = PanelLayout::Label(has->transform(), "txt_amount", "", 15, TextAnchor::MiddleRight);
    Controls::Place(slot->txt_amount->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-10, 20}, {0, 3});
    engine::ui::Image* warning = Controls::CreateImage(has->transform(), "obj_warning", PanelLayout::Alarm);
    Controls::Place(warning->gameObject(), {0, 1}, {0, 1}, {0, 1}, {20, 20}, {4, -4});
    warning->raycastTarget = false;
    slot->obj_warning = warning->gameObject();
    engine::ui::Text* mark = PanelLayout::Label(warning->transform(), "mark", "!", 15, TextAnchor::MiddleCenter);
    Controls::Place(mark->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    cell->SetActive(false);
    return slot;
}

UIBottomEquip_etc* UIBottomEquip_etc::Create(engine::Transform* parent) {
    engine::GameObject* root = PanelLayout::Fill(parent, "UIBottomEquip_etc");
    auto* list = root->AddComponent<UIBottomEquip_etc>();
    list->content = PanelLayout::GridList(root->transform(), "scroll", CellSize, 8, 6);
    list->originalSlot = UIBottomEquip_etcSlot::CreateTemplate(root->transform());
    root->SetActive(false);
    return list;
}

}  // namespace game
