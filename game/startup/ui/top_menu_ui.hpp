#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class MissionClearMessage;
class MissionCompleteMessage;
class TweenCanvasGroupAlpha;
class TweenGridSpacing;

// The collapsible menu at the top of the play screen: the menu button unfolds a row of buttons that open the other
// windows, save, start the idle screen or send the character home, with badges for new mail and finished missions.
class TopMenuUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> obj_openSlots;
    engine::Ref<TweenCanvasGroupAlpha> tween_openSlotAlpha;
    engine::Ref<TweenGridSpacing> tween_openSlotGrid;
    engine::Ref<engine::GameObject> obj_openImage;
    engine::Ref<engine::GameObject> obj_closeImage;
    engine::Ref<engine::GameObject> obj_openAlarm;
    engine::Ref<engine::GameObject> obj_missionAlarm;
    engine::Ref<engine::GameObject> obj_postAlarm;
    engine::Ref<engine::GameObject> obj_editorButton;
    bool isMenuOpen = false;

    void OpenPanel();
    void ClosePanel();
    void OnClickMenu();
    bool IsMenuLocked();
    void OpenMenu();
    void CloseMenu();
    void HideOpenSlots();
    void SetPostAlarm(bool on);
    void SetMissionAlarm(bool on);
    void InitializeObserver();
    void OnMissionComplete(const MissionClearMessage& message);
    void OnTalkMissionComplete(const MissionCompleteMessage& message);

    void OnClickOpenOption();
    void OnButtonQuest();
    void OpenPost();
    void OpenEventList();
    void OnTempRankingOpen();
    void OnButtonGuild();
    void OnClickCameraOff();
    void OnButtonSave();
    void OnClickHome();
    void OnClickServer();
    void OnClickCraft();
    void OnClickOpenSeasonPass();
    void OnClickTempInitializeCharacter() {}

    static TopMenuUI* Create(engine::Transform* parent);
    static void RegisterMethods();

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    bool observing = false;
};

}  // namespace game
