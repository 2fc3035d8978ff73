#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
}

namespace game {

class MissionAcceptMessage;
class Player;
struct ProgressMissionSlot;
class SelectControllerTutorial;
class TweenController;
class UIGuideMessage;

// Leads a new player through the first main missions: while the current main-mission item is a guide item, the
// script of its guide type runs frame by frame (the guide NPC speaks, the interface is locked, the one control to
// press is copied above the lock with a pointing effect, move points are placed), and when the script ends the
// main mission gains one unit of progress.
class UIGuideManager : public engine::Component {
public:
    static constexpr const char* GUIDE_NPC_NAME_KEY = "NPC_Name_ide";
    static constexpr float MISSION_BUTTON_EFFECT_DELAY = 1.5f;
    static constexpr float PORTAL_POINT_RADIUS = 0.5f;
    static constexpr int32_t COSTUME_GUIDE_NPC_KEY = 6;
    static constexpr const char* MovePointPoolKey = "MoveMissionPoint";

    static engine::Ref<UIGuideManager>& Instance();

    engine::Ref<engine::GameObject> originalGuideEffect;
    engine::Ref<TweenController> lockBGTween;
    engine::Ref<engine::GameObject> lockBG;
    engine::Ref<UIGuideMessage> guideMessage;
    std::function<void()> skipAction;
    engine::Ref<SelectControllerTutorial> controllerTutorial;
    int32_t uiControllerType = 0;
    int32_t guideStep = 0;
    bool isStepStarted = false;
    bool skipOneFrame = false;
    bool isLocked = false;
    bool isGuideActive = false;
    bool isFirstCheckDone = false;
    float stepWaitTime = 0.0f;
    float stepTimer = 0.0f;
    // The slimes the tamer held when the slime guide began; one more is a capture.
    int32_t slimesAtGuideStart = 0;
    std::vector<engine::Ref<engine::GameObject>> cloneObjects;
    std::vector<engine::Ref<engine::GameObject>> effectObjects;
    std::vector<engine::Ref<engine::GameObject>> movePointObjects;

    // Operations of other parts.
    void InitializeObserver();
    void SetUIControllerType(int32_t type, bool canSkip);
    bool IsGuideDeactivePopup() const { return isGuideActive && isLocked; }
    static int32_t GetGuideDialogueIndex(int32_t guideType);
    void CompleteNpcTalkGuide(int32_t guideType, int32_t selectIndex);
    void SuccessGuideControl(bool executeMission = true);
    void ClearGuideAllUI();

    // The scripts' primitives.
    void NextStep();
    void SetGuideStep(int32_t step);
    void LockGuide();
    void UnlockGuide();
    void ShowGuideDialogueKeys(const std::string& npcNameKey, const std::vector<std::string>& pageKeys,
                               bool forceBottom);
    void ShowGuideDialogue(const std::string& npcNameKey, std::vector<std::string> pages, bool forceBottom);
    engine::GameObject* CloneTargetObject(engine::GameObject* target);
    void CreateGuideEffect(engine::Transform* parent);
    void CreateDelayedGuideEffect(engine::GameObject* target, float delay);
    void ClearGuideObjects();
    void EndGuide(bool executeMission);
    static bool CanAttachSecondSummon(const Player& player);

    // The highlights the scripts are made of: a copy of the control whose press does what the control does and
    // moves the guide on, or one whose press performs `action` on the real control and moves the guide on.
    void Highlight(engine::GameObject* target, const std::string& messageKey);
    void Forward(engine::GameObject* target, const std::function<void()>& action, const std::string& messageKey);
    void ShowMessageKey(const std::string& messageKey);
    void PlaceMovePoint(float x, float y, float radius, std::function<void()> onReached);

    void TryFirstGuideCheck();
    void CheckMainMission(Player& player, ProgressMissionSlot* slot);
    void OnMissionAccepted(const MissionAcceptMessage& message);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static UIGuideManager* Create(engine::Transform* parent);

    // The scripts, one per guide type.
    void RunScript(Player& player);
    void Update_SelectController(Player& player);
    void Update_NPCTalk(Player& player);
    void Update_AttachSummonGuide(Player& player);
    void Update_MovePortal(Player& player);
    void Update_AttachSummonStone(Player& player);
    void Update_GetSlime(Player& player);
    void Update_CostumeLevelUp(Player& player);
    void Update_AttachFood(Player& player);
    void Update_Shop(Player& player);
    void Update_MissionAutoMove(Player& player);
    void Update_Level_120(Player& player);
    void Update_AttachSummonGuide_2(Player& player);

    // Where the talk and portal guides place their move points on the start map.
    static constexpr float TalkPointX = 307.5f, TalkPointY = -46.0f;
    static constexpr float PortalPointX = 300.5f, PortalPointY = -47.0f;

private:
    // True on the first frame of a step (and marks the step started).
    bool Once();
    void OnReachTalkPoint();
    void OnClickGuideTalkButton();
    void KeepMessageUnderWindows();
    bool observing_ = false;
};

}  // namespace game
