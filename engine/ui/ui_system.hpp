#pragma once

#include <memory>
#include <vector>

#include "engine/core/frame_system.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/render_system.hpp"

namespace engine {
class Scene;
class Font;
class RenderBackend;
class RenderSystem;
}  // namespace engine

namespace engine::ui {

class Canvas;
class EventSystem;
class TextInputService;

// Runs the UI of one scene: sizes the canvases to the screen, lays them out after the components' LateUpdate,
// draws them over the world, and owns the event system that routes pointer and text input to widgets.
// Register it with `UISystem::Install(scene)`; components find it through the scene's services.
class UISystem final : public FrameSystem, public ScreenLayer {
public:
    UISystem();
    ~UISystem() override;

    // Creates the system, registers it as the scene's service and frame system, owned by the scene.
    static UISystem& Install(Scene& scene);
    static UISystem* Of(const Scene* scene);

    // Draws the canvases as the render system's screen layer (over the world), with its backend and font. The
    // render system must outlive this system.
    void AttachRenderSystem(RenderSystem& render);
    // Stops drawing through the render system, for when it goes before this system; layout and events still run.
    void DetachRenderSystem();

    // Pixels the canvases cover. Until set, the render backend's output size, else the Screen's size.
    void SetScreenSize(Vector2 pixels);
    Vector2 screenSize() const { return screenSize_; }

    // Where canvases draw; none: nothing is drawn (layout and events still run).
    void SetRenderBackend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* renderBackend() const { return backend_; }
    // The font texts use; none: a fixed-advance font owned by the system.
    void SetFont(Font* font) { font_ = font; }
    Font& font();

    // IME and on-screen text input of the platform; none: typing still works through TextInput calls.
    void SetTextInputService(TextInputService* service) { textInput_ = service; }
    TextInputService* textInputService() const { return textInput_; }

    EventSystem& eventSystem() { return *eventSystem_; }
    // Makes Input::IsPointerOverUI answer whether a point is over this system's UI (until this system goes).
    void AnswerPointerOverUI();

    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    // Root canvases in drawing order (later ones on top).
    std::vector<Canvas*> RootCanvasesInOrder() const;

    // Sizes and lays out every canvas now (tests and code that reads positions right after building a tree).
    void ForceUpdateCanvases();
    // Draws every canvas through the backend (without BeginFrame/EndFrame).
    void DrawCanvases();
    void DrawCanvasesTo(RenderBackend& backend);

    void Update(double dt) override;
    void LateUpdate(double dt) override;
    // Without a render system, draws through the backend given by SetRenderBackend, if any.
    void Render() override;
    int screenOrder() const override { return 100; }
    void DrawScreen(RenderBackend& backend) override { DrawCanvasesTo(backend); }

private:
    void ApplyScreen();
    void Layout();

    Vector2 screenSize_{1280.0f, 720.0f};
    bool explicitSize_ = false;
    bool answersPointerOverUI_ = false;
    RenderSystem* renderSystem_ = nullptr;
    RenderBackend* backend_ = nullptr;
    Font* font_ = nullptr;
    std::unique_ptr<Font> fallbackFont_;
    TextInputService* textInput_ = nullptr;
    std::unique_ptr<EventSystem> eventSystem_;
    std::vector<Ref<Canvas>> canvases_;
};

}  // namespace engine::ui
