/*
 * Runs the tutorial guide step by step on top of the play screen. Accepting a guide mission sets
 * the guide type, rewinds to the first step and normally makes the guide active; Update then calls
 * RunScript each frame, apart from the one skipped after NextStep. The helpers put up what a step
 * needs, such as a dialogue, a copied control or a point to walk to. The dialogue's end, a press
 * on a copied button and the delayed effect all lead to NextStep, which clears the old step's
 * objects. EndGuide takes everything down and, when asked, reports progress on the main mission.
 */
#include "game/guide/ui/ui_guide_manager.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/chat/ui/ui_chatting_simple.hpp"
#include "game/core/objects/game_object_pool.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/player/player.hpp"
#include "game/core/tween/tween_controller.hpp"
#include "game/data/game_util.hpp"
#include "game/data/mission_item_kinds.hpp"
#include "game/data/npc_info.hpp"
#include "game/guide/ui/guide_screens.hpp"
#include "game/guide/ui/select_controller_tutorial.hpp"
#include "game/guide/ui/ui_guide_dialogue.hpp"
#include "game/guide/ui/ui_guide_message.hpp"
#include "game/missions/model/move_mission_point.hpp"
#include "game/missions/tables/scriptable_mission_item.hpp"
#include "game/missions/ui/dialogue/ui_dialogue.hpp"
#include "game/missions/ui/mission_screens.hpp"
#include "game/social/ui/ui_notice_system.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/startup/ui/startup_screens.hpp"
#include "game/startup/ui/ui_game_exit_popup.hpp"
#include "game/startup/ui/ui_review_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/start_popups.hpp"
#include "game/ui/tween/tween_alpha.hpp"

namespace game {

using engine::ui::Controls;

namespace {
// How far the instruction's middle stands from the chat strip's edge: half the box and a gap.
constexpr float MessageClearance = 80.0f;
}  // namespace

engine::Ref<UIGuideManager>& UIGuideManager::Instance() {
    static engine::Ref<UIGuideManager> one;
    return one;
}

void UIGuideManager::Awake() { Instance() = this; }

void UIGuideManager::OnDestroy() {
    // Cleared only while it still points here, so a manager that has woken since keeps its place.
    if (Instance().get() == this) Instance() = nullptr;
}

void UIGuideManager::InitializeObserver() {
    // A second call must not add the observer again, or one accepted mission would be handled
    // twice.
    if (observing_) return;
    observing_ = true;
    ObserverManager::Instance().AddObserver<MissionAcceptMessage>(
        ObserverCallback(this, &UIGuideManager::OnMissionAccepted));
}

void UIGuideManager::Update() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    // Retried every frame until the check gets through; no guide script runs before that.
    if (!isFirstCheckDone) {
        TryFirstGuideCheck();
        return;
    }
    if (!isGuideActive) return;
    KeepMessageUnderWindows();
    // Set by NextStep: the next update only clears the flag, and the new step starts on the one
    // after it.
    if (skipOneFrame) {
        skipOneFrame = false;
        return;
    }
    RunScript(*player);
}

// An instruction given while the tamer walks free belongs to the play screen: a window opened over the play area
// (a talk, a popup, the exit question) hides it until the window closes.
void UIGuideManager::KeepMessageUnderWindows() {
    if (!guideMessage || !guideMessage->isShowing || !guideMessage->panel) return;
    GameUIManager* ui = GameUIManager::Instance();
    const UIDialogue* talk = MissionScreens::Get().dialogue.get();
    // While the guide is locked covered is false whatever is open, so the message stays visible.
    const bool covered = !isLocked && ((talk && talk->isOpen) || (ui && ui->IsPlayAreaCovered()));
    // Equal values mean the panel is in the wrong state, either shown while covered or hidden
    // while clear. In the other two cases there is nothing to switch.
    if (guideMessage->panel->activeSelf() == covered) guideMessage->panel->SetActive(!covered);
}

// Each early return leaves isFirstCheckDone false, so Update tries again on the next frame until
// the player is initialised and the start-up windows are out of the way.
void UIGuideManager::TryFirstGuideCheck() {
    Player* player = Player::localPlayer.get();
    if (!player || !player->successLocalPlayerInitialize()) return;
    GameUIManager* ui = GameUIManager::Instance();
    if (ui && StartupScreens::Of(*ui).reviewPopup && StartupScreens::Of(*ui).reviewPopup->IsOpen()) return;
    if (UINoticeSystem* notice = UINoticeSystem::instance().get(); notice && notice->IsOpen()) return;
    // The offline and daily rewards, the account-save warning and the save reward, shown or waiting their turn.
    if (StartPopups::AnyPending()) return;
    CheckMainMission(*player, player->GetMainMissionSlot());
    // Set even when there was no main mission to look at, so this check gets through once and
    // later guides start from OnMissionAccepted.
    isFirstCheckDone = true;
}

void UIGuideManager::CheckMainMission(Player& player, ProgressMissionSlot* slot) {
    if (!slot) return;
    const BaseMissionItemInfo* item = ScriptableMissionItem::Instance().Find(slot->IntKey);
    if (!item) return;
    // An unfinished mission is treated as if it had just been accepted, which restarts its guide
    // from the first step. With a goal of 1, a Progress of 0 goes this way and a Progress of 1
    // goes to TryMissionComplete.
    if (slot->Progress < item->goal) {
        OnMissionAccepted(MissionAcceptMessage(slot->IntKey));
    } else if (item->GetMissionInfo()) {
        player.TryMissionComplete(item->intKey, false);
    }
}

void UIGuideManager::OnMissionAccepted(const MissionAcceptMessage& message) {
    const auto* guide =
        dynamic_cast<const GuideMissionItemInfo*>(ScriptableMissionItem::Instance().Find(message.missionItemKey));
    // A dynamic_cast of null gives null, so an unknown key and a mission that is not a guide are
    // both ignored and leave a running guide untouched.
    if (guide) SetUIControllerType(guide->guideType, guide->canSkip);
}

void UIGuideManager::SetUIControllerType(int32_t type, bool canSkip) {
    uiControllerType = type;
    guideStep = 0;
    isStepStarted = false;
    skipOneFrame = false;
    // LastMission records its type and step but does not switch the guide on.
    if (type != GuideMissionItemInfo::LastMission) isGuideActive = true;
    if (canSkip) {
        // The skip action is kept and handed on to the dialogue, so it checks that the manager
        // still exists before using it.
        engine::Ref<UIGuideManager> self(this);
        skipAction = [self] {
            if (self) self->SuccessGuideControl();
        };
    } else {
        skipAction = nullptr;
    }
}

int32_t UIGuideManager::GetGuideDialogueIndex(int32_t guideType) {
    return guideType == static_cast<int32_t>(GuideType::NPCTalk) ? 21 : 0;
}

void UIGuideManager::CompleteNpcTalkGuide(int32_t guideType, int32_t selectIndex) {
    if (guideType != static_cast<int32_t>(GuideType::NPCTalk)) return;
    // Passing false keeps EndGuide from calling MissionExcute. The progress is raised by hand
    // below instead, because MissionComplete has to receive the player's selectIndex.
    SuccessGuideControl(false);
    Player* player = Player::localPlayer.get();
    if (!player) return;
    ProgressMissionSlot* slot = player->GetMainMissionSlot();
    if (!slot) return;
    slot->Progress += 1;
    player->MissionComplete(slot->IntKey, selectIndex, false);
}

void UIGuideManager::SuccessGuideControl(bool executeMission) {
    // The exit popup's own CloseAllUI is preferred when that popup exists, and the UI manager's is
    // the fallback. With neither, the guide still ends.
    if (UIGameExitPopup* exit = UIGameExitPopup::Instance().get())
        exit->CloseAllUI();
    else if (GameUIManager* ui = GameUIManager::Instance())
        ui->CloseAllUI();
    EndGuide(executeMission);
}

void UIGuideManager::ClearGuideAllUI() {
    ClearGuideObjects();
    if (guideMessage) guideMessage->HideMessage();
    // Called even when isLocked is false, because ShowDialogue can lock the keyboard without
    // setting that flag.
    UnlockGuide();
}

void UIGuideManager::EndGuide(bool executeMission) {
    ClearGuideAllUI();
    if (auto* guideDialogue = GuideScreens::Get().guideDialogue.get()) guideDialogue->ClosePanel();
    // Cleared before the mission is advanced: if that leads to a new guide mission being accepted,
    // the flag it sets must not be overwritten here.
    isGuideActive = false;
    if (!executeMission) return;
    Player* player = Player::localPlayer.get();
    ProgressMissionSlot* slot = player ? player->GetMainMissionSlot() : nullptr;
    if (slot) player->MissionExcute(slot->IntKey, 1, false);
}

void UIGuideManager::NextStep() {
    // SetGuideStep alone lets the script run on the very next update; going through NextStep adds
    // the one-frame pause.
    SetGuideStep(guideStep + 1);
    skipOneFrame = true;
}

void UIGuideManager::SetGuideStep(int32_t step) {
    ClearGuideObjects();
    guideStep = step;
    // Lets Once return true again, so the new step does its set-up.
    isStepStarted = false;
    if (guideMessage) guideMessage->HideMessage();
}

void UIGuideManager::LockGuide() {
    if (lockBG) lockBG->SetActive(true);
    if (lockBGTween) {
        // Rewound first so that every lock fades in from the start, even after an earlier run has
        // finished.
        lockBGTween->ResetToBeginning();
        lockBGTween->PlayForward();
    }
    if (GameUIManager* ui = GameUIManager::Instance()) ui->SetLockKeyboard(true);
    isLocked = true;
}

void UIGuideManager::UnlockGuide() {
    if (lockBG) lockBG->SetActive(false);
    if (GameUIManager* ui = GameUIManager::Instance()) ui->SetLockKeyboard(false);
    isLocked = false;
}

void UIGuideManager::ShowGuideDialogueKeys(const std::string& npcNameKey, const std::vector<std::string>& pageKeys,
                                           bool forceBottom) {
    std::vector<std::string> pages;
    pages.reserve(pageKeys.size());
    for (const std::string& key : pageKeys) pages.push_back(GameUtil::GetLocalizedText(key));
    ShowGuideDialogue(npcNameKey, std::move(pages), forceBottom);
}

void UIGuideManager::ShowGuideDialogue(const std::string& npcNameKey, std::vector<std::string> pages,
                                       bool forceBottom) {
    if (!GuideScreens::Get().guideDialogue) {
        engine::Log::Warning("The guide has no dialogue to speak in; the step goes on");
        // The step would otherwise wait for an end action that nobody is left to call.
        NextStep();
        return;
    }
    engine::Ref<UIGuideManager> self(this);
    // The true argument locks the screen and keyboard for the length of the talk. An empty
    // skipAction leaves the dialogue without its skip button.
    GuideScreens::Get().guideDialogue->ShowDialogue(
        Player::localPlayer.get(), npcNameKey, std::move(pages),
        [self](Player*) {
            if (self) self->NextStep();
        },
        true, forceBottom, skipAction);
}

engine::GameObject* UIGuideManager::CloneTargetObject(engine::GameObject* target) {
    if (!target) return nullptr;
    // The copy becomes a later sibling of lockBG under the manager, so it is drawn above the
    // dimming and can be pressed while the original lies beneath it.
    engine::GameObject* copy = engine::Instantiate(target, transform());
    copy->SetActive(true);
    auto* from = target->GetComponent<engine::ui::RectTransform>();
    auto* to = copy->GetComponent<engine::ui::RectTransform>();
    if (from && to) {
        // The copy has a different parent, so stretched anchors would give it a different size. A
        // target stretched across a parent 200 wide would grow to the width of the guide's root;
        // setting the measured size after the anchors brings it back to 200.
        const engine::Vector2 size = from->size();
        to->SetPivot(from->pivot());
        to->SetAnchors(from->anchorMin(), from->anchorMax());
        to->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, size.x);
        to->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical, size.y);
    }
    // Done last, because changing the pivot, anchors and size shifts the rectangle.
    copy->transform()->SetPosition(target->transform()->position());
    // Remembered so that ClearGuideObjects can destroy it when the step changes.
    cloneObjects.emplace_back(copy);
    return copy;
}

void UIGuideManager::CreateGuideEffect(engine::Transform* parent) {
    if (!originalGuideEffect || !parent) return;
    engine::GameObject* effect = engine::Instantiate(originalGuideEffect.get(), parent);
    if (auto* rect = effect->GetComponent<engine::ui::RectTransform>()) rect->SetAnchoredPosition({0, 0});
    effect->SetActive(true);
    effectObjects.emplace_back(effect);
}

void UIGuideManager::CreateDelayedGuideEffect(engine::GameObject* target, float delay) {
    if (!target) return;
    CreateGuideEffect(target->transform());
    // CreateGuideEffect adds nothing when it has no effect to copy, and back() on an empty list is
    // undefined.
    if (effectObjects.empty() || !effectObjects.back()) return;
    engine::GameObject* effect = effectObjects.back().get();
    if (auto* timer = effect->GetComponent<UIGuideEffectDelay>()) {
        engine::Ref<UIGuideManager> self(this);
        timer->SetDelay(delay, [self] {
            if (self) self->NextStep();
        });
    }
    // The effect is first centred on the target as its child, then moved under the manager with
    // its world position kept, so it no longer depends on the target's hierarchy.
    effect->transform()->SetParent(transform(), true);
}

// Copies and effects are destroyed, while move points go back to the pool for reuse. An entry may
// already be gone, so each is tested first. Emptying the lists makes a repeated call harmless.
void UIGuideManager::ClearGuideObjects() {
    for (auto& copy : cloneObjects)
        if (copy) engine::Object::Destroy(copy.get());
    for (auto& effect : effectObjects)
        if (effect) engine::Object::Destroy(effect.get());
    for (auto& point : movePointObjects)
        if (point) GameObjectPool::Instance()->Despawn(MovePointPoolKey, point.get());
    cloneObjects.clear();
    effectObjects.clear();
    movePointObjects.clear();
}

bool UIGuideManager::CanAttachSecondSummon(const Player& player) {
    int attached = 0;
    for (const AttachSummonSlot& slot : player.attachSummons)
        if (slot.Value > 0) ++attached;
    // True needs at most one filled slot and at least two summons owned. One attached out of two
    // owned passes; two attached, or a single summon, does not.
    if (attached > 1) return false;
    return player.summons.size() > 1;
}

void UIGuideManager::ShowMessageKey(const std::string& messageKey) {
    if (guideMessage) guideMessage->ShowMessage(GameUtil::GetLocalizedText(messageKey));
}

void UIGuideManager::Highlight(engine::GameObject* target, const std::string& messageKey) {
    engine::GameObject* copy = CloneTargetObject(target);
    // With no target there is neither an effect nor a message, and the step stays where it is.
    if (!copy) return;
    if (auto* button = copy->GetComponent<engine::ui::Button>()) {
        // A control wired by code keeps its handlers on the original only: the copy passes the press on.
        if (button->onClick.persistentCalls().empty()) {
            engine::Ref<engine::GameObject> original(target);
            button->onClick.AddListener([original] {
                if (!original) return;
                if (auto* real = original->GetComponent<engine::ui::Button>()) real->onClick.Invoke();
            });
        }
        // Added after the forwarding listener, so the original's action comes before the step
        // change that removes this copy. A target without a button is only pointed at, and nothing
        // here advances the step.
        engine::Ref<UIGuideManager> self(this);
        button->onClick.AddListener([self] {
            if (self) self->NextStep();
        });
    }
    CreateGuideEffect(copy->transform());
    ShowMessageKey(messageKey);
}

void UIGuideManager::Forward(engine::GameObject* target, const std::function<void()>& action,
                             const std::string& messageKey) {
    // Unlike Highlight, a press here does not go to the original's handlers: the copy's button is
    // rewired to run the given action and then advance.
    engine::GameObject* copy = CloneTargetObject(target);
    if (!copy) return;
    // A list slot takes its press on the button it holds: the copy's press must reach the action all the same.
    auto* button = copy->GetComponent<engine::ui::Button>();
    if (!button) button = copy->GetComponentInChildren<engine::ui::Button>(true);
    if (button) {
        auto& authored = button->onClick.persistentCalls();
        // Erasing from an empty list is undefined, hence the test. Only the first persistent call
        // is taken off; RemoveAllListeners then drops the listeners added in code.
        if (!authored.empty()) authored.erase(authored.begin());
        button->onClick.RemoveAllListeners();
        engine::Ref<UIGuideManager> self(this);
        button->onClick.AddListener([self, action] {
            // The action goes first because NextStep clears the copy that this press came from. It
            // is captured by value, so it outlives the call to Forward.
            if (action) action();
            if (self) self->NextStep();
        });
    }
    CreateGuideEffect(copy->transform());
    ShowMessageKey(messageKey);
}

void UIGuideManager::PlaceMovePoint(float x, float y, float radius, std::function<void()> onReached) {
    MapCustomColliderController& map = MapCustomColliderController::Instance();
    engine::Transform* parent =
        map.trans_moveMissionPointParent ? map.trans_moveMissionPointParent.get() : map.transform();
    // The pool hands out a kept point, or a copy of a fresh one made for it.
    static engine::Ref<engine::GameObject> templateObject;
    // Built on first use, and again if the earlier template has been destroyed.
    if (!templateObject) {
        MoveMissionPoint* fresh = MoveMissionPoint::Create(parent);
        // The name has to equal the key that ClearGuideObjects passes to Despawn, so that points
        // return to the pool they came from.
        fresh->gameObject()->name = MovePointPoolKey;
        fresh->gameObject()->SetActive(false);
        templateObject = fresh->gameObject();
    }
    engine::GameObject* object = GameObjectPool::Instance()->Spawn(templateObject.get(), parent);
    auto* point = object ? object->GetComponent<MoveMissionPoint>() : nullptr;
    if (!point) return;
    object->SetActive(true);
    movePointObjects.emplace_back(object);
    MovePositionMissionPointItem item;
    item.childIndex = 0;
    item.position = {x, y};
    item.radius = radius;
    point->GuideInitialize(item, std::move(onReached));
}

// RunScript is called every frame, so a step guards its one-time set-up with this: true on the
// first call, false until SetGuideStep resets the flag.
bool UIGuideManager::Once() {
    if (isStepStarted) return false;
    isStepStarted = true;
    return true;
}

UIGuideManager* UIGuideManager::Create(engine::Transform* parent) {
    engine::GameObject* root = Controls::CreateUIObject("UIGuideManager", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* manager = root->AddComponent<UIGuideManager>();
    // The lock dims the play screen; the play stays visible under it.
    constexpr float lockAlpha = 0.55f;
    engine::ui::Image* lock = Controls::CreateImage(root->transform(), "lockBG", engine::Color(0, 0, 0, lockAlpha));
    Controls::Place(lock->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* fade = lock->gameObject()->AddComponent<TweenAlpha>();
    fade->from = 0;
    fade->to = lockAlpha;
    fade->duration = 0.3f;
    // Left off so that the fade does not play on creation; LockGuide starts it through
    // lockBGTween.
    fade->SetEnabled(false);
    manager->lockBGTween = lock->gameObject()->AddComponent<TweenController>();
    manager->lockBG = lock->gameObject();
    lock->gameObject()->SetActive(false);

    // The pointing effect: a ring around the control that pulses.
    engine::ui::Image* ring =
        Controls::CreateImage(root->transform(), "originalGuideEffect", engine::Color(1, 0.85f, 0.1f, 0.45f));
    Controls::Place(ring->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {120, 120});
    // The ring lies over the control it points at, so presses have to pass through it.
    ring->raycastTarget = false;
    auto* pulse = ring->gameObject()->AddComponent<TweenAlpha>();
    pulse->from = 0.2f;
    pulse->to = 0.8f;
    pulse->duration = 0.6f;
    pulse->style = TweenStyle::PingPong;
    // Each copied effect carries this timer, but only CreateDelayedGuideEffect gives it a delay
    // and an action.
    ring->gameObject()->AddComponent<UIGuideEffectDelay>()->SetEnabled(false);
    // The ring is only a template and stays hidden; CreateGuideEffect activates each copy.
    ring->gameObject()->SetActive(false);
    manager->originalGuideEffect = ring->gameObject();

    // Above the dialogue window and its choices, which the guide's copies and the message must not cover, and clear
    // of the chat strip both where it sits over the field and where it rises over the unfolded bottom panel.
    manager->guideMessage =
        UIGuideMessage::Create(root->transform(), 560, -(UIChatting_Simple::RaisedTop - MessageClearance));
    return manager;
}

}  // namespace game
