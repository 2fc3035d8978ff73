/*
 * Builds the top menu, folds and unfolds its row of buttons, and sends each button to the popup or
 * action behind it. Create registers the handlers by name and then makes buttons that refer to
 * those names; a click runs the handler, which in many cases first asks IsMenuLocked. The flag
 * isMenuOpen is shared by the folding code, the alarms and the keep-clear area. Mission messages
 * light the badges once InitializeObserver has been called, and OnDestroy takes those observers
 * off again.
 */
#include "game/startup/ui/top_menu_ui.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/camera/ui/camera_screens.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/player/player.hpp"
#include "game/crafting/ui/crafting_screens.hpp"
#include "game/crafting/ui/ui_craft_popup.hpp"
#include "game/data/game_util.hpp"
#include "game/missions/ui/mission_screens.hpp"
#include "game/missions/ui/ui_mission_popup.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/ui_season_pass.hpp"
#include "game/social/ui/ui_event_popup.hpp"
#include "game/social/ui/ui_post.hpp"
#include "game/social/ui/ui_ranking_popup.hpp"
#include "game/social/ui/ui_server_guild.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/startup/ui/ui_server_info.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/button_click_event.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/tween/property_tweens.hpp"
#include "game/ui/ui_left_window.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

namespace {

// Translates the term and shows it as a system message; without a message instance in the scene it
// is dropped silently.
void Message(const char* term) {
    if (UISystemMessage* m = UISystemMessage::Instance()) m->CreateMessagePopup(GameUtil::GetLocalizedText(term));
}

bool MissionPopupOpen() { return MissionScreens::Get().missionPopup && MissionScreens::Get().missionPopup->IsShow(); }

}  // namespace

// Shows or hides the toggle and the slots together. isMenuOpen is left alone, so a menu hidden
// while unfolded is still unfolded when the panel returns.
void TopMenuUI::OpenPanel() {
    if (panel) panel->SetActive(true);
}

void TopMenuUI::ClosePanel() {
    if (panel) panel->SetActive(false);
}

void TopMenuUI::OnClickMenu() {
    if (IsMenuLocked()) return;
    if (isMenuOpen)
        CloseMenu();
    else
        OpenMenu();
}

// More than a query: when the stage is not in its default mode it also tells the player so, which
// is why handlers call it once, first, and simply return on true.
bool TopMenuUI::IsMenuLocked() {
    if (StageManager::Instance().IsDefaultMode()) return false;
    Message("UIConst_TopMenu_19");
    return true;
}

void TopMenuUI::OpenMenu() {
    isMenuOpen = true;
    if (obj_openImage) obj_openImage->SetActive(false);
    if (obj_closeImage) obj_closeImage->SetActive(true);
    if (tween_openSlotAlpha) tween_openSlotAlpha->Play(true);
    if (tween_openSlotGrid) tween_openSlotGrid->Play(true);
    if (obj_openSlots) obj_openSlots->SetActive(true);
    // A menu reopened while it is still folding has the hide callback of CloseMenu pending on this
    // tween. Left in place, it would switch the slots off at the end of the unfolding.
    if (tween_openSlotGrid) tween_openSlotGrid->onFinished = nullptr;
    // The toggle's badge stands for alarms hidden in the folded menu; once unfolded, the badges on
    // the buttons themselves show them.
    if (obj_openAlarm) obj_openAlarm->SetActive(false);
}

// The flag and the toggle's look change at once, but the slots stay active until the spread tween
// has run back, so that the folding can be seen. Closing a closed menu does nothing and starts no
// tween.
void TopMenuUI::CloseMenu() {
    if (!isMenuOpen) return;
    isMenuOpen = false;
    if (obj_openImage) obj_openImage->SetActive(true);
    if (obj_closeImage) obj_closeImage->SetActive(false);
    if (tween_openSlotAlpha) tween_openSlotAlpha->Play(false);
    if (tween_openSlotGrid) {
        tween_openSlotGrid->Play(false);
        // The callback runs after this method has returned, so it keeps a Ref and tests it instead
        // of relying on a bare this.
        engine::Ref<TopMenuUI> self(this);
        tween_openSlotGrid->onFinished = [self] {
            if (self) self->HideOpenSlots();
        };
    }
}

void TopMenuUI::HideOpenSlots() {
    if (obj_openSlots) obj_openSlots->SetActive(false);
}

// The toggle's badge is lit just while the menu is folded, since an unfolded one shows the post
// button's own badge. Turning the alarm off touches the post badge alone, because the toggle's
// badge is shared with the missions.
void TopMenuUI::SetPostAlarm(bool on) {
    if (on && !isMenuOpen && obj_openAlarm) obj_openAlarm->SetActive(true);
    if (obj_postAlarm) obj_postAlarm->SetActive(on);
}

// Lights up to three places: the toggle while the menu is folded, the left window unless its
// mission tab is already in view, and the quest button. The left window is reached through the UI
// manager, and without one the menu's own badges still change.
void TopMenuUI::SetMissionAlarm(bool on) {
    GameUIManager* ui = GameUIManager::Instance();
    UILeftWindow* left = ui ? HudScreens::Of(*ui).leftWindow.get() : nullptr;
    if (on) {
        if (!isMenuOpen && obj_openAlarm) obj_openAlarm->SetActive(true);
        if (left && !left->IsOpenMissionTab()) left->SetMissionAlarm(true);
        if (obj_missionAlarm) obj_missionAlarm->SetActive(true);
    } else {
        if (obj_openAlarm) obj_openAlarm->SetActive(false);
        if (obj_missionAlarm) obj_missionAlarm->SetActive(false);
        if (left) left->SetMissionAlarm(false);
    }
}

void TopMenuUI::InitializeObserver() {
    // Repeated calls are harmless: the flag keeps a second pair of observers from being added,
    // which would run each handler twice per message.
    if (observing) return;
    observing = true;
    ObserverManager::Instance().AddObserver<MissionClearMessage>(ObserverCallback(this, &TopMenuUI::OnMissionComplete));
    ObserverManager::Instance().AddObserver<MissionCompleteMessage>(
        ObserverCallback(this, &TopMenuUI::OnTalkMissionComplete));
}

// A player with the mission popup open already sees the change, so no badge is lit. The talk
// mission handler below follows the same rule.
void TopMenuUI::OnMissionComplete(const MissionClearMessage&) {
    if (!MissionPopupOpen()) SetMissionAlarm(true);
}

void TopMenuUI::OnTalkMissionComplete(const MissionCompleteMessage&) {
    if (!MissionPopupOpen()) SetMissionAlarm(true);
}

void TopMenuUI::OnClickOpenOption() {
    if (IsMenuLocked()) return;
    // The popup is looked up on each click instead of being held, so a click is simply ignored
    // while no option screen exists. The other handlers treat their popups the same way.
    if (UIOption* option = UIOption::instance().get()) option->Open();
}

void TopMenuUI::OnButtonQuest() {
    if (IsMenuLocked()) return;
    if (Player::localPlayer && MissionScreens::Get().missionPopup) MissionScreens::Get().missionPopup->Open(0);
}

void TopMenuUI::OpenPost() {
    if (IsMenuLocked()) return;
    if (UIPost* post = UIPost::instance().get()) post->OpenPanel();
    // Opening the post counts as having seen it, so its badge goes out. A click refused by the
    // lock returns earlier and leaves the badge lit.
    if (obj_postAlarm) obj_postAlarm->SetActive(false);
}

void TopMenuUI::OpenEventList() {
    if (IsMenuLocked()) return;
    if (UIEventPopup* events = UIEventPopup::instance().get()) events->OpenPanel();
}

void TopMenuUI::OnTempRankingOpen() {
    if (IsMenuLocked()) return;
    if (UIRankingPopup* ranking = UIRankingPopup::instance().get()) ranking->OpenStageRanking();
}

// Does not ask IsMenuLocked, and neither do the home, server, craft and season pass handlers: from
// a menu left unfolded they respond in any stage mode.
void TopMenuUI::OnButtonGuild() {
    if (UIServerGuild* guild = UIServerGuild::instance().get()) guild->GuildPanelOpen();
}

void TopMenuUI::OnClickCameraOff() {
    if (IsMenuLocked()) return;
    if (auto* cameraOff = CameraScreens::Get().cameraOff.get()) cameraOff->SetCameraOff(true);
}

void TopMenuUI::OnButtonSave() {
    if (IsMenuLocked()) return;
    Player* player = Player::localPlayer.get();
    // With no local player there is neither a save nor the message about it.
    if (!player) return;
    player->PlayerLocalSave(SaveTiming::Second_1);
    Message("UIConst_TopMenu_18");
}

void TopMenuUI::OnClickHome() {
    GameUIManager* ui = GameUIManager::Instance();
    if (!ui || !HudScreens::Of(*ui).alarmPopup) return;
    // Going home waits for the player's answer in the alarm popup. The local player is looked up
    // again when the callback runs, as the one present at the click may be gone by then.
    HudScreens::Of(*ui).alarmPopup->Open(GameUtil::GetLocalizedText("UIConst_TopMenu_13"), true, [] {
        if (Player* player = Player::localPlayer.get()) player->GoToHome();
    });
}

void TopMenuUI::OnClickServer() {
    if (UIServerInfo* info = UIServerInfo::instance().get()) info->OpenReconnectPanel();
}

void TopMenuUI::OnClickCraft() {
    if (auto* craftPopup = CraftingScreens::Get().craftPopup.get()) craftPopup->Open();
}

void TopMenuUI::OnClickOpenSeasonPass() {
    if (auto* seasonPass = ShopScreens::Get().seasonPass.get()) seasonPass->OpenPanel();
}

// Starts the menu folded, whatever state the slots were built in.
void TopMenuUI::Awake() {
    if (obj_openSlots && obj_openSlots->activeSelf()) obj_openSlots->SetActive(false);
}

void TopMenuUI::OnDestroy() {
    // The observers are removed only if they were added. Each removal rebuilds its callback from
    // the same object and method as InitializeObserver used, so a handler changed there has to be
    // changed here too.
    if (!observing) return;
    ObserverManager::Instance().RemoveObserver<MissionClearMessage>(
        ObserverCallback(this, &TopMenuUI::OnMissionComplete));
    ObserverManager::Instance().RemoveObserver<MissionCompleteMessage>(
        ObserverCallback(this, &TopMenuUI::OnTalkMissionComplete));
}

// The strings are the link between button and handler: each must equal the method name given to
// MenuButton in Create. A handler renamed in one place and not the other still compiles, but its
// button no longer finds it.
void TopMenuUI::RegisterMethods() {
    using engine::MethodRegistry;
    MethodRegistry::Register<TopMenuUI>("OnClickMenu", &TopMenuUI::OnClickMenu);
    MethodRegistry::Register<TopMenuUI>("OnClickOpenOption", &TopMenuUI::OnClickOpenOption);
    MethodRegistry::Register<TopMenuUI>("OnButtonQuest", &TopMenuUI::OnButtonQuest);
    MethodRegistry::Register<TopMenuUI>("OpenEventList", &TopMenuUI::OpenEventList);
    MethodRegistry::Register<TopMenuUI>("OpenPost", &TopMenuUI::OpenPost);
    MethodRegistry::Register<TopMenuUI>("OnTempRankingOpen", &TopMenuUI::OnTempRankingOpen);
    MethodRegistry::Register<TopMenuUI>("OnButtonGuild", &TopMenuUI::OnButtonGuild);
    MethodRegistry::Register<TopMenuUI>("OnClickCameraOff", &TopMenuUI::OnClickCameraOff);
    MethodRegistry::Register<TopMenuUI>("OnButtonSave", &TopMenuUI::OnButtonSave);
    MethodRegistry::Register<TopMenuUI>("OnClickHome", &TopMenuUI::OnClickHome);
    MethodRegistry::Register<TopMenuUI>("OnClickServer", &TopMenuUI::OnClickServer);
    MethodRegistry::Register<TopMenuUI>("OnClickCraft", &TopMenuUI::OnClickCraft);
    MethodRegistry::Register<TopMenuUI>("OnClickOpenSeasonPass", &TopMenuUI::OnClickOpenSeasonPass);
}

namespace {

engine::GameObject* Badge(engine::Transform* parent) {
    engine::ui::Image* dot = Controls::CreateImage(parent, "alarm", Color(1, 0.2f, 0.2f, 1));
    // Centred 8 units in from the parent's top right corner, the 18 unit dot reaches 1 unit past
    // both edges (-8 + 9).
    Controls::Place(dot->gameObject(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {18, 18}, {-8, -8});
    // The dot lies over its button and would otherwise take the clicks meant for it.
    dot->raycastTarget = false;
    dot->gameObject()->SetActive(false);
    return dot->gameObject();
}

engine::ui::Button* MenuButton(engine::Transform* parent, const char* name, const char* term, TopMenuUI* menu,
                               const char* method) {
    engine::ui::Button* b =
        ButtonClickEvent::CreateButton(parent, name, GameUtil::GetLocalizedText(term), menu, method, {}, 18);
    // Gives a default place at the parent's top left. The grid arranges the slot buttons
    // afterwards, and Create places the toggle anew.
    Controls::Place(b->gameObject(), {0, 1}, {0, 1}, {0, 1}, {100, 56});
    // The label keeps off the button's edges and shrinks to fit where a language's word is long ("Power save").
    if (auto* label = b->GetComponentInChildren<engine::ui::Text>(true)) {
        // Stretched over the button and made smaller by 10 and 6, which leaves the text 90 x 50 of
        // the button's 100 x 56.
        Controls::Place(label->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -6});
        label->resizeTextForBestFit = true;
        label->resizeTextMinSize = 12;
        label->resizeTextMaxSize = label->fontSize;
    }
    return b;
}

}  // namespace

TopMenuUI* TopMenuUI::Create(engine::Transform* parent) {
    // Comes before any button is made, so the names the buttons are given are already known.
    RegisterMethods();
    engine::GameObject* root = Controls::CreateUIObject("TopMenuUI", parent);
    Controls::Place(root, {0, 1}, {1, 1}, {0.5f, 1}, {0, 140});
    // Kept inactive while the parts are made and wired, and activated as the last step: Awake
    // needs obj_openSlots to be set before it can fold the menu.
    root->SetActive(false);
    auto* menu = root->AddComponent<TopMenuUI>();
    engine::GameObject* panel = Controls::CreateUIObject("panel", root->transform());
    Controls::Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    menu->panel = panel;

    engine::ui::Button* toggle =
        MenuButton(panel->transform(), "btn_menu", "UIConst_TopMenu_Menu", menu, "OnClickMenu");
    // Replaces MenuButton's placement: top right, 10 units in from both edges and 76 wide.
    Controls::Place(toggle->gameObject(), {1, 1}, {1, 1}, {1, 1}, {76, 56}, {-10, -10});
    engine::ui::Image* closeLook = Controls::CreateImage(toggle->transform(), "obj_closeImage", Color(1, 0.73f, 0, 1));
    Controls::Place(closeLook->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {40, 6}, {0, 6});
    closeLook->raycastTarget = false;
    closeLook->gameObject()->SetActive(false);
    menu->obj_closeImage = closeLook->gameObject();
    // Same place and size as the closing mark above. The two take turns, and this one starts
    // visible because the menu starts folded.
    engine::ui::Image* openLook = Controls::CreateImage(toggle->transform(), "obj_openImage", Color(1, 1, 1, 0.6f));
    Controls::Place(openLook->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {40, 6}, {0, 6});
    openLook->raycastTarget = false;
    menu->obj_openImage = openLook->gameObject();
    menu->obj_openAlarm = Badge(toggle->transform());

    engine::GameObject* slots = Controls::CreateUIObject("obj_openSlots", panel->transform());
    // Begins 10 units from the left and ends 86 from the right (10 - 96), just where the toggle
    // begins (10 + 76). In a 1280 wide parent that is 1184 units, room for 11 cells of 100 with
    // gaps of 6; the twelfth button starts a second row, and two rows take 118 of the 130 units of
    // height.
    Controls::Place(slots, {0, 1}, {1, 1}, {0, 1}, {-96, 130}, {10, -10});
    slots->AddComponent<engine::ui::CanvasGroup>();
    // Unfolded, the menu's buttons stand over the top edge of every window: messages rising beside one keep off them.
    slots->AddComponent<UIKeepClear>()->shows = [menu] { return menu->isMenuOpen; };
    auto* grid = slots->AddComponent<engine::ui::GridLayoutGroup>();
    grid->cellSize = {100, 56};
    grid->spacing = {6, 6};
    menu->obj_openSlots = slots;
    auto* alpha = slots->AddComponent<TweenCanvasGroupAlpha>();
    alpha->from = 0;
    alpha->to = 1;
    alpha->duration = 0.2f;
    // Both tweens wait disabled until OpenMenu or CloseMenu plays them. Their durations are equal,
    // so the fade is over when the end of the spread hides the slots.
    alpha->SetEnabled(false);
    menu->tween_openSlotAlpha = alpha;
    auto* spread = slots->AddComponent<TweenGridSpacing>();
    spread->isX = true;
    // At -60 neighbouring buttons start 40 units apart (100 - 60) and overlap; at 6 they are 106
    // apart. The end value has to match the x of grid->spacing, or the unfolded menu would settle
    // on a different gap than the grid was given.
    spread->from = -60;
    spread->to = 6;
    spread->duration = 0.2f;
    spread->SetEnabled(false);
    menu->tween_openSlotGrid = spread;

    engine::Transform* s = slots->transform();
    MenuButton(s, "btn_option", "UIConst_TopMenu_Option", menu, "OnClickOpenOption");
    engine::ui::Button* quest = MenuButton(s, "btn_quest", "UIConst_TopMenu_Quest", menu, "OnButtonQuest");
    // The quest and post buttons are kept in variables because a badge hangs on each; the others
    // need no further reference.
    menu->obj_missionAlarm = Badge(quest->transform());
    MenuButton(s, "btn_event", "UIConst_TopMenu_Event", menu, "OpenEventList");
    MenuButton(s, "btn_cameraOff", "UIConst_TopMenu_CameraOff", menu, "OnClickCameraOff");
    MenuButton(s, "btn_save", "UIConst_TopMenu_Save", menu, "OnButtonSave");
    MenuButton(s, "btn_home", "UIConst_TopMenu_Home", menu, "OnClickHome");
    MenuButton(s, "btn_craft", "UIConst_TopMenu_Craft", menu, "OnClickCraft");
    MenuButton(s, "btn_seasonPass", "UIConst_TopMenu_SeasonPass", menu, "OnClickOpenSeasonPass");
    engine::ui::Button* post = MenuButton(s, "btn_post", "UIConst_TopMenu_Post", menu, "OpenPost");
    menu->obj_postAlarm = Badge(post->transform());
    MenuButton(s, "btn_ranking", "UIConst_TopMenu_Ranking", menu, "OnTempRankingOpen");
    MenuButton(s, "btn_guild", "UIConst_TopMenu_Guild", menu, "OnButtonGuild");
    MenuButton(s, "btn_server", "UIConst_TopMenu_Server", menu, "OnClickServer");
    root->SetActive(true);
    return menu;
}

// Lists the object references and the folded state under fixed names, after the base component's
// own fields.
void TopMenuUI::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("obj_openSlots", obj_openSlots);
    v.Field("obj_openImage", obj_openImage);
    v.Field("obj_closeImage", obj_closeImage);
    v.Field("obj_openAlarm", obj_openAlarm);
    v.Field("obj_missionAlarm", obj_missionAlarm);
    v.Field("obj_postAlarm", obj_postAlarm);
    v.Field("isMenuOpen", isMenuOpen);
}

}  // namespace game
