/*
 * Converts between world, viewport and screen coordinates for an orthographic camera, and finds
 * the main camera. The conversions build on pixelRect, which gives the aspect, and worldViewRect,
 * which uses that aspect for the visible width; the world-to-screen pair simply chains the
 * viewport steps. OnEnable and OnDisable keep the camera in both the scene's render system, if
 * there is one, and a process-wide list that main() falls back on.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

namespace {

// The enabled cameras in the order they were enabled, for scenes that draw nothing: looking through every object of
// such a scene on each call made asking for the main camera cost as much as the scene is large.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera* Camera::main() {
    Scene& scene = SceneManager::GetActiveScene();
    if (RenderSystem* system = scene.GetService<RenderSystem>()) {
        for (Camera* camera : system->cameras()) {
            if (camera->CompareTag("MainCamera")) return camera;
        }
        // A scene with a render system is answered by that system alone; the shared list is not
        // consulted.
        return nullptr;
    }
    for (Camera* camera : EnabledCameras()) {
        GameObject* go = camera->gameObject();
        // The list spans all scenes, so cameras of other scenes are skipped, as are those whose
        // object is destroyed, inactive or differently tagged.
        if (camera->scene() != &scene || !go || go->IsDestroyed() || !go->activeInHierarchy() ||
            go->tag != "MainCamera" || !camera->isActiveAndEnabled())
            continue;
        return camera;
    }
    return nullptr;
}

Vector2 Camera::screenSize() const {
    if (system_) {
        return {static_cast<float>(system_->backend().outputWidth()),
                static_cast<float>(system_->backend().outputHeight())};
    }
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect Camera::pixelRect() const {
    Vector2 screen = screenSize();
    // The edges are clamped, not the size: x=-0.5 with width 1 becomes 0 to 0.5, the left half of
    // the screen. A rectangle wholly off screen gets zero size.
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return Rect(x0 * screen.x, y0 * screen.y, std::max(0.0f, x1 - x0) * screen.x, std::max(0.0f, y1 - y0) * screen.y);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    Rect r = pixelRect();
    // A viewport without height counts as square, which avoids dividing by zero.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Rect Camera::worldViewRect() const {
    Vector3 p = transform()->position();
    float halfH = orthographicSize;
    float halfW = orthographicSize * aspect();
    return Rect(p.x - halfW, p.y - halfH, halfW * 2.0f, halfH * 2.0f);
}

float Camera::pixelsPerUnit() const {
    Rect r = pixelRect();
    // A viewport 1000 pixels high with orthographicSize 5 shows 10 units, so 100 pixels each.
    return orthographicSize > 0.0f ? r.height / (2.0f * orthographicSize) : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Rect view = worldViewRect();
    Vector3 p = transform()->position();
    // With size 5, aspect 2 and the camera at the origin, the view starts at x=-10 and is 20 wide,
    // so world x=5 gives 0.75. An empty view answers with the middle.
    float vx = view.width > 0.0f ? (world.x - view.x) / view.width : 0.5f;
    float vy = view.height > 0.0f ? (world.y - view.y) / view.height : 0.5f;
    return {vx, vy, world.z - p.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    Rect view = worldViewRect();
    Vector3 p = transform()->position();
    // Adding the camera's z undoes the subtraction in WorldToViewportPoint, so a round trip keeps
    // depth.
    return {view.x + viewport.x * view.width, view.y + viewport.y * view.height, p.z + viewport.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    Rect r = pixelRect();
    return {r.width > 0.0f ? (screen.x - r.x) / r.width : 0.0f, r.height > 0.0f ? (screen.y - r.y) / r.height : 0.0f,
            screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

PixelRect Camera::outputRect() const {
    Vector2 screen = screenSize();
    Rect r = pixelRect();
    // Rounds edges instead of sizes so that neighbouring viewports meet without gap or overlap. On
    // a screen 101 wide, two halves share the edge 50.5, which rounds to 51 for both, giving
    // widths 51 and 50.
    int x0 = static_cast<int>(std::lround(r.x));
    int x1 = static_cast<int>(std::lround(r.x + r.width));
    // The y axis flips here: the upper edge, measured from the bottom, becomes the distance from
    // the top.
    int yTop = static_cast<int>(std::lround(screen.y - (r.y + r.height)));
    int yBottom = static_cast<int>(std::lround(screen.y - r.y));
    return PixelRect{x0, yTop, x1 - x0, yBottom - yTop};
}

Camera::~Camera() {
    // A camera destroyed while still listed would leave a dangling pointer for main() to follow.
    if (listed_) std::erase(EnabledCameras(), this);
}

void Camera::OnEnable() {
    if (RenderSystem* system = scene() ? scene()->GetService<RenderSystem>() : nullptr) system->Register(this);
    // The flag keeps a repeated enable from listing the camera twice.
    if (!listed_) {
        EnabledCameras().push_back(this);
        listed_ = true;
    }
}

void Camera::OnDisable() {
    if (system_) system_->Unregister(this);
    if (listed_) {
        std::erase(EnabledCameras(), this);
        listed_ = false;
    }
}

void Camera::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("orthographicSize", orthographicSize);
    v.Struct("rect", [this](FieldVisitor& r) {
        r.Field("x", rect.x);
        r.Field("y", rect.y);
        r.Field("width", rect.width);
        r.Field("height", rect.height);
    });
    v.Field("backgroundColor", backgroundColor);
    v.Field("depth", depth);
    // The mask is visited as a signed copy and written back, so changes made by the visitor reach
    // the field. All bits set appears as -1 and converts back unchanged.
    int32_t mask = static_cast<int32_t>(cullingMask);
    v.Field("cullingMask", mask);
    cullingMask = static_cast<uint32_t>(mask);
    v.Field("ySort", ySort);
    v.Field("clearBackground", clearBackground);
}

}  // namespace engine
