#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/frame_system.hpp"
#include "engine/render/font.hpp"
#include "engine/render/lighting.hpp"
#include "engine/render/render_backend.hpp"

namespace engine {

class Camera;
class Light2D;
class Renderer;
class Scene;

// Something drawn over the world in screen space after all cameras (the UI canvas). Lower order draws first.
class ScreenLayer {
public:
    virtual ~ScreenLayer() = default;
    virtual int screenOrder() const { return 0; }
    virtual void DrawScreen(RenderBackend& backend) = 0;
};

struct SortingLayerInfo {
    std::string name;
    // Lit layers are drawn before the lighting pass (darkened by it); unlit ones after it.
    bool lit = true;
};

struct RenderStats {
    int cameras = 0;
    int renderersConsidered = 0;
    int renderersDrawn = 0;
    int lightsDrawn = 0;
    int tilesDrawn = 0;  // tilemaps add their drawn tiles
};

// Draws the scene's cameras, renderers and lights through a backend once per frame (the Render phase), then the
// screen layers. One render system may serve several scenes in turn: AttachScene makes it the scene's service and
// frame system and picks up the renderers and cameras that are already active there.
class RenderSystem final : public FrameSystem {
public:
    // A null font gets the default font for the backend (fixed-advance when headless).
    explicit RenderSystem(RenderBackend& backend, std::unique_ptr<Font> font = nullptr);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    RenderBackend& backend() { return backend_; }
    // The font of world text and UI text.
    Font& defaultFont() { return *font_; }

    // The system should outlive the scenes it serves; when it goes first, it leaves the loaded scenes.
    void AttachScene(Scene& scene);
    void DetachScene(Scene& scene);

    // Sorting layers back to front. Unknown names sort as "Default". The default list is "Background",
    // "Default", "Character", "Effect" (all lit), "WorldUI" (unlit: numbers and bars over actors) and "Overlay"
    // (unlit).
    void SetSortingLayers(std::vector<SortingLayerInfo> layers);
    const std::vector<SortingLayerInfo>& sortingLayers() const { return layers_; }
    int SortingLayerIndex(std::string_view name) const;

    Lighting2D& lighting() { return lighting_; }

    void AddScreenLayer(ScreenLayer* layer);
    void RemoveScreenLayer(ScreenLayer* layer);

    // Draws one whole frame through the backend.
    void DrawFrame();
    // The frame system's draw: DrawFrame once per engine frame, however many scenes call it.
    void Render() override;
    // Screenshot support: the next frame's pixels are kept (SDL backends).
    void RequestCapture() { backend_.RequestCapture(); }

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<Light2D*>& lights() const { return lights_; }
    // Renderers drawn by this camera in the last frame, in drawing order (tests).
    std::vector<Renderer*> VisibleRenderers(const Camera& camera) const;
    const RenderStats& stats() const { return stats_; }
    RenderStats& mutableStats() { return stats_; }

    // Registration by the components themselves (OnEnable / OnDisable).
    void Register(Renderer* renderer);
    void Unregister(Renderer* renderer);
    void Register(Camera* camera);
    void Unregister(Camera* camera);
    void Register(Light2D* light);
    void Unregister(Light2D* light);

private:
    void CollectVisible(const Camera& camera, const Rect& view, std::vector<Renderer*>& out);
    void DrawCamera(Camera& camera);
    void DrawLights(const Rect& view, const PixelRect& area, float ppu);

    RenderBackend& backend_;
    std::unique_ptr<Font> font_;
    std::vector<SortingLayerInfo> layers_;
    Lighting2D lighting_;
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<Light2D*> lights_;
    std::vector<ScreenLayer*> screenLayers_;
    struct SortKey {
        int layer;
        int32_t order;
        float y;
        int id;
        Renderer* renderer;
    };
    std::vector<SortKey> sortScratch_;
    std::vector<Renderer*> scratch_;
    std::vector<std::pair<const Camera*, std::vector<Renderer*>>> lastDrawn_;
    int64_t lastRenderedFrame_ = -1;
    RenderStats stats_;
};

}  // namespace engine
