/*
 * Builds the popup's window and sets the references that Open later fills. The upper part holds
 * the icon, name and craftable amount, and three captioned columns below it take the ingredients,
 * the description and the skill tooltip. The columns start empty; their rows come from two
 * templates placed in the window beside the columns, not inside them, so they are not counted
 * among the rows. Positions are measured down from the top of the window, so the offsets of the
 * parts depend on one another.
 */
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/crafting/ui/crafting_layout.hpp"
#include "game/crafting/ui/ui_craft_popup.hpp"
#include "game/crafting/ui/ui_skill_item_detail_popup.hpp"
#include "game/data/game_util.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/ui/text_controls.hpp"
#include "game/ui/widget_kit.hpp"

// How the skill item detail popup is laid out on the portrait screen.

namespace game {

using engine::ui::Controls;
using engine::ui::TextAnchor;

namespace {

constexpr engine::Vector2 WindowSize{600, 820};

// Places a caption at top and a box 30 below it, both 24 in from each side, and returns the box as
// the parent for rows. The recipe column, for example, has its caption at -206 and its box from
// -236 to -412, which leaves 8 before the next caption at -420. A taller column means moving those
// under it.
engine::Transform* Column(engine::Transform* parent, const char* name, const std::string& caption, float top,
                          float height) {
    engine::ui::Text* label =
        PanelLayout::Label(parent, "caption", caption, 18, TextAnchor::MiddleLeft, PanelLayout::Accent);
    Controls::Place(label->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-48, 28}, {0, top});
    engine::GameObject* box = widgets::Area(parent, name, {0, 1}, {1, 1}, {0.5f, 1}, {-48, height}, {0, top - 30});
    auto* layout = box->AddComponent<engine::ui::VerticalLayoutGroup>();
    // Rows keep their own height. Text rows are 28 high with 4 between them, so three take 92 of
    // the 120 in the description box, and a fourth would need 124.
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    layout->spacing = 4;
    return box->transform();
}

}  // namespace

UISkillItemDetailPopup* UISkillItemDetailPopup::Create(engine::Transform* parent) {
    // The window is given its close action by name, so this string has to match the "Close" passed
    // to MakeWindow below.
    engine::MethodRegistry::Register<UISkillItemDetailPopup>("Close", &UISkillItemDetailPopup::Close);
    engine::GameObject* root = PanelLayout::Fill(parent, "UISkillItemDetailPopup");
    auto* popup = root->AddComponent<UISkillItemDetailPopup>();
    const crafting_layout::Window window = crafting_layout::MakeWindow(
        parent, root, WindowSize, GameUtil::GetLocalizedText("UIConst_SkillItemDetail_Title"), popup, "Close");
    // The panel is what Open and Close switch; the frame is the parent for everything placed from
    // here on.
    popup->panel = window.panel;
    engine::Transform* w = window.frame;
    engine::ui::Image* frame = Controls::CreateImage(w, "iconFrame", PanelLayout::Row);
    Controls::Place(frame->gameObject(), {0, 1}, {0, 1}, {0, 1}, {120, 120}, {24, -72});
    frame->raycastTarget = false;
    popup->img_icon = crafting_layout::Icon(frame->transform(), "img_icon", {0.5f, 1}, {100, 100}, {0, -10});
    popup->txt_name = PanelLayout::Label(w, "txt_name", "", 24, TextAnchor::MiddleLeft, PanelLayout::Accent);
    // Starts at 160, past the icon frame that ends at 144. The width is 600 - 184 = 416, so it
    // ends at 576 and leaves the same margin of 24 as on the left.
    Controls::Place(popup->txt_name->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-184, 40}, {160, -76});
    engine::ui::Text* caption =
        PanelLayout::Label(w, "caption_amount", GameUtil::GetLocalizedText("UIConst_SkillItemDetail_Craftable"), 17,
                           TextAnchor::MiddleLeft, PanelLayout::SubText);
    Controls::Place(caption->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-184, 28}, {160, -124});
    popup->txt_amount = PanelLayout::Label(w, "txt_amount", "", 18, TextAnchor::MiddleRight);
    // The same rectangle as the caption: one text is aligned left and the other right, so they
    // share a line.
    Controls::Place(popup->txt_amount->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-184, 28}, {160, -124});
    popup->slider_amount = PanelLayout::Bar(w, "slider_amount", PanelLayout::Accent);
    Controls::Place(popup->slider_amount->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-184, 12}, {160, -164});

    popup->contentSourceSlot =
        Column(w, "contentSourceSlot", GameUtil::GetLocalizedText("UIConst_SkillItemDetail_Recipe"), -206, 176);
    popup->originalSourceSlot = UICraftPopup_sourceSlot::CreateTemplate(w);
    popup->contentItemInfo =
        Column(w, "contentItemInfo", GameUtil::GetLocalizedText("UIConst_SkillItemDetail_Desc"), -420, 120);
    // The last column's box runs from -610 to -810 and so just fits the window height of 820.
    popup->contentSkillTooltip =
        Column(w, "contentSkillTooltip", GameUtil::GetLocalizedText("UIConst_SkillItemDetail_Skill"), -580, 200);
    engine::GameObject* row = widgets::Area(w, "originalTextSlot", {0, 1}, {1, 1}, {0.5f, 1}, {0, 28});
    auto* text = row->AddComponent<UITextSlot>();
    text->txt_message = PanelLayout::Label(row->transform(), "txt_message", "", 17, TextAnchor::MiddleLeft);
    Controls::Place(text->txt_message->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-8, 0});
    // The template itself must not be seen; FillLines switches on the rows it uses. This one
    // template serves both the description and the skill tooltip.
    row->SetActive(false);
    popup->originalTextSlot = text;
    return popup;
}

}  // namespace game
