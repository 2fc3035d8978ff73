/*
 * Builds the widget tree of the stat page in code and hands the page component its references to
 * the pieces that get filled in later. UIBottomStat::Create makes a tab row, a stat panel with the
 * character's header, three currency boxes and a line for the stat's name and description, then
 * adds three rows through UIBottomStatSlot::Create and the costume page beside the panel. Texts
 * with changing values start blank or at "0", since nothing here reads the player. Buttons reach
 * the page through method names, so RegisterMethods runs before they are built. The finished page
 * is returned inactive.
 */
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/missions/ui/level_up_icon_event.hpp"
#include "game/panel/ui/equip/ui_bottom_equip_costume.hpp"
#include "game/panel/ui/stat/ui_bottom_stat.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/ui/press_button.hpp"
#include "game/ui/widget_kit.hpp"

// How the stat page is laid out inside the bottom panel.

namespace game {

using engine::ui::Controls;
using engine::ui::TextAnchor;

namespace {

// Three stat rows under the character's header fit the panel's pages.
constexpr float StatRowHeight = 74;

// The lookup happens while the page is being built and yields a plain string, so a caption does
// not follow a later change of language by itself.
std::string T(const char* term) { return GameUtil::GetLocalizedText(term); }

// Builds one box a third of the parent wide, with its left edge at the fraction x, and returns
// only the value text because the caption needs no further updates. The callers pass 0, 0.333 and
// 0.666, which puts three boxes side by side. The value reads "0" until someone writes to it.
engine::ui::Text* Currency(engine::Transform* parent, const char* name, const char* term, float x) {
    engine::ui::Image* box = Controls::CreateImage(parent, name, PanelLayout::Row);
    Controls::Place(box->gameObject(), {x, 1}, {x + 0.333f, 1}, {0.5f, 1}, {-8, 40}, {0, -100});
    box->raycastTarget = false;
    engine::ui::Text* caption =
        PanelLayout::Label(box->transform(), "caption", T(term), 18, TextAnchor::MiddleLeft, PanelLayout::SubText);
    // The caption's area ends at 0.45 of the box and the value's begins at 0.4. They can share
    // that strip because one text is aligned left and the other right.
    Controls::Place(caption->gameObject(), {0, 0}, {0.45f, 1}, {0, 0.5f}, {0, 0}, {8, 0});
    engine::ui::Text* value =
        PanelLayout::Label(box->transform(), "value", "0", 20, TextAnchor::MiddleRight, PanelLayout::Accent);
    Controls::Place(value->gameObject(), {0.4f, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {-8, 0});
    return value;
}

}  // namespace

// Makes a row with its widgets but leaves title, stat and cost blank. The row has no vertical
// offset of its own, so the caller has to place it or several rows would lie on top of each other.
// The width of -24 leaves 12 units free on both sides.
UIBottomStatSlot* UIBottomStatSlot::Create(engine::Transform* parent, StatType type) {
    engine::GameObject* row =
        widgets::Area(parent, "UIBottomStatSlot", {0, 1}, {1, 1}, {0.5f, 1}, {-24, StatRowHeight});
    auto* slot = row->AddComponent<UIBottomStatSlot>();
    slot->statType = type;
    PanelLayout::Panel(row->transform(), "bg", PanelLayout::Row)->raycastTarget = false;
    slot->txt_title = PanelLayout::Label(row->transform(), "txt_title", "", 22);
    Controls::Place(slot->txt_title->gameObject(), {0, 1}, {0.6f, 1}, {0, 1}, {0, 30}, {14, -4});
    slot->txt_stat = PanelLayout::Label(row->transform(), "txt_stat", "", 20);
    Controls::Place(slot->txt_stat->gameObject(), {0, 1}, {0.6f, 1}, {0, 1}, {0, 28}, {14, -34});
    slot->slider_exp = PanelLayout::Bar(row->transform(), "slider_exp", PanelLayout::Accent);
    Controls::Place(slot->slider_exp->gameObject(), {0, 0}, {0.6f, 0}, {0, 0}, {-14, 8}, {14, 8});
    slot->pressButton = widgets::PressButton(row->transform(), "btn_levelUp", T("UIConst_Bottom_StatUp"));
    engine::GameObject* button = slot->pressButton->gameObject();
    // The button is 74 - 12 = 62 units high and centred, which leaves 6 units of the row above and
    // below it.
    Controls::Place(button, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {200, StatRowHeight - 12}, {-10, 0});
    // The button's own label is squeezed into the upper 55 percent to make room for the cost text,
    // which takes the lower 45 percent. If the button has no child called "Text", this step is
    // skipped.
    if (engine::Transform* label = button->transform()->Find("Text"))
        Controls::Place(label->gameObject(), {0, 0.45f}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    slot->levelUpIconEvent = LevelUpIconEvent::Attach(button);
    slot->txt_needGold =
        PanelLayout::Label(button->transform(), "txt_needGold", "", 16, TextAnchor::MiddleCenter, PanelLayout::Accent);
    Controls::Place(slot->txt_needGold->gameObject(), {0, 0}, {1, 0.45f}, {0.5f, 0.5f}, {0, 0});
    slot->obj_disableLevelUp =
        PanelLayout::Panel(button->transform(), "obj_disableLevelUp", PanelLayout::Dim)->gameObject();
    // The dimming panel covers the button, so it must not take raycasts itself; otherwise it would
    // catch the presses meant for the button under it.
    slot->obj_disableLevelUp->GetComponent<engine::ui::Image>()->raycastTarget = false;
    return slot;
}

// The strings must match the names given to TabRow and Button in Create exactly, as a control
// knows its handler by that name alone.
void UIBottomStat::RegisterMethods() {
    engine::MethodRegistry::Register<UIBottomStat>("OnClickTab", &UIBottomStat::OnClickTab);
    engine::MethodRegistry::Register<UIBottomStat>("OnClickStatReset", &UIBottomStat::OnClickStatReset);
    engine::MethodRegistry::Register<UIBottomStat>("OpenLocalUserStatusInfo", &UIBottomStat::OpenLocalUserStatusInfo);
}

UIBottomStat* UIBottomStat::Create(engine::Transform* parent) {
    RegisterMethods();
    engine::GameObject* root = PanelLayout::Fill(parent, "UIBottomStat");
    auto* page = root->AddComponent<UIBottomStat>();
    engine::Transform* r = root->transform();
    PanelLayout::TabRow(r, page, "OnClickTab", {"UIConst_Bottom_TabStat", "UIConst_Bottom_TabCostume"}, 52,
                        page->tabOns, page->tabOffs, 8);
    // Relies on the tab row being the first thing added under the root: child 0 is then the stat
    // tab and child 1 the costume tab. Adding another child before the row, or swapping the two
    // terms, would make this pick a different object.
    page->btn_costumeTab = r->GetChild(1)->gameObject()->GetComponent<engine::ui::Button>();

    // Size and offset of -68 move the top edge down by 68 units, below the tabs, while the bottom
    // edge stays on the parent's. The costume page gets the same rectangle, so the two tabs show
    // their content in the same place.
    engine::GameObject* statPanel = widgets::Area(r, "obj_statPanel", {0, 0}, {1, 1}, {0.5f, 1}, {0, -68}, {0, -68});
    page->obj_statPanel = statPanel;
    engine::Transform* s = statPanel->transform();
    page->img_portrait = Controls::CreateImage(s, "img_portrait", engine::Color(1, 1, 1, 1));
    Controls::Place(page->img_portrait->gameObject(), {0, 1}, {0, 1}, {0, 1}, {88, 88}, {14, -6});
    page->img_portrait->raycastTarget = false;
    page->txt_nickName = PanelLayout::Label(s, "txt_nickName", "", 24);
    // The text starts at 112, right of the 88-unit portrait, and ends 330 - 112 = 218 units before
    // the right edge, about where the two header buttons begin.
    Controls::Place(page->txt_nickName->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-330, 34}, {112, -6});
    page->txt_level = PanelLayout::Label(s, "txt_level", "", 20, TextAnchor::MiddleLeft, PanelLayout::Accent);
    Controls::Place(page->txt_level->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-330, 28}, {112, -40});
    engine::ui::Image* expBack = Controls::CreateImage(s, "expBar", engine::Color(0, 0, 0, 0.5f));
    Controls::Place(expBack->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-330, 14}, {112, -74});
    engine::ui::Image* expFill = Controls::CreateImage(expBack->transform(), "trans_expBar", PanelLayout::Accent);
    // The pivot lies on the left edge, so scaling the fill along x keeps its left end in place and
    // moves the right end.
    Controls::Place(expFill->gameObject(), {0, 0}, {1, 1}, {0, 0.5f}, {0, 0});
    expBack->raycastTarget = false;
    expFill->raycastTarget = false;
    page->trans_expBar = expFill->transform();
    engine::ui::Button* status =
        PanelLayout::Button(s, "btn_status", T("UIConst_Bottom_Status"), page, "OpenLocalUserStatusInfo", 18);
    Controls::Place(status->gameObject(), {1, 1}, {1, 1}, {1, 1}, {100, 44}, {-120, -8});
    engine::ui::Button* reset =
        PanelLayout::Button(s, "btn_statReset", T("UIConst_Bottom_StatReset"), page, "OnClickStatReset", 18);
    Controls::Place(reset->gameObject(), {1, 1}, {1, 1}, {1, 1}, {100, 44}, {-12, -8});
    page->txt_gold = Currency(s, "gold", "UIConst_Bottom_Gold", 0);
    page->txt_ruby = Currency(s, "ruby", "UIConst_Bottom_Ruby", 0.333f);
    page->txt_gem = Currency(s, "gem", "UIConst_Bottom_Gem", 0.666f);
    page->txt_statName = PanelLayout::Label(s, "txt_statName", "", 22);
    Controls::Place(page->txt_statName->gameObject(), {0, 1}, {0.5f, 1}, {0, 1}, {0, 32}, {14, -146});
    page->txt_statDesc = PanelLayout::Label(s, "txt_statDesc", "", 20, TextAnchor::MiddleRight);
    Controls::Place(page->txt_statDesc->gameObject(), {0.5f, 1}, {1, 1}, {1, 1}, {0, 32}, {-14, -146});
    // The order here is the order of the rows from top to bottom and of the entries in
    // page->slots. The loop's bound of 3 has to change along with this list.
    const StatType types[] = {StatType::attack, StatType::healthMax, StatType::healthRecovery};
    for (int i = 0; i < 3; ++i) {
        UIBottomStatSlot* slot = UIBottomStatSlot::Create(s, types[i]);
        // Rows are 74 + 4 = 78 units apart, so their tops lie at -182, -260 and -338. The first
        // starts just below the name line, which ends at -146 - 32 = -178.
        engine::ui::Controls::Place(slot->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-24, StatRowHeight},
                                    {0, -182 - (StatRowHeight + 4) * static_cast<float>(i)});
        page->slots.emplace_back(slot);
    }
    page->costume = UIBottomEquip_costume::Create(r);
    Controls::Place(page->costume->gameObject(), {0, 0}, {1, 1}, {0.5f, 1}, {0, -68}, {0, -68});
    root->SetActive(false);
    return page;
}

}  // namespace game
