#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "game/backend/character_select_settings.hpp"

namespace engine {
class Transform;
}
namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui

namespace game {

// The view record of one character slot; the screen keeps a template but fills no slots.
struct UICharacterSelectSlot {
    engine::Ref<engine::ui::Text> NickName;
    engine::Ref<engine::ui::Button> StartButton;
    engine::Ref<engine::ui::Button> DeleteButton;
};

// Puts the account's one character into play: takes a pending device move, restores the local characters from
// the cloud save when this device has not taken the account's data yet, creates the character named after the
// nickname when none exists, tidies and merges the server copy and makes it the local player.
class CharacterSelectUI : public engine::Component, public CharacterSelectSettings {
public:
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::GameObject> WarningCloudWindow;
    engine::Ref<engine::GameObject> MoveServerPanel;
    engine::Ref<engine::GameObject> CreateCharacterPanel;
    engine::Ref<engine::ui::InputField> nameInput;
    engine::Ref<engine::GameObject> NameCheckPanel;
    engine::Ref<engine::ui::Text> textNameCheck;
    engine::Ref<engine::ui::Button> CraeteCharacterButton;
    engine::Ref<engine::GameObject> CloudLoadDefaultPanel;
    engine::Ref<engine::GameObject> CloudReloadPanel;
    engine::Ref<engine::GameObject> CloudCancleWarningPanel;
    engine::Ref<engine::GameObject> DBReloadPanel;
    std::chrono::system_clock::time_point lastReloadTime{};
    int32_t WaitCount = 0;

    // Builds the screen and its panels under a canvas (all hidden).
    static CharacterSelectUI* Create(engine::Transform* parent);

    void StartSelectCharacter();
    void CharacterIndateDatasLoad();
    void SelectCharacterCreate(bool fromCloud);
    void EnterWithCharacter(const std::vector<std::string>& names, const std::string& name, bool fromCloud);
    void CreateCharacterCompleteButton();
    void OpenCreateChacterButton();
    void CloseCreateCharacterButton();
    void CloudLoadResult(bool loaded);
    bool OnCloudCharacterLoad(std::function<void(bool)> onResult, std::function<void(bool)> onOpened);
    void CloudOpenWait(bool);
    void CloudReloadButton();
    void DBCheckCloudReloadButton();
    void CloudReloadCancleButton();
    void CloudCancleWarningOpen();
    void CloudCancleWarningClose();

private:
    void OnCloudDataRead(const std::string& error, const std::string& bytes, const std::function<void(bool)>& onResult);
    void TidyServerRecords(const std::vector<std::string>& names);
    engine::Ref<CharacterSelectUI> Self() { return engine::Ref<CharacterSelectUI>(this); }
};

}  // namespace game
