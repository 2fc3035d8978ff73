/*
 * Lights the tab bar's highlights and alarm marks, and passes taps on without acting on them.
 * Create builds the widgets, then Initialize supplies the four callbacks; until that happens taps
 * do nothing and no mark is lit. A tap runs from a button through the registered method name to
 * OnClickTab and out through a callback, and the highlight moves only when RefreshTab is called
 * back. Hub messages take another path: each handler asks IsNeedNewAlarm about its own tab before
 * ShowNewAlarm lights the mark.
 */
#include "game/panel/ui/bottom/ui_bottom_menu_tab.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

void UIBottom_MenuTab::Initialize(std::function<bool()> isShow, std::function<void(int)> onClickTab,
                                  std::function<BottomTabType()> getCurrentType, std::function<void()> close) {
    isShowFunc = std::move(isShow);
    onClickTabAction = std::move(onClickTab);
    getCurrentTypeFunc = std::move(getCurrentType);
    closeAction = std::move(close);
}

// Each message type feeds one tab: player level the stat tab, new equipment the equip tab, a new
// summon item the skill tab and a mall package the shop tab.
void UIBottom_MenuTab::InitializeObserver() {
    ObserverManager& hub = ObserverManager::Instance();
    hub.AddObserver<PlayerLevelMessage>(ObserverCallback(this, &UIBottom_MenuTab::ChangePlayerLevel));
    hub.AddObserver<NewEquipmentMessage>(ObserverCallback(this, &UIBottom_MenuTab::NewEquipment));
    hub.AddObserver<NewSummonItemMessage>(ObserverCallback(this, &UIBottom_MenuTab::NewSummonItem));
    hub.AddObserver<ItemMallPackageMessage>(ObserverCallback(this, &UIBottom_MenuTab::AddItemMallPackage));
}

// The index is the one Create bound to the button. The highlight is left alone here, so a tap the
// callback turns down leaves the bar as it was.
void UIBottom_MenuTab::OnClickTab(int tab) {
    if (onClickTabAction) onClickTabAction(tab);
}

void UIBottom_MenuTab::OnClickClose() {
    if (closeAction) closeAction();
}

// At most one tab ends up selected; an index outside the range, such as -1, clears them all.
void UIBottom_MenuTab::RefreshTab(int tab) {
    for (int i = 0; i < BottomTabCount; ++i) tabInfos[i].SetSelected(i == tab);
}

void UIBottom_MenuTab::OpenBottomMenu() {
    if (obj_closeBG) obj_closeBG->SetActive(false);
}

void UIBottom_MenuTab::CloseBottomMenu() {
    if (obj_closeBG) obj_closeBG->SetActive(true);
}

// Locking drops every highlight and picks the cover's text by stage type. Unlocking only hides the
// cover: it returns before the tabs are touched, so they stay unselected until RefreshTab runs,
// and stageType is not read.
void UIBottom_MenuTab::SetLockButtons(bool lock, StageType stageType) {
    if (obj_lockBottom) obj_lockBottom->SetActive(lock);
    if (!lock) return;
    for (TabInfo_newAlarm& info : tabInfos) info.SetSelected(false);
    if (txt_lockBottom)
        txt_lockBottom->SetText(
            GameUtil::GetLocalizedText(stageType == StageType::pvp ? "UIConst_Bottom_26" : "UIConst_Bottom_21"));
}

// A mark is wanted only for something the player is not already looking at. With the equip page
// open, new equipment lights nothing, while a mall package lights the shop tab. The shown test
// comes first because a closed panel may still report its last tab as current, and that tab needs
// its mark too.
bool UIBottom_MenuTab::IsNeedNewAlarm(BottomTabType type) const {
    if (!getCurrentTypeFunc || !isShowFunc) return false;
    if (!isShowFunc()) return true;
    return getCurrentTypeFunc() != type;
}

// The enum value is used directly as an array index with no range check, so callers must pass a
// type below BottomTabCount.
void UIBottom_MenuTab::ShowNewAlarm(BottomTabType type) {
    auto& mark = tabInfos[static_cast<size_t>(type)].obj_newAlarm;
    if (mark) mark->SetActive(true);
}

// The message alone is not enough: the mark also needs a local player with stat points above zero.
void UIBottom_MenuTab::ChangePlayerLevel(const PlayerLevelMessage&) {
    if (!IsNeedNewAlarm(BottomTabType::stat)) return;
    Player* player = Player::localPlayer.get();
    if (player && player->GetHasStatPoint() > 0) ShowNewAlarm(BottomTabType::stat);
}

void UIBottom_MenuTab::NewEquipment(const NewEquipmentMessage&) {
    if (IsNeedNewAlarm(BottomTabType::equip)) ShowNewAlarm(BottomTabType::equip);
}

void UIBottom_MenuTab::NewSummonItem(const NewSummonItemMessage&) {
    if (IsNeedNewAlarm(BottomTabType::skill)) ShowNewAlarm(BottomTabType::skill);
}

void UIBottom_MenuTab::AddItemMallPackage(const ItemMallPackageMessage&) {
    if (IsNeedNewAlarm(BottomTabType::shop)) ShowNewAlarm(BottomTabType::shop);
}

// These strings are the link between button and handler, so they must match the names given where
// the buttons are built.
void UIBottom_MenuTab::RegisterMethods() {
    engine::MethodRegistry::Register<UIBottom_MenuTab>("OnClickTab", &UIBottom_MenuTab::OnClickTab);
    engine::MethodRegistry::Register<UIBottom_MenuTab>("OnClickClose", &UIBottom_MenuTab::OnClickClose);
}

UIBottom_MenuTab* UIBottom_MenuTab::Create(engine::Transform* parent, float height) {
    using engine::ui::Controls;
    RegisterMethods();
    engine::GameObject* root = widgets::Area(parent, "UIBottom_MenuTab", {0, 0}, {1, 0}, {0.5f, 0}, {0, height});
    auto* tab = root->AddComponent<UIBottom_MenuTab>();
    engine::ui::Image* closeBG = PanelLayout::Panel(root->transform(), "obj_closeBG", PanelLayout::Backdrop);
    // The backdrop is decoration and must not catch taps.
    closeBG->raycastTarget = false;
    tab->obj_closeBG = closeBG->gameObject();

    for (int i = 0; i < BottomTabCount; ++i) {
        // The cast comes before the division; in integers every tab below the last edge would
        // start at 0. With five tabs, tab 1 spans 0.2 to 0.4 of the bar's width.
        const float from = static_cast<float>(i) / BottomTabCount;
        const float to = static_cast<float>(i + 1) / BottomTabCount;
        // Each button carries its own index, which lets all the tabs share one handler.
        const engine::MethodArgument index = engine::MethodArgument::Int(i);
        engine::ui::Button* button = PanelLayout::Button(
            root->transform(), "btn_tab", GameUtil::GetLocalizedText(BottomTabNameTerm(static_cast<BottomTabType>(i))),
            tab, "OnClickTab", 22, &index);
        Controls::Place(button->gameObject(), {from, 0}, {to, 1}, {0.5f, 0.5f}, {-6, -12});
        engine::ui::Image* off = Controls::CreateImage(button->transform(), "obj_off", PanelLayout::Dim);
        Controls::Place(off->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        off->raycastTarget = false;
        engine::ui::Image* on = Controls::CreateImage(button->transform(), "obj_on", PanelLayout::Accent);
        Controls::Place(on->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 6});
        on->raycastTarget = false;
        // Starts hidden so that no tab looks selected before the first RefreshTab.
        on->gameObject()->SetActive(false);
        // The label draws over the looks.
        if (engine::Transform* label = button->transform()->Find("Text")) label->SetAsLastSibling();
        tab->tabInfos[i].obj_on = on->gameObject();
        tab->tabInfos[i].obj_off = off->gameObject();
        tab->tabInfos[i].obj_newAlarm = PanelLayout::AlarmDot(button->transform());
        tab->tabButtons[i] = button;
    }

    // Built after the tabs, so as a later sibling it draws over them. It starts hidden and is
    // switched by SetLockButtons.
    engine::ui::Image* cover = PanelLayout::Panel(root->transform(), "obj_lockBottom", {0.05f, 0.05f, 0.07f, 0.92f});
    tab->obj_lockBottom = cover->gameObject();
    tab->txt_lockBottom = PanelLayout::Label(cover->transform(), "txt_lockBottom", "", 24,
                                             engine::ui::TextAnchor::MiddleCenter, PanelLayout::Accent);
    Controls::Place(tab->txt_lockBottom->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    cover->gameObject()->SetActive(false);
    return tab;
}

void UIBottom_MenuTab::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("obj_lockBottom", obj_lockBottom);
    v.Field("txt_lockBottom", txt_lockBottom);
    v.Field("obj_closeBG", obj_closeBG);
}

}  // namespace game
