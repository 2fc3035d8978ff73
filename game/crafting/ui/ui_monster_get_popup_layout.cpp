/*
 * Builds the popup's object tree in code and hands the parts to the component's fields, which the
 * show then animates. The root carries the component and stays active, while the panel below it is
 * what gets shown and hidden. Inside the panel the opening line and the contents are siblings, so
 * the steps can swap one for the other. The monster and relic parts share the contents area, and
 * opening the popup picks one of them.
 */
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/crafting/ui/crafting_layout.hpp"
#include "game/crafting/ui/ui_monster_get_popup.hpp"
#include "game/data/game_util.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/startup/ui/ui_sprite_pivot_setter.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/widget_kit.hpp"

// How the monster get fanfare lies across the middle of the portrait screen. It takes no taps.

namespace game {

using engine::ui::Controls;
using engine::ui::TextAnchor;

namespace {

// Returns the image it was given, so a creation call can be wrapped in place.
engine::ui::Image* Untouchable(engine::ui::Image* image) {
    image->raycastTarget = false;
    return image;
}

}  // namespace

UIMonsterGetPopup* UIMonsterGetPopup::Create(engine::Transform* parent) {
    engine::GameObject* root = PanelLayout::Fill(parent, "UIMonsterGetPopup");
    auto* popup = root->AddComponent<UIMonsterGetPopup>();
    engine::GameObject* panel =
        widgets::Area(root->transform(), "obj_panel", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 420}, {0, 105});
    popup->obj_panel = panel;
    // Messages shown as the fanfare waits or opens (a tamed monster's success comes with it) rise clear of it.
    auto* frame = root->AddComponent<UIFrameToCome>();
    frame->frame = panel->GetComponent<engine::ui::RectTransform>();
    // The lambda keeps a plain pointer to the popup. Both components sit on the same root, so the
    // pointer lives as long as the frame that uses it.
    frame->comes = [popup] { return popup->IsWaitOrShow(); };
    engine::Transform* p = panel->transform();

    // The opening line: a thin bright bar across the screen that grows to its height, then darkens.
    engine::ui::Image* line = Untouchable(Controls::CreateImage(p, "obj_startLine", engine::Color(1, 1, 1, 1)));
    // Stretched over the full width and 24 high. The pivot is in the middle, so scaling y from 0
    // to 1 opens the line up and down evenly.
    Controls::Place(line->gameObject(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 24});
    popup->obj_startLine = line->gameObject();
    popup->trans_startLine = line->transform();
    popup->img_startLine = line;

    engine::GameObject* contents = PanelLayout::Fill(p, "obj_contents");
    popup->obj_contents = contents;
    engine::Transform* c = contents->transform();
    engine::ui::Image* band =
        Untouchable(Controls::CreateImage(c, "animation_bg", engine::Color(0.05f, 0.06f, 0.09f, 0.9f)));
    // Anchored to a single point, so the x of its size is the width itself. GrowBand writes that x
    // from 0 upwards and keeps the 400; with stretched anchors the same numbers would be added to
    // the parent's width.
    Controls::Place(band->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 400});
    popup->animation_bg = band->gameObject();
    engine::ui::Text* heading =
        PanelLayout::Label(c, "txt_heading", GameUtil::GetLocalizedText("UIConst_MonsterGet_Title"), 24,
                           TextAnchor::MiddleCenter, PanelLayout::Accent);
    Controls::Place(heading->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 40}, {0, -16});
    popup->txt_heading = heading;

    engine::GameObject* monster = PanelLayout::Fill(c, "obj_monster");
    popup->obj_monster = monster;
    popup->img_preview = crafting_layout::Icon(monster->transform(), "img_preview", {0.5f, 1}, {220, 220}, {0, -60});
    // Character frames are 32 texels: a frame of that size fills the picture.
    popup->pivotSetter = popup->img_preview->gameObject()->AddComponent<UISpritePivotSetter>();
    popup->pivotSetter->defaultSize = 32;
    popup->txt_previewName =
        PanelLayout::Label(monster->transform(), "txt_previewName", "", 30, TextAnchor::MiddleCenter);
    Controls::Place(popup->txt_previewName->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {0, 48});

    engine::GameObject* relic = PanelLayout::Fill(c, "obj_relic");
    popup->obj_relic = relic;
    popup->img_cardIcon = crafting_layout::Icon(relic->transform(), "img_cardIcon", {0.5f, 1}, {180, 180}, {0, -80});
    popup->txt_relicName = PanelLayout::Label(relic->transform(), "txt_relicName", "", 30, TextAnchor::MiddleCenter);
    Controls::Place(popup->txt_relicName->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {0, 48});
    // The monster part is the one left active at the start; each Open sets both parts anew.
    relic->SetActive(false);

    // The bar is a child of the contents, so it stays hidden during the opening line and appears
    // together with the band.
    popup->slider_time = PanelLayout::Bar(c, "slider_time", PanelLayout::Accent);
    Controls::Place(popup->slider_time->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {420, 10}, {0, 20});
    // Only the panel is switched off. The root has to stay active for Update to keep counting a
    // DelayOpen wait while nothing is visible.
    panel->SetActive(false);
    return popup;
}

}  // namespace game
