#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_emitter.hpp"
#include "game/camera/camera_mmo2d.hpp"
#include "game/core/animation/shake_camera.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "tests/game/startup/main_road_fixture.hpp"

namespace {

using game::CameraMMO2D;
using game::ShakeCamera;

class PlayCameraTest : public road_test::MainRoadTest {};

// The play screen's own camera in a fight: the local player's hits shake the rig above the main camera (and never
// find it missing), and the camera keeps the player in view inside the meadow.
TEST_F(PlayCameraTest, FightingShakesTheRigAboveThePlayCameraWhichFollowsThePlayerInsideTheMeadow) {
    StartService();
    game::Player* tamer = EnterPlay("Shake1");
    ASSERT_TRUE(tamer);
    engine::LogCapture log;
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    ShakeCamera* shake = ShakeCamera::Instance();
    ASSERT_TRUE(shake);
    EXPECT_EQ(shake->transform(), camera->transform()->parent()) << "the rig holds the main camera";
    CameraMMO2D* follow = CameraMMO2D::Instance();
    ASSERT_TRUE(follow);
    EXPECT_EQ(follow->gameObject(), camera->gameObject());

    ASSERT_TRUE(WalkToTheMonstersOnAuto());
    ASSERT_TRUE(StepUntil([&] { return shake->ShakCheck(); }, 60)) << "no hit of the player shook the camera";
    EXPECT_EQ(log.Count("ShakeCamera is Null"), 0);

    world->Step(30);
    const engine::Vector3 at = camera->transform()->position();
    const engine::Vector3 player = tamer->transform()->position();
    EXPECT_LE(std::abs(at.x - player.x), follow->halfExtents.x) << "the player is out of view";
    EXPECT_LE(std::abs(at.y - player.y - follow->cameraOffset.y), follow->halfExtents.y);
    game::MapInfo* map = game::MapCustomColliderController::Instance().currentFieldMapInfo;
    ASSERT_TRUE(map && map->mapEvent);
    const engine::Rect bounds = map->mapEvent->mapBounds;
    // The view stays on the map (the rig's jolt aside).
    const float jolt = 1.0f;
    EXPECT_GE(at.x - follow->halfExtents.x, bounds.xMin() - jolt);
    EXPECT_LE(at.x + follow->halfExtents.x, bounds.xMax() + jolt);
    EXPECT_GE(at.y - follow->halfExtents.y, bounds.yMin() - jolt);
    EXPECT_LE(at.y + follow->halfExtents.y, bounds.yMax() + jolt);
}

// The tamer starts in the meadow (a new one, or one restored where it stood) before the play screen makes its camera:
// the meadow's rain still falls once the camera is there, and only the rain.
TEST_F(PlayCameraTest, TheFieldEnteredAtTheStartShowsItsWeatherOnThePlayCamera) {
    StartService();
    ASSERT_TRUE(EnterPlay("Rain1"));
    game::MapInfo* map = game::MapCustomColliderController::Instance().currentFieldMapInfo;
    ASSERT_TRUE(map && map->mapEvent);
    const int weather = static_cast<int>(map->mapEvent->weatherType);
    ASSERT_EQ(weather, static_cast<int>(game::WeatherType::rain_1)) << "the meadow rains";
    ASSERT_TRUE(StepUntil([] {
        CameraMMO2D* follow = CameraMMO2D::Instance();
        return follow && !follow->weatherParticles.empty();
    }));
    world->Step(2);
    const auto& effects = CameraMMO2D::Instance()->weatherParticles;
    for (size_t i = 0; i < effects.size(); ++i) {
        if (!effects[i]) continue;
        EXPECT_EQ(effects[i]->isPlaying(), static_cast<int>(i) == weather) << "weather effect " << i;
    }
}

}  // namespace
