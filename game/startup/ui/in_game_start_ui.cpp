/*
 * Runs the start screen from launch to character selection and keeps the frame rate on its target.
 * Start locks the screen, asks for a nickname or offers the start button; a start then passes
 * through the clock check, the version check, LoadData, SaveData, the cloud save and the local
 * database, and ends in CharacterSelectUI. Most of these steps answer through callbacks that hold
 * a Ref to this component, so the order lies in the chain of handlers and not in one method. A
 * step that fails stops the chain and leaves a panel or a status text that says why.
 */
#include "game/startup/ui/in_game_start_ui.hpp"

#include "engine/app/application.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/character_select_settings.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/data/game_util.hpp"
#include "game/data/server_date.hpp"
#include "game/save/local_database.hpp"
#include "game/startup/device_clock.hpp"
#include "game/startup/ui/certify_login_ui.hpp"
#include "game/startup/ui/character_select_ui.hpp"
#include "game/startup/ui/startup_panels.hpp"
#include "game/startup/ui/ui_local_damage_popup.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/widget_kit.hpp"
#include "platform/gameservices/platform_identity.hpp"

namespace game {

using engine::Log;
namespace ui = startup_ui;

// Shared by the whole run: set once a nickname has been made, and read by CharacterSelectUI to
// create a character without asking about older data.
bool InGameStartUI::IsFirstLoginUser = false;
engine::Ref<InGameStartUI> InGameStartUI::instance_;

namespace {

// Function-local storage, so the Ref is constructed at first use whatever the order of other
// static objects.
engine::Ref<GameStartInitScript>& InitScript() {
    static engine::Ref<GameStartInitScript> one;
    return one;
}

// Shows a localized message to the player, or logs it when no UISystemMessage exists, so the text
// is not lost.
void SystemMessage(const std::string& term) {
    std::string text = GameUtil::GetLocalizedText(term);
    if (UISystemMessage* m = UISystemMessage::Instance())
        m->CreateMessagePopup(text);
    else
        Log::Info("{}", text);
}

}  // namespace

GameStartInitScript* GameStartInitScript::instance() { return InitScript().get(); }

// The last script to wake becomes the instance. Its object outlives scene changes, so the frame
// rate is looked after in later scenes too.
void GameStartInitScript::Awake() {
    InitScript() = this;
    engine::Object::DontDestroyOnLoad(gameObject());
}

void GameStartInitScript::Start() {
    // Vertical sync is turned off so that the target frame rate set next governs the pace.
    engine::Application::SetVSyncCount(0);
    engine::Application::SetTargetFrameRate(targetFrameRate);
    engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
}

// The way to change the rate. Setting it on the application alone would not last, because Update
// puts the value of targetFrameRate back.
void GameStartInitScript::SetRate(int framesPerSecond) {
    targetFrameRate = framesPerSecond;
    engine::Application::SetTargetFrameRate(targetFrameRate);
}

void GameStartInitScript::Update() {
    // Undoes changes made elsewhere: with targetFrameRate at 60 and the application set to 30, the
    // next frame returns it to 60. The comparison avoids a needless call on the other frames.
    if (engine::Application::targetFrameRate() != targetFrameRate)
        engine::Application::SetTargetFrameRate(targetFrameRate);
}

void GameStartInitScript::OnDestroy() {
    // Clears the reference only if it is this object, so destroying an older script does not
    // remove a newer one.
    if (InitScript().get() == this) InitScript() = nullptr;
}

InGameStartUI* InGameStartUI::Instance() { return instance_.get(); }

InGameStartUI* InGameStartUI::Create(engine::Transform* parent) {
    engine::GameObject* root = ui::Screen(parent, "InGameStartUI", {0, 0, 0, 0}, true);
    auto* self = root->AddComponent<InGameStartUI>();
    // Set during Create, so Instance() already works before Start has run.
    instance_ = self;
    // Makes button callbacks from member functions; the Ref is tested at the press, so a destroyed
    // screen is not called.
    auto call = [s = engine::Ref<InGameStartUI>(self)](void (InGameStartUI::*method)()) {
        return [s, method] {
            if (s) (s.get()->*method)();
        };
    };
    // Hidden until Start has found that the player may go on.
    self->Panel = ui::Screen(root->transform(), "Panel", {0.09f, 0.14f, 0.12f, 1}, false);
    engine::Transform* panel = self->Panel->transform();
    ui::Label(panel, "Title", "TAMER", 96, {0, 250}, {800, 140});
    // In the bottom-right corner whatever the shape of the screen.
    self->VersionText = ui::Label(panel, "VersionText", "", 22, {0, 0}, {180, 40});
    self->VersionText->alignment = engine::ui::TextAnchor::MiddleRight;
    engine::ui::Controls::Place(self->VersionText->gameObject(), {1, 0}, {1, 0}, {1, 0}, {180, 40}, {-16, 16});

    self->StartPanel = ui::Panel(panel, "StartPanel", {520, 180}, {0, 0, 0, 0});
    // Kept in a field because the login steps switch it: off when the save belongs to another
    // account, on again when the cloud save could not be requested.
    self->StartButton = ui::Button(self->StartPanel->transform(), "StartButton", "UIConst_Start_Button", {0, 0},
                                   call(&InGameStartUI::OnGameStartButton), {320, 84});

    self->NickNamePanel = ui::Panel(panel, "NickNamePanel", {640, 300});
    engine::Transform* nick = self->NickNamePanel->transform();
    ui::Label(nick, "Text", GameUtil::GetLocalizedText("UIConst_NickName_Title"), 28, {0, 100}, {600, 60});
    self->NickNameInput = ui::Input(nick, "NickNameInput", "UIConst_NickName_Placeholder", {0, 10}, 0);
    ui::Button(nick, "CreateNickNameButton", "UIConst_Button_Confirm", {0, -95},
               call(&InGameStartUI::CreateNickNameButton));

    self->ServerAuthPanel = ui::Panel(panel, "ServerAuthPanel", {700, 90}, {0, 0, 0, 0.6f});
    self->ServerAuthPanel->transform()->SetLocalPosition({0, -220, 0});
    self->ServerAuthStatusText =
        ui::Label(self->ServerAuthPanel->transform(), "ServerAuthStatusText", "", 24, {0, 0}, {680, 80});

    self->UpdatePanel = ui::Panel(panel, "UpdatePanel", {640, 280});
    ui::Label(self->UpdatePanel->transform(), "Text", GameUtil::GetLocalizedText("UIConst_Update_Text"), 26, {0, 60},
              {600, 120});
    ui::Button(self->UpdatePanel->transform(), "UpdateButton", "UIConst_Update_Button", {0, -80},
               call(&InGameStartUI::OnUpdateButton));

    self->NoticePanel = ui::Panel(panel, "NoticePanel", {700, 320});
    self->NoticeText = ui::Label(self->NoticePanel->transform(), "NoticeText", "", 26, {0, 40}, {660, 200});
    ui::Button(self->NoticePanel->transform(), "QuitButton", "UIConst_Button_Quit", {0, -110},
               call(&InGameStartUI::OnGameQuitButton));

    self->GoogleCertyPanel = ui::Panel(panel, "GoogleCertyPanel", {700, 240});
    ui::Label(self->GoogleCertyPanel->transform(), "Text", GameUtil::GetLocalizedText("UIConst_GoogleCerty_Text"), 26,
              {0, 40}, {660, 120});
    ui::Button(self->GoogleCertyPanel->transform(), "QuitButton", "UIConst_Button_Quit", {0, -70},
               call(&InGameStartUI::OnGameQuitButton));

    // A child of the root and not of Panel, because a locked login leaves Panel hidden.
    self->LoginLockPanel = ui::Screen(root->transform(), "LoginLockPanel", {0.08f, 0.05f, 0.05f, 1}, false);
    self->LoginLockText = ui::Label(self->LoginLockPanel->transform(), "LoginLockText", "", 28, {0, 60}, {900, 240});
    ui::Button(self->LoginLockPanel->transform(), "QuitButton", "UIConst_Button_Quit", {0, -140},
               call(&InGameStartUI::OnGameQuitButton));

    // These screens also hang on the root. CharacterSelectOpen hides Panel, and a selection screen
    // inside it would vanish with it.
    self->UICharacterSelect = CharacterSelectUI::Create(root->transform());
    self->CertifyUI = CertifyLoginUI::Create(root->transform());
    self->AccountAuth = UIAccountAuth::Create(root->transform(), false);
    self->LocalDamagePopup = UILocalDamagePopup::Create(root->transform());
    return self;
}

void InGameStartUI::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

// Decides what the player sees first. GetUserInfo gives an empty string when login is possible;
// anything else locks the screen and is shown below the message.
void InGameStartUI::Start() {
    widgets::SetText(VersionText, "v" + engine::Application::version());
    BackEndServerManager* link = BackEndServerManager::instance();
    // A missing manager gets a code of its own and so takes the lock path. Past the check below,
    // link is therefore not null.
    std::string code = link ? link->GetUserInfo() : std::string("NoBackendLink");
    if (!code.empty()) {
        Log::Info("접속 불가능 : {}", code);
        if (link) link->Logout();
        widgets::Show(LoginLockPanel, true);
        widgets::SetText(LoginLockText, GameUtil::GetLocalizedText("UIConst_Network_08") + "\n" + code);
        // Leaves before the time polling and the start button, so the quit button is the one way
        // on from the lock screen.
        return;
    }
    widgets::Show(Panel, true);
    // Damage found in local data is reported over the start screen; the empty callback means that
    // nothing depends on the answer.
    if (auto damaged = link->TakeLocalDamage(); !damaged.empty() && LocalDamagePopup)
        LocalDamagePopup->Open(damaged, {});
    StartCoroutine(PollServerTimeRepeating());
    // An account without a nickname gets the nickname panel and the terms instead of the start
    // button. CreateNickNameButton continues to the game from there.
    if (link->GetNickName().empty()) {
        widgets::Show(NickNamePanel, true);
        if (AccountAuth) widgets::Show(AccountAuth->mainPanel, true);
    } else
        widgets::Show(StartPanel, true);
}

// Polls at 0.5, 1.5, 2.5 seconds and so on after the start, plus the time each poll takes.
engine::Routine InGameStartUI::PollServerTimeRepeating() {
    co_await engine::WaitSeconds(0.5);
    for (;;) {
        PollServerTime();
        co_await engine::WaitSeconds(1.0);
    }
}

void InGameStartUI::PollServerTime() {
    // Does nothing until the manager says that the server time has been loaded.
    if (BackEndServerManager::bLoadServerTime) BackEndServerManager::CheckTime();
}

// Checks the name from the cheapest test to the most costly: empty, then the local rules, then the
// server. Each failure shows its message and leaves the panel open for another try.
void InGameStartUI::CreateNickNameButton() {
    std::string text = NickNameInput ? NickNameInput->text() : std::string();
    BackEndServerManager* link = BackEndServerManager::instance();
    if (text.empty()) {
        SystemMessage("UIConst_Network_02");
        return;
    }
    if (!GameUtil::IsValidName(text, 18)) {
        SystemMessage("UIConst_Network_03");
        return;
    }
    // Without a manager the code is -1, which takes the failure branch with the general message.
    // Code 0 is the one way past it, so link is valid in the lines that follow.
    int code = link ? link->DuplicateNickNameCheck(text) : -1;
    if (code != 0) {
        // 409 and 400 have messages of their own; any other code, such as -1 or 500, gives
        // UIConst_Network_06.
        SystemMessage(code == 409 ? "UIConst_Network_05" : code == 400 ? "UIConst_Network_04" : "UIConst_Network_06");
        return;
    }
    if (!link->UpdateNickname(text)) {
        SystemMessage("UIConst_Network_06");
        return;
    }
    link->GetMyCountryCode(1);
    // The name is read back from the manager, so an update that reported success but left no
    // nickname still stops here.
    if (link->GetNickName().empty()) {
        SystemMessage("UIConst_Network_07");
        return;
    }
    widgets::Show(NickNamePanel, false);
    // Continues as if the start button had been pressed, so a new player does not have to press
    // it.
    OnGameStartButton();
    IsFirstLoginUser = true;
}

void InGameStartUI::OnGameStartButton() {
    // Hidden while the check runs, so a second press cannot start a second chain. The sign-in
    // failure below and a failed version check show it again.
    widgets::Show(StartPanel, false);
    // Nothing of the account is read or written on a clock the game cannot count with.
    if (TellIfDeviceClockUnusable()) return;
    BackEndServerManager* link = BackEndServerManager::instance();
    // Both states are needed: a service that is set up but has no signed-in player goes to the
    // failure text below.
    if (link && link->gameServices && link->gameServices->IsInitialized() && link->gameServices->IsAuthenticated()) {
        // The check may answer after this screen is gone, so the callback holds a Ref instead of a
        // plain this.
        engine::Ref<InGameStartUI> self(this);
        BackEndServerManager::VersionCheck([self](bool ok, const BackEndServerManager::GameInfo* info) {
            if (self) self->OnVersionChecked(ok, info);
        });
        return;
    }
    widgets::SetText(ServerAuthStatusText, "구글 플레이 게임 로그인 실패 [CODE_03]");
    widgets::Show(ServerAuthPanel, true);
    widgets::Show(StartPanel, true);
}

void InGameStartUI::OnUpdateButton() { engine::Application::OpenURL(StorePageAddress); }

void InGameStartUI::OnGameQuitButton() { engine::Application::Quit(); }

// Chooses between update, notice and play. A failed check or one without data only brings the
// start button back for another try.
void InGameStartUI::OnVersionChecked(bool ok, const BackEndServerManager::GameInfo* info) {
    if (!ok || !info) {
        widgets::Show(StartPanel, true);
        return;
    }
    // The update comes before the play lock, so an outdated app is sent to the store even while
    // play is locked. With major versions 1 here and 2 on the server the panel opens; 2 and 2
    // passes, whatever the smaller parts say.
    if (MajorVersionOf(engine::Application::version()) < MajorVersionOf(info->Version)) {
        OpenUpdatePanel();
    } else if (info->PlayLock == 1) {
        OpenNoticePanel(GameUtil::GetLanguageCode() == "en" ? info->NoticeEn : info->NoticeKo);
    } else if (info->PlayLock == 0) {
        GameStart();
    }
    UICameraOff::InitServerBackEndTime();
}

void InGameStartUI::OpenUpdatePanel() { widgets::Show(UpdatePanel, true); }

void InGameStartUI::OpenNoticePanel(const std::string& text) {
    widgets::SetText(NoticeText, text);
    widgets::Show(NoticePanel, true);
}

// Begins the server login. The result travels through DefaultServerLogin and BackEndCertyCheck to
// OnServerLoginChecked.
void InGameStartUI::GameStart() {
    widgets::Show(ServerAuthPanel, true);
    engine::Ref<InGameStartUI> self(this);
    BackEndServerManager::LoadData([self](bool ok, const std::string* banmessage) {
        if (self) self->DefaultServerLogin(ok, banmessage);
    });
}

void InGameStartUI::DefaultServerLogin(bool ok, const std::string* banmessage) {
    engine::Ref<InGameStartUI> self(this);
    BackEndCertyCheck(ok, banmessage, [self](bool started) {
        if (self) self->OnServerLoginChecked(started);
    });
}

// Reports to GameStarter whether the login may go on. Loading must have worked and the following
// save must work too; otherwise CertifyUI is opened and false is passed.
void InGameStartUI::BackEndCertyCheck(bool ok, const std::string* banmessage,
                                      const std::function<void(bool)>& GameStarter) {
    Log::Debug("BackEndCertyCheck 진입");
    // Copied because the save callback may run when the caller's string no longer exists. A null
    // pointer becomes an empty text, which makes CertifyUI show its certification part instead of
    // a notice.
    std::string ban = banmessage ? *banmessage : std::string();
    if (ok) {
        Log::Debug("BackEndServerManager.SaveData 호출");
        engine::Ref<InGameStartUI> self(this);
        BackEndServerManager::SaveData([self, ban, GameStarter](bool result, const std::string&) {
            if (result) {
                Log::Debug("BackEndCertyCheck 3");
                // Called without testing self, as GameStarter holds and tests its own Ref.
                GameStarter(true);
                return;
            }
            Log::Debug("BackEndCertyCheck 2");
            if (self && self->CertifyUI) self->CertifyUI->SetAcivePanel(ban);
            GameStarter(false);
        });
        Log::Debug("BackEndCertyCheck End");
        return;
    }
    Log::Debug(banmessage ? "BackEndCertyCheck 1" : "BackEndCertyCheck 0");
    if (CertifyUI) CertifyUI->SetAcivePanel(ban);
    GameStarter(false);
}

void InGameStartUI::OnServerLoginChecked(bool started) {
    Log::Debug("BackEndCertyCheck Depth 2 - Start");
    // Nothing to add on a refusal: BackEndCertyCheck has already opened CertifyUI.
    if (!started) return;
    Log::Debug("BackEndCertyCheck Depth 2 - 01");
    engine::Ref<InGameStartUI> self(this);
    // The return value says whether the request was made, the callback how it ended. Without a
    // request the chain stops here with an error text.
    bool requested = LocalDatabase::OpenCloudSave([self](bool opened) {
        if (self) self->OnCloudSaveOpened(opened);
    });
    if (!requested) {
        widgets::SetText(ServerAuthStatusText, "구글 플레이 게임 로그인 실패 [CODE_02]");
        if (StartButton) StartButton->SetInteractable(true);
    }
}

// Opens the local database and matches it with the account. The result of the cloud open is not
// used: a cloud copy is not needed for this step, and CharacterSelectUI asks for the cloud save
// again if it has to.
void InGameStartUI::OnCloudSaveOpened(bool) {
    widgets::SetText(ServerAuthStatusText, "서버 연결 시도중..");
    const bool opened = LocalDatabase::Open();
    Log::Debug("DB 연결후 구글 서티 체크 시도.");
    if (!opened) {
        // The save could not be set aside nor made again: the player is told, and nothing writes over it.
        if (LocalDamagePopup)
            LocalDamagePopup->Open(LocalDatabase::openDamage, [](bool) { engine::Application::Quit(); });
        return;
    }
    BackEndServerManager* link = BackEndServerManager::instance();
    // Set before CheckAccount, which decides whether the local save goes with the account that is
    // signed in.
    if (link && link->gameServices) LocalDatabase::signedInUserId = link->gameServices->playerId();
    if (LocalDatabase::CheckAccount()) {
        Log::Debug("케릭터 선택창 오픈 호출전.");
        // The database can be open and still have damage to report. Selection then waits for the
        // popup, because the player's answer decides whether the cloud copy is loaded.
        if (!LocalDatabase::openDamage.empty() && LocalDamagePopup) {
            engine::Ref<InGameStartUI> self(this);
            LocalDamagePopup->Open(LocalDatabase::openDamage, [self](bool loadCloud) {
                // The cloud save is read at selection once the device no longer counts as having taken it.
                if (loadCloud) CharacterSelectSettings::GPGSLoadSetting();
                // Runs for either answer; only the flag change above depends on the choice.
                if (self) self->CharacterSelectOpen();
            });
            return;
        }
        CharacterSelectOpen();
        return;
    }
    // The save belongs to another account. The start button is disabled and the panel offers
    // quitting, so this account does not go on with that save.
    widgets::SetText(ServerAuthStatusText, "다른 구글 플레이 게임 계정으로 접속 되었습니다.");
    widgets::Show(GoogleCertyPanel, true);
    if (StartButton) StartButton->SetInteractable(false);
}

// The last step of the start screen: it hides its own panel and hands control to the selection,
// which ends by setting Player::localPlayer.
void InGameStartUI::CharacterSelectOpen() {
    widgets::Show(Panel, false);
    if (UICharacterSelect) UICharacterSelect->StartSelectCharacter();
}

}  // namespace game
