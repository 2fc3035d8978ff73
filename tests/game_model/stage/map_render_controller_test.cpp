/*
 * Checks that decorations are switched off once their bounds leave the box around the camera. The
 * fixture puts a camera and a controller into a headless world, decorations are registered through
 * AddCustomObject, and Step then lets the controller run. Passes come at intervals, so a test must
 * step far enough before it reads activeSelf.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "game/stage/map_custom_render_controller.hpp"
#include "tests/support/headless_world.hpp"

namespace {

using game::MapCustomRenderController;

class MapRenderControllerTest : public ::testing::Test {
protected:
    MapRenderControllerTest() {
        engine::GameObject* cam = world.Create("Camera");
        camera = cam->AddComponent<engine::Camera>();
        // This is half the view height, so viewHeight comes to 10 and viewWidth to 20 times the
        // aspect.
        camera->orthographicSize = 5;
        controller = world.Create("Render")->AddComponent<MapCustomRenderController>();
        controller->GameCamera = camera;
        controller->CameraTransform = cam->transform();
    }
    engine::GameObject* Decoration(engine::Vector3 centre, engine::Vector3 size) {
        engine::GameObject* go = world.Create("Decoration");
        controller->AddCustomObject(go, engine::Bounds(centre, size));
        return go;
    }
    tamer_test::HeadlessWorld world{0.1};
    engine::Camera* camera = nullptr;
    MapCustomRenderController* controller = nullptr;
};

TEST_F(MapRenderControllerTest, TheViewBoxIsAsHighAsTheViewAndTwiceAsWide) {
    controller->UpdateViewBounds();
    EXPECT_FLOAT_EQ(controller->viewHeight, 10);
    EXPECT_FLOAT_EQ(controller->viewWidth, 2 * 10 * camera->aspect());
    EXPECT_FLOAT_EQ(controller->viewBounds.size().z, 10);
}

TEST_F(MapRenderControllerTest, ObjectsMeetingTheViewBoxStayOnAndFarOnesGoOffAtTheNextPass) {
    controller->UpdateViewBounds();
    const float edge = controller->viewWidth / 2;
    struct Case {
        const char* why;
        engine::Vector3 centre;
        bool on;
    };
    // Each decoration reaches 1 from its centre. At edge + 1 its side lies exactly on the box and
    // still counts; at edge + 1.01 a gap of 0.01 remains. The deep one begins at 6.5 - 1 = 5.5,
    // beyond half the depth of 10.
    const Case cases[] = {
        {"under the camera", {0, 0, 0}, true},
        {"touching the right edge", {edge + 1, 0, 0}, true},
        {"just past it", {edge + 1.01f, 0, 0}, false},
        {"too deep", {0, 0, 6.5f}, false},
    };
    std::vector<engine::GameObject*> objects;
    for (const Case& c : cases) objects.push_back(Decoration(c.centre, {2, 2, 2}));
    world.Step();
    for (size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(objects[i]->activeSelf(), cases[i].on) << cases[i].why;
    // The camera moves on; the pass comes once the timer has run 0.3 seconds.
    camera->transform()->SetPosition({100, 0, -10});
    world.Step(2);
    EXPECT_TRUE(objects[0]->activeSelf()) << "no pass before the timer reaches 0.3 seconds";
    world.Step();
    EXPECT_FALSE(objects[0]->activeSelf()) << "the frame after it does";
    EXPECT_FLOAT_EQ(controller->checkTimer, 0);
}

}  // namespace
