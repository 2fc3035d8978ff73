#pragma once

#include <array>
#include <chrono>
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/ui_events.hpp"
#include "game/core/options/camera_off_state.hpp"

namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class Entity;
class Player;
struct AttachSummonSlot;

// The slider on the idle screen: dragged 250 units to the right it switches the idle screen off.
class CameraUnlockButton : public engine::Component,
                           public engine::ui::IBeginDragHandler,
                           public engine::ui::IDragHandler,
                           public engine::ui::IEndDragHandler {
public:
    engine::Ref<engine::ui::RectTransform> handleTransform;
    float dragStartX = 0;
    float unlockDistance = 250;

    void InitializeUnlockButton();
    void Awake() override;
    void OnBeginDrag(engine::ui::PointerEventData& data) override;
    void OnDrag(engine::ui::PointerEventData& data) override;
    void OnEndDrag(engine::ui::PointerEventData& data) override;

private:
    bool LocalX(const engine::ui::PointerEventData& data, float& x) const;
};

// The idle screen's clock: "HH : MM" of the device's local time, refreshed every second.
class UICameraOffTime : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txt_time;
    float refreshTimer = 0;
    void RefreshTime();
    void OnEnable() override;
    void Update() override;
};

// Always present in play: the idle (camera-off) screen, and the game's periodic upkeep — the automatic local save
// at the requested pace, the server-clock watch, the event list refresh and the automatic-play pass over the
// local player and the other characters the stage shows.
class UICameraOff : public engine::Component, public CameraOffState {
public:
    static constexpr float AutoModeRange = 10.0f;
    static constexpr float AutoSkillInterval = 0.2f;
    static constexpr float RegularSaveSeconds = 240.0f;
    static constexpr float ServerCheckInterval = 5.0f;
    static constexpr double ServerQuitSeconds = 600.0;
    static constexpr double ServerCertifySeconds = 240.0;
    static constexpr float EventListInterval = 300.0f;

    static inline std::chrono::system_clock::time_point lastServerCheckTime{};
    static inline bool serverCheckArmed = false;

    engine::Ref<engine::GameObject> mainCamera;
    engine::Ref<engine::GameObject> mainRootUI;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<CameraUnlockButton> btn_cameraUnlock;
    float autoSaveTimer = 0;
    float eventListTimer = 360;
    float serverCheckTimer = 0;
    float autoSkillTime = 0;
    int idleTickCount = 0;

    // The eight options the idle screen lowers, as they were when it went on.
    struct SavedOptions {
        float bgSoundValue = 0;
        float effectSoundValue = 0;
        int32_t performance = 0;
        int32_t quality = 0;
        int32_t ShowFullSkillEffect = 0;
        int32_t ShowItemDrop = 0;
        int32_t ShowHPBar = 0;
        int32_t ShowKeyPad = 0;
    } savedOptions;

    static void ResetForTests();
    static void InitServerBackEndTime();
    static const char* SaveTimingName(SaveTiming timing);

    void SetCameraOff(bool on);
    bool IsCameraOff() const { return CameraOff; }
    void InitializeObserver() {}

    void TickAutoSave();
    void CheckServerTime();
    void TickEventList();

    // The automatic-play pass, every 0.2 seconds.
    void TickAutoBattle(Player& localPlayer);
    void AutoBattleStep(Player& character);
    bool TryAutoSkills(Player& character);
    bool TryAutoSkillAt(Player& character, int position);
    void UseAutoItems(Player& player);
    void TryAutoPotion(Player& player);
    void TryAutoFood(Player& player);
    void RespawnSummonsIfIdle(Player& character);
    bool RespawnAttachedSummons(Player& character);
    bool TryRespawnSummon(Player& character, AttachSummonSlot& slot);

    // Builds the idle panel (hidden) with its clock and slider under a canvas.
    static UICameraOff* Create(engine::Transform* parent);

    void Update() override;
    void OnApplicationPause(bool paused) override;
    // The window closed (not a quit the game asked for): what was played since the last automatic save is written,
    // as the automatic save would.
    void OnApplicationQuit() override;
    // The save of a game that closes: the local player in the default field, as the automatic save writes it.
    static void SaveAsTheGameCloses();
};

}  // namespace game
