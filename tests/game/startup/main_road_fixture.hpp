#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input_device.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/text.hpp"
#include "game/core/entity/entity_system.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/data/game_util.hpp"
#include "game/guide/ui/guide_screens.hpp"
#include "game/guide/ui/ui_guide_dialogue.hpp"
#include "game/guide/ui/ui_guide_manager.hpp"
#include "game/guide/ui/ui_guide_message.hpp"
#include "game/missions/tables/scriptable_mission_item.hpp"
#include "game/missions/ui/dialogue/ui_dialogue.hpp"
#include "game/missions/ui/mission_screens.hpp"
#include "game/missions/ui/ui_left_mission.hpp"
#include "game/missions/ui/ui_mission_success_popup.hpp"
#include "game/monsters/monster.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/bottom/ui_bottom_menu_tab.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/spawners/uce_area_fixed_spawner.hpp"
#include "game/startup/ui/play_screen.hpp"
#include "game/startup/ui/ui_game_exit_popup.hpp"
#include "game/town/npc.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/ui_left_window.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/startup/play_screen_fixture.hpp"
#include "tests/support/patience.hpp"

namespace road_test {

// A new player's minutes on the game's own play screen, each step through taps and keys as they arrive: walks on
// the arrow keys, talks through the talk button and the dialogue window, the bottom panel's tabs, automatic play.
class MainRoadTest : public startup_test::PlayScreenFlowTest {
protected:
    static size_t MonstersOut() {
        game::EntitySystem* system = game::EntitySystem::Get();
        if (!system) return 0;
        size_t n = 0;
        for (game::Entity* e : system->insideActors())
            if (dynamic_cast<game::Monster*>(e)) ++n;
        return n;
    }

    // The object of that name under a root, the root included.
    static engine::GameObject* Named(engine::Component* root, std::string_view name) {
        return root ? Named(root->transform(), name) : nullptr;
    }
    static engine::GameObject* Named(engine::GameObject* root, std::string_view name) {
        return root ? Named(root->transform(), name) : nullptr;
    }
    static engine::GameObject* Named(engine::Transform* t, std::string_view name) {
        if (!t) return nullptr;
        if (t->gameObject()->name == name) return t->gameObject();
        for (engine::Transform* c : t->children())
            if (engine::GameObject* found = Named(c, name)) return found;
        return nullptr;
    }

    // A tap, then a few frames for what it started.
    bool TapAndStep(engine::GameObject* button, double seconds = 0.1) {
        if (!Tap(button)) return false;
        Frames(seconds);
        return true;
    }
    // A touch held on a control for a while, as press-and-hold buttons take it.
    bool Hold(engine::GameObject* button, double seconds) {
        auto* ui = engine::ui::UISystem::Of(&engine::SceneManager::GetActiveScene());
        if (!ui || !button || !button->activeInHierarchy()) return false;
        ui->ForceUpdateCanvases();
        const engine::Vector2 at =
            engine::ui::EventSystem::ScreenCenterOf(*button->GetComponent<engine::ui::RectTransform>());
        ui->eventSystem().PointerDown(at);
        Frames(seconds);
        ui->eventSystem().PointerUp(at);
        Frames(0.05);
        return true;
    }
    // A short press: the touch held for one frame.
    bool PressOneFrame(engine::GameObject* button) { return Hold(button, world->frameDelta()); }
    void Frames(double seconds) {
        StepUntil([] { return false; }, seconds);
    }
    // Steps in short frames with real pauses until the condition holds, for answers that come over the network
    // on their own time (until the test is stuck).
    bool StepUntilHeard(const std::function<bool()>& done, const std::function<void()>& poll = {}) {
        const auto deadline = std::chrono::steady_clock::now() + test_support::kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (poll) poll();
            if (done()) return true;
            StepUntil([] { return false; }, world->frameDelta());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    static game::UIBottom* Bottom() {
        game::GameUIManager* ui = game::GameUIManager::Instance();
        return ui ? game::PanelScreens::Of(*ui).bottom.get() : nullptr;
    }
    bool TapTab(game::BottomTabType tab) {
        game::UIBottom* bottom = Bottom();
        if (!bottom || !bottom->menuTab) return false;
        return TapAndStep(bottom->menuTab->tabButtons[static_cast<size_t>(tab)]->gameObject());
    }
    static bool PageShown(game::BottomTabType tab) {
        game::UIBottom* bottom = Bottom();
        game::UIBottomBase* page = bottom ? bottom->contents[static_cast<size_t>(tab)].get() : nullptr;
        return page && page->isShow && page->gameObject()->activeInHierarchy();
    }
    bool CloseBottomPanel() {
        game::UIBottom* bottom = Bottom();
        return bottom && TapAndStep(Named(bottom->panel.get(), "btn_close"));
    }

    // Walks up and right until the meadow's spawners bring monsters out, then turns automatic play on.
    bool WalkToTheMonstersOnAuto() {
        engine::Input::SetDevice(&keys);
        keys.PressKey(engine::KeyCode::RightArrow);
        keys.PressKey(engine::KeyCode::UpArrow);
        const bool met = StepUntil([] { return MonstersOut() > 0; }, 30);
        keys.ReleaseKey(engine::KeyCode::RightArrow);
        keys.ReleaseKey(engine::KeyCode::UpArrow);
        Frames(0.1);
        return met && Tap(ControllerButton("btn_auto")) && game::UIPlayerController::IsSkillAuto;
    }
    // Automatic play until the condition holds, then back to play by hand.
    bool HuntUntil(const std::function<bool()>& done, double seconds) {
        if (!Tap(ControllerButton("btn_auto"))) return false;
        const bool ok = StepUntil(done, seconds);
        // The button goes on from automatic play to its locked form, and then off.
        for (int i = 0; i < 2 && game::UIPlayerController::IsSkillAuto; ++i) Tap(ControllerButton("btn_auto"));
        return ok && !game::UIPlayerController::IsSkillAuto;
    }

    // The back key, pressed and let go.
    void Back() {
        keys.PressKey(engine::KeyCode::Escape);
        Frames(0.05);
        keys.ReleaseKey(engine::KeyCode::Escape);
        Frames(0.05);
    }
    // The back key twice opens the exit popup; save there, then quit.
    bool SaveAndQuitAtTheExitPopup() {
        engine::Input::SetDevice(&keys);
        Back();
        Back();
        game::UIGameExitPopup* exit = nullptr;
        if (!StepUntil(
                [&] {
                    exit = game::UIGameExitPopup::Instance().get();
                    return exit && Shown(exit->Panel);
                },
                1))
            return false;
        return Tap(exit->obj_saveButton.get()) && Tap(ButtonIn(exit->Panel.get(), "btn_quit")) &&
               engine::Application::quitRequested();
    }

    // Missions and the dialogue window.
    static game::UIDialogue& Dialogue() { return *game::MissionScreens::Get().dialogue; }
    static game::UIMissionSuccessPopup& Banner() { return *game::MissionScreens::Get().missionSuccessPopup; }
    static const game::ProgressMissionSlot& Main(game::Player& p) {
        return p.progressMissions.at(static_cast<size_t>(p.mainMissionSlotIndex));
    }
    static engine::Vector2 At(const engine::Component* c) { return engine::Vector2(c->transform()->position()); }
    // Where the tamer is and what it does, for a failed walk.
    static std::string Where(const game::Player& tamer) {
        const engine::Vector2 p = At(&tamer);
        return "the tamer is at " + std::to_string(p.x) + ", " + std::to_string(p.y) + " in state " +
               std::to_string(static_cast<int>(tamer.state())) + ", health " + std::to_string(tamer.Health) +
               ", level " + std::to_string(tamer.level);
    }

    // The named NPC the area of the map around the tamer has brought out, if any.
    static game::Npc* FindNpc(int32_t key) {
        for (game::MapInfo& info : game::MapCustomColliderController::Instance().FieldMapInfos) {
            if (!info.mapEvent) continue;
            for (auto& s : info.mapEvent->spawners)
                if (auto* area = dynamic_cast<game::UCE_Area_FixedSpawner*>(s.get()))
                    for (game::Npc* npc : area->GetSpawnNpcs())
                        if (npc->GetIntKey() == key) return npc;
        }
        return nullptr;
    }

    // Holds the arrow keys that point along a direction (none for a zero direction).
    // With `wide`, a key is held for any part of the way along its axis (a player sliding round a corner that holds
    // the tamer back).
    void Steer(engine::Vector2 direction, bool wide = false) {
        auto hold = [&](engine::KeyCode key, bool on) {
            if (on == held[key]) return;
            held[key] = on;
            if (on)
                keys.PressKey(key);
            else
                keys.ReleaseKey(key);
        };
        const float dead = (wide ? 0.05f : 0.38f) * direction.magnitude();
        hold(engine::KeyCode::RightArrow, direction.x > dead);
        hold(engine::KeyCode::LeftArrow, direction.x < -dead);
        hold(engine::KeyCode::UpArrow, direction.y > dead);
        hold(engine::KeyCode::DownArrow, direction.y < -dead);
    }
    // Walks with the arrow keys until the condition holds, along the way the ground leaves towards the target
    // (the keys a player would press to go round trees and rocks).
    bool WalkUntil(game::Player& tamer, const std::function<engine::Vector2()>& target,
                   const std::function<bool()>& done, double seconds) {
        engine::Input::SetDevice(&keys);
        bool ok = false;
        engine::Vector2 last = At(&tamer);
        double still = 0;
        for (double t = 0; t < seconds; t += 0.1) {
            if ((ok = done())) break;
            // A guide that starts on the way is skipped, unless this player follows the guides.
            if (engine::GameObject* skip = test_support::GuideSkipButton(); skip && !followGuides) Tap(skip);
            engine::Vector2 next = target();
            game::NavPath2D path;
            if (tamer.agent && tamer.agent->CalculatePath(next, path))
                for (const engine::Vector2& corner : path.corners)
                    if (engine::Vector2::Distance(corner, At(&tamer)) > 0.3f) {
                        next = corner;
                        break;
                    }
            engine::Vector2 way = next - At(&tamer);
            // Held against a corner (a trunk, a fence, a monster in the way): both keys of the way held after half a
            // second, as a player slides round it, and a step to the side after a second short of the goal.
            still = engine::Vector2::Distance(At(&tamer), last) < 0.05f ? still + 0.1 : 0;
            last = At(&tamer);
            if (still >= 1.0 && engine::Vector2::Distance(target(), At(&tamer)) > 2.5f)
                way = engine::Vector2(-way.y, way.x);
            Steer(way, still > 0.45);
            if (still >= 1.5) still = 0;
            if ((ok = StepUntil(done, 0.1))) break;
        }
        Steer({});
        Frames(0.1);
        return ok;
    }
    // Walks until the tamer stands within `near` of the point.
    bool WalkTo(game::Player& tamer, const std::function<engine::Vector2()>& target, float near, double seconds = 90) {
        return WalkUntil(
            tamer, target, [&] { return engine::Vector2::Distance(At(&tamer), target()) <= near; }, seconds);
    }
    // Walks up to the NPC until the talk button offers it, then taps the button.
    bool TalkTo(game::Player& tamer, game::Npc& npc) {
        if (!WalkTo(
                tamer, [&] { return At(&npc); }, 1.0f))
            return false;
        game::UIPlayerController* controls = game::HudScreens::Get().playerController.get();
        if (!StepUntil([&] { return controls->isShowTalkButton; }, 3)) return false;
        return Tap(ControllerButton("btn_talk")) && Dialogue().isOpen;
    }
    // Taps through the lines to the choices, takes the first, and taps on until the window closes.
    bool ChooseFirst() {
        for (int i = 0; i < 20 && Dialogue().isOpen && Dialogue().slots.empty(); ++i) TapSkip();
        if (Dialogue().slots.empty()) return false;
        game::UIDialogueSlot* slot = Dialogue().slots.front().get();
        engine::GameObject* button = slot->obj_default->activeSelf()
                                         ? slot->obj_default.get()
                                         : slot->obj_detail->transform()->Find("btn_select")->gameObject();
        if (!Tap(button)) return false;
        for (int i = 0; i < 20 && Dialogue().isOpen; ++i) TapSkip();
        return !Dialogue().isOpen;
    }
    void TapSkip() {
        Tap(Dialogue().obj_skipButton.get());
        Frames(0.05);
    }
    // The success banner comes up naming the finished mission item.
    bool Announced(int32_t itemKey) {
        const std::string name = game::GameUtil::GetLocalizedText("MissionItemName_" + std::to_string(itemKey));
        return StepUntil([&] { return Banner().IsShow() && Banner().txt_missionName->text() == name; }, 3);
    }

    // The tracker's objective line on a row, and the line it shows for a mission item.
    static std::string TrackerLine(int row) {
        game::GameUIManager* ui = game::GameUIManager::Instance();
        if (!ui || !game::HudScreens::Of(*ui).leftWindow ||
            !game::HudScreens::Of(*ui).leftWindow->leftMission->IsShow())
            return "(tracker hidden)";
        engine::Transform* content = game::HudScreens::Of(*ui).leftWindow->leftMission->content.get();
        if (row >= content->childCount()) return "(no row " + std::to_string(row) + ")";
        return content->GetChild(row)->gameObject()->GetComponent<game::UILeftMissionSlot>()->txt_missionName->text();
    }
    static int TrackerRows() {
        game::GameUIManager* ui = game::GameUIManager::Instance();
        return ui && game::HudScreens::Of(*ui).leftWindow
                   ? game::HudScreens::Of(*ui).leftWindow->leftMission->content->childCount()
                   : 0;
    }
    static std::string Objective(int32_t itemKey, bool report = false) {
        const game::BaseMissionItemInfo* item = game::ScriptableMissionItem::Instance().Find(itemKey);
        return item ? game::UILeftMission::ShortLine(report ? item->GetReportText() : item->GetDescription()) : "";
    }

    // The guide: its manager, its speech box and the instruction line by the control it points at.
    static game::UIGuideManager& Guide() { return *game::GuideScreens::Get().guideManager; }
    static game::UIGuideDialogue& Speech() { return *game::GuideScreens::Get().guideDialogue; }
    static std::string MessageShown() {
        game::UIGuideMessage* message = Guide().guideMessage.get();
        return message && message->txt_desc && message->txt_desc->gameObject()->activeInHierarchy()
                   ? message->txt_desc->text()
                   : std::string();
    }
    // Reads every page of the open guide dialogue, whose last page is that term's (any, for none): a tap shows the
    // page whole, the next turns it.
    bool ReadTheDialogue(const char* lastPageTerm) {
        if (!StepUntil([] { return Speech().IsOpen(); }, 3)) return false;
        const int pages = static_cast<int>(Speech().pages.size());
        if (lastPageTerm && Speech().pages.back() != game::GameUtil::GetLocalizedText(lastPageTerm)) return false;
        for (int i = 0; i < pages; ++i) {
            if (!Tap(Speech().trans_dialogue->gameObject())) return false;
            if (!Speech().isPageComplete && !Tap(Speech().trans_dialogue->gameObject())) return false;
            if (!Tap(Speech().trans_dialogue->gameObject())) return false;
        }
        return !Speech().IsOpen();
    }
    // The copy of the control the guide points at.
    static engine::GameObject* PointedCopy() {
        for (auto& copy : Guide().cloneObjects)
            if (copy) return copy.get();
        return nullptr;
    }
    // The first guide's walk: once it marks a point on the ground, walks there (for at most `seconds`) until the
    // guide takes the elder up, reads its line there, and waits for it to point at the talk button.
    ::testing::AssertionResult WalkToTheElder(game::Player& tamer, double seconds) {
        if (!StepUntil([] { return !Guide().movePointObjects.empty(); }, 2))
            return ::testing::AssertionFailure() << "no point marked on the ground";
        const engine::Vector2 point(Guide().movePointObjects.front()->transform()->position());
        if (!WalkUntil(
                tamer, [&] { return point; }, [] { return Guide().guideStep >= 3; }, seconds))
            return ::testing::AssertionFailure() << "the guide never took the elder up; " << Where(tamer);
        if (!ReadTheDialogue("UIGuidQuest_02_08")) return ::testing::AssertionFailure() << "no line by the elder";
        if (!StepUntil([] { return Guide().guideStep == 4 && PointedCopy(); }, 2))
            return ::testing::AssertionFailure() << "the talk button is not pointed at";
        return ::testing::AssertionSuccess();
    }
    // By the elder: taps the talk button the guide points at and the lines up to the choices, until the guide points
    // at the answer.
    ::testing::AssertionResult TalkToTheElderUnderTheGuide() {
        if (!Tap(PointedCopy())) return ::testing::AssertionFailure() << "the talk button's copy takes no tap";
        if (!Dialogue().isOpen) return ::testing::AssertionFailure() << "the copied talk button talks to the elder";
        for (int i = 0; i < 20 && Dialogue().slots.empty(); ++i) TapSkip();
        if (!StepUntil([] { return Guide().guideStep == 6 && PointedCopy(); }, 3))
            return ::testing::AssertionFailure() << "the answer is not pointed at";
        return ::testing::AssertionSuccess();
    }
    // Taps the answer the guide points at and the elder's closing line, until the first main mission is next.
    ::testing::AssertionResult AnswerTheElderUnderTheGuide(game::Player& tamer) {
        auto* answer = PointedCopy()->GetComponent<game::UIDialogueSlot>();
        if (!answer || !answer->GetButtonComponent()) return ::testing::AssertionFailure() << "no answer pointed at";
        if (!Tap(answer->GetButtonComponent()->gameObject()))
            return ::testing::AssertionFailure() << "the answer takes no tap";
        for (int i = 0; i < 20 && Dialogue().isOpen; ++i) TapSkip();
        if (!StepUntil([&] { return Main(tamer).IntKey == 1; }, 3))
            return ::testing::AssertionFailure() << "the first main mission is not next";
        return ::testing::AssertionSuccess();
    }
    // Taps the copy the guide points at, after checking that it lies over the real control and that the
    // instruction line names the words the control shows.
    bool TapPointed(engine::GameObject* real) {
        if (!StepUntil([] { return PointedCopy() != nullptr; }, 2) || !real) return false;
        engine::ui::UISystem::Of(&engine::SceneManager::GetActiveScene())->ForceUpdateCanvases();
        const engine::Rect at = ScreenRect(PointedCopy()), want = ScreenRect(real);
        EXPECT_NEAR(at.center().x, want.center().x, 1.0f) << real->name;
        EXPECT_NEAR(at.center().y, want.center().y, 1.0f) << real->name;
        EXPECT_NEAR(at.width, want.width, 1.0f) << real->name;
        if (engine::Transform* label = real->transform()->Find("Text")) {
            const std::string words = label->gameObject()->GetComponent<engine::ui::Text>()->text();
            EXPECT_NE(MessageShown().find(words), std::string::npos)
                << "the line \"" << MessageShown() << "\" points at a control that reads \"" << words << "\"";
        }
        return Tap(PointedCopy());
    }
    // The item setting button of the play controls that are showing.
    static engine::GameObject* SettingButton() {
        game::UIPlayerController& controller = *game::HudScreens::Get().playerController;
        for (game::UISlotInfo& slot : controller.slots)
            if (slot.obj_panel && slot.obj_panel->activeInHierarchy() && slot.btn_itemSlotSetting)
                return slot.btn_itemSlotSetting->gameObject();
        return nullptr;
    }
    static engine::Rect ScreenRect(engine::GameObject* o) {
        const auto corners = o->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        return engine::Rect(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
    }

    // The summon stone's button on the skill bar.
    static engine::GameObject* StoneButton() {
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (engine::GameObject* found = Named(root, "skillSlot_3")) return found;
        return nullptr;
    }
    // On automatic play among the meadow's herd, the chosen summon stone thrown at the slime the tamer fights
    // until `caught` holds; then back to play by hand.
    bool CatchASlime(game::Player& tamer, const std::function<bool()>& caught) {
        if (!WalkTo(
                tamer, [] { return engine::Vector2(320, 75); }, 3.0f))
            return false;
        if (!Tap(ControllerButton("btn_auto"))) return false;
        bool ok = false;
        for (double t = 0; t < 120 && !ok; t += 0.5) {
            auto* monster = dynamic_cast<game::Monster*>(tamer.target());
            if (monster && monster->GetMonsterInfo() && monster->GetMonsterInfo()->intKey == 1 && monster->Health > 0)
                Tap(StoneButton());
            ok = StepUntil(caught, 0.5);
        }
        for (int i = 0; i < 2 && game::UIPlayerController::IsSkillAuto; ++i) Tap(ControllerButton("btn_auto"));
        return ok && !game::UIPlayerController::IsSkillAuto;
    }

    // A player who reads the guide and presses what it points at; the other leaves every guide with its skip.
    bool followGuides = false;
    engine::ScriptedInputDevice keys;
    std::map<engine::KeyCode, bool> held;
};

}  // namespace road_test
