/*
 * Runs the idle screen and the per-frame upkeep of play. Update works only with a local player and
 * drives the auto-save, server-clock, event-list and automatic-play timers in that order.
 * SetCameraOff swaps the play view for the panel and back, and the slider's drag handlers end in
 * it once the handle reaches its limit. The save level and the server timestamp are static, so
 * they are shared by all callers and outlive a single instance.
 */
#include "game/camera/ui/ui_camera_off.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/app/application.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/camera/ui/camera_screens.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/save/local_database.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/startup/ui/in_game_start_ui.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace game {

using engine::Vector2;
using engine::ui::Controls;

namespace {

// The game's own quits save the local player first, so nothing since the last save is lost.
void SaveAndQuit() {
    if (Player* player = Player::localPlayer.get()) player->PlayerLocalSave(SaveTiming::Force);
    engine::Application::Quit();
}

}  // namespace

void UICameraOff::ResetForTests() {
    CameraOff = false;
    AutoSaveLevel = SaveTiming::None;
    lastServerCheckTime = {};
    serverCheckArmed = false;
}

// Until this runs, CheckServerTime does nothing: the default timestamp is the clock's epoch, and a
// gap measured from it would look like decades and quit the game.
void UICameraOff::InitServerBackEndTime() {
    serverCheckArmed = true;
    lastServerCheckTime = BackEndServerManager::ServerBackEndTime();
}

const char* UICameraOff::SaveTimingName(SaveTiming timing) {
    switch (timing) {
        case SaveTiming::None:
            return "None";
        case SaveTiming::Second_10:
            return "Second_10";
        case SaveTiming::Second_5:
            return "Second_5";
        case SaveTiming::Second_1:
            return "Second_1";
        case SaveTiming::Force:
            return "Force";
    }
    return "None";
}

// Calls with true and false must alternate: true stores the current options before lowering them,
// and false writes the stored ones back. A repeated true would store the lowered values, and a
// false with no true before it would write the defaults of SavedOptions.
void UICameraOff::SetCameraOff(bool on) {
    CameraOff = on;
    if (panel) panel->SetActive(on);
    // The drag that last closed the screen left the handle at the far right, so it goes back to
    // the start.
    if (on && btn_cameraUnlock) btn_cameraUnlock->InitializeUnlockButton();
    if (mainRootUI) mainRootUI->SetActive(!on);
    if (mainCamera) mainCamera->SetActive(!on);
    if (on) {
        savedOptions = {UIOption::bgSoundValue, UIOption::effectSoundValue,    UIOption::performance,
                        UIOption::quality,      UIOption::ShowFullSkillEffect, UIOption::ShowItemDrop,
                        UIOption::ShowHPBar,    UIOption::ShowKeyPad};
        UIOption::bgSoundValue = UIOption::effectSoundValue = 0;
        UIOption::performance = UIOption::quality = 2;
        UIOption::ShowFullSkillEffect = UIOption::ShowItemDrop = UIOption::ShowHPBar = UIOption::ShowKeyPad = 0;
        UIOption::RefreshOptions();
        if (GameStartInitScript* init = GameStartInitScript::instance()) init->SetFPSLow();
    } else {
        UIOption::bgSoundValue = savedOptions.bgSoundValue;
        UIOption::effectSoundValue = savedOptions.effectSoundValue;
        UIOption::performance = savedOptions.performance;
        UIOption::quality = savedOptions.quality;
        UIOption::ShowFullSkillEffect = savedOptions.ShowFullSkillEffect;
        UIOption::ShowItemDrop = savedOptions.ShowItemDrop;
        UIOption::ShowHPBar = savedOptions.ShowHPBar;
        UIOption::ShowKeyPad = savedOptions.ShowKeyPad;
        UIOption::RefreshOptions();
    }
}

void UICameraOff::Update() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    if (StageManager::Instance().IsDefaultMode()) TickAutoSave();
    if (serverCheckTimer > ServerCheckInterval)
        CheckServerTime();
    else
        serverCheckTimer += engine::Time::deltaTime();
    TickEventList();
    // The save or the checks above may have let go of the player.
    if (Player* p = Player::localPlayer.get()) TickAutoBattle(*p);
}

// The timer runs on whatever the level is, so raising the level shortens the current wait: with
// 100 seconds counted, Second_10 saves on the next call instead of after 240. None and Force both
// keep the regular interval here.
void UICameraOff::TickAutoSave() {
    float interval = RegularSaveSeconds;
    switch (AutoSaveLevel) {
        case SaveTiming::Second_10:
            interval = 10;
            break;
        case SaveTiming::Second_5:
            interval = 5;
            break;
        case SaveTiming::Second_1:
            interval = 1;
            break;
        default:
            break;
    }
    if (autoSaveTimer < interval) {
        autoSaveTimer += engine::Time::deltaTime();
        return;
    }
    engine::Log::Debug("자동 저장 호출 Level : {}", SaveTimingName(AutoSaveLevel));
    autoSaveTimer = 0;
    // Cleared before the save, so one request speeds up one save and the pace then falls back to
    // 240 seconds.
    AutoSaveLevel = SaveTiming::None;
    if (Player* player = Player::localPlayer.get()) LocalDatabase::LocalSave(*player);
}

// Measures the gap since the last timestamp: 100 seconds does nothing, 300 runs the certification
// and renews the timestamp, 700 saves and quits. With a check about every 5 seconds, the quit
// limit is passed only when the clock jumps or the checks stop for long, as over a pause.
void UICameraOff::CheckServerTime() {
    serverCheckTimer = 0;
    if (!serverCheckArmed) return;
    const auto now = BackEndServerManager::ServerBackEndTime();
    const double d = std::chrono::duration<double>(now - lastServerCheckTime).count();
    if (d > ServerQuitSeconds) {
        SaveAndQuit();
        return;
    }
    if (d > ServerCertifySeconds) {
        if (Player::localPlayer) BackEndServerManager::CertifyVersionCheck();
        lastServerCheckTime = BackEndServerManager::ServerBackEndTime();
    }
}

void UICameraOff::TickEventList() {
    if (!Player::localPlayer) return;
    // The timer starts at 360, above the interval, so the first call with a player fetches the
    // list at once and later ones wait 300 seconds.
    if (eventListTimer < EventListInterval) {
        eventListTimer += engine::Time::deltaTime();
        return;
    }
    eventListTimer = 0;
    BackEndServerManager::GetEventList();
}

// Acts on resuming only. The time is checked before the offline reward is tried, and the server
// gap is measured without waiting for the timer.
void UICameraOff::OnApplicationPause(bool paused) {
    if (paused) return;
    if (BackEndServerManager::bLoadServerTime) {
        BackEndServerManager::CheckTime();
        if (Player* player = Player::localPlayer.get()) player->TryGetOfflineReward();
    }
    CheckServerTime();
}

void UICameraOff::OnApplicationQuit() {
    // Only the window's close saves here: a quit the game asked for saved already where it must, the exit popup's
    // among them.
    if (engine::Application::quitRequested()) return;
    SaveAsTheGameCloses();
}

void UICameraOff::SaveAsTheGameCloses() {
    Player* player = Player::localPlayer.get();
    if (!player || !StageManager::Instance().IsDefaultMode()) return;
    AutoSaveLevel = SaveTiming::None;
    if (!LocalDatabase::LocalSave(*player)) engine::Log::Error("The character could not be saved as the game closed.");
}

void CameraUnlockButton::Awake() { handleTransform = GetComponent<engine::ui::RectTransform>(); }

void CameraUnlockButton::InitializeUnlockButton() {
    if (handleTransform) handleTransform->SetAnchoredPosition({0, 0});
}

// Gives the pointer's x in the space of the handle's parent, which stays still while the handle
// moves, so the drag does not feed back on itself. On false, x is left untouched.
bool CameraUnlockButton::LocalX(const engine::ui::PointerEventData& data, float& x) const {
    if (!handleTransform) return false;
    engine::Transform* parent = handleTransform->transform()->parent();
    auto* parentRect = parent ? parent->gameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
    Vector2 local;
    if (!parentRect ||
        !engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*parentRect, data.position, local))
        return false;
    x = local.x;
    return true;
}

void CameraUnlockButton::OnBeginDrag(engine::ui::PointerEventData& data) {
    float x = 0;
    if (LocalX(data, x)) dragStartX = x;
}

void CameraUnlockButton::OnDrag(engine::ui::PointerEventData& data) {
    float x = 0;
    if (!LocalX(data, x) || !handleTransform) return;
    // With a drag begun at x 10, a pointer at 180 puts the handle at 170, one at 300 is held at
    // 250 and one left of the start at 0.
    handleTransform->SetAnchoredPosition({std::clamp(x - dragStartX, 0.0f, unlockDistance), 0});
}

void CameraUnlockButton::OnEndDrag(engine::ui::PointerEventData&) {
    // The clamp in OnDrag yields exactly unlockDistance at the far end, so the comparison can
    // succeed; released at 249, the handle returns to the start and the screen stays on.
    if (handleTransform && handleTransform->anchoredPosition().x >= unlockDistance) {
        if (auto* cameraOff = CameraScreens::Get().cameraOff.get()) cameraOff->SetCameraOff(false);
        return;
    }
    InitializeUnlockButton();
}

void UICameraOffTime::RefreshTime() {
    refreshTimer = 0;
    const engine::DateTime now = engine::Clock::LocalNow();
    if (txt_time) txt_time->SetText(fmt::format("{:02} : {:02}", now.hour, now.minute));
}

// Shows the current time as soon as the clock appears, rather than up to a second later.
void UICameraOffTime::OnEnable() { RefreshTime(); }

void UICameraOffTime::Update() {
    refreshTimer += engine::Time::deltaTime();
    if (refreshTimer >= 1.0f) RefreshTime();
}

UICameraOff* UICameraOff::Create(engine::Transform* parent) {
    engine::GameObject* root = Controls::CreateUIObject("UICameraOff", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* off = root->AddComponent<UICameraOff>();
    engine::GameObject* panel = Controls::CreateUIObject("panel", root->transform());
    Controls::Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    panel->AddComponent<engine::ui::Image>()->color = engine::Color(0.02f, 0.02f, 0.04f, 1);
    off->panel = panel;

    engine::ui::Text* clock = Controls::CreateText(panel->transform(), "txt_time", "", 96, engine::Color::white());
    Controls::Place(clock->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 140}, {0, 160});
    clock->gameObject()->AddComponent<UICameraOffTime>()->txt_time = clock;
    engine::ui::Text* hint =
        Controls::CreateText(panel->transform(), "txt_unlock", GameUtil::GetLocalizedText("UIConst_CameraOff_Unlock"),
                             28, engine::Color(0.7f, 0.7f, 0.75f, 1));
    Controls::Place(hint->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 50}, {0, -120});

    engine::ui::Image* track = Controls::CreateImage(panel->transform(), "track", engine::Color(0.25f, 0.25f, 0.3f, 1));
    Controls::Place(track->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {340, 90}, {0, -200});
    engine::GameObject* lane = Controls::CreateUIObject("lane", track->transform());
    // The lane is only an origin for the handle: it starts 45 units inside the 340-wide track, so
    // the handle's centre travels from 45 to 295 and its 80-unit width keeps a margin of 5 at both
    // ends.
    Controls::Place(lane, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {1, 80}, {45, 0});
    engine::ui::Image* handle = Controls::CreateImage(lane->transform(), "handle", engine::Color(1, 0.73f, 0, 1));
    Controls::Place(handle->gameObject(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {80, 80}, {0, 0});
    off->btn_cameraUnlock = handle->gameObject()->AddComponent<CameraUnlockButton>();
    // Only the panel is hidden. The component is on the root, so Update keeps saving and checking
    // while the idle screen is off.
    panel->SetActive(false);
    return off;
}

}  // namespace game
