// Shows the sample popup in a window (or headless), for looking at the UI toolkit and taking screenshots.
//   tamer-uidemo [--headless] [--size WxH] [--frames N] [--scroll-to ROW] [--type TEXT] [--open-dropdown]
//                [--screenshot FILE.png] [--dump]
// --type and --open-dropdown act as a player would (through the event system) before the first frame.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/clock.hpp"
#include "engine/core/frame_loop.hpp"
#include "engine/core/scene.hpp"
#include "engine/log/log.hpp"
#include "engine/render/font.hpp"
#include "engine/render/headless_render_backend.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sdl_render_backend.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/ui_dump.hpp"
#include "engine/ui/ui_system.hpp"
#include "tools/uidemo/sample_popup.hpp"

namespace {

struct Options {
    bool headless = false;
    bool dump = false;
    std::optional<long> frames;
    std::optional<int> scrollTo;
    std::optional<std::string> type;
    bool openDropdown = false;
    int width = 1280;
    int height = 720;
    std::string screenshot;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--dump") {
            o.dump = true;
        } else if (a == "--frames") {
            const char* v = next();
            if (!v) return false;
            o.frames = std::strtol(v, nullptr, 10);
        } else if (a == "--scroll-to") {
            const char* v = next();
            if (!v) return false;
            o.scrollTo = static_cast<int>(std::strtol(v, nullptr, 10));
        } else if (a == "--type") {
            const char* v = next();
            if (!v) return false;
            o.type = v;
        } else if (a == "--size") {
            const char* v = next();
            if (!v || std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0) return false;
        } else if (a == "--open-dropdown") {
            o.openDropdown = true;
        } else if (a == "--screenshot") {
            const char* v = next();
            if (!v) return false;
            o.screenshot = v;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: %s [--headless] [--size WxH] [--frames N] [--scroll-to ROW] [--type TEXT] [--open-dropdown] "
            "[--screenshot FILE.png] [--dump]\n",
            argc > 0 ? argv[0] : "tamer-uidemo");
        return 2;
    }
    // A screenshot is taken once the layout has settled.
    if (!options.screenshot.empty() && !options.frames) options.frames = 30;

    std::unique_ptr<engine::RenderBackend> backend;
    engine::SdlRenderBackend* window = nullptr;
    if (options.headless) {
        backend = std::make_unique<engine::HeadlessRenderBackend>(options.width, options.height);
    } else {
        engine::SdlRenderBackend::WindowOptions wo;
        wo.title = "Tamer UI";
        wo.width = options.width;
        wo.height = options.height;
        wo.resizable = true;
        std::string error;
        auto sdl = engine::SdlRenderBackend::CreateWindowed(wo, &error);
        if (!sdl) {
            std::fprintf(stderr, "tamer-uidemo: no window: %s\n", error.c_str());
            return 1;
        }
        window = sdl.get();
        backend = std::move(sdl);
    }

    engine::Scene& scene = engine::SceneManager::GetActiveScene();
    engine::RenderSystem render(*backend);
    render.AttachScene(scene);
    engine::ui::UISystem& ui = engine::ui::UISystem::Install(scene);
    ui.AttachRenderSystem(render);
    engine::ui::SdlTextInput textInput(static_cast<float>(backend->outputHeight()));
    if (window) ui.SetTextInputService(&textInput);

    uidemo::RegisterSamplePopupMethods();
    engine::ui::Canvas* canvas = engine::ui::Controls::CreateCanvas(scene, "Canvas", {1280.0f, 720.0f}, 0.5f);
    uidemo::SamplePopup* popup = uidemo::SamplePopup::Create(canvas->transform());
    popup->Open();
    if (options.scrollTo) popup->JumpToRow(*options.scrollTo);
    auto press = [&](engine::GameObject* go) {
        ui.ForceUpdateCanvases();
        ui.eventSystem().Click(engine::ui::EventSystem::ScreenCenterOf(*go->GetComponent<engine::ui::RectTransform>()));
    };
    if (options.type) {
        press(popup->input_name->gameObject());
        ui.eventSystem().TextInput(*options.type);
    }
    if (options.openDropdown) press(popup->dd_language->gameObject());

    engine::FrameLoop loop;
    using Steady = std::chrono::steady_clock;
    bool running = true;
    while (running) {
        if (options.frames && loop.framesRun() >= *options.frames) break;
        if (window) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) running = false;
                engine::ui::ForwardSdlEvent(e, ui.eventSystem(), ui.screenSize());
            }
            textInput.SetScreenHeight(static_cast<float>(backend->outputHeight()));
        }
        if (!options.screenshot.empty() && options.frames && loop.framesRun() + 1 == *options.frames)
            render.RequestCapture();
        Steady::time_point start = Steady::now();
        if (options.headless)
            loop.Step(1.0 / 60.0);
        else
            loop.Tick();
        if (window) std::this_thread::sleep_until(start + std::chrono::milliseconds(16));
    }

    int status = 0;
    if (!options.screenshot.empty()) {
        std::optional<engine::Image> shot = backend->TakeCapture();
        std::string error;
        if (!shot) {
            std::fprintf(stderr, "tamer-uidemo: this backend keeps no pixels for a screenshot\n");
            status = 1;
        } else if (!shot->SavePng(options.screenshot, &error)) {
            std::fprintf(stderr, "tamer-uidemo: %s\n", error.c_str());
            status = 1;
        } else {
            std::printf("screenshot %s (%dx%d)\n", options.screenshot.c_str(), shot->width, shot->height);
        }
    }
    std::printf("row views in use: %d for %d rows\n", popup->rowViewCount(), uidemo::SamplePopup::kRowCount);
    if (options.dump) std::fputs(engine::ui::DumpUi(*popup->gameObject()).c_str(), stdout);
    engine::SceneManager::UnloadAll();
    return status;
}
