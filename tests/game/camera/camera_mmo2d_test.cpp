#include "game/camera/camera_mmo2d.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/application.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/headless_render_backend.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "tests/game/core/actor_fixture.hpp"

using engine::Vector2;
using game::CameraMMO2D;

namespace {

class CameraMMO2DTest : public actors_test::ActorTest {
protected:
    CameraMMO2DTest() : ActorTest(0.25) {
        CameraMMO2D::ResetForTests();
        system.AttachScene(world->scene());
        engine::GameObject* go = world->Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition({0, 0, -10});
        camera = go->AddComponent<engine::Camera>();
        follow = go->AddComponent<CameraMMO2D>();
    }
    ~CameraMMO2DTest() override {
        CameraMMO2D::ResetForTests();
        engine::Screen::SetSize(engine::Screen::kHeadlessWidth, engine::Screen::kHeadlessHeight);
    }

    Vector2 At() const { return Vector2(follow->transform()->position()); }
    // One follow step long enough (0.25 s at damp 5) to reach the desired point at once.
    Vector2 FollowTo(Vector2 target) {
        engine::GameObject* t = world->Create("target");
        t->transform()->SetPosition({target.x, target.y, 0});
        world->Step();
        follow->FollowTarget(*t->transform());
        return At();
    }

    engine::HeadlessRenderBackend backend;
    engine::RenderSystem system{backend};
    engine::Camera* camera = nullptr;
    CameraMMO2D* follow = nullptr;
};

TEST_F(CameraMMO2DTest, TheInstanceIsTheMainCamerasAndIsLookedUpAgainWhenGone) {
    EXPECT_EQ(CameraMMO2D::Instance(), follow);
    engine::Object::Destroy(follow->gameObject());
    world->Step();
    EXPECT_EQ(CameraMMO2D::Instance(), nullptr);
    engine::GameObject* again = world->Create("Main Camera 2");
    again->tag = "MainCamera";
    again->AddComponent<engine::Camera>();
    auto* second = again->AddComponent<CameraMMO2D>();
    world->Step();
    EXPECT_EQ(CameraMMO2D::Instance(), second);
}

TEST_F(CameraMMO2DTest, TheViewportFitsAPortraitViewToEveryScreen) {
    // A UI manager whose canvas is 1000 by 1600.
    engine::GameObject* canvasObject = engine::ui::Controls::CreateUIObject("Canvas", nullptr);
    auto* canvasRect = canvasObject->GetComponent<engine::ui::RectTransform>();
    canvasRect->SetSizeDelta({1000, 1600});
    engine::GameObject* rootObject = engine::ui::Controls::CreateUIObject("UIRoot", canvasObject->transform());
    auto* rootRect = rootObject->GetComponent<engine::ui::RectTransform>();
    auto* ui = world->Create("UI")->AddComponent<game::GameUIManager>();
    ui->SetRoots(nullptr, canvasRect, rootRect);

    struct Case {
        int w, h;
        engine::Rect viewport;
        Vector2 halfExtents;
        float rootWidth;
    };
    const Case cases[] = {
        {1080, 1920, {0, 0, 1, 1}, {11.25f, 20}, 1000},
        {1440, 1920, {0.125f, 0, 0.75f, 1}, {11.25f, 20}, 900},
        {1080, 2400, {0, 0, 1, 1}, {9, 20}, 1000},
        {1920, 1080, {0.341796875f, 0, 0.31640625f, 1}, {11.25f, 20}, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::Screen::SetSize(c.w, c.h);
        follow->FitViewport();
        EXPECT_FLOAT_EQ(camera->rect.x, c.viewport.x);
        EXPECT_FLOAT_EQ(camera->rect.width, c.viewport.width);
        EXPECT_FLOAT_EQ(camera->rect.height, 1.0f);
        EXPECT_FLOAT_EQ(follow->halfExtents.x, c.halfExtents.x);
        EXPECT_FLOAT_EQ(follow->halfExtents.y, 20.0f);
        EXPECT_EQ(follow->lastScreenSize, Vector2(static_cast<float>(c.w), static_cast<float>(c.h)));
        // A screen wider than 9:16 gets a root 0.5625 times the canvas height wide; otherwise the canvas size.
        EXPECT_FLOAT_EQ(rootRect->rect().width, c.rootWidth);
        EXPECT_FLOAT_EQ(rootRect->rect().height, 1600.0f);
    }
    // Without a UI manager only the viewport is fitted.
    game::GameUIManager::ResetForTests();
    engine::Screen::SetSize(1080, 1920);
    follow->FitViewport();
    EXPECT_FLOAT_EQ(rootRect->rect().width, 900.0f);
    EXPECT_FLOAT_EQ(camera->rect.width, 1.0f);
}

TEST_F(CameraMMO2DTest, StageModeKeepsTheViewInsideTheStageArea) {
    game::StageManager::Instance().currentStageType = game::StageType::stage;
    follow->halfExtents = {11.25f, 20};
    EXPECT_FLOAT_EQ(FollowTo({300, 0}).x, 238.75f);
    EXPECT_FLOAT_EQ(FollowTo({0, -400}).y, -230.0f);
    EXPECT_FLOAT_EQ(FollowTo({-800, 800}).x, -738.75f);
    EXPECT_FLOAT_EQ(At().y, 730.0f);
    EXPECT_EQ(FollowTo({10, 10}), Vector2(10, 10));
}

TEST_F(CameraMMO2DTest, AFieldMapBoundsTheViewOrPinsItToTheCentre) {
    auto& maps = game::MapCustomColliderController::Instance();
    game::StageManager::Instance().currentStageType = game::StageType::field;
    auto* event = world->Create("FieldMap")->AddComponent<game::ClientMapEvent>();
    game::MapInfo info;
    info.mapEvent = event;
    follow->halfExtents = {11.25f, 20};
    follow->cameraOffset = {0, -8};
    struct Case {
        const char* what;
        engine::Rect bounds;
        bool ignore;
        Vector2 target;
        Vector2 expected;
    };
    const Case cases[] = {
        {"inside", {0, 0, 100, 100}, false, {50, 50}, {50, 42}},
        {"past the right and top", {0, 0, 100, 100}, false, {99, 120}, {88.75f, 80}},
        {"past the left and bottom", {0, 0, 100, 100}, false, {-5, 10}, {11.25f, 20}},
        {"narrow and low", {0, 0, 15, 15}, false, {3, 3}, {7.5f, -0.5f}},
        {"ignored", {0, 0, 15, 15}, true, {3, 3}, {3, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        event->mapBounds = c.bounds;
        event->ignoreCameraBound = c.ignore;
        maps.currentFieldMapInfo = &info;
        EXPECT_EQ(FollowTo(c.target), c.expected);
    }
    // Without a map event no bound applies.
    game::MapInfo bare;
    maps.currentFieldMapInfo = &bare;
    EXPECT_EQ(FollowTo({-500, -500}), Vector2(-500, -508));
}

// The play screen's bars and tracker cover parts of the view: held at a map's edge, the view gives way past the edge
// only as far as it takes for the tamer and its name to show clear of them, and only the way the edge held it.
TEST_F(CameraMMO2DTest, AtAMapsEdgeTheViewGivesWaySoTheTamerAndItsNameShowClearOfTheCoveredParts) {
    auto& maps = game::MapCustomColliderController::Instance();
    game::StageManager::Instance().currentStageType = game::StageType::field;
    auto* event = world->Create("FieldMap")->AddComponent<game::ClientMapEvent>();
    event->mapBounds = {0, 0, 100, 100};
    game::MapInfo info;
    info.mapEvent = event;
    maps.currentFieldMapInfo = &info;
    follow->halfExtents = {11.25f, 20};
    // A band over the top sixth of the view and a tracker on the left, from 30% to 65% of its height.
    follow->coveredParts = [] { return std::vector<engine::Rect>{{0, 0.85f, 1, 0.15f}, {0, 0.3f, 0.4f, 0.35f}}; };
    struct Case {
        const char* what;
        Vector2 target;
        Vector2 expected;
    };
    const Case cases[] = {
        {"inside: nothing covers it", {50, 50}, {50, 50}},
        // The tamer's name reaches 3 units above its foot: the band's foot comes to the name's top.
        {"at the north edge", {50, 99.5f}, {50, 88.5f}},
        {"at the west edge, under the tracker", {0.5f, 50}, {2.25f, 50}},
        // Held a hair at the top too: the long way up is not taken for the short one aside.
        {"at the west edge, near the north", {0.5f, 80.01f}, {2.25f, 80}},
        {"at the south edge: nothing covers it there", {50, 0.5f}, {50, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* t = world->Create("target");
        t->transform()->SetPosition({c.target.x, c.target.y, 0});
        world->Step();
        follow->FollowTarget(*t->transform(), engine::Rect(c.target.x - 0.5f, c.target.y, 1, 3));
        EXPECT_NEAR(At().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(At().y, c.expected.y, 1e-3f);
    }
    maps.currentFieldMapInfo = nullptr;
}

// The open world of the town (chunk 45), the wilds north of it (54, 55, 56) and nothing east or west of the town:
// the view stops where no chunk has a map, as at the world's own edges.
TEST_F(CameraMMO2DTest, InTheOpenWorldTheViewStaysOnTheChunksThatHaveAMap) {
    auto& maps = game::MapCustomColliderController::Instance();
    game::StageManager::Instance().currentStageType = game::StageType::stage;
    maps.MapInfos.assign(100, game::MapInfo{});
    for (int chunk : {45, 54, 55, 56}) {
        auto* event = world->Create("Chunk")->AddComponent<game::ClientMapEvent>();
        maps.MapInfos[static_cast<size_t>(chunk)].mapEvent = event;
    }
    follow->halfExtents = {11.25f, 20};
    // The town spans x -250..-150 and y 150..250; the wilds row above it x -350..-50, y 250..350.
    struct Case {
        const char* what;
        Vector2 target;
        Vector2 expected;
    };
    const Case cases[] = {
        {"inside the town", {-200, 200}, {-200, 200}},
        {"at the town's east edge", {-152, 200}, {-161.25f, 200}},
        {"at the town's west edge", {-249, 200}, {-238.75f, 200}},
        {"at the town's south edge", {-200, 152}, {-200, 170}},
        {"at the town's north edge, the wilds beyond", {-200, 248}, {-200, 248}},
        {"in the wilds over the town's north-east corner, nearer its side", {-160, 262}, {-161.25f, 262}},
        {"in the wilds over the town's north-east corner, nearer its top", {-155, 268}, {-155, 270}},
        {"in the wilds above the missing chunk east of the town", {-140, 258}, {-140, 270}},
        {"at the east end of the wilds", {-52, 300}, {-61.25f, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector2 at = FollowTo(c.target);
        EXPECT_NEAR(at.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-3f);
    }
    maps.MapInfos.clear();
}

TEST_F(CameraMMO2DTest, FollowingSmoothsTowardsTheLocalPlayerEachLateStep) {
    world->SetFrameDelta(0.1);
    world->Step();
    EXPECT_EQ(At(), Vector2(0, 0)) << "no local player, no move";
    game::Player* player = MakeLocalPlayer({10, 0});
    world->Step();
    // Half the way per 0.1 s frame at damp 5.
    EXPECT_FLOAT_EQ(At().x, 5.0f);
    world->Step();
    EXPECT_FLOAT_EQ(At().x, 7.5f);
    EXPECT_FLOAT_EQ(follow->transform()->position().z, -10.0f);
    // A dead player in an automatic stage with no summon out: the camera waits.
    game::StageManager::Instance().currentStageType = game::StageType::damage_race;
    player->_state = game::EntityState::DEAD;
    const float waiting = At().x;
    world->Step();
    EXPECT_FLOAT_EQ(At().x, waiting);
    game::StageManager::Instance().currentStageType = game::StageType::field;
    // A new screen size is picked up by the check that comes once more than a second has passed.
    follow->lastScreenSize = {1, 1};
    follow->screenCheckTimer = 0.0f;
    world->Step(9);
    EXPECT_EQ(follow->lastScreenSize, Vector2(1, 1));
    world->Step(2);
    EXPECT_EQ(follow->lastScreenSize, CameraMMO2D::GetScreenSize());
}

}  // namespace
