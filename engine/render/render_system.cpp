/*
 * Turns registered cameras, renderers and lights into one backend frame. Components register while
 * enabled, and AttachScene picks up those already active. Render calls DrawFrame, which draws the
 * cameras by depth and then the screen layers; each camera culls and sorts its renderers, draws
 * the lit layers, multiplies the light layer over them and adds the unlit layers on top. The lists
 * hold plain pointers that this system does not own, so a component must be unregistered before it
 * is destroyed.
 */
#include "engine/render/render_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/app/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/font.hpp"
#include "engine/render/lighting.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

namespace {

// Removes the first match and keeps the order of the rest; an item that is not in the list is
// ignored.
template <typename T>
void RemoveFrom(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// Wedges per light fan: 9 degrees each for a full circle, narrower for a spot.
constexpr int kLightSegments = 40;

}  // namespace

RenderSystem::RenderSystem(RenderBackend& backend, std::unique_ptr<Font> font)
    : backend_(backend), font_(std::move(font)) {
    if (!font_) font_ = CreateDefaultFont(backend_.isHeadless());
    // The position in this list is the sort key, so the order here is the drawing order from back
    // to front.
    layers_ = {{"Background", true}, {"Default", true},  {"Character", true},
               {"Effect", true},     {"WorldUI", false}, {"Overlay", false}};
}

RenderSystem::~RenderSystem() {
    // Scenes still loaded must not keep a pointer to a system that is gone.
    DetachScene(SceneManager::GetActiveScene());
    DetachScene(SceneManager::GetPersistentScene());
    // Components outside those two scenes may still be registered. Clearing their back pointers
    // keeps a later OnDisable from calling into the destroyed system.
    for (Renderer* r : renderers_) r->system_ = nullptr;
    for (Camera* c : cameras_) c->system_ = nullptr;
    for (Light2D* l : lights_) l->system_ = nullptr;
}

// Can be repeated for the same scene: the system is added once, and Register ignores components it
// already holds.
void RenderSystem::AttachScene(Scene& scene) {
    scene.SetService<RenderSystem>(this);
    const auto& systems = scene.systems();
    if (std::find(systems.begin(), systems.end(), this) == systems.end()) scene.AddSystem(this);
    for (GameObject* root : scene.GetRootGameObjects()) {
        for (Camera* c : root->GetComponentsInChildren<Camera>()) {
            if (c->isActiveAndEnabled()) Register(c);
        }
        for (Renderer* r : root->GetComponentsInChildren<Renderer>()) {
            if (r->isActiveAndEnabled()) Register(r);
        }
        for (Light2D* l : root->GetComponentsInChildren<Light2D>()) {
            if (l->isActiveAndEnabled()) Register(l);
        }
    }
}

void RenderSystem::DetachScene(Scene& scene) {
    // The service is cleared only if it is still this system, so another one that has taken over
    // the scene stays in place.
    if (scene.GetService<RenderSystem>() == this) scene.SetService<RenderSystem>(nullptr);
    scene.RemoveSystem(this);
    auto inScene = [&scene](auto* c) { return c->scene() == &scene; };
    // Iterates over a copy because Unregister erases from the member list.
    for (Renderer* r : std::vector<Renderer*>(renderers_)) {
        if (inScene(r)) Unregister(r);
    }
    for (Camera* c : std::vector<Camera*>(cameras_)) {
        if (inScene(c)) Unregister(c);
    }
    for (Light2D* l : std::vector<Light2D*>(lights_)) {
        if (inScene(l)) Unregister(l);
    }
}

void RenderSystem::SetSortingLayers(std::vector<SortingLayerInfo> layers) { layers_ = std::move(layers); }

// Returns the first exact match, else the index of "Default", else 0. With the default list
// "Overlay" gives 5 and an unknown name gives 1.
int RenderSystem::SortingLayerIndex(std::string_view name) const {
    int fallback = 0;
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i].name == name) return static_cast<int>(i);
        if (layers_[i].name == "Default") fallback = static_cast<int>(i);
    }
    return fallback;
}

void RenderSystem::AddScreenLayer(ScreenLayer* layer) {
    if (layer && std::find(screenLayers_.begin(), screenLayers_.end(), layer) == screenLayers_.end()) {
        screenLayers_.push_back(layer);
    }
}

void RenderSystem::RemoveScreenLayer(ScreenLayer* layer) { RemoveFrom(screenLayers_, layer); }

// A renderer belongs to at most one system: registering it here first takes it out of the previous
// one, and a repeated call changes nothing.
void RenderSystem::Register(Renderer* renderer) {
    if (renderer->system_ == this) return;
    if (renderer->system_) renderer->system_->Unregister(renderer);
    renderer->system_ = this;
    renderers_.push_back(renderer);
}

void RenderSystem::Unregister(Renderer* renderer) {
    if (renderer->system_ != this) return;
    renderer->system_ = nullptr;
    RemoveFrom(renderers_, renderer);
    // The lists of the last frame hold the same pointers, so they are purged too; otherwise
    // VisibleRenderers could return a destroyed renderer.
    for (auto& [camera, list] : lastDrawn_) RemoveFrom(list, renderer);
}

void RenderSystem::Register(Camera* camera) {
    if (camera->system_ == this) return;
    if (camera->system_) camera->system_->Unregister(camera);
    camera->system_ = this;
    cameras_.push_back(camera);
}

void RenderSystem::Unregister(Camera* camera) {
    if (camera->system_ != this) return;
    camera->system_ = nullptr;
    RemoveFrom(cameras_, camera);
    // The camera's address is the key of its entry, so the whole entry goes with it.
    std::erase_if(lastDrawn_, [camera](const auto& entry) { return entry.first == camera; });
}

void RenderSystem::Register(Light2D* light) {
    if (light->system_ == this) return;
    if (light->system_) light->system_->Unregister(light);
    light->system_ = this;
    lights_.push_back(light);
}

void RenderSystem::Unregister(Light2D* light) {
    if (light->system_ != this) return;
    light->system_ = nullptr;
    RemoveFrom(lights_, light);
}

// Returns a copy, empty for a camera that was not drawn in the last frame.
std::vector<Renderer*> RenderSystem::VisibleRenderers(const Camera& camera) const {
    for (const auto& [c, list] : lastDrawn_) {
        if (c == &camera) return list;
    }
    return {};
}

void RenderSystem::Render() {
    int64_t frame = Time::frameCount();
    // The first call in a frame draws and later ones return. Frame 0 is exempt, so each call draws
    // there.
    if (frame > 0 && frame == lastRenderedFrame_) return;
    lastRenderedFrame_ = frame;
    DrawFrame();
}

void RenderSystem::DrawFrame() {
    stats_ = RenderStats{};
    int w = backend_.outputWidth(), h = backend_.outputHeight();
    if (Screen::width() != w || Screen::height() != h) Screen::SetSize(w, h);
    backend_.BeginFrame();
    // Sorts a copy, which leaves cameras_ in registration order. The stable sort lets cameras of
    // equal depth draw in that order, the later one on top.
    std::vector<Camera*> ordered = cameras_;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    lastDrawn_.clear();
    for (Camera* camera : ordered) {
        if (camera->isActiveAndEnabled()) DrawCamera(*camera);
    }
    // The last camera left its own rectangle as the clip; without this reset the screen layers
    // would be cut to it.
    backend_.SetClip(std::nullopt);
    std::vector<ScreenLayer*> screens = screenLayers_;
    std::stable_sort(screens.begin(), screens.end(),
                     [](const ScreenLayer* a, const ScreenLayer* b) { return a->screenOrder() < b->screenOrder(); });
    for (ScreenLayer* layer : screens) layer->DrawScreen(backend_);
    backend_.EndFrame();
}

// Fills out with the renderers this camera sees, in drawing order. Checks run from cheap to
// costly: enabled and hidden flags, the camera's layer mask, then bounds against the view.
void RenderSystem::CollectVisible(const Camera& camera, const Rect& view, std::vector<Renderer*>& out) {
    std::vector<SortKey>& keyed = sortScratch_;
    keyed.clear();
    for (Renderer* r : renderers_) {
        ++stats_.renderersConsidered;
        if (!r->isActiveAndEnabled() || r->hidden) continue;
        // The mask has one bit per object layer: layer 5 tests bit value 32. The & 31 keeps the
        // shift within the 32 bits.
        if ((camera.cullingMask & (1u << (r->gameObject()->layer & 31))) == 0) continue;
        Rect bounds;
        if (r->GetBounds(bounds)) {
            // Touching edges count as visible.
            if (bounds.xMax() < view.xMin() || bounds.xMin() > view.xMax() || bounds.yMax() < view.yMin() ||
                bounds.yMin() > view.yMax()) {
                continue;
            }
        }
        // Without y-sorting each key gets the same y, so that comparison decides nothing and the
        // instance id breaks ties.
        keyed.push_back({SortingLayerIndex(r->sortingLayerName), r->sortingOrder, camera.ySort ? r->SortingY() : 0.0f,
                         r->GetInstanceID(), r});
    }
    // std::sort is not stable; ending on the instance id gives equal renderers the same order from
    // frame to frame, so overlapping ones do not flicker.
    std::sort(keyed.begin(), keyed.end(), [](const SortKey& a, const SortKey& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.y != b.y) return a.y > b.y;  // higher up the screen is farther away: drawn first
        return a.id < b.id;
    });
    out.clear();
    for (const SortKey& k : keyed) out.push_back(k.renderer);
}

void RenderSystem::DrawCamera(Camera& camera) {
    PixelRect area = camera.outputRect();
    // A camera without output area is not counted and leaves no entry in lastDrawn_.
    if (area.width <= 0 || area.height <= 0) return;
    ++stats_.cameras;
    backend_.SetClip(area);
    if (camera.clearBackground) {
        Color bg = camera.backgroundColor;
        bg.a = 1.0f;
        backend_.FillRect(area, bg);
    }
    Rect view = camera.worldViewRect();
    float ppu = camera.pixelsPerUnit();
    CollectVisible(camera, view, scratch_);
    RenderContext context{backend_, *this, camera, view, area, ppu};
    bool lit = lighting_.active();
    // Draws either the lit or the unlit layers from the sorted list. Both passes run even with
    // lighting off, so a lit layer draws before an unlit one even when it is listed after it.
    auto drawRange = [&](bool litLayers) {
        for (Renderer* r : scratch_) {
            int index = SortingLayerIndex(r->sortingLayerName);
            bool layerLit = index < static_cast<int>(layers_.size()) ? layers_[static_cast<size_t>(index)].lit : true;
            if (layerLit != litLayers) continue;
            r->Draw(context);
            ++stats_.renderersDrawn;
        }
    };
    drawRange(true);
    if (lit) DrawLights(view, area, ppu);
    drawRange(false);
    // Stores a copy, since scratch_ is refilled for the next camera.
    lastDrawn_.emplace_back(&camera, scratch_);
}

void RenderSystem::DrawLights(const Rect& view, const PixelRect& area, float ppu) {
    backend_.BeginLayer(lighting_.AmbientMultiplier());
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    for (Light2D* light : lights_) {
        if (!light->isActiveAndEnabled()) continue;
        Rect b = light->Bounds();
        if (b.xMax() < view.xMin() || b.xMin() > view.xMax() || b.yMax() < view.yMin() || b.yMin() > view.yMax()) {
            continue;
        }
        Vector3 p = light->transform()->position();
        // Same mapping as RenderContext::WorldToPixel: the top of the view lands on the top row of
        // the area.
        auto toPixel = [&](float wx, float wy) {
            return Vector2{static_cast<float>(area.x) + (wx - view.x) * ppu,
                           static_cast<float>(area.y) + (view.y + view.height - wy) * ppu};
        };
        Color c = light->color;
        // Alpha acts as the light's strength and is folded into the colour, so the vertices
        // themselves stay opaque.
        Color lightColor(c.r * c.a, c.g * c.a, c.b * c.a, 1.0f);
        Color none(0, 0, 0, 1);
        float outer = std::max(light->size, 0.0f);
        // outer is made non-negative first because std::clamp needs its lower bound not to exceed
        // the upper one.
        float core = std::clamp(light->coreSize, 0.0f, outer);
        bool spot = light->spotAngle < 360.0f;
        float half = std::max(light->spotAngle, 0.0f) * 0.5f;
        float fade = std::max(light->outerAngle, 0.0f);
        // Half the angle the fan covers. A spotAngle of 60 with an outerAngle of 20 gives half 30
        // and span 50, so the fan runs from -50 to 50 degrees around the facing.
        float span = spot ? std::min(180.0f, half + fade) : 180.0f;
        float facing = light->transform()->eulerAngles().z + 90.0f;  // the object's up direction
        vertices.clear();
        indices.clear();
        vertices.push_back(Vertex{toPixel(p.x, p.y), lightColor, {}});
        for (int i = 0; i <= kLightSegments; ++i) {
            float t = static_cast<float>(i) / kLightSegments;
            float offset = -span + 2.0f * span * t;
            float factor = 1.0f;
            // Full strength inside half, then a linear fall to zero across fade: with half 30 and
            // fade 20, an offset of 40 gives 0.5. The test on fade avoids a division by zero.
            if (spot && std::fabs(offset) > half)
                factor = fade > 0.0f ? 1.0f - (std::fabs(offset) - half) / fade : 0.0f;
            factor = Mathf::Clamp01(factor);
            float rad = (facing + offset) * Mathf::Deg2Rad;
            float cs = std::cos(rad), sn = std::sin(rad);
            Color ring(lightColor.r * factor, lightColor.g * factor, lightColor.b * factor, 1.0f);
            // Each step adds a pair, the core edge at the ring colour and the outer edge in black,
            // so the light fades out between the two radii.
            vertices.push_back(Vertex{toPixel(p.x + cs * core, p.y + sn * core), ring, {}});
            vertices.push_back(Vertex{toPixel(p.x + cs * outer, p.y + sn * outer), none, {}});
        }
        for (int i = 0; i < kLightSegments; ++i) {
            // Vertex 0 is the centre and pair i starts at 1 + 2 * i. For i = 0 the triangles are
            // 0,1,3 for the core wedge and 1,2,4 and 1,4,3 for the band outside it.
            int a0 = 1 + 2 * i, a1 = a0 + 1, b0 = a0 + 2, b1 = a0 + 3;
            indices.insert(indices.end(), {0, a0, b0, a0, a1, b1, a0, b1, b0});
        }
        backend_.DrawGeometry(nullptr, vertices, indices, BlendMode::Additive, light->gameObject()->name);
        ++stats_.lightsDrawn;
    }
    backend_.EndLayer(area, BlendMode::Multiply);
}

}  // namespace engine
