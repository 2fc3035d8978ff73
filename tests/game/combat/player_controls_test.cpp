/*
 * Plays scripted mouse, key and joystick input to the local player and checks where the player
 * walks, which skills are cast and how the interface state changes. Frame() polls the input and
 * then steps the world, so a press is seen by the player within the same frame; Tap() builds on it
 * by turning a world point into a screen press. Options, locks and the auto centre are static
 * members of UIOption and UIPlayerController, shared by player and interface, so tests set the
 * ones they rely on before acting. The remaining tests cover death, the target marker and option
 * skills.
 */
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/input/scripted_input_device.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/headless_render_backend.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/text.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/data/game_util.hpp"
#include "game/props/prop.hpp"
#include "game/skills/targeting/target_marker.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/combat/combat_fixture.hpp"

namespace {

using namespace game;
using combat_test::CountingSkill;

// The local player with an agent, under a main camera, driven by scripted input.
class PlayerControlsTest : public combat_test::CombatTest {
protected:
    PlayerControlsTest() : renderSystem(backend) {
        renderSystem.AttachScene(world->scene());
        player = MakeSettledPlayer();
        player->agent = player->gameObject()->AddComponent<NavMeshAgent2D>();
        engine::GameObject* cameraObject = world->Create("Main Camera");
        cameraObject->tag = "MainCamera";
        // Tapped points lie in the plane z = 0, so the camera stands back from it and can project
        // them.
        cameraObject->transform()->SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<engine::Camera>();
        engine::Input::SetDevice(&device);
    }
    // The input layer holds the address of the device member. This body runs before the members
    // are destroyed, so the input lets go of the device while it still exists.
    ~PlayerControlsTest() override { engine::Input::ResetForTests(); }

    // One frame, with the input polled first as the application's frame does.
    void Frame() {
        engine::Input::BeginFrame(static_cast<float>(world->frameDelta()));
        world->Step();
    }
    void Tap(engine::Vector2 worldPoint) {
        // Going through the camera means a correct destination also proves that the player turns
        // the screen position back into the same world point. Press and release get a frame each,
        // so both edges are polled.
        const engine::Vector3 screen = camera->WorldToScreenPoint({worldPoint.x, worldPoint.y, 0});
        device.PressMouse(0, {screen.x, screen.y});
        Frame();
        device.ReleaseMouse(0, {screen.x, screen.y});
        Frame();
    }
    // A monster beside the player, as its target.
    Monster* TargetMonster() {
        Monster* monster = MakeActor<Monster>({1, 0}, "Monster");
        monster->Health = 100;
        player->SetTarget(monster);
        return monster;
    }
    // Needed where a test locks the keyboard, works with props or opens the alarm; the other tests
    // run without any interface manager.
    GameUIManager* MakeUi() {
        auto* ui = world->Create("GameUIManager")->AddComponent<GameUIManager>();
        HudScreens::Of(*ui).playerController = world->Create("Controls")->AddComponent<UIPlayerController>();
        return ui;
    }

    // Has to be declared before renderSystem: members are constructed in declaration order, and
    // the render system is built from this one.
    engine::HeadlessRenderBackend backend{1280, 720};
    engine::RenderSystem renderSystem;
    Player* player = nullptr;
    engine::Camera* camera = nullptr;
    engine::ScriptedInputDevice device;
};

TEST_F(PlayerControlsTest, TapWalksToThePointUnderThePointer) {
    struct Case {
        const char* name;
        int32_t moveIndex;
        bool autoLock;
        bool skillAuto;
        bool walks;
    };
    const Case cases[] = {
        {"tap-to-move scheme 0", 0, false, false, true},
        {"tap-to-move scheme 1, skill-auto recentres", 1, false, true, true},
        {"another control scheme", 2, false, false, false},
        {"automatic movement locked", 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one player, so the path and the click flag of the previous walk are
        // cleared; otherwise a row that must not walk would still show them.
        player->agent->ResetPath();
        player->_isClickMove = false;
        UIOption::moveIndex = c.moveIndex;
        UIPlayerController::IsAutoLock = c.autoLock;
        UIPlayerController::IsSkillAuto = c.skillAuto;
        // Starting from zero, a changed centre can only come from this row's tap, which is
        // expected in the skill-auto row alone.
        UIPlayerController::AutoCenter = {};
        Tap({3, 2});
        EXPECT_EQ(player->agent->hasPath(), c.walks);
        EXPECT_EQ(player->isClickMove(), c.walks);
        if (c.walks) {
            EXPECT_NEAR(player->agent->destination().x, 3, 1e-3);
            EXPECT_NEAR(player->agent->destination().y, 2, 1e-3);
            // A tap on the ground leads to the exact point, unlike a walk towards a skill target,
            // which stops short of it.
            EXPECT_FLOAT_EQ(player->agent->stoppingDistance(), 0);
        }
        EXPECT_EQ(UIPlayerController::AutoCenter == engine::Vector3(), !c.skillAuto);
    }
}

TEST_F(PlayerControlsTest, ATapThatTheUserInterfaceTakesDoesNotWalk) {
    // The scene's UI answers through the input layer; here its right half is covered by controls.
    GameUtil::ResetForTests();
    // The view is 1280 wide with the camera at x = 0, so 640 is the middle: the tap at x = 3 falls
    // on the covered half and the one at x = -3 on the free half.
    engine::Input::SetPointerOverUIHook([](int, engine::Vector2 screen) { return screen.x > 640; });
    UIOption::moveIndex = 0;
    struct Case {
        const char* name;
        engine::Vector2 at;
        bool walks;
    };
    for (const Case& c : {Case{"on a button", {3, 1}, false}, Case{"on the ground", {-3, 1}, true}}) {
        SCOPED_TRACE(c.name);
        player->agent->ResetPath();
        Tap(c.at);
        EXPECT_EQ(player->agent->hasPath(), c.walks);
    }
    // The hook belongs to the input layer and not to this test, so it is taken out again here.
    engine::Input::SetPointerOverUIHook(nullptr);
}

TEST_F(PlayerControlsTest, TapWhileCastingWaitsForTheCastToEnd) {
    CountingSkill* skill = AddCountingSkill(1, 0.5f, 0.25f, 1.0f, 3.0f);
    Learn(player, *skill);
    TargetMonster();
    ASSERT_TRUE(player->TryUseSkill(0, false, false));
    Frame();
    ASSERT_EQ(player->state(), EntityState::CASTING);
    // The tap lasts two frames, far less than the cast, so it arrives while the player is CASTING.
    // The point is kept as a pending destination and the cast goes on: the skill is still applied
    // once, and the walk begins only when the state ends.
    Tap({-4, 1});
    EXPECT_TRUE(player->hasPendingDestination);
    EXPECT_FALSE(player->agent->hasPath());
    for (int i = 0; i < 120 && player->state() == EntityState::CASTING; ++i) Frame();
    EXPECT_EQ(skill->applyCount, 1);
    EXPECT_TRUE(player->agent->hasPath());
    EXPECT_NEAR(player->agent->destination().x, -4, 1e-3);
    EXPECT_TRUE(player->isClickMove());
    EXPECT_FALSE(player->hasPendingDestination);
}

TEST_F(PlayerControlsTest, JoystickRecentresSkillAutoAndStopsWhenLocked) {
    // A position away from the origin lets the recentred value be told from an unset, all-zero
    // centre.
    player->transform()->SetPosition({2, 1, 0});
    player->JoyStickMoveDirection = {1, 0};
    UIPlayerController::IsSkillAuto = true;
    Frame();
    EXPECT_GT(player->agent->velocity().x, 0);
    EXPECT_EQ(UIPlayerController::AutoCenter, engine::Vector3(2, 1, 0));

    // The speed from the first frame is cleared, so zero after the next frame means that the
    // joystick, still held, added nothing.
    player->agent->SetVelocity({});
    UIPlayerController::IsAutoLock = true;
    Frame();
    EXPECT_EQ(player->agent->velocity(), engine::Vector2());

    // A locked keyboard stops the movement input altogether.
    UIPlayerController::IsAutoLock = false;
    // The automatic lock is released first, which leaves the keyboard lock as the one thing that
    // can hold the player still.
    MakeUi()->SetLockKeyboard(true);
    Frame();
    EXPECT_EQ(player->agent->velocity(), engine::Vector2());
}

// A prop that counts the uses the controller passes on.
struct CountingProp : Prop {
    int attacks = 0;
    // Does not pass the call on to Prop, so a click changes nothing but the count.
    void OnClickAttack() override { ++attacks; }
};

TEST_F(PlayerControlsTest, SkillKeysFollowTheKeyPadOptionTheLockAndPropMode) {
    CountingSkill* skill = AddCountingSkill(1, 0.1f, 0.1f, 0.5f, 3.0f);
    Learn(player, *skill);
    TargetMonster();
    GameUIManager* ui = MakeUi();
    UIPlayerController* controls = HudScreens::Of(*ui).playerController.get();
    auto* prop = world->Create("Crate")->AddComponent<CountingProp>();
    engine::Input::BindAction("skill_0", {engine::KeyCode::Alpha1});
    // No skill is learned for this slot. The key serves the last row, where prop mode turns it
    // into a click on the prop.
    engine::Input::BindAction("skill_3", {engine::KeyCode::Alpha4});

    struct Case {
        const char* name;
        int32_t keyPad;
        bool locked;
        bool propMode;
        engine::KeyCode key;
        bool casts;
        bool attackFlag;
        int attackClicks;
    };
    const Case cases[] = {
        {"key pad shown", 1, false, false, engine::KeyCode::Alpha1, true, true, 0},
        {"key pad off", 0, false, false, engine::KeyCode::Alpha1, false, false, 0},
        {"keyboard locked", 1, true, false, engine::KeyCode::Alpha1, false, false, 0},
        {"prop mode, a skill key", 1, false, true, engine::KeyCode::Alpha1, true, false, 0},
        {"prop mode, a prop key", 1, false, true, engine::KeyCode::Alpha4, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets the 0.5 s cooldown of an earlier row run out, so a row without a cast is explained
        // by its own settings.
        world->StepSeconds(1.0);
        const int before = skill->applyCount;
        UIOption::ShowKeyPad = c.keyPad;
        ui->SetLockKeyboard(c.locked);
        // A usable prop in touch puts the controller in prop mode.
        controls->ClearCachedCollisions();
        if (c.propMode) controls->EnterPropCollider(prop, false, true, "");
        // One frame for the controller to take up the touched prop; prop mode is asserted before
        // the key is pressed.
        Frame();
        ASSERT_EQ(controls->useAttackProp(), c.propMode);
        prop->attacks = 0;
        // The flag is static and raised by an ordinary skill key, so it is lowered for each row.
        // In prop mode Alpha1 still casts but leaves it down.
        UIPlayerController::AttackFlag = false;
        device.PressKey(c.key);
        Frame();
        device.ReleaseKey(c.key);
        for (int i = 0; i < 30; ++i) Frame();
        // The skill's count grows over the rows, so a cast shows as an increase over the value
        // taken before.
        EXPECT_EQ(skill->applyCount > before, c.casts);
        EXPECT_EQ(UIPlayerController::AttackFlag, c.attackFlag);
        EXPECT_EQ(prop->attacks, c.attackClicks);
    }
}

TEST_F(PlayerControlsTest, AutoModeAndItsCentre) {
    EXPECT_FALSE(player->IsAutoMode());
    UIPlayerController::IsSkillAuto = true;
    EXPECT_TRUE(player->IsAutoMode());
    // Lowered before the camera switch is raised, which proves that either switch is enough by
    // itself.
    UIPlayerController::IsSkillAuto = false;
    UICameraOff::CameraOff = true;
    EXPECT_TRUE(player->IsAutoMode());
    UIPlayerController::AutoCenter = {4, 5, 0};
    EXPECT_EQ(player->GetAutoCenter(), engine::Vector3(4, 5, 0));
}

TEST_F(PlayerControlsTest, DefaultDeathOpensTheAlarmAndEndsSkillAuto) {
    GameUIManager* ui = MakeUi();
    HudScreens::Of(*ui).alarmPopup = UIAlarmPopup::Create(world->Create("Canvas")->transform());
    UIPlayerController::IsSkillAuto = true;
    // Both flags are raised beforehand so that death can be seen to clear them; the alarm popup
    // also has to exist by then in order to open.
    UIPlayerController::IsAutoLock = true;
    player->Health = 0;
    Frame();
    EXPECT_EQ(player->state(), EntityState::DEAD);
    ASSERT_TRUE(HudScreens::Of(*ui).alarmPopup->IsOpen());
    EXPECT_EQ(HudScreens::Of(*ui).alarmPopup->txt_desc->text(),
              GameUtil::GetLocalizedText("UIConst_Player_DefaultDeath"));
    EXPECT_FALSE(UIPlayerController::IsSkillAuto);
    EXPECT_FALSE(UIPlayerController::IsAutoLock);
}

TEST_F(PlayerControlsTest, TargetMarkerFollowsTheTarget) {
    Monster* monster = TargetMonster();
    // The marker is attached under the animation controller's transform, not under the monster
    // itself, so the monster needs one here.
    monster->animationController = monster->gameObject()->AddComponent<AnimationController>();
    Frame();
    ASSERT_TRUE(player->targetMarker);
    EXPECT_TRUE(player->targetMarker->gameObject()->activeSelf());
    EXPECT_EQ(player->targetMarker->transform()->parent(), monster->animationController->transform());
    EXPECT_EQ(monster->nameOverlayState, Monster::NameOverlayState::Enable);

    // The address is kept to show that losing the target hides the marker and keeps the object,
    // instead of destroying it.
    TargetMarker* marker = player->targetMarker.get();
    player->CmdClearTarget();
    Frame();
    EXPECT_EQ(player->targetMarker.get(), marker);
    EXPECT_FALSE(marker->gameObject()->activeSelf());
}

TEST_F(PlayerControlsTest, OptionSkillCastsOnThePlayerAndCoolsDown) {
    CountingSkill* skill = AddCountingSkill(1, 0.1f, 0.1f, 2.0f, 3.0f);
    player->CmdUseOptionSkill({1, 0});
    // Registering the skill is not enough: with no slot in UseOptionSkill, the call does nothing.
    EXPECT_EQ(skill->applyCount, 0);
    SkillSlot slot(*skill);
    slot.level = 1;
    player->UseOptionSkill = {slot};
    // The world is not stepped before the check, so an option skill takes effect within the call
    // itself, although the skill has a cast time of 0.1 s. The argument becomes the look
    // direction.
    player->CmdUseOptionSkill({1, 0});
    EXPECT_EQ(skill->applyCount, 1);
    EXPECT_EQ(player->lookDirection, engine::Vector2(1, 0));
    EXPECT_NEAR(player->UseOptionSkill[0].CooldownRemaining(), 2.0f * player->CooldownPercent(), 1e-4);
    player->CmdUseOptionSkill({1, 0});
    EXPECT_EQ(skill->applyCount, 1);
    world->StepSeconds(2.1);
    // After 2.1 s the cooldown is over, so it is the level of 0 that stops this last use.
    player->UseOptionSkill[0].level = 0;
    player->CmdUseOptionSkill({1, 0});
    EXPECT_EQ(skill->applyCount, 1);
}

}  // namespace
