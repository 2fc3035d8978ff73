/*
 * Steps a UIPlayerController through a world frame by frame and checks what it targets, tells its
 * target and shows on its buttons. Enter and exit calls change the list of candidates, a frame
 * then picks the one nearest to the local player, and the probe objects record the messages they
 * get. Controller and player are also reached through statics, so the fixture resets both around
 * each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/props/prop.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/town/npc.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/ui/uifw_fixture.hpp"

using namespace game;

namespace {

// A prop that notes what the controller tells it.
struct ProbeProp : Prop {
    std::vector<std::string> calls;
    void ActiveCollision(bool active) override { calls.push_back(active ? "target" : "untarget"); }
    void OnClickTalk() override { calls.push_back("talk"); }
    void OnClickAttack() override { calls.push_back("use"); }
};

// An NPC that counts the talk taps it receives.
struct ProbeNpc : Npc {
    int talkClicks = 0;
    void OnClickTalk() override { ++talkClicks; }
};

class PlayerControllerTest : public uifw_test::UiFrameworkFixture {
protected:
    PlayerControllerTest() {
        UIPlayerController::ResetForTests();
        engine::GameObject* tamer = world.Create("Tamer");
        player = tamer->AddComponent<Player>();
        // Set before the controller is created and opened, so that its first frame already finds a
        // player to measure from.
        Player::localPlayer = player;
        controller = UIPlayerController::Create(root());
        controller->Open();
        Frame();
    }
    ~PlayerControllerTest() override {
        // The world goes after this body has run, so the static is cleared while the player still
        // exists.
        Player::localPlayer = nullptr;
        UIPlayerController::ResetForTests();
    }

    void Frame() { world.StepSeconds(1.0 / 60.0); }
    // Half a second gives the talk button time to finish its slide before it is read or clicked.
    void Settle() { world.StepSeconds(0.5); }
    ProbeProp* PropAt(const char* name, engine::Vector2 at) {
        engine::GameObject* go = world.Create(name);
        go->transform()->SetPosition({at.x, at.y, 0});
        return go->AddComponent<ProbeProp>();
    }
    engine::GameObject* Button(const char* name) const {
        // The true includes inactive children, so a hidden button can be found and checked for
        // being hidden; only layout 0 is searched.
        for (auto* b : controller->slots[0].obj_panel->GetComponentsInChildren<engine::ui::Button>(true))
            if (b->gameObject()->name == name) return b->gameObject();
        return nullptr;
    }
    std::string TalkLabel() const { return controller->slots[0].txt_talk->text(); }

    Player* player = nullptr;
    UIPlayerController* controller = nullptr;
};

TEST_F(PlayerControllerTest, TheNearestCandidateIsTheTargetAndTiesKeepTheEarlier) {
    ProbeProp* far = PropAt("far", {5, 0});
    ProbeProp* near = PropAt("near", {2, 0});
    ProbeProp* twin = PropAt("twin", {-2, 0});
    controller->EnterPropCollider(far, true, false, "");
    Frame();
    ASSERT_TRUE(controller->currentCollision());
    EXPECT_EQ(controller->currentCollision()->prop.get(), far) << "a single candidate needs no distance";
    // near and twin are both 2 from the player at the origin, far is 5; near entered first and so
    // wins the tie. The third argument marks near as usable, which useAttackProp reports.
    controller->EnterPropCollider(near, false, true, "");
    controller->EnterPropCollider(twin, true, true, "PropGate_10");
    Frame();
    EXPECT_EQ(controller->currentCollision()->prop.get(), near) << "equal distances keep the earlier candidate";
    EXPECT_EQ(far->calls, (std::vector<std::string>{"target", "untarget"}));
    EXPECT_TRUE(controller->useAttackProp());

    // The target leaves: the nearest of the rest takes over and the old one is told.
    controller->ExitPropCollider(near);
    Frame();
    EXPECT_EQ(controller->currentCollision()->prop.get(), twin);
    EXPECT_EQ(near->calls.back(), "untarget");
    Settle();
    EXPECT_TRUE(controller->IsShowTalkButton());
    EXPECT_EQ(TalkLabel(), GameUtil::GetLocalizedText("PropGate_10"));
    Click(Button("btn_talk"));
    Click(Button("btn_useProp"));
    EXPECT_EQ(twin->calls, (std::vector<std::string>{"target", "talk", "use"}));

    // Nothing left: the button slides out and the use buttons hide.
    controller->ClearCachedCollisions();
    Settle();
    EXPECT_FALSE(controller->currentCollision());
    EXPECT_FALSE(controller->IsShowTalkButton());
    EXPECT_FALSE(controller->useAttackProp());
    EXPECT_FALSE(Button("btn_useProp")->activeSelf());
}

TEST_F(PlayerControllerTest, AnNpcTargetTalksWithItsOwnLabelAndIsNeverUsed) {
    engine::GameObject* go = world.Create("Elder");
    go->transform()->SetPosition({1, 0, 0});
    ProbeNpc* npc = go->AddComponent<ProbeNpc>();
    controller->EnterNpcCollider(npc);
    controller->EnterNpcCollider(npc);
    Settle();
    EXPECT_EQ(TalkLabel(), GameUtil::GetLocalizedText(UIPlayerController::NpcTalkTerm));
    // Has no effect on an NPC target: talkClicks is 1 after this call and the talk click together.
    controller->OnClickAttack();
    Click(Button("btn_talk"));
    EXPECT_EQ(npc->talkClicks, 1);
    // Listed twice: one exit leaves it a candidate.
    controller->ExitNpcCollider(npc);
    Frame();
    EXPECT_TRUE(controller->EnableTalkCollision());
    // Takes effect at once, without a frame. The sign below stands as far away as the NPC, 1, so a
    // leftover NPC entry would win the tie and keep its label.
    controller->RemoveCachedCollisionInfo(npc);
    EXPECT_FALSE(controller->currentCollision());
    // An empty prop label falls back to the plain talk text.
    controller->EnterPropCollider(PropAt("sign", {0, 1}), true, false, "");
    Settle();
    EXPECT_EQ(TalkLabel(), GameUtil::GetLocalizedText(UIPlayerController::DefaultTalkTerm));
}

TEST_F(PlayerControllerTest, TheAutoButtonStepsThroughAutoAndLockAndACancelStartsOver) {
    player->transform()->SetPosition({3, 4, 0});
    struct Step {
        bool cancelFirst;
        bool autoOn;
        bool locked;
    };
    const Step steps[] = {
        {false, true, false}, {false, true, true}, {false, false, false}, {false, true, false}, {true, true, false}};
    // Clicks go from off to auto, to auto with lock, and back to off. The fourth click turns auto
    // on again, so a fifth would lock; the cancel before it resets the cycle and the click gives
    // plain auto.
    for (const Step& s : steps) {
        if (s.cancelFirst) UIPlayerController::CancelAutoMode();
        Click(Button("btn_auto"));
        Frame();
        EXPECT_EQ(UIPlayerController::IsSkillAuto, s.autoOn);
        EXPECT_EQ(UIPlayerController::IsAutoLock, s.locked);
        // Follows the lock alone: in the third step auto is off and this still returns true.
        EXPECT_EQ(UIPlayerController::IsAutoMove(false), !s.locked);
        EXPECT_EQ(controller->slots[0].autoEffect->activeSelf(), s.autoOn);
        EXPECT_EQ(controller->slots[0].autoLockImg->activeSelf(), s.locked);
        EXPECT_EQ(controller->slots[0].autoImg->activeSelf(), !s.locked);
    }
    EXPECT_EQ(UIPlayerController::AutoCenter, engine::Vector3(3, 4, 0));
}

TEST_F(PlayerControllerTest, TheKeyPadFollowsItsOptionAndTheLayoutsTheMovementMode) {
    for (int option : {1, 0, 1}) {
        UIOption::ShowKeyPad = option;
        // The option is read during a frame, so the pad changes only after this step;
        // SetSkillPanel below works without one.
        Frame();
        EXPECT_EQ(controller->obj_keyPads[0]->activeSelf(), option == 1);
    }
    controller->SetSkillPanel(1);
    EXPECT_FALSE(controller->slots[0].obj_panel->activeSelf());
    EXPECT_TRUE(controller->slots[1].obj_panel->activeSelf());
    controller->SetSkillPanel(5);
    EXPECT_FALSE(controller->slots[1].obj_panel->activeSelf()) << "an index outside the list hides every layout";
    UIOption::ShowKeyPad = 1;
}

}  // namespace
