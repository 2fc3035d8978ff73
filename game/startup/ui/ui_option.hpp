#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/lighting.hpp"
#include "engine/ui/recycling_list.hpp"
#include "game/core/options/option_settings.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class ScrollRect;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

class LanguageSetting;
class SelectControllerTutorial;

// One tab of the options screen: its on and off looks and its content.
class UIOptionTabObject : public engine::Component {
public:
    engine::Ref<engine::GameObject> obj_tabOn;
    engine::Ref<engine::GameObject> obj_tabOff;
    engine::Ref<engine::GameObject> obj_content;
    void SetOn(bool on);
    void VisitFields(engine::FieldVisitor& v) override;
};

// The options screen and, through its static fields (`OptionSettings`), the settings every part of the game reads.
// Each setting is loaded once from the stored settings when the screen starts and stored under its key the moment it
// changes.
class UIOption : public engine::Component, public OptionSettings {
public:
    static constexpr const char* StorePageUrl = "https://tamer.example/store";
    static constexpr const char* SupportEmail = "support@tamer.example";

    static engine::Ref<UIOption>& instance();
    // The settings of a first launch, as loading them with no stored keys gives.
    static void ResetForTests();

    // Reads every stored setting (missing keys give the defaults) and applies them.
    static void LoadSettings();
    static void RefreshOptions();

    engine::Ref<engine::GameObject> panel;
    engine::Ref<UIOptionTabObject> accountTabObject;
    engine::Ref<UIOptionTabObject> gameTabObject;
    engine::Ref<engine::ui::Slider> bgmSlider;
    engine::Ref<engine::ui::Slider> effectSlider;
    std::vector<engine::Ref<engine::GameObject>> obj_performance;
    std::vector<engine::Ref<engine::GameObject>> obj_quality;
    std::vector<engine::Ref<engine::GameObject>> obj_fullSkilleffect;
    std::vector<engine::Ref<engine::GameObject>> obj_itemDrop;
    std::vector<engine::Ref<engine::GameObject>> obj_hpBar;
    std::vector<engine::Ref<engine::GameObject>> obj_guildAlarm;
    std::vector<engine::Ref<engine::GameObject>> obj_keyPad;
    bool isAccountTab = false;
    engine::LightingCameraSetting savedCameraSettings;
    bool started = false;

    void Open();
    void Close();
    bool IsOpen() const;
    void OnClickTab(int index);
    void SetAccountTab(bool account);

    void InitBGMSound(float v);
    void InitEffectSound(float v);
    void OnChangedBGMSound(float v);
    void OnChangedEffectSound(float v);

    void SetPerformanceButton(int v);
    void SetQualityButton(int v);
    void SetFullSkillEffectButton(int v);
    void SetItemDropButton(int v);
    void SetHPBarButton(int v);
    void SetKeyPadButton(int v);
    void SetGuildAlarmButton(int v);

    void OnClickPerformance(int v);
    void OnClickQuality(int v);
    void OnClickShowFullSkillEffectButton(int v);
    void OnClickItemDropButton(int v);
    void OnClickHPBarButton(int v);
    void OnClickKeyPadButton(int v);
    void OnClickGuildAlarmButton(int v);

    void OpenLanguageSetting();
    void OnClickOpenStore();
    void OnClickOpenCafe();

    // The daily reward at any level, and the package restore unless the server locks it.
    static constexpr int32_t LockRestorePackageIndex = 1000;
    void OpenDailyRewrard();
    void OnClickRestorePackage();

    void SetActiveLight(bool on);

    // The support actions and the two small windows (ui_option_support.cpp).
    engine::Ref<SelectControllerTutorial> selectControllerTutorial;
    engine::Ref<LanguageSetting> languageSetting;
    void OnClickSharingDownloadLink();
    void OnClickQnA();
    bool OnQAButton_OpenQuestionView(const std::string& authorize, const std::string& userInDate);
    void OnClickNoticeOpen();
    void OnClickOpenMoveButton();
    void BuildSupportButtons(engine::Transform* accountTab, float top);

    // The blocked-users list (ui_option_ban_list.cpp).
    engine::Ref<engine::GameObject> BanListPanel;
    engine::Ref<engine::ui::ScrollRect> banListScroll;
    engine::Ref<engine::GameObject> banListSlotTemplate;
    std::unique_ptr<engine::ui::RecyclingScrollList<std::string>> banList;
    void BanUserListOpen();
    void BanUserListClose();
    void BuildBanUserList(engine::Transform* frame);

    // The device move (ui_option_device_move.cpp): confirmed, the game saves at once and a second later uploads
    // every local character for the new device, which ends the game.
    float changeDeviceTimer = 0;
    bool isChangeDeviceWaiting = false;
    void OnClickChangeDevice();
    void ConfirmChangeDevice();

    // Builds the screen, closed, under a canvas; its controls are bound to its own handlers.
    static UIOption* Create(engine::Transform* parent);
    static void RegisterMethods();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
