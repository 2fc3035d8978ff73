/*
 * Drives the movement pad with simulated pointer events and checks what it writes to the local
 * player and how its knob, arrow and background end up. A press or drag becomes an offset from the
 * pad's centre and then a unit direction in JoyStickMoveDirection, while the knob follows the
 * finger up to a fixed radius. Release clears the direction. UIOption::moveIndex is shared static
 * state that selects the control layout; a change to it shows after a frame has run, so those
 * tests call Frame before they press.
 */
#include <cmath>

#include "engine/ui/image.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/move_button_script.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/controls/controls_fixture.hpp"

namespace {

using engine::Vector2;
using engine::ui::RectTransform;
using game::MoveButtonScript;
using game::UIOption;

class MoveButtonTest : public controls_test::ControlsTest {
protected:
    // The pad and the player both exist before the one frame that runs here, so a test body can
    // send pointer events at once.
    MoveButtonTest() {
        pad = MoveButtonScript::Create(root());
        player = MakeLocalPlayer();
        Frame();
    }
    Vector2 PadCentre() { return CentreOf(pad->bgImg->gameObject()); }
    RectTransform& Knob() { return *pad->joystickImg->GetComponent<RectTransform>(); }
    bool ArrowShown() const { return pad->directionImg->gameObject()->activeSelf(); }

    MoveButtonScript* pad = nullptr;
    game::Player* player = nullptr;
};

TEST_F(MoveButtonTest, PressWritesAUnitDirectionAndKeepsTheKnobInsideItsCircle) {
    struct Case {
        const char* why;
        Vector2 offset;  // screen pixels from the pad's centre
        Vector2 direction;
        Vector2 knob;
    };
    // Each component of a unit vector at 45 degrees, about 0.7071. The knob in the diagonal case
    // therefore stops near (48.08, 48.08), which is 68 from the centre, and not at 68 on each
    // axis.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {"barely off centre is already full speed", {1, 0}, {1, 0}, {1, 0}},
        {"far out: the knob stops on the radius", {100, 0}, {1, 0}, {68, 0}},
        {"diagonal beyond the radius", {100, 100}, {d, d}, {68 * d, 68 * d}},
        {"inside the radius the knob follows", {0, -30}, {0, -1}, {0, -30}},
    };
    // Every case ends with its own release, so the next one begins as a fresh press with the knob
    // recentred. The arrow stays on after a release, so the first case is the one that sees it
    // turn on.
    for (const Case& c : cases) {
        events().PointerDown(PadCentre() + c.offset);
        EXPECT_NEAR(player->JoyStickMoveDirection.x, c.direction.x, 1e-4f) << c.why;
        EXPECT_NEAR(player->JoyStickMoveDirection.y, c.direction.y, 1e-4f) << c.why;
        EXPECT_NEAR(player->JoyStickMoveDirection.magnitude(), 1.0f, 1e-4f) << c.why;
        EXPECT_NEAR(Knob().anchoredPosition().x, c.knob.x, 1e-3f) << c.why;
        EXPECT_NEAR(Knob().anchoredPosition().y, c.knob.y, 1e-3f) << c.why;
        EXPECT_TRUE(ArrowShown()) << c.why;
        events().PointerUp(PadCentre() + c.offset);
    }
}

TEST_F(MoveButtonTest, ReleaseRecentresAndStopsButLeavesTheArrowShown) {
    events().PointerDown(PadCentre() + Vector2(40, 10));
    events().PointerUp(PadCentre() + Vector2(40, 10));
    EXPECT_EQ(player->JoyStickMoveDirection, Vector2(0, 0));
    EXPECT_EQ(Knob().anchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(pad->inputVector, engine::Vector3(0, 0, 0));
    EXPECT_TRUE(ArrowShown());
}

TEST_F(MoveButtonTest, DraggingOntoTheExactCentreStopsAndHidesTheArrowButKeepsTheKnob) {
    events().PointerDown(PadCentre() + Vector2(50, 0));
    // An offset of 50 lies inside the radius of 68, so the knob sits away from zero here. That
    // makes a knob left in place distinguishable from a recentred one after the move to the
    // centre, where the offset is zero and gives no direction.
    const Vector2 knob = Knob().anchoredPosition();
    events().PointerMove(PadCentre());
    EXPECT_EQ(player->JoyStickMoveDirection, Vector2(0, 0));
    EXPECT_FALSE(ArrowShown());
    EXPECT_EQ(Knob().anchoredPosition(), knob);
}

TEST_F(MoveButtonTest, ANonSquarePadTakesTheAngleFromEachAxisDividedByItsOwnSize) {
    pad->bgImg->GetComponent<RectTransform>()->SetSizeDelta({200, 100});
    events().PointerDown(PadCentre() + Vector2(50, 50));
    // 50/200 against 50/100: about 63.4 degrees rather than the finger's 45.
    const float angle = std::atan2(player->JoyStickMoveDirection.y, player->JoyStickMoveDirection.x) * 57.29578f;
    // The expected value is atan2(0.5, 0.25) in degrees. The arrow image is turned about z by the
    // same angle as the direction the player gets.
    EXPECT_NEAR(angle, 63.4349f, 1e-3f);
    EXPECT_NEAR(pad->directionImg->localEulerAngles().z, 63.4349f, 1e-3f);
}

TEST_F(MoveButtonTest, WithoutALocalPlayerDragsChangeNothingAndReleaseStillRecentres) {
    game::Player::localPlayer = nullptr;
    events().PointerDown(PadCentre() + Vector2(60, 0));
    EXPECT_FALSE(ArrowShown());
    EXPECT_EQ(Knob().anchoredPosition(), Vector2(0, 0));
    // The press moved nothing, so the knob is displaced by hand; otherwise the release would have
    // nothing visible to undo.
    Knob().SetAnchoredPosition({5, 5});
    events().PointerUp(PadCentre() + Vector2(60, 0));
    EXPECT_EQ(Knob().anchoredPosition(), Vector2(0, 0));
}

TEST_F(MoveButtonTest, EachMovementControlAppliesItsLayoutOnTheNextFrame) {
    struct Case {
        int moveIndex;
        bool padShown;
        bool areaEnabled;
        int skillPanel;
    };
    // Index 1 hides the pad, leaves the touch area off and picks skill panel 1. Indexes 2 and 3
    // hide the pad but enable the touch area. Index 0 comes last so that the pad has to be brought
    // back after being hidden.
    const Case cases[] = {{1, false, false, 1}, {2, false, true, 0}, {3, false, true, 0}, {0, true, false, 0}};
    for (const Case& c : cases) {
        UIOption::moveIndex = c.moveIndex;
        Frame();
        EXPECT_EQ(pad->bgImg->gameObject()->activeSelf(), c.padShown) << c.moveIndex;
        EXPECT_EQ(pad->joypadStickArea->enabled(), c.areaEnabled) << c.moveIndex;
        const auto& layouts = game::HudScreens::Of(*manager).playerController->slots;
        for (size_t i = 0; i < layouts.size(); ++i)
            EXPECT_EQ(layouts[i].obj_panel->activeSelf(), static_cast<int>(i) == c.skillPanel) << c.moveIndex;
    }
}

TEST_F(MoveButtonTest, TheFloatingPadAppearsUnderTheFingerAndTheFixedPadGoesBackHome) {
    // Recorded before the layout changes, because the floating press below moves the same
    // background object that the fixed layout has to put back exactly here.
    const engine::Vector3 home = pad->bgImg->transform()->localPosition();
    UIOption::moveIndex = 2;
    Frame();
    const Vector2 touch = CentreOf(pad->gameObject()) + Vector2(120, 40);
    events().PointerDown(touch);
    EXPECT_TRUE(pad->bgImg->gameObject()->activeSelf());
    EXPECT_NEAR(pad->bgImg->transform()->localPosition().x, 120, 1e-3f);
    EXPECT_NEAR(pad->bgImg->transform()->localPosition().y, 40, 1e-3f);
    // The press ran the drag step at the pad's new centre: no direction yet.
    EXPECT_EQ(player->JoyStickMoveDirection, Vector2(0, 0));
    events().PointerUp(touch);
    EXPECT_FALSE(pad->bgImg->gameObject()->activeSelf());
    UIOption::moveIndex = 0;
    Frame();
    EXPECT_TRUE(pad->bgImg->gameObject()->activeSelf());
    EXPECT_EQ(pad->bgImg->transform()->localPosition(), home);
}

TEST_F(MoveButtonTest, HoldingThePadWalksThePlayerThatWayAndReleasingStopsIt) {
    // The pad itself only writes a direction; this test adds the agent so that the direction turns
    // into movement of the transform over the following frames.
    player->agent = player->gameObject()->AddComponent<game::NavMeshAgent2D>();
    events().PointerDown(PadCentre() + Vector2(0, 50));
    Frame(30);
    const engine::Vector3 moved = player->transform()->position();
    EXPECT_GT(moved.y, 1.0f);
    EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
    events().PointerUp(PadCentre() + Vector2(0, 50));
    // The agent brakes to a halt.
    Frame(40);
    const float stopped = player->transform()->position().y;
    // The position is compared exactly across ten more frames, so even a slow remaining drift
    // would fail.
    Frame(10);
    EXPECT_EQ(player->transform()->position().y, stopped);
}

}  // namespace
