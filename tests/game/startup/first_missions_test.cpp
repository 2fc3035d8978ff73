#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input_device.hpp"
#include "game/missions/dialogue/ui_dialogue.hpp"
#include "game/missions/model/move_mission_point.hpp"
#include "game/missions/ui/ui_mission_success_popup.hpp"
#include "game/missions/util/game_util.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/nav_mesh_agent_2d.hpp"
#include "game/stage/spawners/uce_area_fixed_spawner.hpp"
#include "game/town/npc.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/startup/play_screen_fixture.hpp"

namespace {

using namespace game;

// A new tamer's first main missions on the game's own play screen: every walk on the arrow keys, every talk a tap
// on the talk button, every line and choice of the dialogue window a tap.
class FirstMissionsTest : public startup_test::PlayScreenFlowTest {
protected:
    static UIDialogue& Dialogue() { return *GameUIManager::Instance()->dialogue; }
    static UIMissionSuccessPopup& Banner() { return *GameUIManager::Instance()->missionSuccessPopup; }
    static const ProgressMissionSlot& Main(Player& p) {
        return p.progressMissions.at(static_cast<size_t>(p.mainMissionSlotIndex));
    }
    static engine::Vector2 At(const engine::Component* c) { return engine::Vector2(c->transform()->position()); }
    // Where the tamer is and what it does, for a failed walk.
    static std::string Where(const Player& tamer) {
        const engine::Vector2 p = At(&tamer);
        return "the tamer is at " + std::to_string(p.x) + ", " + std::to_string(p.y) + " in state " +
               std::to_string(static_cast<int>(tamer.state())) + ", health " + std::to_string(tamer.Health) +
               ", level " + std::to_string(tamer.level);
    }

    // The named NPC the area of the map around the tamer has brought out, if any.
    static Npc* FindNpc(int32_t key) {
        for (MapInfo& info : MapCustomColliderController::Instance().FieldMapInfos) {
            if (!info.mapEvent) continue;
            for (auto& s : info.mapEvent->spawners)
                if (auto* area = dynamic_cast<UCE_Area_FixedSpawner*>(s.get()))
                    for (Npc* npc : area->GetSpawnNpcs())
                        if (npc->GetIntKey() == key) return npc;
        }
        return nullptr;
    }

    // Holds the arrow keys that point along a direction (none for a zero direction).
    void Steer(engine::Vector2 direction) {
        auto hold = [&](engine::KeyCode key, bool on) {
            if (on == held[key]) return;
            held[key] = on;
            if (on)
                keys.PressKey(key);
            else
                keys.ReleaseKey(key);
        };
        const float dead = 0.38f * direction.magnitude();
        hold(engine::KeyCode::RightArrow, direction.x > dead);
        hold(engine::KeyCode::LeftArrow, direction.x < -dead);
        hold(engine::KeyCode::UpArrow, direction.y > dead);
        hold(engine::KeyCode::DownArrow, direction.y < -dead);
    }
    // Walks with the arrow keys until the condition holds, along the way the ground leaves towards the target
    // (the keys a player would press to go round trees and rocks).
    bool WalkUntil(Player& tamer, const std::function<engine::Vector2()>& target, const std::function<bool()>& done,
                   double seconds) {
        bool ok = false;
        for (double t = 0; t < seconds; t += 0.1) {
            if ((ok = done())) break;
            engine::Vector2 next = target();
            NavPath2D path;
            if (tamer.agent && tamer.agent->CalculatePath(next, path))
                for (const engine::Vector2& corner : path.corners)
                    if (engine::Vector2::Distance(corner, At(&tamer)) > 0.3f) {
                        next = corner;
                        break;
                    }
            Steer(next - At(&tamer));
            if ((ok = StepUntil(done, 0.1))) break;
        }
        Steer({});
        StepUntil([] { return false; }, 0.1);
        return ok;
    }
    // Walks until the tamer stands within `near` of the point.
    bool WalkTo(Player& tamer, const std::function<engine::Vector2()>& target, float near, double seconds = 90) {
        return WalkUntil(
            tamer, target, [&] { return engine::Vector2::Distance(At(&tamer), target()) <= near; }, seconds);
    }
    // Walks up to the NPC until the talk button offers it, then taps the button.
    bool TalkTo(Player& tamer, Npc& npc) {
        if (!WalkTo(
                tamer, [&] { return At(&npc); }, 1.0f))
            return false;
        UIPlayerController* controls = GameUIManager::Instance()->playerController.get();
        if (!StepUntil([&] { return controls->isShowTalkButton; }, 3)) return false;
        return Tap(ControllerButton("btn_talk")) && Dialogue().isOpen;
    }
    // Taps through the lines to the choices, takes the first, and taps on until the window closes.
    bool ChooseFirst() {
        for (int i = 0; i < 20 && Dialogue().isOpen && Dialogue().slots.empty(); ++i) TapSkip();
        if (Dialogue().slots.empty()) return false;
        UIDialogueSlot* slot = Dialogue().slots.front().get();
        engine::GameObject* button = slot->obj_default->activeSelf()
                                         ? slot->obj_default.get()
                                         : slot->obj_detail->transform()->Find("btn_select")->gameObject();
        if (!Tap(button)) return false;
        for (int i = 0; i < 20 && Dialogue().isOpen; ++i) TapSkip();
        return !Dialogue().isOpen;
    }
    void TapSkip() {
        Tap(Dialogue().obj_skipButton.get());
        StepUntil([] { return false; }, 0.05);
    }
    // The success banner comes up naming the finished mission item.
    bool Announced(int32_t itemKey) {
        const std::string name = GameUtil::GetLocalizedText("MissionItemName_" + std::to_string(itemKey));
        return StepUntil([&] { return Banner().IsShow() && Banner().txt_missionName->text() == name; }, 3);
    }
    // Automatic play near the tamer until the condition holds, then back to play by hand.
    bool HuntUntil(const std::function<bool()>& done, double seconds) {
        if (!Tap(ControllerButton("btn_auto"))) return false;
        const bool ok = StepUntil(done, seconds);
        // The button goes on from automatic play to its locked form, and then off.
        for (int i = 0; i < 2 && UIPlayerController::IsSkillAuto; ++i) Tap(ControllerButton("btn_auto"));
        return ok && !UIPlayerController::IsSkillAuto;
    }

    engine::ScriptedInputDevice keys;
    std::map<engine::KeyCode, bool> held;
};

TEST_F(FirstMissionsTest, ANewTamerPlaysTheFirstThreeMainMissionsInTheMeadowWhereItArrives) {
    StartService();
    Player* tamer = EnterPlay("Quest1");
    ASSERT_TRUE(tamer);
    ASSERT_TRUE(StepUntil([] { return GameUIManager::Instance() && ControllerButton("btn_auto"); }));
    engine::Input::SetDevice(&keys);
    ASSERT_EQ(Main(*tamer).IntKey, 1) << "a new tamer starts on the first main mission";
    ASSERT_EQ(StageManager::Instance().stageIndex, 1) << "in the meadow";

    // The elder and the guide come out beside the road where the tamer arrives.
    Npc* elder = nullptr;
    Npc* guide = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (elder = FindNpc(1)) && (guide = FindNpc(2)); }, 2));
    EXPECT_EQ(elder->missionMark, Npc::NpcMarkState::talk);

    // Main mission 1: the elder's request.
    ASSERT_TRUE(TalkTo(*tamer, *elder));
    EXPECT_EQ(Dialogue().txt_title->text(), elder->GetName());
    ASSERT_TRUE(ChooseFirst());
    EXPECT_TRUE(Announced(1));
    ASSERT_EQ(Main(*tamer).IntKey, 2);

    // Main mission 2: three slimes among the meadow's monsters, then the report to the elder.
    ASSERT_TRUE(WalkTo(
        *tamer, [] { return engine::Vector2(320, 75); }, 3.0f))
        << "the north-west herd: " << Where(*tamer);
    ASSERT_TRUE(HuntUntil([&] { return Main(*tamer).Progress >= 3; }, 400))
        << "slimes hunted: " << Main(*tamer).Progress;
    ASSERT_TRUE(WalkTo(
        *tamer, [] { return engine::Vector2(308, 51); }, 3.0f))
        << "back to the road: " << Where(*tamer);
    ASSERT_TRUE(StepUntil([&] { return (elder = FindNpc(1)) != nullptr; }, 2));
    EXPECT_EQ(elder->missionMark, Npc::NpcMarkState::end);
    const double gold = tamer->gold;
    ASSERT_TRUE(TalkTo(*tamer, *elder));
    ASSERT_TRUE(ChooseFirst());
    EXPECT_TRUE(Announced(2));
    EXPECT_EQ(tamer->gold, gold + 100);
    ASSERT_EQ(Main(*tamer).IntKey, 3);

    // Main mission 3: the guide's request sends the tamer round the meadow and back with slime jelly.
    guide = FindNpc(2);
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->missionMark, Npc::NpcMarkState::talk);
    ASSERT_TRUE(TalkTo(*tamer, *guide));
    ASSERT_TRUE(ChooseFirst());
    ASSERT_EQ(Main(*tamer).IntKey, 4);
    auto& maps = MapCustomColliderController::Instance();
    ASSERT_EQ(maps.moveMissionPoints.size(), 2u) << "a marker on each place of the walk";
    for (const engine::Vector2 point : {engine::Vector2(324, 54.5f), engine::Vector2(338, 46)})
        ASSERT_TRUE(WalkTo(
            *tamer, [point] { return point; }, 1.0f))
            << point.x;
    EXPECT_TRUE(Announced(4));
    ASSERT_EQ(Main(*tamer).IntKey, 5);
    EXPECT_TRUE(maps.moveMissionPoints.empty());
    ASSERT_TRUE(WalkTo(
        *tamer, [] { return engine::Vector2(320, 75); }, 3.0f));
    const int32_t jelly = 3;
    ASSERT_TRUE(HuntUntil([&] { return Main(*tamer).Progress >= jelly; }, 400));
    ASSERT_TRUE(WalkTo(
        *tamer, [] { return engine::Vector2(310, 49); }, 3.0f));
    ASSERT_TRUE(StepUntil([&] { return (guide = FindNpc(2)) != nullptr; }, 2));
    EXPECT_EQ(guide->missionMark, Npc::NpcMarkState::end);
    ASSERT_TRUE(TalkTo(*tamer, *guide));
    ASSERT_TRUE(ChooseFirst());
    EXPECT_TRUE(Announced(5));
    EXPECT_EQ(Main(*tamer).IntKey, 6) << "main mission 4 is next";
}

}  // namespace
