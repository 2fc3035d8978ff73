/*
 * Drives the static Input class through a scripted device: a test queues device events, calls
 * Frame() to turn them into one frame's state, then checks what Input reports. Input's state is
 * global, so the fixture resets it before and after a test and installs its own device in between.
 * Edges such as key down or up, typed text and wheel movement belong to a single frame, which is
 * why many checks are repeated after a further Frame(). The frame length matters for the smoothed
 * axes; tests that don't look at those use the default of 0.1 seconds.
 */
#include "engine/input/input.hpp"

#include <gtest/gtest.h>

#include "engine/input/scripted_input_device.hpp"

using namespace engine;

namespace {

struct InputFixture : ::testing::Test {
    InputFixture() {
        Input::ResetForTests();
        Input::SetDevice(&device);
    }
    // The destructor body runs before the members are destroyed, so Input is reset while the
    // device it was given still exists.
    ~InputFixture() override { Input::ResetForTests(); }
    void Frame(float dt = 0.1f) { Input::BeginFrame(dt); }

    ScriptedInputDevice device;
};

}  // namespace

TEST_F(InputFixture, KeyDownHeldAndUpFollowTheFrames) {
    device.PressKey(KeyCode::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetActionDown("back"));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetAction("back"));
    device.ReleaseKey(KeyCode::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetActionUp("back"));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(InputFixture, APressAndReleaseInOneFrameIsStillSeen) {
    device.PressKey(KeyCode::Alpha3);
    device.ReleaseKey(KeyCode::Alpha3);
    Frame();
    EXPECT_TRUE(Input::GetActionDown("skill_2"));
    EXPECT_TRUE(Input::GetAction("skill_2"));
    // The release came before this frame too, but it is held over to the next one. Down and up
    // thus fall in separate frames and code that polls once a frame sees both.
    EXPECT_FALSE(Input::GetActionUp("skill_2"));
    Frame();
    EXPECT_TRUE(Input::GetActionUp("skill_2"));
    EXPECT_FALSE(Input::GetAction("skill_2"));
}

TEST_F(InputFixture, SkillActionsAreTheNumberKeysAndCanBeRebound) {
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Relies on Alpha1 to Alpha6 being consecutive enum values: i = 2 gives Alpha3, which must
        // fire skill_2 and none of the other five.
        KeyCode key = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + i);
        device.TapKey(key);
        Frame();
        for (int j = 0; j < 6; ++j) {
            EXPECT_EQ(Input::GetActionDown("skill_" + std::to_string(j)), i == j);
        }
        // A press and release given together take two frames, so this one lets the tap finish
        // before the next key is tried.
        Frame();
    }
    // The new list replaces the old binding rather than adding to it, so Alpha1 must no longer
    // fire skill_0.
    Input::BindAction("skill_0", {KeyCode::Q});
    device.TapKey(KeyCode::Alpha1);
    Frame();
    EXPECT_FALSE(Input::GetActionDown("skill_0"));
    device.TapKey(KeyCode::Q);
    Frame();
    Frame();
    // An unknown action name reads as not pressed instead of failing.
    EXPECT_FALSE(Input::GetActionDown("no_such_action"));
}

TEST_F(InputFixture, AxesRiseFallAndSnapOnReversal) {
    device.PressKey(KeyCode::D);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // The raw axis jumps to 1 at once, while the smoothed one climbs 3 units a second: 0.1 s gives
    // 0.3.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
    Frame(0.5f);
    // 0.3 + 0.5 * 3 would be 1.8; the value is capped at 1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    device.ReleaseKey(KeyCode::D);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // It falls at the rate it rose: 1 - 0.1 * 3 = 0.7.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.7f, 1e-5f);
    device.PressKey(KeyCode::LeftArrow);
    Frame(0.1f);  // reversal: back to 0 first, then toward -1
    // Without the snap to 0 the axis would still be on the wrong side, at 0.7 - 0.3 = 0.4.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);
    device.PressKey(KeyCode::RightArrow);
    Frame(0.1f);  // both ways at once cancel
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Unknown"), 0.0f);
}

TEST_F(InputFixture, MoveIsTheRawAxesAtMostOneLong) {
    device.PressKey(KeyCode::W);
    device.PressKey(KeyCode::A);
    Frame();
    Vector2 move = Input::GetMove();
    // The raw axes give (-1, 1), which is 1.414 long; scaled to length 1, each part is 0.7071, so
    // a diagonal is no faster than a straight move.
    EXPECT_NEAR(move.x, -0.70710677f, 1e-5f);
    EXPECT_NEAR(move.y, 0.70710677f, 1e-5f);
    EXPECT_TRUE(Input::GetAction("move"));
    device.ReleaseKey(KeyCode::A);
    Frame();
    EXPECT_EQ(Input::GetMove(), Vector2(0, 1));
}

TEST_F(InputFixture, ScheduledStepsRunAtTheirFrames) {
    device.HoldKey(KeyCode::S, 3);
    std::vector<float> raw;
    for (int i = 0; i < 5; ++i) {
        Frame();
        raw.push_back(Input::GetAxisRaw("Vertical"));
    }
    // Held for three frames, the key is already up in the fourth, so the hold count is exactly the
    // number of frames that read -1.
    EXPECT_EQ(raw, (std::vector<float>{-1, -1, -1, 0, 0}));
}

TEST_F(InputFixture, TheLeftMouseButtonIsATouch) {
    device.PressMouse(0, {100, 50});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vector2(100, 50));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    device.MoveMouse({110, 45});
    Frame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    // The delta is the new position minus the last frame's: (110 - 100, 45 - 50).
    EXPECT_EQ(t.deltaPosition, Vector2(10, -5));
    EXPECT_EQ(Input::mousePosition(), Vector3(110, 45, 0));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    device.ReleaseMouse(0, {110, 45});
    Frame();
    // A released touch stays listed for the frame that reports Ended and is gone in the one after.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // The right button is no touch.
    device.PressMouse(1, {5, 5});
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(InputFixture, SeveralFingersKeepTheirIdsAndOrder) {
    device.TouchDown(1, {10, 10});
    device.TouchDown(2, {200, 300});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(200, 300));
    device.TouchUp(1, {12, 10});
    device.TouchMove(2, {205, 300});
    Frame();
    // The ended finger keeps index 0 for this frame, so finger 2 is still at index 1; it moves up
    // to index 0 in the next.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(12, 10));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    // A tap within one frame begins now and ends in the next frame.
    device.TouchDown(3, {1, 1});
    device.TouchUp(3, {1, 1});
    Frame();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(7).fingerId, 0);  // out of range: a default touch
}

TEST_F(InputFixture, PointerOverUiAsksTheHook) {
    EXPECT_FALSE(Input::IsPointerOverUI());
    Input::SetPointerOverUIHook([](int, Vector2 p) { return p.y < 100; });
    device.TouchDown(4, {50, 80});
    device.MoveMouse({50, 500});
    Frame();
    EXPECT_TRUE(Input::IsPointerOverUI(4));
    // The id -1 asks about the mouse, which is at y = 500 and so fails the hook's y < 100 test,
    // while finger 4 at y = 80 passes it.
    EXPECT_FALSE(Input::IsPointerOverUI(-1));
}

TEST_F(InputFixture, TypedTextAndWheelLastOneFrame) {
    device.TypeText("가a");
    device.ScrollMouse({0, -1});
    Frame();
    EXPECT_EQ(Input::inputString(), "가a");
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -1));
    Frame();
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

TEST_F(InputFixture, ReleaseAllLetsGoOfEverything) {
    device.PressKey(KeyCode::W);
    device.TouchDown(1, {3, 3});
    Frame();
    Input::ReleaseAll();
    // ReleaseAll works at once, without a new frame, and still reports the key's up edge.
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    // The device was not told to release W or finger 1, so this frame checks that neither comes
    // back from it.
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
    EXPECT_EQ(Input::touchCount(), 0);
}
