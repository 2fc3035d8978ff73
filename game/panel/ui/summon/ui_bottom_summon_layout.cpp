/*
 * Builds the summon page's widgets in code and wires them to the page and cell components. From
 * top to bottom come two attach slots, the cancel control with its hint, the scrolling grid and
 * the mix button. The grid starts without cells: one inactive template is made here, and
 * RefreshSummonList has the grid filled from it. Buttons name their handlers as strings, so
 * RegisterMethods runs first. The page is returned inactive and shows no player data yet.
 */
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/panel/ui/summon/ui_bottom_summon.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/ui/widget_kit.hpp"

// How the summon page is laid out inside the bottom panel.

namespace game {

using engine::ui::Controls;
using engine::ui::TextAnchor;

// The names must equal the strings passed to PanelLayout::Button below. The page's own OnClickSlot
// is not listed because cells reach it through the callback given to Initialize, while the cell's
// method of the same name is bound to a button.
void UIBottomSummon::RegisterMethods() {
    using engine::MethodRegistry;
    MethodRegistry::Register<UIBottomSummon>("OnClickAttachSlot", &UIBottomSummon::OnClickAttachSlot);
    MethodRegistry::Register<UIBottomSummon>("CancelAttachSlot", &UIBottomSummon::CancelAttachSlot);
    MethodRegistry::Register<UIBottomSummon>("OnClickMix", &UIBottomSummon::OnClickMix);
    MethodRegistry::Register<UIBottomSummon>("CloseMonsterMix", &UIBottomSummon::CloseMonsterMix);
    MethodRegistry::Register<UIBottomSkillListSlot>("OnClickSlot", &UIBottomSkillListSlot::OnClickSlot);
}

UIBottomSummon* UIBottomSummon::Create(engine::Transform* parent) {
    RegisterMethods();
    engine::GameObject* root = PanelLayout::Fill(parent, "UIBottomSummon");
    auto* page = root->AddComponent<UIBottomSummon>();
    engine::Transform* r = root->transform();
    for (int i = 0; i < 2; ++i) {
        // The button passes this number to OnClickAttachSlot, which uses it as an index into
        // attachSlots. The slots are appended in the same loop, so number and position agree.
        const engine::MethodArgument index = engine::MethodArgument::Int(i);
        engine::ui::Button* button =
            PanelLayout::Button(r, "btn_attachSlot", "", page, "OnClickAttachSlot", 20, &index);
        // Slot 0 spans 0 to 0.5 of the width and slot 1 spans 0.5 to 1. The -16 leaves 8 units
        // free on both sides of each.
        Controls::Place(button->gameObject(), {i * 0.5f, 1}, {i * 0.5f + 0.5f, 1}, {0.5f, 1}, {-16, 120}, {0, -8});
        if (auto* image = button->gameObject()->GetComponent<engine::ui::Image>()) image->color = PanelLayout::Row;
        auto* slot = button->gameObject()->AddComponent<UIBottomSkillSlot>();
        // The filled look and the "empty" label are siblings under the button, so
        // RefreshAttachSlots can show one and hide the other without touching the button.
        engine::GameObject* attached = PanelLayout::Fill(button->transform(), "obj_attach");
        slot->img_icon = Controls::CreateImage(attached->transform(), "img_icon", engine::Color(1, 1, 1, 1));
        Controls::Place(slot->img_icon->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {96, 96}, {10, 0});
        slot->img_icon->raycastTarget = false;
        slot->txt_name = PanelLayout::Label(attached->transform(), "txt_name", "", 22);
        // The text starts at 116, which is the icon's offset of 10, its width of 96 and a gap of
        // 10. It ends 4 units before the right edge.
        Controls::Place(slot->txt_name->gameObject(), {0, 0.5f}, {1, 1}, {0, 0.5f}, {-120, 0}, {116, 0});
        slot->txt_element = PanelLayout::Label(attached->transform(), "txt_element", "", 16, TextAnchor::MiddleLeft,
                                               PanelLayout::SubText);
        Controls::Place(slot->txt_element->gameObject(), {0, 0}, {1, 0.5f}, {0, 0.5f}, {-120, 0}, {116, 0});
        slot->obj_attach = attached;
        engine::ui::Text* empty = PanelLayout::Label(button->transform(), "obj_empty",
                                                     GameUtil::GetLocalizedText("UIConst_BottomSummon_EmptySlot"), 20,
                                                     TextAnchor::MiddleCenter, PanelLayout::SubText);
        Controls::Place(empty->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        slot->obj_empty = empty->gameObject();
        page->attachSlots.emplace_back(slot);
    }
    engine::ui::Button* cancel =
        PanelLayout::Button(r, "obj_cancelAttachSlot", GameUtil::GetLocalizedText("UIConst_BottomSummon_CancelAttach"),
                            page, "CancelAttachSlot", 20);
    // The slots end at -8 - 120 = -128, so the control sits 6 units below them and ends at -178,
    // just above the list at -184.
    Controls::Place(cancel->gameObject(), {1, 1}, {1, 1}, {1, 1}, {200, 44}, {-8, -134});
    // While a slot is to be picked, the line beside the cancel control says what to do.
    engine::ui::Text* pick = PanelLayout::Label(cancel->transform(), "txt_attachHint",
                                                GameUtil::GetLocalizedText("UIConst_BottomSummon_PickSlot"), 20,
                                                TextAnchor::MiddleRight, PanelLayout::Accent);
    // The hint is a child of the cancel control, so switching obj_cancelAttachSlot on or off takes
    // the hint along. It reaches 440 units to the left, ending 12 units before the control.
    Controls::Place(pick->gameObject(), {0, 0.5f}, {0, 0.5f}, {1, 0.5f}, {440, 44}, {-12, 0});
    pick->raycastTarget = false;
    cancel->gameObject()->SetActive(false);
    page->obj_cancelAttachSlot = cancel->gameObject();

    // The top edge lies 184 units down, and the height is 264 less than the page's, so 264 - 184 =
    // 80 units stay free at the bottom. The mix button needs 12 + 60 = 72 of them.
    engine::GameObject* listArea = widgets::Area(r, "list", {0, 0}, {1, 1}, {0.5f, 1}, {0, -264}, {0, -184});
    page->summonListContent = PanelLayout::GridList(listArea->transform(), "scroll", {124, 140});
    engine::ui::Button* mix = PanelLayout::Button(r, "btn_mix", GameUtil::GetLocalizedText("UIConst_BottomSummon_Mix"),
                                                  page, "OnClickMix", 22);
    Controls::Place(mix->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {260, 60}, {0, 12});

    // The template has the same 124 by 140 size as the grid's cells. It hangs under the page and
    // not under summonListContent, because the loops over that content treat its children as cells
    // of the list.
    engine::GameObject* cell = widgets::Area(r, "originalListSlot", {0, 1}, {0, 1}, {0, 1}, {124, 140});
    auto* entry = cell->AddComponent<UIBottomSkillListSlot>();
    engine::ui::Button* button = PanelLayout::Button(cell->transform(), "btn_slot", "", entry, "OnClickSlot");
    Controls::Place(button->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    if (auto* image = button->gameObject()->GetComponent<engine::ui::Image>()) image->color = PanelLayout::Row;
    engine::GameObject* filled = PanelLayout::Fill(cell->transform(), "obj_hasSlot");
    entry->obj_hasSlot = filled;
    entry->img_icon = Controls::CreateImage(filled->transform(), "img_icon", engine::Color(1, 1, 1, 1));
    Controls::Place(entry->img_icon->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {76, 76}, {0, -8});
    // The icon lies over the cell's button, so it lets raycasts through for the click to reach the
    // button.
    entry->img_icon->raycastTarget = false;
    entry->txt_name = PanelLayout::Label(filled->transform(), "txt_name", "", 16, TextAnchor::MiddleCenter);
    Controls::Place(entry->txt_name->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-4, 24}, {0, 28});
    entry->txt_level =
        PanelLayout::Label(filled->transform(), "txt_level", "", 16, TextAnchor::MiddleCenter, PanelLayout::Accent);
    Controls::Place(entry->txt_level->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-4, 24}, {0, 4});
    engine::ui::Image* select = Controls::CreateImage(filled->transform(), "obj_select", PanelLayout::Accent);
    // The attached mark is a strip 6 units high along the top edge. It lies inside obj_hasSlot, so
    // hiding that object for an empty cell hides the mark too.
    Controls::Place(select->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 6});
    select->raycastTarget = false;
    entry->obj_select = select->gameObject();
    engine::ui::Image* emptyLook = PanelLayout::Panel(cell->transform(), "obj_emptySlot", engine::Color(0, 0, 0, 0.3f));
    emptyLook->raycastTarget = false;
    entry->obj_emptySlot = emptyLook->gameObject();
    // Keeps the template itself from showing on the page; RefreshSummonList activates the cells of
    // the grid one by one.
    cell->SetActive(false);
    page->originalListSlot = entry;
    root->SetActive(false);
    return page;
}

}  // namespace game
