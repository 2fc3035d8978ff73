/*
 * Holds the guide scripts as small step machines. RunScript picks a script by uiControllerType,
 * and the scripts with several steps switch on guideStep. Many steps act on their first frame,
 * which Once() reports, and then wait for the step to be moved on, for example by the press of a
 * highlighted copy or the reaching of a move point. Other steps poll the game's state on every
 * frame. A step that finds nothing to point at either passes on or finishes the guide, so the
 * player isn't left waiting for a control that isn't there.
 */
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/player/player.hpp"
#include "game/crafting/ui/crafting_screens.hpp"
#include "game/crafting/ui/ui_item_setting_popup.hpp"
#include "game/crafting/ui/ui_monster_get_popup.hpp"
#include "game/data/game_util.hpp"
#include "game/data/mission_item_kinds.hpp"
#include "game/guide/ui/select_controller_tutorial.hpp"
#include "game/guide/ui/ui_guide_manager.hpp"
#include "game/guide/ui/ui_guide_message.hpp"
#include "game/missions/ui/dialogue/ui_dialogue.hpp"
#include "game/missions/ui/mission_screens.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/bottom/ui_bottom_menu_tab.hpp"
#include "game/panel/ui/equip/ui_bottom_equip_costume.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_summon_popup.hpp"
#include "game/panel/ui/stat/ui_bottom_stat.hpp"
#include "game/panel/ui/summon/ui_bottom_summon.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/spawners/uce_area_fixed_spawner.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/startup/ui/top_menu_ui.hpp"
#include "game/startup/ui/ui_game_exit_popup.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/town/npc.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/tween/property_tweens.hpp"
#include "game/ui/ui_left_window.hpp"
#include "game/ui/ui_player_controller.hpp"

// The guide's scripts: what each guide type does step by step.

namespace game {

namespace {

using Keys = std::vector<std::string>;

// Where the talk and portal guides place their move points on the start map: a few steps from the new character,
// before the elder and at the western portal.
constexpr engine::Vector2 kTalkPoint{307.5f, 53.5f};
constexpr engine::Vector2 kPortalPoint{300.5f, 53.0f};

GameUIManager* UI() { return GameUIManager::Instance(); }

// The exit popup's own close is preferred when that popup exists; otherwise the UI manager closes
// the windows. With neither present nothing happens.
void CloseAll() {
    if (UIGameExitPopup* exit = UIGameExitPopup::Instance().get())
        exit->CloseAllUI();
    else if (GameUIManager* ui = UI())
        ui->CloseAllUI();
}

// The first layout of the player controller that is showing.
UISlotInfo* FirstActiveControllerSlot() {
    GameUIManager* ui = UI();
    if (!ui || !HudScreens::Of(*ui).playerController) return nullptr;
    // The result points into the controller's own slot list, so use it within the current step and
    // don't store it. A layout whose own panel is on but whose parent is hidden is passed over.
    for (UISlotInfo& slot : HudScreens::Of(*ui).playerController->slots)
        if (slot.obj_panel && slot.obj_panel->activeInHierarchy()) return &slot;
    return nullptr;
}

// A guide's first page: every window shut, the player held while the guide's NPC speaks.
void OpenWithDialogue(UIGuideManager& guide, const Keys& pages) {
    CloseAll();
    guide.LockGuide();
    guide.ShowGuideDialogueKeys(UIGuideManager::GUIDE_NPC_NAME_KEY, pages, false);
}

// Points at the item setting button of the controller's slot; the guide succeeds when there is none to point at.
void HighlightItemSlotSetting(UIGuideManager& guide, const std::string& messageKey) {
    UISlotInfo* slot = FirstActiveControllerSlot();
    if (!slot || !slot->btn_itemSlotSetting) return guide.SuccessGuideControl(true);
    guide.Highlight(slot->btn_itemSlotSetting->gameObject(), messageKey);
}

// Points at a summon slot of the panel whose copy presses the real slot; the guide succeeds when there is none.
void ForwardSummonSlot(UIGuideManager& guide, UIBottomSkillListSlot* slot, const std::string& messageKey) {
    if (!slot) return guide.SuccessGuideControl(true);
    // The press comes some frames later, when the slot may be gone, so the action holds a Ref and
    // tests it before clicking.
    engine::Ref<UIBottomSkillListSlot> real(slot);
    guide.Forward(
        slot->gameObject(),
        [real] {
            if (real) real->OnClickSlot();
        },
        messageKey);
}

UIItemSettingPopup* ItemSettingPopup() { return CraftingScreens::Get().itemSettingPopup.get(); }

// Points at a control of the item setting popup that is there only in some situations (a tab, the first listed
// item); without it the step is passed over.
void HighlightOrPass(UIGuideManager& guide, engine::ui::Button* target, const std::string& messageKey) {
    // A null target and a hidden one are treated alike. Callers rely on this and pass null on
    // purpose to leave a step out.
    if (!target || !target->gameObject()->activeInHierarchy()) return guide.NextStep();
    guide.Highlight(target->gameObject(), messageKey);
}

// A tab of the bottom panel as the player presses it: its off look is a picture on the tab's button, which the
// copy must carry to open the page.
engine::GameObject* BottomTab(size_t n) {
    GameUIManager* ui = UI();
    // An index past the last tab gives null as well: with five tabs, 4 is the highest that yields
    // a button. The check also covers a panel that hasn't been created yet.
    if (!ui || !PanelScreens::Of(*ui).bottom || !PanelScreens::Of(*ui).bottom->menuTab ||
        n >= PanelScreens::Of(*ui).bottom->menuTab->tabButtons.size())
        return nullptr;
    engine::ui::Button* button = PanelScreens::Of(*ui).bottom->menuTab->tabButtons[n].get();
    return button ? button->gameObject() : nullptr;
}

engine::GameObject* SummonAttachButton() {
    GameUIManager* ui = UI();
    return ui && PanelScreens::Of(*ui).summonPopup && PanelScreens::Of(*ui).summonPopup->btn_attachButton
               ? PanelScreens::Of(*ui).summonPopup->btn_attachButton->gameObject()
               : nullptr;
}

// Looks the button up at the moment of the press instead of holding on to the one that was copied,
// so a popup that has gone in the meantime makes this do nothing.
void PressAttach() {
    GameUIManager* ui = UI();
    if (ui && PanelScreens::Of(*ui).summonPopup && PanelScreens::Of(*ui).summonPopup->btn_attachButton)
        PanelScreens::Of(*ui).summonPopup->btn_attachButton->onClick.Invoke();
}

bool HasAttachedSummon(const Player& player) {
    for (const AttachSummonSlot& slot : player.attachSummons)
        if (slot.Value > 0) return true;
    return false;
}

// The NPC of the talk guide among those the fixed spawners of the field map under the player have placed.
Npc* FindTalkGuideNpc(const Player& player) {
    MapCustomColliderController& map = MapCustomColliderController::Instance();
    const int32_t mapIndex = map.GetFieldMap(player.transform()->position());
    for (const MapInfo& info : map.FieldMapInfos) {
        // Map infos without an event are skipped, and so are those of other maps.
        if (!info.mapEvent || info.mapEvent->MapIndex != mapIndex) continue;
        for (const auto& spawner : info.mapEvent->spawners) {
            // Spawners of other kinds are passed over, since the NPC list is read from the fixed
            // ones.
            auto* fixed = dynamic_cast<UCE_Area_FixedSpawner*>(spawner.get());
            if (!fixed) continue;
            for (Npc* npc : fixed->GetSpawnNpcs())
                if (npc && npc->GetGuideType() == static_cast<int32_t>(GuideType::NPCTalk)) return npc;
        }
        // The search stops after the first map info with the player's index, even when no talk NPC
        // was found there; the result is then null.
        break;
    }
    return nullptr;
}

}  // namespace

// Has to be called again on each frame while a guide runs, because some steps poll for a level, a
// catch or a stage change. A type outside 1 to 12, such as the initial 0, runs nothing.
void UIGuideManager::RunScript(Player& player) {
    switch (uiControllerType) {
        case 1:
            return Update_SelectController(player);
        case 2:
            return Update_NPCTalk(player);
        case 3:
            return Update_AttachSummonGuide(player);
        case 4:
            return Update_MovePortal(player);
        case 5:
            return Update_AttachSummonStone(player);
        case 6:
            return Update_GetSlime(player);
        case 7:
            return Update_CostumeLevelUp(player);
        case 8:
            return Update_AttachFood(player);
        case 9:
            return Update_Shop(player);
        case 10:
            return Update_MissionAutoMove(player);
        case 11:
            return Update_Level_120(player);
        case 12:
            return Update_AttachSummonGuide_2(player);
        default:
            return;
    }
}

void UIGuideManager::Update_SelectController(Player& player) {
    if (!Once()) return;
    switch (guideStep) {
        case 0: {
            LockGuide();
            // The first page carries the player's name, so the pages are formatted here and handed
            // over as finished texts, not as keys.
            std::vector<std::string> pages{
                engine::Format(GameUtil::GetLocalizedText("UIGuidQuest_01_01"), player.GetName()),
                GameUtil::GetLocalizedText("UIGuidQuest_01_02"), GameUtil::GetLocalizedText("UIGuidQuest_01_03")};
            ShowGuideDialogue(GUIDE_NPC_NAME_KEY, std::move(pages), true);
            break;
        }
        case 1: {
            // Created on first use under the manager's transform and reused if the step is entered
            // again.
            if (!controllerTutorial) controllerTutorial = SelectControllerTutorial::Create(transform());
            // The callback can arrive after the manager is gone, hence the Ref. It moves step 1 to
            // step 2, which has no case of its own and so completes the guide.
            engine::Ref<UIGuideManager> self(this);
            controllerTutorial->Open(
                UIOption::moveIndex,
                [self] {
                    if (self) self->NextStep();
                },
                false);
            break;
        }
        default:
            SuccessGuideControl(true);
            break;
    }
}

void UIGuideManager::OnReachTalkPoint() {
    // Sets the step and clears the started mark by hand, so Once() is true again and step 3 runs
    // from its beginning. The move point is then removed with the other guide objects.
    guideStep = 3;
    isStepStarted = false;
    ClearGuideObjects();
}

void UIGuideManager::OnClickGuideTalkButton() {
    UIDialogue* dialogue = MissionScreens::Get().dialogue.get();
    // The NPC may have wandered out of reach while the guide pointed: no talk opened, so the guide takes the NPC
    // up again rather than wait under its lock for an answer that never comes.
    if (!dialogue || !dialogue->isOpen) {
        SetGuideStep(3);
        skipOneFrame = true;
        return;
    }
    // Without the cancel button the talk stays open until an answer is picked, and step 6 needs
    // the first answer to point at.
    dialogue->SetActiveCancelButton(false);
    NextStep();
}

void UIGuideManager::Update_NPCTalk(Player& player) {
    GameUIManager* ui = UI();
    UIPlayerController* controller = ui ? HudScreens::Of(*ui).playerController.get() : nullptr;
    switch (guideStep) {
        case 0: {
            if (!Once()) return;
            // A player past level 1 has no need of this guide and gets its progress at once. Step
            // 3 tests again, because the level can rise during the unlocked walk to the point.
            if (player.level > 1) return SuccessGuideControl(true);
            LockGuide();
            // The first page is common and two more follow by move mode: mode 1 shows 01, 04, 05,
            // mode 2 shows 01, 06, 07, and any other value 01, 02, 03.
            Keys pages{"UIGuidQuest_02_01"};
            switch (UIOption::moveIndex) {
                case 1:
                    pages.insert(pages.end(), {"UIGuidQuest_02_04", "UIGuidQuest_02_05"});
                    break;
                case 2:
                    pages.insert(pages.end(), {"UIGuidQuest_02_06", "UIGuidQuest_02_07"});
                    break;
                default:
                    pages.insert(pages.end(), {"UIGuidQuest_02_02", "UIGuidQuest_02_03"});
                    break;
            }
            ShowGuideDialogueKeys(GUIDE_NPC_NAME_KEY, pages, false);
            return;
        }
        case 1:
            // The opening pages are done: the lock and the message must go before step 2, or the
            // player couldn't walk to the move point.
            if (!Once()) return;
            ClearGuideObjects();
            if (guideMessage) guideMessage->HideMessage();
            UnlockGuide();
            SetGuideStep(2);
            return;
        case 2: {
            if (!Once()) return;
            engine::Ref<UIGuideManager> self(this);
            // The script has nothing more to do in this step; it waits until OnReachTalkPoint sets
            // step 3.
            PlaceMovePoint(kTalkPoint.x, kTalkPoint.y, 2.0f, [self] {
                if (self) self->OnReachTalkPoint();
            });
            return;
        }
        case 3: {
            if (!Once()) return;
            CloseAll();
            // The move point may lie outside the NPC's own reach. When the controller has no
            // contact, the talk NPC is entered by hand, since step 4 ends the guide if it finds no
            // NPC there.
            if (controller && !controller->GetCurrentCollisionInfo())
                if (Npc* npc = FindTalkGuideNpc(player)) controller->EnterNpcCollider(npc);
            // Stops a walk still in progress; otherwise the player could drift away from the NPC
            // while the guide speaks.
            if (player.agent) {
                player.agent->ResetPath();
                player.agent->SetVelocity({0, 0});
            }
            if (player.level > 1) return SuccessGuideControl(true);
            LockGuide();
            ShowGuideDialogueKeys(GUIDE_NPC_NAME_KEY, {"UIGuidQuest_02_08"}, false);
            return;
        }
        case 4: {
            if (!Once()) return;
            const UIPlayerController::CollisionInfo* target =
                controller ? controller->GetCurrentCollisionInfo() : nullptr;
            // Without an NPC in contact, or further down without a visible controller layout,
            // there is no talk button to teach, so the guide completes instead of holding its
            // lock.
            if (!target || !target->npc) return SuccessGuideControl(true);
            ClearGuideObjects();
            UISlotInfo* slot = FirstActiveControllerSlot();
            if (!slot) return SuccessGuideControl(true);
            ShowMessageKey("UIGuidQuest_02_09");
            engine::GameObject* talk = slot->tweenTalk ? slot->tweenTalk->gameObject() : nullptr;
            if (talk && talk->GetComponent<engine::ui::Button>()) {
                engine::GameObject* copy = CloneTargetObject(talk);
                engine::Ref<UIGuideManager> self(this);
                auto* button = copy->GetComponent<engine::ui::Button>();
                // A copy that has authored calls reacts to a press on its own. One without them
                // gets a listener that passes the press to the real button.
                if (button->onClick.persistentCalls().empty()) {
                    engine::Ref<engine::GameObject> original(talk);
                    button->onClick.AddListener([original] {
                        if (original) original->GetComponent<engine::ui::Button>()->onClick.Invoke();
                    });
                }
                // Must be added after the forwarding listener: OnClickGuideTalkButton checks
                // whether the dialogue is open, and that press is what opens it.
                button->onClick.AddListener([self] {
                    if (self) self->OnClickGuideTalkButton();
                });
                CreateGuideEffect(copy->transform());
            }
            return;
        }
        // A pass-through step: the press in step 4 leads here, and step 6 starts afresh on the
        // next run of the script.
        case 5:
            guideStep = 6;
            isStepStarted = false;
            return;
        case 6: {
            UIDialogueSlot* choice =
                MissionScreens::Get().dialogue ? MissionScreens::Get().dialogue->GetDialogueSlot(0) : nullptr;
            // The slot is tested before Once(), so the step isn't marked started until the first
            // answer exists. In the other order the single first frame could be spent with no
            // answer to copy, and the pointer would never appear.
            if (!choice || !Once()) return;
            if (controller) controller->ClearCachedCollisions();
            LockGuide();
            engine::GameObject* copy = CloneTargetObject(choice->gameObject());
            auto* copySlot = copy->GetComponent<UIDialogueSlot>();
            if (engine::ui::Button* button = copySlot ? copySlot->GetButtonComponent() : nullptr) {
                auto& authored = button->onClick.persistentCalls();
                // The press is handed to the real slot, so the copy gives up its first authored
                // call and its run-time listeners; kept, they would run from the copy as well.
                if (!authored.empty()) authored.erase(authored.begin());
                button->onClick.RemoveAllListeners();
                engine::Ref<UIDialogueSlot> real(choice);
                engine::Ref<UIGuideManager> self(this);
                button->onClick.AddListener([real, self] {
                    // The real answer is pressed first and the guide's interface is cleared
                    // afterwards, copy included.
                    if (real && real->GetButtonComponent()) real->GetButtonComponent()->onClick.Invoke();
                    if (self) self->ClearGuideAllUI();
                });
                ShowMessageKey("UIGuidQuest_02_09");
                CreateGuideEffect(button->transform());
            }
            return;
        }
        default:
            return;
    }
}

void UIGuideManager::Update_AttachSummonGuide(Player& player) {
    GameUIManager* ui = UI();
    // Step 0 is handled apart because its timer must run on each frame, while the later steps act
    // once.
    if (guideStep == 0) {
        if (Once()) {
            LockGuide();
            // Gives the monster popup 2.6 seconds, about 156 frames at 60 per second. stepTimer is
            // shared by the scripts, so it is reset here. When the popup is neither waiting nor
            // showing, the wait is dropped.
            stepWaitTime = 2.6f;
            stepTimer = 0.0f;
            if (!CraftingScreens::Get().monsterGetPopup || !CraftingScreens::Get().monsterGetPopup->IsWaitOrShow())
                return NextStep();
        }
        stepTimer += engine::Time::deltaTime();
        if (stepTimer >= stepWaitTime) NextStep();
        return;
    }
    if (!Once()) return;
    switch (guideStep) {
        case 1:
            return ShowGuideDialogueKeys(GUIDE_NPC_NAME_KEY, {"UIGuidQuest_03_01"}, false);
        case 2:
            return Highlight(BottomTab(2), "UIGuidQuest_03_02");
        case 3: {
            // With a summon already attached there is nothing left to show, so the guide completes
            // here and skips the remaining pages. The same happens when the panel has no summon
            // slot to offer.
            if (HasAttachedSummon(player)) return SuccessGuideControl(true);
            return ForwardSummonSlot(*this,
                                     ui && PanelScreens::Of(*ui).bottom
                                         ? PanelScreens::Of(*ui).bottom->GetUISummonSlot_FirstMonster()
                                         : nullptr,
                                     "UIGuidQuest_03_03");
        }
        case 4:
            return ShowGuideDialogueKeys(GUIDE_NPC_NAME_KEY, {"UIGuidQuest_03_04"}, true);
        case 5:
            // The copy's press goes through PressAttach to the popup's real attach button.
            return Forward(SummonAttachButton(), PressAttach, "UIGuidQuest_03_05");
        case 6:
            return ShowGuideDialogueKeys(GUIDE_NPC_NAME_KEY, {"UIGuidQuest_03_06", "UIGuidQuest_03_07"}, false);
        default:
            return SuccessGuideControl(true);
    }
}

void UIGuideManager::Update_MovePortal(Player&) {
    StageManager& stage = StageManager::Instance();
    switch (guideStep) {
        case 0:
            if (Once()) {
                LockGuide();
                ShowGuideDialogueKeys(GUIDE_NPC_NAME_KEY, {"UIGuidQuest_04_01"}, false);
            }
            return;
        case 1:
            // Takes the lock away before the portal is marked, so the player can walk there.
            if (!Once()) return;
            ClearGuideObjects();
            if (guideMessage) guideMessage->HideMessage();
            UnlockGuide();
            SetGuideStep(2);
            return;
        case 2:
            if (Once()) {
                // A player who is already in a stage needs no marker, so the step is passed at
                // once.
                if (stage.IsStageMode()) return NextStep();
                engine::Ref<UIGuideManager> self(this);
                // Reaching the point removes the marker but doesn't move the step on; entering the
                // stage does that, through the check below.
                PlaceMovePoint(kPortalPoint.x, kPortalPoint.y, PORTAL_POINT_RADIUS, [self] {
                    if (self) self->ClearGuideObjects();
                });
                ShowMessageKey("UIGuidQuest_04_03");
                return;
            }
            // Polled on the frames after the first. Without it the guide would stay at this step
            // once the player has gone through the portal.
            if (stage.IsStageMode()) NextStep();
            return;
        case 3:
            if (!Once()) return;
            LockGuide();
            return ShowGuideDialogueKeys(GUIDE_NPC_NAME_KEY,
                                         {"UIGuidQuest_04_05", "UIGuidQuest_04_06", "UIGuidQuest_04_07"}, false);
        default:
            if (Once()) SuccessGuideControl(true);
            return;
    }
}

void UIGuideManager::Update_AttachSummonStone(Player&) {
    if (!Once()) return;
    // Fetched anew for each step, because the popup may not exist until the button highlighted in
    // step 1 has been pressed. Steps 3 and 5 accept a missing popup and pass on.
    UIItemSettingPopup* popup = ItemSettingPopup();
    switch (guideStep) {
        case 0:
            return OpenWithDialogue(*this, {"UIGuidQuest_05_01"});
        case 1:
            return HighlightItemSlotSetting(*this, "UIGuidQuest_05_02");
        case 2:
            return ShowGuideDialogueKeys(GUIDE_NPC_NAME_KEY, {"UIGuidQuest_05_03"}, false);
        case 3:
            return HighlightOrPass(*this, popup ? popup->btn_summonStoneTab.get() : nullptr, "UIGuidQuest_05_04");
        case 4:
            return ShowGuideDialogueKeys(GUIDE_NPC_NAME_KEY, {"UIGuidQuest_05_05"}, false);
        // A non-zero useStoneIntKey turns the target into null, which HighlightOrPass takes as a
        // reason to go straight to step 6.
        case 5:
            // Only while no summon stone is chosen for use.
            return HighlightOrPass(
                *this, popup && UIOption::useStoneIntKey == 0 ? popup->GetSummonStoneFirstItemAttachButton() : nullptr,
                "UIGuidQuest_05_06");
        case 6:
            // Shuts the item setting popup before the closing pages are shown.
            CloseAll();
            return ShowGuideDialogueKeys(
                GUIDE_NPC_NAME_KEY,
                {"UIGuidQuest_05_07", "UIGuidQuest_05_08", "UIGuidQuest_05_09", "UIGuidQuest_05_10"}, false);
        default:
            return SuccessGuideControl(true);
    }
}

namespace {

// How many slimes the tamer holds: the first one owned and each copy caught after it.
int32_t SlimesHeld(const Player& player) {
    const SummonSlot* slime = player.FindSummonSlot(GuideMissionItemInfo::SlimeCustomMonsterKey);
    // No slot gives 0, a slot with amount 0 gives 1 and one with amount 3 gives 4, so a very first
    // slime counts as a rise too.
    return slime ? slime->amount + 1 : 0;
}

}  // namespace

void UIGuideManager::Update_GetSlime(Player& player) {
    // A tamer may own a slime from its first day: the guide waits for one caught while it runs.
    if (Once()) {
        // The baseline is taken on the first frame and the comparison starts on the next. This
        // script sets no lock, so it doesn't hold the player back from hunting.
        slimesAtGuideStart = SlimesHeld(player);
        return;
    }
    // With 2 held at the start, the third ends the guide. The baseline doesn't follow losses:
    // starting from 3 and dropping to 1, the player must still get to 4.
    if (SlimesHeld(player) > slimesAtGuideStart) EndGuide(true);
}

void UIGuideManager::Update_CostumeLevelUp(Player& player) {
    GameUIManager* ui = UI();
    // The first content page is taken as the stat page only if it really is one; otherwise stat is
    // null, step 2 passes on and step 3 waits.
    auto* stat = ui && PanelScreens::Of(*ui).bottom
                     ? dynamic_cast<UIBottomStat*>(PanelScreens::Of(*ui).bottom->contents[0].get())
                     : nullptr;
    if (guideStep == 3) {
        // Once() comes last on purpose: the step keeps polling until the costume list has its
        // first entry and is marked started only then. Tested earlier, it would use up the first
        // frame on an empty list.
        if (!stat || !stat->costume || !stat->costume->content || stat->costume->content->childCount() < 1 || !Once())
            return;
        auto* first = stat->costume->content->GetChild(0)->gameObject()->GetComponent<UIBottomEquip_costumeSlot>();
        // An entry without a detail button can't be pointed at, so the guide goes on to the next
        // dialogue.
        if (!first || !first->btn_detailButton) return NextStep();
        return Highlight(first->btn_detailButton->gameObject(), "UIGuidQuest_06_04");
    }
    if (!Once()) return;
    switch (guideStep) {
        case 0:
            return OpenWithDialogue(*this, {"UIGuidQuest_06_01"});
        case 1:
            return Highlight(BottomTab(0), "UIGuidQuest_06_02");
        case 2:
            // Tab 1 is the costume tab; when it is already open, pointing at it would ask for a
            // needless press, so the step is passed.
            if (stat && stat->GetCurrentTabIndex() != 1 && stat->btn_costumeTab)
                return Highlight(stat->btn_costumeTab->gameObject(), "UIGuidQuest_06_03");
            return NextStep();
        case 4:
            return ShowGuideDialogueKeys(GUIDE_NPC_NAME_KEY, {"UIGuidQuest_06_05"}, true);
        default: {
            // The guide ends before the contact below is made, so entering the NPC happens with
            // the guide already over. That part runs only if the controller has no contact at the
            // moment.
            EndGuide(true);
            UIPlayerController* controller = ui ? HudScreens::Of(*ui).playerController.get() : nullptr;
            if (!controller || controller->GetCurrentCollisionInfo()) return;
            for (const MapNpcInfos& group : MapCustomColliderController::Instance().mapNpcInfos) {
                for (const auto& spawned : group.spawnObjects) {
                    auto* npc = dynamic_cast<Npc*>(spawned.get());
                    if (!npc || npc->GetIntKey() != COSTUME_GUIDE_NPC_KEY) continue;
                    // Both radii count, and a missing collider adds 0. With radii 1.5 and 0.5 the
                    // reach is 2, so a distance of 1.9 makes contact and exactly 2 doesn't.
                    const float reach = (npc->collider ? npc->collider->radius() : 0.0f) +
                                        (player.collider ? player.collider->radius() : 0.0f);
                    if (GameUtil::GetDistance(npc, &player) < reach) controller->EnterNpcCollider(npc);
                    // The first NPC with the key ends the search, whether or not it was near
                    // enough.
                    return;
                }
            }
            return;
        }
    }
}

void UIGuideManager::Update_AttachFood(Player&) {
    if (!Once()) return;
    // Read again on each step, as the popup may appear only after the press in step 1. If it is
    // missing in step 3, that step is passed over.
    UIItemSettingPopup* popup = ItemSettingPopup();
    switch (guideStep) {
        case 0:
            return OpenWithDialogue(*this, {"UIGuidQuest_07_01"});
        case 1:
            // Ends the whole guide with its progress when no controller layout or setting button
            // is available, so the later pages aren't shown.
            return HighlightItemSlotSetting(*this, "UIGuidQuest_07_02");
        case 2:
            return ShowGuideDialogueKeys(GUIDE_NPC_NAME_KEY, {"UIGuidQuest_07_03", "UIGuidQuest_07_04"}, false);
        // A food already in use makes the target null, and HighlightOrPass then moves on to the
        // closing pages of step 4.
        case 3:
            // Only while no food is chosen for use.
            return HighlightOrPass(
                *this, popup && UIOption::useFoodIntKey == 0 ? popup->GetFoodFirstItemDetailButton() : nullptr,
                "UIGuidQuest_07_05");
        case 4:
            return ShowGuideDialogueKeys(GUIDE_NPC_NAME_KEY,
                                         {"UIGuidQuest_07_06", "UIGuidQuest_07_07", "UIGuidQuest_07_08"}, false);
        default:
            return EndGuide(true);
    }
}

void UIGuideManager::Update_Shop(Player&) {
    if (!Once()) return;
    switch (guideStep) {
        case 0:
            return OpenWithDialogue(*this, {"UIGuidQuest_08_01"});
        case 1:
            // Indexes count from 0, so this is the fifth tab of the bottom panel.
            return Highlight(BottomTab(4), "UIGuidQuest_08_02");
        case 2:
            return ShowGuideDialogueKeys(GUIDE_NPC_NAME_KEY, {"UIGuidQuest_08_03", "UIGuidQuest_08_04"}, true);
        default:
            return EndGuide(true);
    }
}

void UIGuideManager::Update_MissionAutoMove(Player&) {
    if (!Once()) return;
    GameUIManager* ui = UI();
    UILeftWindow* left = ui ? HudScreens::Of(*ui).leftWindow.get() : nullptr;
    // Read anew on each step that starts, so a tab opened by the player during the first dialogue
    // lets step 1 pass without a highlight.
    const bool missionTabOpen = left && left->IsOpenMissionTab();
    switch (guideStep) {
        case 0: {
            LockGuide();
            CloseAll();
            Keys pages{"UIGuidQuest_09_01", "UIGuidQuest_09_02"};
            // The third page is added just when the mission tab is closed, the same condition
            // under which step 1 points at that tab.
            if (!missionTabOpen) pages.push_back("UIGuidQuest_09_03");
            return ShowGuideDialogueKeys(GUIDE_NPC_NAME_KEY, pages, false);
        }
        case 1: {
            // The mission tab's button.
            engine::ui::Button* tabButton = left ? left->btn_tabs[1].get() : nullptr;
            engine::GameObject* tab = tabButton ? tabButton->gameObject() : nullptr;
            if (missionTabOpen || !tab) return NextStep();
            return Highlight(tab, "UIGuidQuest_09_04");
        }
        case 2: {
            engine::ui::Button* moveButton = left ? left->GetFirstMissionButton() : nullptr;
            // With no mission button in the window there is nothing to copy, and the guide goes
            // straight to its last pages.
            if (!moveButton) return NextStep();
            engine::GameObject* move = moveButton->gameObject();
            engine::GameObject* copy = CloneTargetObject(move);
            // The copy only points: pressing it does nothing, the step moves on by itself.
            if (auto* button = copy->GetComponent<engine::ui::Button>()) engine::Object::Destroy(button);
            return CreateDelayedGuideEffect(copy, MISSION_BUTTON_EFFECT_DELAY);
        }
        case 3:
            return ShowGuideDialogueKeys(GUIDE_NPC_NAME_KEY,
                                         {"UIGuidQuest_09_05", "UIGuidQuest_09_06", "UIGuidQuest_09_07"}, true);
        default:
            return SuccessGuideControl(true);
    }
}

void UIGuideManager::Update_Level_120(Player& player) {
    // Uses no steps and no lock: it is checked on each run, waits at level 119 and ends at 120. A
    // player already at 120 or above finishes on the first run.
    if (player.level > 119) EndGuide(true);
}

void UIGuideManager::Update_AttachSummonGuide_2(Player& player) {
    if (!Once()) return;
    GameUIManager* ui = UI();
    // Worked out again for each step, so if the second summon stops being possible midway, the
    // remaining pointing steps are passed. When it is false from the start, the player sees page
    // 12_02, steps 1 to 3 fall through, and the pages of step 4 follow.
    const bool can = CanAttachSecondSummon(player);
    switch (guideStep) {
        case 0:
            LockGuide();
            return ShowGuideDialogueKeys(GUIDE_NPC_NAME_KEY, {can ? "UIGuidQuest_12_01" : "UIGuidQuest_12_02"}, false);
        case 1:
            if (!can) return NextStep();
            return Highlight(BottomTab(2), "UIGuidQuest_12_03");
        case 2: {
            // Passing and finishing differ here: when attaching isn't possible the guide still
            // goes on to step 4, but when it is possible and no slot is found, ForwardSummonSlot
            // completes the guide at once.
            if (!can) return NextStep();
            return ForwardSummonSlot(*this,
                                     ui && PanelScreens::Of(*ui).bottom
                                         ? PanelScreens::Of(*ui).bottom->GetMonsterSlot_EnableAttach()
                                         : nullptr,
                                     "UIGuidQuest_12_04");
        }
        case 3:
            if (!can) return NextStep();
            return Forward(SummonAttachButton(), PressAttach, "UIGuidQuest_12_05");
        case 4:
            return ShowGuideDialogueKeys(GUIDE_NPC_NAME_KEY, {"UIGuidQuest_12_06", "UIGuidQuest_12_07"}, false);
        default:
            // Progress is given on both paths, whether or not a second summon could be attached.
            return SuccessGuideControl(true);
    }
}

}  // namespace game
