/*
 * Chooses a drawing back end and a matching sound back end at start, puts the render and audio
 * systems on top of them, and connects both systems to scenes. Create returns either a finished
 * object or null, so the other methods use render_ and backend_ without checking them. A
 * screenshot needs a drawn frame between two calls: RequestScreenshot asks the render system for a
 * capture, and SaveScreenshot later collects it from the back end.
 */
#include "apps/tamer/media.hpp"

#include "engine/app/application.hpp"
#include "engine/core/scene.hpp"
#include "engine/log/log.hpp"
#include "engine/render/frame_recorder.hpp"
#include "engine/render/headless_render_backend.hpp"
#include "engine/render/media_registry.hpp"
#include "engine/render/sdl_render_backend.hpp"
#include "engine/ui/ui_system.hpp"

namespace tamer_app {

// A window wins over wantPixels, which is looked at only when window is null. An early return
// destroys the half-built object, so the destructor also runs with render_ and audio_ still null.
std::unique_ptr<Media> Media::Create(SDL_Window* window, bool wantPixels) {
    // Every engine component and loader, so templates and content can name them.
    engine::RegisterMediaComponents();
    std::unique_ptr<Media> media(new Media());
    std::string error;
    if (window) {
        auto sdl = engine::SdlRenderBackend::CreateForWindow(window, engine::Application::vSyncCount() > 0, &error);
        if (!sdl) {
            engine::Log::Error("Drawing into the window is not possible: {}", error);
            return nullptr;
        }
        // A frame that draws what the window already shows (a still menu, the idle screen) is not drawn again.
        auto changed = std::make_unique<engine::ChangedFramesBackend>(std::move(sdl));
        // Kept as a plain pointer because backend_ only knows the base type; backend_ stays the
        // owner. Without a window it remains null and ForceRedraw does nothing.
        media->changedFrames_ = changed.get();
        media->backend_ = std::move(changed);
        media->drawsToWindow_ = true;
    } else if (wantPixels) {
        media->backend_ = engine::SdlRenderBackend::CreateOffscreen(engine::Screen::kHeadlessWidth,
                                                                    engine::Screen::kHeadlessHeight, &error);
        if (!media->backend_) {
            engine::Log::Error("The offscreen renderer could not start: {}", error);
            return nullptr;
        }
    } else {
        auto headless = std::make_unique<engine::HeadlessRenderBackend>(engine::Screen::kHeadlessWidth,
                                                                        engine::Screen::kHeadlessHeight);
        headless->SetRecording(false);
        media->backend_ = std::move(headless);
    }
    // The back end is passed by reference, so it must exist first. The members are declared in the
    // same order and therefore destroyed in reverse, each system before its back end.
    media->render_ = std::make_unique<engine::RenderSystem>(*media->backend_);
    media->audioBackend_ = engine::CreateAudioBackend(window == nullptr);
    media->audio_ = std::make_unique<engine::AudioSystem>(*media->audioBackend_);
    return media;
}

Media::~Media() {
    // The scenes' UI draws through the render system and outlives it.
    for (engine::Scene* scene : {&engine::SceneManager::GetActiveScene(), &engine::SceneManager::GetPersistentScene()})
        if (engine::ui::UISystem* ui = engine::ui::UISystem::Of(scene)) ui->DetachRenderSystem();
    audio_.reset();
    render_.reset();
}

void Media::AttachToScenes() {
    render_->AttachScene(engine::SceneManager::GetActiveScene());
    audio_->AttachScene(engine::SceneManager::GetActiveScene());
    // The listener covers only later loads, which is why the active scene is attached by hand
    // above. Each call adds another listener, so call this once.
    engine::SceneManager::AddSceneLoadedListener([this](engine::Scene& scene) {
        render_->AttachScene(scene);
        audio_->AttachScene(scene);
    });
}

void Media::RequestScreenshot() { render_->RequestCapture(); }

void Media::ForceRedraw() {
    if (changedFrames_) changedFrames_->ForceRedraw();
}

bool Media::SaveScreenshot(const std::filesystem::path& file) {
    std::optional<engine::Image> frame = backend_->TakeCapture();
    if (!frame) {
        engine::Log::Error("No frame was captured for the screenshot {}", file.string());
        return false;
    }
    std::string error;
    if (!frame->SavePng(file, &error)) {
        engine::Log::Error("The screenshot {} could not be written: {}", file.string(), error);
        return false;
    }
    engine::Log::Info("Screenshot written to {} ({}x{})", file.string(), frame->width, frame->height);
    return true;
}

}  // namespace tamer_app
