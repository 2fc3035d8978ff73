#pragma once

// What the UI demo tools share: their common options, a window (or a headless backend) with the render and UI
// systems on the active scene, the frame loop and the screenshot. Header-only, so the tools folder's rule (one
// executable per folder with sources) leaves this folder alone.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/frame_loop.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/headless_render_backend.hpp"
#include "engine/render/image.hpp"
#include "engine/render/lighting.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sdl_render_backend.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/ui_system.hpp"

namespace demo {

struct DemoOptions {
    bool headless = false;
    std::optional<long> frames;
    std::string screenshot;
    int width = 1280;
    int height = 720;
};

// Reads --headless, --frames N and --screenshot FILE; any other argument goes to `extra` with a way to take the
// next one, and is refused when extra answers false. A screenshot without --frames is taken on frame
// `screenshotFrames`.
using ExtraArgument = std::function<bool(std::string_view arg, const std::function<const char*()>& next)>;

inline bool ParseDemoArguments(int argc, char** argv, DemoOptions& o, const ExtraArgument& extra = {},
                               long screenshotFrames = 30) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        std::function<const char*()> next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            const char* v = next();
            if (!v) return false;
            o.frames = std::strtol(v, nullptr, 10);
        } else if (a == "--screenshot") {
            const char* v = next();
            if (!v) return false;
            o.screenshot = v;
        } else if (!extra || !extra(a, next)) {
            return false;
        }
    }
    if (!o.screenshot.empty() && !o.frames) o.frames = screenshotFrames;
    return true;
}

class DemoHarness {
public:
    // The backend and the systems on the active scene; null (the reason printed) when no window can be made.
    static std::unique_ptr<DemoHarness> Open(const char* tool, const char* title, const DemoOptions& o,
                                             bool resizable = false) {
        std::unique_ptr<engine::RenderBackend> backend;
        engine::SdlRenderBackend* window = nullptr;
        if (o.headless) {
            backend = std::make_unique<engine::HeadlessRenderBackend>(o.width, o.height);
        } else {
            engine::SdlRenderBackend::WindowOptions wo;
            wo.title = title;
            wo.width = o.width;
            wo.height = o.height;
            wo.resizable = resizable;
            std::string error;
            auto sdl = engine::SdlRenderBackend::CreateWindowed(wo, &error);
            if (!sdl) {
                std::fprintf(stderr, "%s: no window: %s\n", tool, error.c_str());
                return nullptr;
            }
            window = sdl.get();
            backend = std::move(sdl);
        }
        return std::unique_ptr<DemoHarness>(new DemoHarness(tool, o, std::move(backend), window));
    }

    ~DemoHarness() { engine::SceneManager::UnloadAll(); }
    DemoHarness(const DemoHarness&) = delete;
    DemoHarness& operator=(const DemoHarness&) = delete;

    engine::Scene& scene() { return engine::SceneManager::GetActiveScene(); }
    engine::RenderBackend& backend() { return *backend_; }
    engine::ui::UISystem& ui() { return *ui_; }
    engine::RenderSystem& render() { return render_; }
    // Null when headless.
    engine::SdlRenderBackend* window() { return window_; }

    // Frames until the window closes or the asked number has run (fixed 1/60 s steps when headless, about 60 a
    // second in a window); a wanted screenshot is captured on the last frame. `eachFrame` runs after the events.
    void Run(const std::function<void()>& eachFrame = {}) {
        engine::FrameLoop loop;
        using Steady = std::chrono::steady_clock;
        bool running = true;
        while (running) {
            if (options_.frames && loop.framesRun() >= *options_.frames) break;
            if (window_) {
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                    if (e.type == SDL_QUIT) running = false;
                    engine::ui::ForwardSdlEvent(e, ui_->eventSystem(), ui_->screenSize());
                }
            }
            if (eachFrame) eachFrame();
            if (!options_.screenshot.empty() && options_.frames && loop.framesRun() + 1 == *options_.frames)
                render_.RequestCapture();
            Steady::time_point start = Steady::now();
            if (window_)
                loop.Tick();
            else
                loop.Step(1.0 / 60.0);
            if (window_) std::this_thread::sleep_until(start + std::chrono::milliseconds(16));
        }
    }

    // Writes the screenshot when one was asked for: 0, or 1 when it could not be taken or saved.
    int SaveScreenshot() { return options_.screenshot.empty() || SaveCapture(options_.screenshot) ? 0 : 1; }

    // Saves what the last frame captured (after render().RequestCapture()) to `file`; false, the reason printed,
    // when there was nothing to save or it could not be written.
    bool SaveCapture(const std::string& file) {
        std::optional<engine::Image> shot = backend_->TakeCapture();
        std::string error;
        if (!shot) {
            std::fprintf(stderr, "%s: this backend keeps no pixels for a screenshot\n", tool_.c_str());
            return false;
        }
        if (!shot->SavePng(file, &error)) {
            std::fprintf(stderr, "%s: %s\n", tool_.c_str(), error.c_str());
            return false;
        }
        std::printf("screenshot %s (%dx%d)\n", file.c_str(), shot->width, shot->height);
        return true;
    }

private:
    DemoHarness(const char* tool, const DemoOptions& o, std::unique_ptr<engine::RenderBackend> backend,
                engine::SdlRenderBackend* window)
        : tool_(tool), options_(o), backend_(std::move(backend)), window_(window), render_(*backend_) {
        render_.AttachScene(scene());
        ui_ = &engine::ui::UISystem::Install(scene());
        ui_->AttachRenderSystem(render_);
    }

    std::string tool_;
    DemoOptions options_;
    std::unique_ptr<engine::RenderBackend> backend_;
    engine::SdlRenderBackend* window_;
    engine::RenderSystem render_;
    engine::ui::UISystem* ui_ = nullptr;
};

// "--view NAME" for the tools that show one of several screens.
inline ExtraArgument ViewArgument(std::string& view) {
    return [&view](std::string_view a, const std::function<const char*()>& next) {
        if (a != "--view") return false;
        const char* v = next();
        if (!v) return false;
        view = v;
        return true;
    };
}

// Opens a portrait window (720 x 1280) for a tool that shows one of its screens, chosen by "--view NAME" (one of
// `views`, written "a|b|c"; `view` holds the default). A wrong argument prints the usage and answers null with
// `exitCode` 2; a window that does not open answers null with 1.
inline std::unique_ptr<DemoHarness> OpenViewDemo(int argc, char** argv, const char* name, const char* title,
                                                 const char* views, std::string& view, int& exitCode,
                                                 long screenshotFrames = 30) {
    DemoOptions options;
    options.width = 720;
    options.height = 1280;
    if (!ParseDemoArguments(argc, argv, options, ViewArgument(view), screenshotFrames)) {
        std::fprintf(stderr, "usage: %s [--view %s] [--headless] [--frames N] [--screenshot FILE.png]\n",
                     argc > 0 ? argv[0] : name, views);
        exitCode = 2;
        return nullptr;
    }
    std::unique_ptr<DemoHarness> demo = DemoHarness::Open(name, title, options);
    if (!demo) exitCode = 1;
    return demo;
}

// A canvas of the reference size `size` whose first child is a plain backdrop over all of it.
inline engine::ui::Canvas* BackdropCanvas(engine::Scene& scene, engine::Vector2 size, float match,
                                          engine::Color color = engine::Color(0.20f, 0.32f, 0.24f, 1.0f)) {
    engine::ui::Canvas* canvas = engine::ui::Controls::CreateCanvas(scene, "Canvas", size, match);
    engine::ui::Image* backdrop = engine::ui::Controls::CreateImage(canvas->transform(), "backdrop", color);
    engine::ui::Controls::Place(backdrop->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    return canvas;
}

// A portrait canvas with a plain green backdrop and a full-size root for the screens under test.
inline engine::GameObject* PortraitUiRoot(engine::Scene& scene) {
    engine::ui::Canvas* canvas = BackdropCanvas(scene, {720.0f, 1280.0f}, 1.0f);
    engine::GameObject* root = engine::ui::Controls::CreateUIObject("UIRoot", canvas->transform());
    engine::ui::Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    return root;
}

// The main camera over a grass-green field, looking at `cameraAt` with a half height of `size`, and a soft light at
// `lightAt`: the look of the world demos.
inline engine::Camera* AddFieldView(engine::Scene& scene, engine::Vector3 cameraAt, float size,
                                    engine::Vector3 lightAt) {
    engine::GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition(cameraAt);
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = size;
    camera->backgroundColor = engine::Color(0.30f, 0.46f, 0.28f, 1);
    engine::GameObject* sun = scene.CreateGameObject("Light");
    sun->transform()->SetPosition(lightAt);
    auto* light = sun->AddComponent<engine::Light2D>();
    light->size = 14;
    light->coreSize = 9;
    return camera;
}

}  // namespace demo
