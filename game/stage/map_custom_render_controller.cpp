/*
 * Switches map objects on and off by whether their boxes meet an area around the camera view.
 * Objects, boxes and flags lie in three lists joined by index, so their order must stay in step.
 * Start sets each pair's first state, and Update then passes changes on through SetCustomEnable.
 */
#include "game/stage/map_custom_render_controller.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"

namespace game {

void MapCustomRenderController::UpdateViewBounds() {
    // A scene that names no camera gets the main one once it exists.
    if (!GameCamera)
        if (engine::Camera* main = engine::Camera::main()) {
            GameCamera = main;
            CameraTransform = main->transform();
        }
    if (GameCamera) {
        const float s = GameCamera->orthographicSize;
        if (viewHeight != 2 * s) {
            viewHeight = 2 * s;
            // Size 5 and aspect 1.6 give height 10 and width 32, twice the visible 16, so the
            // extents are (16, 5, 5).
            viewWidth = 2 * viewHeight * GameCamera->aspect();
            viewBounds.extents = engine::Vector3(viewWidth, viewHeight, 10) * 0.5f;
        }
    }
    if (CameraTransform) {
        const engine::Vector3 p = CameraTransform->position();
        viewBounds.center = {p.x, p.y, 0};
    }
}

void MapCustomRenderController::Start() {
    UpdateViewBounds();
    if (!GameCamera) return;
    for (size_t i = 0; i < MapCustomObjects.size() && i < MapCustomBouns.size(); ++i)
        SetCustomEnable(i, MapCustomBouns[i].Intersects(viewBounds));
}

void MapCustomRenderController::Update() {
    UpdateViewBounds();
    // Without a camera there is no view to compare with: everything stays as it is.
    if (MapCustomEnables.empty() || !GameCamera) return;
    // The frame that fills the timer returns too: at 0.125 s a frame it reads 0.375 after three,
    // and the fourth compares.
    if (checkTimer < checkInterval) {
        checkTimer += engine::Time::deltaTime();
        return;
    }
    checkTimer = 0;
    for (size_t i = 0; i < MapCustomEnables.size() && i < MapCustomBouns.size(); ++i) {
        const bool meets = MapCustomBouns[i].Intersects(viewBounds);
        if (meets != MapCustomEnables[i]) SetCustomEnable(i, meets);
    }
}

void MapCustomRenderController::SetCustomEnable(size_t index, bool on) {
    if (index >= MapCustomEnables.size()) MapCustomEnables.resize(index + 1, false);
    MapCustomEnables[index] = on;
    if (index < MapCustomObjects.size() && MapCustomObjects[index]) MapCustomObjects[index]->SetActive(on);
}

void MapCustomRenderController::AddCustomObject(engine::GameObject* object, const engine::Bounds& box) {
    MapCustomObjects.emplace_back(object);
    MapCustomBouns.push_back(box);
    // SetActive is not called here, so the object must arrive active to match its flag.
    MapCustomEnables.push_back(true);
}

}  // namespace game
