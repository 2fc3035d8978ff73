/*
 * Builds the mission window and switches it between three tab pages. Create lays out the pages and
 * leaves the panel hidden; Initialize and InitializeObserver then connect the list callbacks and
 * the cancel message, and Open shows the window. Tab changes, row taps and cancel messages lead to
 * RefreshMission or to the Refresh of the page concerned. For the mission page, the detail view
 * and the list are redrawn from the same index into the local player's progress list, so the text
 * and the highlighted row agree.
 */
#include "game/missions/ui/ui_mission_popup.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/missions/ui/ui_mission_popup_detail.hpp"
#include "game/missions/ui/ui_mission_popup_lists.hpp"
#include "game/missions/ui/ui_mission_popup_quest.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/startup/ui/startup_screens.hpp"
#include "game/startup/ui/top_menu_ui.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;
using engine::ui::TextAnchor;

void UIMissionPopup::Initialize() {
    // Create leaves these callbacks unset, so until this has run a tap on a progress row changes
    // no selection and a started move does not close the window. Each callback tests its Ref
    // before using the popup.
    engine::Ref<UIMissionPopup> self(this);
    if (missionPopup_list)
        missionPopup_list->SetDelegate(
            [self](int32_t index) {
                if (self) self->RefreshMission(index);
            },
            [self] {
                if (self) self->Close();
            });
    if (missionPopup_waitList)
        missionPopup_waitList->SetDelegate([self] {
            if (self) self->Close();
        });
}

void UIMissionPopup::InitializeObserver() {
    // A second registration would run RefreshObserver twice for one message, so the flag lets the
    // first call through and turns later ones away.
    if (observing) return;
    observing = true;
    ObserverManager::Instance().AddObserver<MissionCancelMessage>(
        ObserverCallback(this, &UIMissionPopup::RefreshObserver));
}

// Opening clears the mission alarm on the top menu and returns to the mission tab, whichever tab
// was showing at the last Close.
void UIMissionPopup::Open(int index) {
    if (auto* topMenu = StartupScreens::Get().topMenu.get()) topMenu->SetMissionAlarm(false);
    if (panel) panel->SetActive(true);
    isShow = true;
    SetTab(static_cast<int>(MissionTab::mission));
    // SetTab has just drawn the page with the previous selectIndex. The new index is stored and
    // drawn after it, so this draw is the one that stays on screen.
    selectIndex = index;
    RefreshMission(index);
}

void UIMissionPopup::Close() {
    if (panel) panel->SetActive(false);
    isShow = false;
}

void UIMissionPopup::OnClickTab(int tab) { SetTab(tab); }

// The highlight and the page follow the tab number, and the page shown is refilled on each switch
// because its data may have changed while it was hidden. A number outside 0 to 2 selects no tab
// and refreshes nothing.
void UIMissionPopup::SetTab(int tab) {
    currentTab = static_cast<MissionTab>(tab);
    for (size_t i = 0; i < tabInfos.size(); ++i) tabInfos[i].SetSelected(static_cast<int>(i) == tab);
    switch (currentTab) {
        case MissionTab::mission:
            RefreshMission(selectIndex);
            break;
        case MissionTab::waitMission:
            if (missionPopup_waitList) missionPopup_waitList->Refresh();
            break;
        case MissionTab::quest:
            if (missionPopup_quest) missionPopup_quest->Refresh();
            break;
    }
}

void UIMissionPopup::RefreshMission(int index) {
    // Without a local player both views keep what they last showed. The index is not checked here:
    // the detail view answers one out of range with placeholders, and the list then marks no row.
    Player* player = Player::localPlayer.get();
    if (!player) return;
    if (missionPopup_detail) missionPopup_detail->RefreshDetail(*player, index);
    if (missionPopup_list) missionPopup_list->SetSelectSlot(*player, index);
}

void UIMissionPopup::RefreshObserver(const ObserverMessage&) {
    // A hidden window needs no redraw, since Open refreshes the mission page itself.
    if (!isShow || currentTab != MissionTab::mission) return;
    // A cancelled mission can shift the positions in the progress list, so the old index could now
    // mean another mission. With -1 no row is marked and the detail shows its placeholders.
    selectIndex = -1;
    RefreshMission(-1);
}

void UIMissionPopup::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("missionPopup_detail", missionPopup_detail);
    v.Field("missionPopup_list", missionPopup_list);
    v.Field("missionPopup_waitList", missionPopup_waitList);
    v.Field("missionPopup_quest", missionPopup_quest);
    v.Field("isShow", isShow);
    v.Field("selectIndex", selectIndex);
}

UIMissionPopup* UIMissionPopup::Create(engine::Transform* parent) {
    // The tab row and the close button name their handlers as strings; these registrations tie the
    // names to the methods and must use the same spelling.
    engine::MethodRegistry::Register<UIMissionPopup>("OnClickTab", &UIMissionPopup::OnClickTab);
    engine::MethodRegistry::Register<UIMissionPopup>("Close", &UIMissionPopup::Close);
    engine::GameObject* root = PanelLayout::Fill(parent, "UIMissionPopup");
    auto* popup = root->AddComponent<UIMissionPopup>();
    engine::ui::Image* shade = PanelLayout::Panel(root->transform(), "panel", engine::Color(0, 0, 0, 0.6f));
    // The panel is the dark shade below the root, not the root itself. Hiding it hides the window
    // while the object that carries this component stays active.
    popup->panel = shade->gameObject();
    engine::ui::Image* window = Controls::CreateImage(shade->transform(), "window", PanelLayout::Backdrop);
    Controls::Place(window->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {680, 1060}, {0, 20});
    engine::Transform* w = window->transform();
    engine::ui::Text* title = PanelLayout::Label(
        w, "txt_title", GameUtil::GetLocalizedText("UIConst_MissionPopup_Title"), 28, TextAnchor::MiddleCenter);
    Controls::Place(title->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 44}, {0, -14});
    engine::ui::Button* close = PanelLayout::Button(w, "btn_close", "X", popup, "Close", 26);
    Controls::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {64, 52}, {-10, -10});

    engine::GameObject* tabs = widgets::Area(w, "tabs", {0, 1}, {1, 1}, {0.5f, 1}, {-32, 56}, {0, -72});
    std::vector<engine::Ref<engine::GameObject>> on, off;
    PanelLayout::TabRow(tabs->transform(), popup, "OnClickTab",
                        {"UIConst_MissionPopup_Tab0", "UIConst_MissionPopup_Tab1", "UIConst_MissionPopup_Tab2"}, 56, on,
                        off);
    // TabRow's children and its on and off lists share one order, so index i means the same tab in
    // all of them and in MissionTab.
    for (int i = 0; i < static_cast<int>(TabCount); ++i) {
        tabs->transform()->GetChild(i)->gameObject()->name = "tab_" + std::to_string(i);
        popup->tabInfos[static_cast<size_t>(i)].obj_on = on[static_cast<size_t>(i)];
        popup->tabInfos[static_cast<size_t>(i)].obj_off = off[static_cast<size_t>(i)];
    }
    // Each page starts 140 below the window's top, under the tab row that ends at 128, and stops
    // 16 above the bottom. In the window of 680 by 1060 that leaves 648 by 904.
    auto page = [w](const char* name) {
        return widgets::Area(w, name, {0, 0}, {1, 1}, {0.5f, 1}, {-32, -156}, {0, -140});
    };
    engine::GameObject* missionPage = page("page_mission");
    engine::GameObject* listArea =
        widgets::Area(missionPage->transform(), "listArea", {0, 1}, {1, 1}, {0.5f, 1}, {0, 470});
    popup->missionPopup_list = UIMissionPopup_list::Create(listArea->transform());
    // The detail takes the page height less 482, which is the list's 470 and a gap of 12. Of 904
    // it gets 422.
    engine::GameObject* detailArea =
        widgets::Area(missionPage->transform(), "detailArea", {0, 0}, {1, 1}, {0.5f, 0}, {0, -482});
    popup->missionPopup_detail = UIMissionPopup_detail::Create(detailArea->transform());
    engine::GameObject* waitPage = page("page_waitMission");
    popup->missionPopup_waitList = UIMissionPopup_waitList::Create(waitPage->transform());
    engine::GameObject* questPage = page("page_quest");
    popup->missionPopup_quest = UIMissionPopup_quest::Create(questPage->transform());
    popup->tabInfos[0].tabPanel = missionPage;
    popup->tabInfos[1].tabPanel = waitPage;
    popup->tabInfos[2].tabPanel = questPage;
    // The pages are built on top of one another, so the first is selected and the other two
    // deselected before the window is first seen. Hiding the panel afterwards matches isShow,
    // which starts false.
    for (size_t i = 0; i < TabCount; ++i) popup->tabInfos[i].SetSelected(i == 0);
    popup->panel->SetActive(false);
    return popup;
}

}  // namespace game
