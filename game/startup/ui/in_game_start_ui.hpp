#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "game/backend/back_end_server_manager.hpp"

namespace engine {
class Transform;
}
namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui

namespace game {

class CharacterSelectUI;
class CertifyLoginUI;
class UIAccountAuth;
class UILocalDamagePopup;

// Keeps the frame rate and the screen awake for the whole run.
class GameStartInitScript : public engine::Component {
public:
    int targetFrameRate = 60;
    static GameStartInitScript* instance();
    void SetFPSDefault() { SetRate(60); }
    void SetFPSLow() { SetRate(30); }
    void SetFPSHighLow() { SetRate(15); }
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetRate(int framesPerSecond);
};

// The start screen: the version, the lock panel of an account that may not connect, the nickname of a new
// account, and the start button's sign-in chain (version check, account data load, device certification, cloud
// save, local database and its account record) up to character selection.
class InGameStartUI : public engine::Component {
public:
    static bool IsFirstLoginUser;
    static constexpr const char* StorePageAddress = "https://play.google.com/store/apps/details?id=com.tamer.game";

    engine::Ref<engine::GameObject> Panel;
    engine::Ref<CharacterSelectUI> UICharacterSelect;
    engine::Ref<engine::ui::Text> VersionText;
    engine::Ref<engine::GameObject> ServerAuthPanel;
    engine::Ref<engine::ui::Text> ServerAuthStatusText;
    engine::Ref<CertifyLoginUI> CertifyUI;
    engine::Ref<engine::GameObject> LoginLockPanel;
    engine::Ref<engine::ui::Text> LoginLockText;
    engine::Ref<engine::GameObject> NickNamePanel;
    engine::Ref<engine::ui::InputField> NickNameInput;
    engine::Ref<engine::GameObject> StartPanel;
    engine::Ref<engine::ui::Button> StartButton;
    engine::Ref<engine::GameObject> UpdatePanel;
    engine::Ref<engine::GameObject> NoticePanel;
    engine::Ref<engine::ui::Text> NoticeText;
    engine::Ref<engine::GameObject> GoogleCertyPanel;
    // The terms a new account agrees to, shown over the nickname panel.
    engine::Ref<UIAccountAuth> AccountAuth;
    // Tells the player of the game's files found damaged on this device, and offers the cloud save for a save
    // that had no good backup.
    engine::Ref<UILocalDamagePopup> LocalDamagePopup;

    // Builds the start screen, the character selection and the certification panel under a canvas.
    static InGameStartUI* Create(engine::Transform* parent);
    static InGameStartUI* Instance();

    void Start() override;
    void OnDestroy() override;

    void OnGameStartButton();
    void CreateNickNameButton();
    void OnUpdateButton();
    void OnGameQuitButton();
    void OnVersionChecked(bool ok, const BackEndServerManager::GameInfo* info);
    void GameStart();
    void DefaultServerLogin(bool ok, const std::string* banmessage);
    void BackEndCertyCheck(bool ok, const std::string* banmessage, const std::function<void(bool)>& GameStarter);
    void OnServerLoginChecked(bool started);
    void OnCloudSaveOpened(bool opened);
    void CharacterSelectOpen();
    void OpenUpdatePanel();
    void OpenNoticePanel(const std::string& text);
    void PollServerTime();

private:
    engine::Routine PollServerTimeRepeating();
    static engine::Ref<InGameStartUI> instance_;
};

}  // namespace game
