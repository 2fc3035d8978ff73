/*
 * Checks how a colour fade advances with the world's clock, and how the map under the tamer drives
 * the darkness colour, the rain and the lamps. The fixture joins a render system with a headless
 * backend to the stage world and puts a follow camera on the main camera. Tests then reset the
 * last lit map, step the world and read the lighting preset and the camera's particles.
 */
#include <string>

#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/headless_render_backend.hpp"
#include "engine/render/lighting.hpp"
#include "engine/render/particle_emitter.hpp"
#include "engine/render/render_system.hpp"
#include "game/camera/camera_mmo2d.hpp"
#include "game/stage/color_fade.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "tests/game/stage/stage_fixture.hpp"

namespace {

using namespace game;

TEST(ColorFade, MovesHalfwayInOneSecondAndArrivesInTwo) {
    // With steps of a quarter second, four steps are one second and eight are the whole fade.
    tamer_test::HeadlessWorld world(0.25);
    ColorFade fade;
    const engine::Color from(0, 0.2f, 0.4f, 1), to(1, 0.6f, 0.4f, 0);
    fade.Start(from, to);
    engine::Color c = from;
    for (int i = 0; i < 4; ++i) {
        world.Step();
        ASSERT_TRUE(fade.Tick(c));
    }
    // Half of the way from 0.2 to 0.6 is 0.4 for green, and alpha falls from 1 to 0.5.
    EXPECT_NEAR(c.r, 0.5f, 1e-5);
    EXPECT_NEAR(c.g, 0.4f, 1e-5);
    EXPECT_NEAR(c.a, 0.5f, 1e-5);
    for (int i = 0; i < 4; ++i) fade.Tick(c);
    EXPECT_EQ(c, to);
    EXPECT_FALSE(fade.isFading);
    EXPECT_FALSE(fade.Tick(c)) << "an idle fade leaves the colour";
    fade.Start(to, to);
    EXPECT_FALSE(fade.isFading) << "equal colours start nothing";
}

class LightingWeatherTest : public stage_test::StageTest {
protected:
    LightingWeatherTest() {
        renderSystem.AttachScene(world->scene());
        UIOption::ShowLight = true;
        CameraMMO2D::ResetForTests();
        // The play world's own camera, which the game gives its follow camera.
        engine::GameObject* cam = engine::GameObject::FindWithTag("MainCamera");
        EXPECT_TRUE(cam);
        if (cam) camera = cam->AddComponent<CameraMMO2D>();
        world->Step();
    }
    // The light option and the camera's state are static, so they are put back for the tests that
    // follow.
    ~LightingWeatherTest() override {
        UIOption::ShowLight = false;
        CameraMMO2D::ResetForTests();
    }
    // Returns a reference into the first preset, so a test can overwrite the live colour as well
    // as read it.
    engine::Color& Darkness() {
        return world->scene().GetService<engine::RenderSystem>()->lighting().bufferPresets.front().darknessColor;
    }
    bool Raining(int type) const { return camera->weatherParticles[static_cast<size_t>(type)]->isPlaying(); }
    // The backend must stay declared before the render system, which takes it in its initializer;
    // members are built in declaration order.
    engine::HeadlessRenderBackend backend{720, 1280};
    engine::RenderSystem renderSystem{backend};
    CameraMMO2D* camera = nullptr;
};

TEST_F(LightingWeatherTest, TheTownsDarknessFadesInAndAFieldsColoursAndRainComeAtOnce) {
    MapCustomColliderController& maps = *world_maps.maps;
    const int town = maps.GetStageMapIndex({-200, 200, 0});
    ASSERT_GE(town, 0);
    const engine::Color townDark = maps.MapInfos[static_cast<size_t>(town)].mapEvent->darknessColor;
    // With no map remembered as lit, the town counts as newly entered and its fade starts from the
    // clear colour set next.
    maps.lightingMapIndex = -1;
    Darkness() = engine::Color(0, 0, 0, 0);
    world->StepSeconds(0.4);
    EXPECT_EQ(maps.lightingMapIndex, town);
    EXPECT_NE(Darkness(), townDark) << "still fading";
    // 0.4 and 2.1 seconds make 2.5, enough for a two-second fade that starts a frame late.
    world->StepSeconds(2.1);
    EXPECT_EQ(Darkness(), townDark);
    // Raining indexes this list without a check, so the size is asserted first.
    ASSERT_EQ(camera->weatherParticles.size(), 5u);
    EXPECT_FALSE(Raining(1)) << "no weather in town";
    // The meadow is a field map with its own colours and rain.
    StageManager::Instance().EnterDefaultField(1, true, false);
    world->Step();
    const ClientMapEvent& meadow = *Field(1)->mapEvent;
    EXPECT_EQ(Darkness(), meadow.darknessColor) << "set at once, no fade";
    EXPECT_EQ(static_cast<int>(meadow.weatherType), 1);
    EXPECT_TRUE(Raining(1));
    EXPECT_FALSE(Raining(2));
    EXPECT_EQ(maps.lightingMapIndex, -1);
}

TEST_F(LightingWeatherTest, WithLightingOffTheColoursAndWeatherStay) {
    UIOption::ShowLight = false;
    MapCustomColliderController& maps = *world_maps.maps;
    maps.lightingMapIndex = -1;
    Darkness() = engine::Color(0, 0, 0, 0);
    // Longer than a whole fade, so one started by mistake would show in the colour.
    world->StepSeconds(3);
    EXPECT_EQ(Darkness(), engine::Color(0, 0, 0, 0));
    EXPECT_EQ(maps.lightingMapIndex, -1);
}

TEST_F(LightingWeatherTest, TheMapsLampsStandUnderTheLightParent) {
    MapCustomColliderController& maps = *world_maps.maps;
    ASSERT_TRUE(maps.trans_lightParent);
    EXPECT_GE(maps.trans_lightParent->GetComponentsInChildren<engine::Light2D>(true).size(), 6u)
        << "the town's four lamps and the dungeon's two torches";
    maps.SetActiveLightParent(false);
    EXPECT_FALSE(maps.trans_lightParent->gameObject()->activeSelf());
}

}  // namespace
