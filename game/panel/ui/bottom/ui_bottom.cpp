/*
 * Runs the tabbed panel at the foot of the screen. Create builds the object tree with the panel
 * hidden, Initialize and InitializeObserver prepare the pages present at that time, and AttachPage
 * repeats both steps for pages that come later. Tab clicks reach SelectTab, which opens the panel
 * if needed and leaves one page open, while Open and Close also shift the chat, missions, pickup
 * alarm and camera. A lock keeps the panel up and swaps the pages for the status strip; currentTab
 * survives it, so unlocking can bring the same page back.
 */
#include "game/panel/ui/bottom/ui_bottom.hpp"

#include <optional>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/chat/ui/ui_chatting_simple.hpp"
#include "game/core/player/player.hpp"
#include "game/missions/ui/ui_left_mission.hpp"
#include "game/panel/ui/bottom/ui_bottom_lock.hpp"
#include "game/panel/ui/bottom/ui_bottom_menu_tab.hpp"
#include "game/panel/ui/summon/ui_bottom_summon.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/props/ui/item_pickup_alarm.hpp"
#include "game/props/ui/prop_screens.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/ui_left_window.hpp"
#include "game/ui/ui_player_controller.hpp"

namespace game {

namespace {

// Keeps the rest of the screen in step with the panel. Each screen is looked up and tested on its
// own, so one that does not exist yet does not stop the others from moving.
void MoveScreensAside(bool raised) {
    GameUIManager* ui = GameUIManager::Instance();
    if (ui && HudScreens::Of(*ui).playerController) {
        if (raised)
            HudScreens::Of(*ui).playerController->Close();
        else
            HudScreens::Of(*ui).playerController->Open();
    }
    UIChatting* chat = UIChatting::instance().get();
    if (chat) chat->SetSimpleChatBottomUIPosition(raised);
    // The mission rows keep above the raised strip, whose health bar is its top edge.
    if (ui && HudScreens::Of(*ui).leftWindow && HudScreens::Of(*ui).leftWindow->leftMission) {
        // Stays empty when the panel goes down or the strip has no health bar, which tells the
        // mission rows that there is no height to keep above.
        std::optional<float> floor;
        const UIChatting_Simple* strip = chat ? chat->simpleChatting.get() : nullptr;
        if (raised && strip && strip->slider_hp)
            if (const auto* bar = engine::ui::RectTransform::Of(strip->slider_hp->gameObject()))
                floor = bar->GetWorldCorners()[1].y;
        HudScreens::Of(*ui).leftWindow->leftMission->KeepRowsAbove(floor);
    }
    if (auto* itemPickupAlarm = PropScreens::Get().itemPickupAlarm.get()) itemPickupAlarm->SetBottomUIPosition(raised);
    if (ui) ui->RefreshCameraOffset();
}

}  // namespace

void UIBottom::Initialize() {
    initialized_ = true;
    if (menuTab) {
        // The callbacks hold a Ref and test it before use, so a click that arrives after the panel
        // is gone does nothing.
        engine::Ref<UIBottom> self(this);
        menuTab->Initialize([self] { return self && self->IsShow(); },
                            [self](int tab) {
                                // The tab arrives as a plain int; values outside 0 to 4 are
                                // dropped before the cast, since SelectTab would store them and
                                // Close would index contents with them.
                                if (self && tab >= 0 && tab < BottomTabCount)
                                    self->OnClickTab(static_cast<BottomTabType>(tab));
                            },
                            [self] { return self ? self->GetCurrentType() : BottomTabType::stat; },
                            [self] {
                                if (self) self->Close();
                            });
    }
    for (auto& page : contents)
        if (page) page->Initialize();
}

void UIBottom::InitializeObserver() {
    // Guards against subscribing twice. The flag also tells AttachPage that later pages must
    // subscribe at once.
    if (observing_) return;
    observing_ = true;
    for (auto& page : contents)
        if (page) page->InitializeObserver();
    if (menuTab) menuTab->InitializeObserver();
    if (bottomLock) bottomLock->InitializeObserver();
}

void UIBottom::Open() {
    if (panel) panel->SetActive(true);
    isShow = true;
    if (menuTab) menuTab->OpenBottomMenu();
    MoveScreensAside(true);
}

void UIBottom::Close() {
    // While locked, the panel cannot be closed by the button or by other callers;
    // SetActiveLockBottom has to release it first.
    if (isLocked) return;
    if (panel) panel->SetActive(false);
    isShow = false;
    // The page is closed but currentTab is kept, so the choice is remembered while the panel is
    // hidden.
    if (auto& page = contents[static_cast<size_t>(currentTab)]) page->Close();
    if (menuTab) {
        menuTab->RefreshTab(-1);
        menuTab->CloseBottomMenu();
    }
    MoveScreensAside(false);
}

void UIBottom::SelectTab(BottomTabType tab, bool force) {
    if (!isShow) Open();
    if (menuTab) menuTab->RefreshTab(static_cast<int>(tab));
    // Force is for the cases where the tab is unchanged but its page has been closed, as after
    // hiding or locking the panel.
    if (!force && tab == currentTab) return;
    currentTab = tab;
    for (int i = 0; i < BottomTabCount; ++i) {
        // A page's Open or Close may attach or drop pages; read the slot afresh each step.
        UIBottomBase* page = contents[i].get();
        if (!page) continue;
        if (i == static_cast<int>(tab))
            page->Open();
        else
            page->Close();
    }
}

void UIBottom::OnClickTab(BottomTabType tab) {
    // A click on the current tab reopens a hidden panel, and does nothing when the panel is
    // already showing.
    if (tab != currentTab)
        SelectTab(tab, false);
    else if (!isShow)
        SelectTab(tab, true);
}

void UIBottom::SetActiveLockBottom(bool lock, StageType stageType) {
    // Repeated calls with the same state return here, so the pages are not closed or reopened
    // again.
    if (lock == isLocked) return;
    isLocked = lock;
    if (lock) {
        Open();
        if (bottomLock) bottomLock->Open();
        if (menuTab) menuTab->SetLockButtons(true, stageType);
        for (auto& page : contents)
            if (page) page->Close();
    } else {
        if (bottomLock) bottomLock->Close();
        if (menuTab) menuTab->SetLockButtons(false, stageType);
        // Locking closed the pages without touching currentTab, so only a forced selection reopens
        // the right one.
        SelectTab(currentTab, true);
    }
}

void UIBottom::Update() {
    // Waits for the local player to exist and then runs once.
    if (isPrepared || !Player::localPlayer) return;
    isPrepared = true;
    // Opens the starting page once with a player present, then hides the panel again with that tab
    // still selected.
    SelectTab(currentTab, true);
    Close();
}

UIBottomSummon* UIBottom::SummonPage() const {
    // Empty slots are harmless here: a dynamic_cast of a null pointer yields null, and the search
    // goes on in tab order.
    for (const auto& page : contents)
        if (auto* summon = dynamic_cast<UIBottomSummon*>(page.get())) return summon;
    return nullptr;
}

UIBottomSkillListSlot* UIBottom::GetUISummonSlot_FirstMonster() {
    UIBottomSummon* page = SummonPage();
    return page ? page->GetMonsterSlot_FirstMonster() : nullptr;
}

UIBottomSkillListSlot* UIBottom::GetMonsterSlot_EnableAttach() {
    UIBottomSummon* page = SummonPage();
    return page ? page->GetMonsterSlot_EnableAttach() : nullptr;
}

void UIBottom::StartAttachSlot(int32_t monsterKey) {
    if (UIBottomSummon* page = SummonPage()) page->StartAttachSlot(monsterKey);
}

void UIBottom::SetSetMonsterMixState(bool enable, bool refreshSlots) {
    if (UIBottomSummon* page = SummonPage()) page->SetMonsterMixState(enable, refreshSlots);
}

engine::Transform* UIBottom::PageArea() const { return pageArea.get(); }

void UIBottom::AttachPage(BottomTabType tab, UIBottomBase* page) {
    engine::Ref<UIBottomBase>& slot = contents[static_cast<size_t>(tab)];
    if (slot.get() == page) return;
    // The old page is only closed and let go of; its object is not destroyed here.
    if (UIBottomBase* old = slot.get()) old->Close();
    slot = page;
    if (!page) return;
    // Catches the new page up with the start-up steps already taken. If they are still to come,
    // Initialize and InitializeObserver will reach it through contents.
    if (initialized_) page->Initialize();
    if (observing_) page->InitializeObserver();
    if (isShow && !isLocked && currentTab == tab)
        page->Open();
    else
        page->Close();
}

UIBottom* UIBottom::Create(engine::Transform* parent) {
    engine::GameObject* root = PanelLayout::Fill(parent, "UIBottom");
    auto* bottom = root->AddComponent<UIBottom>();
    engine::ui::Image* back = engine::ui::Controls::CreateImage(root->transform(), "panel", PanelLayout::Backdrop);
    // Anchored to the bottom edge, the panel starts at 96, just above the tab bar, and ends at 96
    // + 490 = 586.
    engine::ui::Controls::Place(back->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, PanelHeight}, {0, TabBarHeight});
    bottom->panel = back->gameObject();
    engine::GameObject* area = PanelLayout::Fill(back->transform(), "contents");
    bottom->pageArea = area->transform();
    bottom->bottomLock = UIBottomLock::Create(back->transform());
    // The bar hangs from the root and not from the panel, so it stays in view when the panel is
    // hidden.
    bottom->menuTab = UIBottom_MenuTab::Create(root->transform(), TabBarHeight);
    // Needs menuTab to exist already, as the button is wired to it.
    engine::ui::Button* close =
        PanelLayout::Button(back->transform(), "btn_close", "X", bottom->menuTab.get(), "OnClickClose", 26);
    engine::ui::Controls::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 0}, CloseButtonSize,
                                {-CloseButtonMargin, CloseButtonMargin});
    // Only the panel is switched off. The root stays active, so Update can still do its first-time
    // setup.
    back->gameObject()->SetActive(false);
    return bottom;
}

}  // namespace game
