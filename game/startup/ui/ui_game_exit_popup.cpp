/*
 * Handles the Escape key and runs a popup that saves or quits. Update does two jobs: it times the
 * pause between saves, swapping the save button for a label with the seconds left, and it turns
 * key presses into a warning, then the popup, then its closing. OnSave starts the pause that
 * Update ends, and the two share isFirstSave, canSave and lastSaveTime. Create registers the
 * button methods by name, builds the widgets and hides the panel, while the component sits on the
 * root above it.
 */
#include "game/startup/ui/ui_game_exit_popup.hpp"

#include <string>

#include "engine/app/application.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/social/ui/ui_post.hpp"
#include "game/social/ui/ui_ranking_popup.hpp"
#include "game/social/ui/ui_user_info_popup.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/ui/button_click_event.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/system_message.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

namespace {

// With no system message screen the text is dropped, so callers need no check of their own.
void Message(const char* term, Color color = Color::white()) {
    if (UISystemMessage* m = UISystemMessage::Instance())
        m->CreateMessagePopup(GameUtil::GetLocalizedText(term), color);
}

}  // namespace

// The reference is empty before Awake and after OnDestroy, so callers test it before use.
engine::Ref<UIGameExitPopup>& UIGameExitPopup::Instance() {
    static engine::Ref<UIGameExitPopup> one;
    return one;
}

void UIGameExitPopup::Awake() { Instance() = this; }

void UIGameExitPopup::OnDestroy() {
    // A newer popup may have taken the place in its own Awake; destroying the old one must not
    // clear it.
    if (Instance().get() == this) Instance() = nullptr;
}

void UIGameExitPopup::Update() {
    // Before the first save lastSaveTime holds no real time, so the pause is not worked out from
    // it.
    if (isFirstSave) {
        canSave = true;
    } else if (!canSave) {
        const auto since = engine::Clock::UtcNow() - lastSaveTime;
        // Cut to whole seconds: 9.9 seconds count as 9, which is not above saveDelaySeconds, so
        // saving opens again at 10.
        const long long s = std::chrono::duration_cast<std::chrono::seconds>(since).count();
        if (static_cast<float>(s) > saveDelaySeconds) {
            if (obj_saveButton && !obj_saveButton->activeSelf()) {
                obj_saveButton->SetActive(true);
                if (obj_saveDelay) obj_saveDelay->SetActive(false);
            }
            canSave = true;
        } else {
            canSave = false;
            // Swaps the widgets just once, on the first update after a save; later updates find
            // the button hidden and change the number alone.
            if (obj_saveButton && obj_saveButton->activeSelf()) {
                obj_saveButton->SetActive(false);
                if (obj_saveDelay) obj_saveDelay->SetActive(true);
            }
            // Reads 9 right after a save and 0 during the last second of the wait.
            if (txt_saveDelay) txt_saveDelay->SetText(std::to_string(static_cast<long long>(saveDelaySeconds) - s));
        }
    }
    // Runs down before the key is looked at, and also while the keyboard is locked. It stops once
    // it is below zero.
    if (backKeyTimer >= 0) backKeyTimer -= engine::Time::deltaTime();
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    GameUIManager* ui = GameUIManager::Instance();
    if (ui && ui->isLockKeyboard()) return;
    if (Panel && Panel->activeSelf()) {
        // Forgets the earlier press, so the next one warns again instead of reopening the popup at
        // once.
        backKeyTimer = 0;
        Panel->SetActive(false);
    } else if (backKeyTimer > 0) {
        if (Panel) Panel->SetActive(true);
        CloseAllUI();
    } else {
        Message("UIConst_Exit_03");
        // Opens the window for the second press: one that comes while this is still above zero
        // shows the popup.
        backKeyTimer = BackKeyWindow;
        CloseAllUI();
    }
}

void UIGameExitPopup::OnSave() {
    if (!StageManager::Instance().IsDefaultMode()) {
        Message("UIConst_TopMenu_19");
        return;
    }
    if (!canSave) {
        Message("UIConst_Exit_05");
        return;
    }
    // The flags change before the save is tried, so the old value is kept here to be put back if
    // the save returns false.
    const bool wasFirstSave = isFirstSave;
    isFirstSave = false;
    canSave = false;
    lastSaveTime = engine::Clock::UtcNow();
    Player* player = Player::localPlayer.get();
    if (!player || player->PlayerLocalSave(SaveTiming::Force)) return;
    // Nothing was written: no cool-down saying it was saved, the button stays for another try, and the player is
    // told in red.
    isFirstSave = wasFirstSave;
    // lastSaveTime may keep the time of the failed try: Update does not read it while canSave is
    // true, and the next save sets it anew.
    canSave = true;
    Message("Network_Error_06", SystemMessageSink::kRed);
}

void UIGameExitPopup::OnQuit() {
    // What was played since the last save is kept, as closing the window keeps it.
    UICameraOff::SaveAsTheGameCloses();
    engine::Application::Quit();
}

void UIGameExitPopup::OnCancle() {
    if (Panel) Panel->SetActive(false);
}

void UIGameExitPopup::CloseAllUI() {
    if (GameUIManager* ui = GameUIManager::Instance()) ui->CloseAllUI();
    // These three windows are closed through their own instances, besides what GameUIManager
    // closes; any of them may be absent.
    if (UIRankingPopup* ranking = UIRankingPopup::instance().get()) ranking->CloseRanking();
    if (UIPost* post = UIPost::instance().get()) post->ClosePanel();
    if (UIUserInfoPopup* info = UIUserInfoPopup::instance().get()) info->ClosePanel();
}

// The strings must match those Create gives its buttons letter for letter, "OnCancle" included.
void UIGameExitPopup::RegisterMethods() {
    engine::MethodRegistry::Register<UIGameExitPopup>("OnSave", &UIGameExitPopup::OnSave);
    engine::MethodRegistry::Register<UIGameExitPopup>("OnQuit", &UIGameExitPopup::OnQuit);
    engine::MethodRegistry::Register<UIGameExitPopup>("OnCancle", &UIGameExitPopup::OnCancle);
}

namespace {

engine::ui::Button* PopupButton(engine::Transform* parent, const char* name, const char* term, float x,
                                UIGameExitPopup* popup, const char* method) {
    engine::ui::Button* b =
        ButtonClickEvent::CreateButton(parent, name, GameUtil::GetLocalizedText(term), popup, method);
    // Anchored to the bottom centre: at x -170, 0 and 170 with a width of 150, the three buttons
    // stand 20 apart.
    Controls::Place(b->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {150, 64}, {x, 28});
    return b;
}

}  // namespace

UIGameExitPopup* UIGameExitPopup::Create(engine::Transform* parent) {
    RegisterMethods();
    engine::GameObject* root = Controls::CreateUIObject("UIGameExitPopup", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* popup = root->AddComponent<UIGameExitPopup>();
    engine::GameObject* panel = Controls::CreateUIObject("Panel", root->transform());
    Controls::Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    panel->AddComponent<engine::ui::Image>()->color = Color(0, 0, 0, 0.55f);
    popup->Panel = panel;
    engine::ui::ControlStyle style;
    engine::ui::Image* frame = Controls::CreateImage(panel->transform(), "frame", style.panel);
    Controls::Place(frame->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {540, 300});
    engine::Transform* f = frame->transform();
    engine::ui::Text* title =
        Controls::CreateText(f, "txt_title", GameUtil::GetLocalizedText("UIConst_Exit_01"), 28, Color::white());
    Controls::Place(title->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-40, 120}, {0, -30});

    engine::ui::Button* save = PopupButton(f, "obj_saveButton", "UIConst_Exit_Save", -170, popup, "OnSave");
    popup->obj_saveButton = save->gameObject();
    engine::ui::Image* delay = Controls::CreateImage(f, "obj_saveDelay", Color(0.3f, 0.3f, 0.34f, 1));
    // Same size and place as the save button, because one stands in for the other; move or resize
    // them together.
    Controls::Place(delay->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {150, 64}, {-170, 28});
    // While the save cools down its place says the game was saved, with the seconds until the next save below.
    engine::ui::Text* saved = Controls::CreateText(
        delay->transform(), "txt_saved", GameUtil::GetLocalizedText("UIConst_TopMenu_18"), 20, Color::white());
    Controls::Place(saved->gameObject(), {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {-8, 0});
    engine::ui::Text* seconds =
        Controls::CreateText(delay->transform(), "txt_saveDelay", "", 22, Color(1, 0.85f, 0.4f, 1));
    Controls::Place(seconds->gameObject(), {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {-8, 0});
    popup->obj_saveDelay = delay->gameObject();
    popup->txt_saveDelay = seconds;
    // Matches the starting flags, with which a save is allowed at once.
    delay->gameObject()->SetActive(false);
    PopupButton(f, "btn_quit", "UIConst_Exit_Quit", 0, popup, "OnQuit");
    PopupButton(f, "btn_cancel", "UIConst_Exit_Cancel", 170, popup, "OnCancle");
    // Hides the inner panel, not the root, whose component must go on reading the key and timing
    // the pause.
    panel->SetActive(false);
    return popup;
}

}  // namespace game
