#pragma once

#include <filesystem>
#include <memory>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/render_system.hpp"

struct SDL_Window;

namespace engine {
class ChangedFramesBackend;
class Scene;
}  // namespace engine

namespace tamer_app {

// Drawing and sound of the running game, made once at start and attached to every scene that is loaded.
class Media {
public:
    // With a window: SDL drawing into it and SDL_mixer sound. Headless: nothing drawn (or, when pixels are
    // wanted for a screenshot, the software renderer into memory) and silent sound. Null (logged) on failure.
    static std::unique_ptr<Media> Create(SDL_Window* window, bool wantPixels);
    ~Media();

    engine::RenderSystem& render() { return *render_; }
    engine::AudioSystem& audio() { return *audio_; }
    bool drawsToWindow() const { return drawsToWindow_; }

    // Attaches to the active scene now and to every scene loaded later.
    void AttachToScenes();
    // The next frame is drawn into the window even if it shows nothing new (the window was uncovered).
    void ForceRedraw();
    // The next drawn frame is kept for SaveScreenshot.
    void RequestScreenshot();
    // Writes the kept frame as PNG; false (logged) when there is none or it cannot be written.
    bool SaveScreenshot(const std::filesystem::path& file);

private:
    Media() = default;
    std::unique_ptr<engine::RenderBackend> backend_;
    std::unique_ptr<engine::RenderSystem> render_;
    std::unique_ptr<engine::AudioBackend> audioBackend_;
    std::unique_ptr<engine::AudioSystem> audio_;
    bool drawsToWindow_ = false;
    engine::ChangedFramesBackend* changedFrames_ = nullptr;  // the window's drawing, when there is a window
};

}  // namespace tamer_app
