/*
 * Builds and drives a tabbed side window. Create lays out the button column, the marker and the
 * tab panel, then adds buttons whose clicks reach OnClickTab by its registered name with the tab
 * number as argument. OnClickTab shows a list, opens the party popup or closes the panel, and
 * records the outcome in currentTab. Open reads that value to bring the same tab back, while Close
 * hides the window and leaves it alone.
 */
#include "game/ui/ui_left_window.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "game/data/game_util.hpp"
#include "game/missions/ui/ui_left_mission.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/party/ui_party_popup.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/shop/ui/ui_got_item_list.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

// Passes over an index beyond the array and an empty entry, so callers can loop over the icons
// even when a tab has no button.
void UILeftWindow::TintIcon(size_t index, engine::Color color) {
    if (index < img_icons.size() && img_icons[index]) img_icons[index]->color = color;
}

namespace {

// Shows the tab panel with that tab's list, its icon lit.
void ShowTab(UILeftWindow& window, LeftWindowTab tab) {
    // Index 0 is lit along with the chosen tab: for dropItemList (2), icons 0 and 2 take
    // SELECT_COLOR while 1 and 3 turn grey.
    for (size_t i = 0; i < window.img_icons.size(); ++i)
        if (window.img_icons[i])
            window.img_icons[i]->color = i == 0 || static_cast<int>(i) == static_cast<int>(tab)
                                             ? UILeftWindow::SELECT_COLOR
                                             : UILeftWindow::DESELECT_COLOR;
    if (window.tabPanel) window.tabPanel->SetActive(true);
    // Both lists live in the same tab panel, so opening one goes with closing the other.
    if (tab == LeftWindowTab::Quest) {
        if (window.leftMission) window.leftMission->Open();
        if (window.gotItemList) window.gotItemList->Close();
    } else if (tab == LeftWindowTab::dropItemList) {
        if (window.leftMission) window.leftMission->Close();
        if (window.gotItemList) window.gotItemList->Open();
    }
}

}  // namespace

void UILeftWindow::Initialize() {
    if (gotItemList) gotItemList->Initialize();
    for (size_t i = 0; i < img_icons.size(); ++i) TintIcon(i, DESELECT_COLOR);
}

void UILeftWindow::InitializeObserver() {
    if (leftMission) leftMission->InitializeObserver();
    if (gotItemList) gotItemList->InitializeObserver();
}

// The window comes back on the tab chosen before, its list rebuilt for what happened meanwhile.
void UILeftWindow::Open() {
    if (panel) panel->SetActive(true);
    if (currentTab != LeftWindowTab::Close) ShowTab(*this, currentTab);
}

void UILeftWindow::Close() {
    if (panel) panel->SetActive(false);
}

void UILeftWindow::SetMissionAlarm(bool on) {
    if (obj_missionAlarm) obj_missionAlarm->SetActive(on);
}

engine::ui::Button* UILeftWindow::GetFirstMissionButton() const {
    return leftMission ? leftMission->GetFirstMissionButton() : nullptr;
}

// Leaves currentTab and the icons from index 1 up as they are; OnClickTab sets both after calling
// this.
void UILeftWindow::CloseTab() {
    TintIcon(0, DESELECT_COLOR);
    if (tabPanel) tabPanel->SetActive(false);
    if (leftMission) leftMission->Close();
    if (gotItemList) gotItemList->Close();
}

void UILeftWindow::OnClickTab(int tab) {
    const auto clicked = static_cast<LeftWindowTab>(tab);
    LeftWindowTab next = clicked;
    // A second click on the open tab closes it: with currentTab at 1, a click on 1 ends with next
    // at Close.
    if (clicked == LeftWindowTab::Close || clicked == currentTab) {
        CloseTab();
        next = LeftWindowTab::Close;
    } else if (clicked == LeftWindowTab::NearPlayer) {
        // The popup stands apart from the tab panel, so next goes back to Close: the party icon is
        // not left lit, and a later Open shows no tab.
        if (auto* partyPopup = PanelScreens::Get().partyPopup.get()) partyPopup->Open();
        CloseTab();
        next = LeftWindowTab::Close;
    } else {
        ShowTab(*this, clicked);
    }
    // Starts at 1 because ShowTab or CloseTab has already set the marker at index 0. When next is
    // Close (0), no index here matches and the tab icons go grey.
    for (size_t i = 1; i < img_icons.size(); ++i)
        TintIcon(i, static_cast<int>(i) == static_cast<int>(next) ? SELECT_COLOR : DESELECT_COLOR);
    currentTab = next;
}

void UILeftWindow::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("tabPanel", tabPanel);
    v.Field("obj_missionAlarm", obj_missionAlarm);
    v.Field("leftMission", leftMission);
    v.Field("gotItemList", gotItemList);
    v.Field("tabColumn", tabColumn);
}

engine::ui::Button* UILeftWindow::AddTabButton(LeftWindowTab tab, const std::string& label) {
    const auto index = static_cast<size_t>(tab);
    // Index 0 belongs to the marker, so Close cannot have a button. tabColumn must be set before
    // the call, as Create does; without it nothing is built and the caller gets null.
    if (!tabColumn || index == 0 || index >= btn_tabs.size()) return nullptr;
    // The tab number travels with the click, which lets one handler serve the different tabs.
    const engine::MethodArgument argument = engine::MethodArgument::Int(static_cast<int>(tab));
    engine::ui::Button* button =
        PanelLayout::Button(tabColumn.get(), "btn_tab", label, this, "OnClickTab", 18, &argument);
    button->gameObject()->name = "btn_tab_" + std::to_string(index);
    Controls::Place(button->gameObject(), {0, 1}, {0, 1}, {0, 1}, TabButtonSize);
    // Buttons stand in tab order whatever order they are added in.
    int at = 0;
    // Counts the lower-numbered tabs that already have a button. With tabs 1 and 3 in place,
    // adding tab 2 counts one and lands between them.
    for (size_t i = 1; i < index; ++i)
        if (btn_tabs[i]) ++at;
    button->transform()->SetSiblingIndex(at);
    btn_tabs[index] = button;
    // The tab's icon is the strip along the button's foot: lit for the open tab, grey for the others.
    engine::ui::Image* icon = Controls::CreateImage(button->transform(), "img_icon", engine::Color::white());
    Controls::Place(icon->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-16, 5}, {0, 4});
    icon->raycastTarget = false;
    img_icons[index] = icon;
    TintIcon(index, DESELECT_COLOR);
    return button;
}

UILeftWindow* UILeftWindow::Create(engine::Transform* parent) {
    // The buttons refer to their handler by this name, so it is registered before they are built;
    // the string must match the one in AddTabButton.
    engine::MethodRegistry::Register<UILeftWindow>("OnClickTab", &UILeftWindow::OnClickTab);
    engine::GameObject* root = Controls::CreateUIObject("UILeftWindow", parent);
    // Left edge, above the middle of the screen, clear of the top menu and of the play controls below.
    Controls::Place(root, {0, 0.5f}, {0, 0.5f}, {0, 1}, {TabButtonSize.x + TabPanelWidth + 16, 420}, {10, 380});
    auto* window = root->AddComponent<UILeftWindow>();
    engine::GameObject* panel = PanelLayout::Fill(root->transform(), "panel");
    window->panel = panel;

    engine::GameObject* column =
        widgets::Area(panel->transform(), "tabs", {0, 0}, {0, 1}, {0, 1}, {TabButtonSize.x, 0});
    auto* layout = column->AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->spacing = 6;
    // The layout only stacks the buttons; with size control and expansion off they keep the
    // TabButtonSize given in AddTabButton.
    layout->childControlWidth = layout->childControlHeight = false;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    window->tabColumn = column->transform();

    engine::ui::Image* marker = Controls::CreateImage(panel->transform(), "img_openMark", PanelLayout::Accent);
    Controls::Place(marker->gameObject(), {0, 1}, {0, 1}, {0, 1}, {4, 56}, {TabButtonSize.x + 2, 0});
    marker->raycastTarget = false;
    // Held as icon 0 so that ShowTab lights it and CloseTab greys it together with the tab panel.
    window->img_icons[0] = marker;

    // The panel begins at 96 + 12 = 108 and ends at 408, inside the root's width of 96 + 300 + 16
    // = 412.
    engine::GameObject* tabs = widgets::Area(panel->transform(), "tabPanel", {0, 0}, {0, 1}, {0, 1}, {TabPanelWidth, 0},
                                             {TabButtonSize.x + 12, 0});
    window->tabPanel = tabs;
    window->leftMission = UILeftMission::Create(tabs->transform(), TabPanelWidth);
    window->gotItemList = UIGotItemList::Create(tabs->transform());

    engine::ui::Button* quest =
        window->AddTabButton(LeftWindowTab::Quest, GameUtil::GetLocalizedText("UIConst_LeftWindow_Quest"));
    // The button is used without a null test: tabColumn was set above and Quest is index 1, so
    // AddTabButton does not refuse it.
    window->obj_missionAlarm = PanelLayout::AlarmDot(quest->transform(), "obj_missionAlarm");
    window->AddTabButton(LeftWindowTab::dropItemList, GameUtil::GetLocalizedText("UIConst_LeftWindow_GotItem"));
    window->AddTabButton(LeftWindowTab::NearPlayer, GameUtil::GetLocalizedText("UIConst_Party_Title"));
    // Starts hidden to agree with currentTab, which begins at Close.
    tabs->SetActive(false);
    return window;
}

}  // namespace game
