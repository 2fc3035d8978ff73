/*
 * Checks how a camera maps between world and screen, how its viewport turns into a view and a
 * pixel rectangle, and how the main camera is chosen. Size is half the visible height in world
 * units, so pixels per unit follow from the output height. Screen points count from the bottom
 * left, while output rectangles count from the top. Camera::main and Screen are static, so their
 * answers depend on the cameras alive and the last frame drawn.
 */
#include "engine/render/camera.hpp"

#include <gtest/gtest.h>

#include "engine/app/application.hpp"
#include "tests/engine/render/render_fixture.hpp"

using namespace engine;
using render_test::HeadlessRenderWorld;

namespace {

// Failures are reported at these lines and not at the caller, so a loop over cases needs a trace
// to tell which one failed.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(CameraProjection, ScreenAndWorldPointsMapBothWays) {
    struct Case {
        int screenW, screenH;
        float size;
        Vector3 cameraPos;
        Rect viewport;
        Vector3 world;
        Vector3 screen;  // expected, origin bottom-left
    };
    // In the last two cases size 10 shows 20 units over 300 px, or 15 px per unit, so the strip's
    // left edge at -20/3 lands 100 px left of the centre, at x = 100. A screen z of 10 is the
    // distance from the camera at z = -10 to the plane z = 0.
    const Case cases[] = {
        // 400x300 screen, half height 5: 30 px per unit, centre at (200, 150).
        {400, 300, 5, {0, 0, -10}, {0, 0, 1, 1}, {0, 0, 0}, {200, 150, 10}},
        {400, 300, 5, {0, 0, -10}, {0, 0, 1, 1}, {1, 2, 0}, {230, 210, 10}},
        {400, 300, 5, {10, -4, -10}, {0, 0, 1, 1}, {10, -4, 0}, {200, 150, 10}},
        // The upper-right corner of the view.
        {400, 300, 5, {0, 0, -10}, {0, 0, 1, 1}, {200.0f / 30.0f, 5, 0}, {400, 300, 10}},
        // A centred portrait strip: viewport x 0.25..0.75 is 200 px wide, 300 high.
        {400, 300, 10, {0, 0, -10}, {0.25f, 0, 0.5f, 1}, {0, 0, 0}, {200, 150, 10}},
        {400, 300, 10, {0, 0, -10}, {0.25f, 0, 0.5f, 1}, {-20.0f / 3.0f, -10, 0}, {100, 0, 10}},
    };
    for (const Case& c : cases) {
        HeadlessRenderWorld w(c.screenW, c.screenH);
        Camera* camera = w.AddCamera(c.size, c.cameraPos);
        camera->rect = c.viewport;
        SCOPED_TRACE(::testing::Message() << "world " << c.world.x << "," << c.world.y);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
        // The depth has to be passed back in, as it selects the plane on which the world point
        // lies.
        Vector3 back = camera->ScreenToWorldPoint(Vector3(c.screen.x, c.screen.y, 10));
        ExpectNear(back, c.world);
    }
}

TEST(CameraProjection, AspectAndViewRectFollowTheViewport) {
    HeadlessRenderWorld w(1280, 720);
    Camera* camera = w.AddCamera(20, {5, 5, -10});
    // Dividing the wanted aspect by the screen's gives the share of the width to use: 0.5625 /
    // 1.7778 is about 0.3164, which is 405 of 1280 px.
    float width = 0.5625f / (1280.0f / 720.0f);
    camera->rect = Rect((1 - width) * 0.5f, 0, width, 1);
    EXPECT_NEAR(camera->aspect(), 0.5625f, 1e-4f);
    Rect view = camera->worldViewRect();
    // The height is twice the size, 40, and the width is 40 * 0.5625 = 22.5.
    EXPECT_NEAR(view.width, 22.5f, 1e-3f);
    EXPECT_NEAR(view.height, 40.0f, 1e-3f);
    EXPECT_NEAR(view.center().x, 5.0f, 1e-4f);
    PixelRect out = camera->outputRect();
    EXPECT_EQ(out.width, 405);
    EXPECT_EQ(out.height, 720);
    // The exact left edge is 437.5. Integer division gives 437, so the added 1 expects the half
    // pixel to round up to 438.
    EXPECT_EQ(out.x, (1280 - 405) / 2 + 1);
    EXPECT_EQ(out.y, 0);
}

TEST(CameraProjection, OutputRectIsMeasuredFromTheTop) {
    HeadlessRenderWorld w(400, 300);
    Camera* camera = w.AddCamera(5);
    camera->rect = Rect(0, 0, 0.5f, 0.5f);  // lower-left quarter of the screen
    PixelRect out = camera->outputRect();
    // The quarter touches the bottom of the screen, so measured from the top it starts at 300 -
    // 150 = 150.
    EXPECT_EQ(out, (PixelRect{0, 150, 200, 150}));
}

TEST(CameraProjection, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    HeadlessRenderWorld w;
    GameObject* other = w.world.Create("Minimap Camera");
    other->AddComponent<Camera>();
    // An enabled camera without the tag is not used as a fallback; the result is null.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* main = w.AddCamera(5);
    EXPECT_EQ(Camera::main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

// Uses the plain HeadlessWorld, so finding the main camera must not depend on a render system.
// Disabling the component and deactivating its object are tried separately, as either one must
// hide the camera.
TEST(CameraProjection, AWorldThatDrawsNothingStillHasItsMainCamera) {
    tamer_test::HeadlessWorld world;
    world.Create("Minimap Camera")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* go = world.Create("Main Camera");
    go->tag = "MainCamera";
    Camera* main = go->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    main->SetEnabled(true);
    go->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    go->SetActive(true);
    EXPECT_EQ(Camera::main(), main);
    // A camera destroyed while enabled is no longer found, and one made after it is.
    Object::DestroyImmediate(go);
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* next = world.Create("Next Camera");
    next->tag = "MainCamera";
    Camera* second = next->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), second);
}

TEST(CameraProjection, RenderSystemKeepsScreenSizeInLineWithTheOutput) {
    HeadlessRenderWorld w(640, 360);
    w.AddCamera(5);
    // Drawing a frame comes before the checks, since the screen size is expected to match the
    // output once a frame has been drawn.
    w.system.DrawFrame();
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);
    // Screen keeps its values in static state, so they are reset here to keep 640 by 360 from
    // reaching later tests.
    Screen::ResetForTests();
}
