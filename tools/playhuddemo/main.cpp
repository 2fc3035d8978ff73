// The play screen's controls over the sample field: the local player walks by the on-screen joystick while the
// camera follows inside the map; with --exit the back key is pressed twice and the exit popup is shown.
//   tamer-playhuddemo [--headless] [--frames N] [--screenshot FILE.png] [--exit]
#include <cstdio>
#include <memory>

#include "engine/assets/resources.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input_device.hpp"
#include "engine/map/map_world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/tilemap_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/camera/camera_mmo2d.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/player/player.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/move_button_script.hpp"
#include "game/ui/play_hud.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tools/demo_common/demo_harness.hpp"

int main(int argc, char** argv) {
    demo::DemoOptions options;
    options.width = 720;
    options.height = 1280;
    bool exitPopup = false;
    // Returning true tells the parser that the argument was taken; false leaves it unrecognised
    // here. The second parameter would fetch a following value, which --exit does not have.
    auto extra = [&](std::string_view a, const std::function<const char*()>&) {
        if (a != "--exit") return false;
        exitPopup = true;
        return true;
    };
    // The exit script below presses the back key for the second time on frame 70, so a run with
    // --exit and fewer frames than that ends before the popup is asked for.
    if (!demo::ParseDemoArguments(argc, argv, options, extra, 90)) {
        std::fprintf(stderr, "usage: %s [--headless] [--frames N] [--screenshot FILE.png] [--exit]\n",
                     argc > 0 ? argv[0] : "tamer-playhuddemo");
        return 2;
    }
    auto demo = demo::DemoHarness::Open("tamer-playhuddemo", "Tamer play screen", options);
    if (!demo) return 1;
    engine::Scene& scene = demo->scene();

    // The loader has to be registered before the Load call below asks for a TiledMap.
    engine::RegisterMapLoader();
    const engine::TiledMap* map = engine::Resources::Load<engine::TiledMap>("maps/field");
    if (!map) return 1;
    engine::GameObject* world = scene.CreateGameObject("field");
    engine::CreateTilemapRenderers(*world, *map);
    const engine::MapWorldFrame frame = engine::MapWorldFrame::Of(*map);
    // The centre of the map is the fallback when no object is named "spawn". The loop does not
    // stop at a match, so the last of several such objects wins.
    engine::Vector2 spawn = frame.MapRect(*map).center();
    for (const engine::TiledObject* o : map->AllObjects())
        if (o->name == "spawn") spawn = engine::ObjectWorldPosition(frame, *o);
    // The view stays inside the map.
    auto* bounds = scene.CreateGameObject("FieldMap")->AddComponent<game::ClientMapEvent>();
    // Static because the controller singleton keeps its address, which must stay valid after
    // main's own locals are gone.
    static game::MapInfo fieldMap;
    fieldMap.mapEvent = bounds;
    bounds->mapBounds = frame.MapRect(*map);
    game::MapCustomColliderController::Instance().currentFieldMapInfo = &fieldMap;

    engine::GameObject* hero = scene.CreateGameObject("Tamer");
    hero->transform()->SetPosition({spawn.x, spawn.y, 0});
    auto* body = hero->AddComponent<engine::SpriteRenderer>();
    body->sortingLayerName = "Character";
    body->SetSprite("sprites/characters/hero#idle_0");
    auto* player = hero->AddComponent<game::Player>();
    player->agent = hero->AddComponent<game::NavMeshAgent2D>();
    // Set before the HUD is built, so that code reaching for the local player finds this one.
    game::Player::localPlayer = player;

    engine::GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    // Starts right over the hero, so the view has no distance to catch up; the z of -10 keeps it
    // off the plane z = 0 where the hero stands.
    cam->transform()->SetPosition({spawn.x, spawn.y, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 20;
    camera->backgroundColor = engine::Color(0, 0, 0, 1);
    game::AttachFollowCamera(cam);

    // The reference size equals the window size chosen above, so the layout is shown at its own
    // proportions.
    engine::ui::Canvas* canvas = engine::ui::Controls::CreateCanvas(scene, "Canvas", {720.0f, 1280.0f}, 0.5f);
    engine::GameObject* managerObject = engine::ui::Controls::CreateUIObject("GameUIManager", canvas->transform());
    auto* manager = managerObject->AddComponent<game::GameUIManager>();
    game::HudScreens::Of(*manager).playerController = managerObject->AddComponent<game::UIPlayerController>();
    engine::GameObject* mainRoot = engine::ui::Controls::CreateUIObject("MainRootUI", canvas->transform());
    // Anchors from (0, 0) to (1, 1) stretch the root over the whole canvas.
    engine::ui::Controls::Place(mainRoot, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    game::PlayHud hud;
    std::string error;
    // Fills hud on success and error on failure. The frame callback below reads hud.joystick, so
    // the run must not start unless this succeeded.
    if (!game::BuildPlayHud(canvas->transform(), mainRoot, cam, *manager, hud, error)) {
        std::fprintf(stderr, "tamer-playhuddemo: %s\n", error.c_str());
        return 1;
    }
    // The popup and the messages are created after the HUD and so come later among the canvas's
    // children.
    game::HudScreens::Of(*manager).alarmPopup = game::UIAlarmPopup::Create(canvas->transform());
    game::UISystemMessage::Create(canvas->transform());

    engine::ScriptedInputDevice keys;
    // Input keeps the address of this local device, so it has to be detached again before main
    // returns.
    engine::Input::SetDevice(&keys);
    engine::ui::EventSystem& events = demo->ui().eventSystem();
    long frameNo = 0;
    engine::Vector2 touch;
    demo->Run([&] {
        ++frameNo;
        // The point is worked out once and kept, since the release on frame 60 must use the same
        // place. It lies 70 by 45 off the joystick's centre, about 83 away. Without --exit there
        // is no release, so the stick is still held when the screenshot is taken.
        if (frameNo == 5) {
            touch = engine::ui::EventSystem::ScreenCenterOf(
                        *hud.joystick->bgImg->GetComponent<engine::ui::RectTransform>()) +
                    engine::Vector2(70, 45);
            events.PointerDown(touch);
        }
        // The finger is lifted before the first key press on frame 62, so the popup is not opened
        // in the middle of a drag.
        if (exitPopup && frameNo == 60) events.PointerUp(touch);
        // Two separate presses, on frames 62 and 70. Each is released one frame later, because a
        // key that stayed down could not be pressed anew.
        if (exitPopup && (frameNo == 62 || frameNo == 70)) keys.PressKey(engine::KeyCode::Escape);
        if (exitPopup && (frameNo == 63 || frameNo == 71)) keys.ReleaseKey(engine::KeyCode::Escape);
        // Comes after the scripted key changes, so that input sampled for this frame already
        // includes them. The step is fixed at 1/60 s, whatever the real frame time.
        engine::Input::BeginFrame(1.0f / 60.0f);
    });
    // The result is kept as the exit code; the printing that follows does not alter it.
    const int shot = demo->SaveScreenshot();
    std::printf("spawn (%.1f, %.1f), joystick (%.2f, %.2f)\n", spawn.x, spawn.y, player->JoyStickMoveDirection.x,
                player->JoyStickMoveDirection.y);
    // The two positions may differ, as the camera stops at the map bounds while the player can
    // walk on towards the edge.
    std::printf("player at (%.1f, %.1f), camera at (%.1f, %.1f)\n", player->transform()->position().x,
                player->transform()->position().y, cam->transform()->position().x, cam->transform()->position().y);
    // Detaches the scripted device while it still exists; Input would otherwise keep a pointer to
    // a dead local.
    engine::Input::SetDevice(nullptr);
    return shot;
}
