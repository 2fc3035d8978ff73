// Shows the game's alarm popup with a system message over it, in a window (or headless), for screenshots.
//   tamer-uifwdemo [--headless] [--frames N] [--screenshot FILE.png]
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/frame_loop.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/headless_render_backend.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sdl_render_backend.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/popup_open.hpp"
#include "game/ui/system_message.hpp"

namespace {

struct Options {
    bool headless = false;
    std::optional<int> frames;
    std::string screenshot;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            const char* v = next();
            if (!v) return false;
            o.frames = std::atoi(v);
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
        std::fprintf(stderr, "usage: %s [--headless] [--frames N] [--screenshot FILE.png]\n",
                     argc > 0 ? argv[0] : "tamer-uifwdemo");
        return 2;
    }
    // The message is still rising, clear of the fade, after 30 frames.
    if (!options.screenshot.empty() && !options.frames) options.frames = 30;

    std::unique_ptr<engine::RenderBackend> backend;
    engine::SdlRenderBackend* window = nullptr;
    if (options.headless) {
        backend = std::make_unique<engine::HeadlessRenderBackend>(1280, 720);
    } else {
        engine::SdlRenderBackend::WindowOptions wo;
        wo.title = "Tamer UI framework";
        wo.width = 1280;
        wo.height = 720;
        std::string error;
        auto sdl = engine::SdlRenderBackend::CreateWindowed(wo, &error);
        if (!sdl) {
            std::fprintf(stderr, "tamer-uifwdemo: no window: %s\n", error.c_str());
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

    engine::ui::Canvas* canvas = engine::ui::Controls::CreateCanvas(scene, "Canvas", {1280.0f, 720.0f}, 0.5f);
    engine::ui::Image* backdrop =
        engine::ui::Controls::CreateImage(canvas->transform(), "backdrop", engine::Color(0.20f, 0.32f, 0.24f, 1.0f));
    engine::ui::Controls::Place(backdrop->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});

    engine::GameObject* managerObject = engine::ui::Controls::CreateUIObject("GameUIManager", canvas->transform());
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<game::GameUIManager>();
    game::UIAlarmPopup* alarm = game::UIAlarmPopup::Create(canvas->transform());
    auto* opening = alarm->panel->transform()->Find("frame")->gameObject()->AddComponent<game::UIPopupOpen>();
    opening->duration = 0.25f;
    manager->alarmPopup = alarm;
    managerObject->SetActive(true);
    game::UISystemMessage* messages = game::UISystemMessage::Create(canvas->transform());

    alarm->Open("스탯을 초기화하시겠습니까?\n사용한 포인트는 모두 돌려받습니다.", true, nullptr);
    opening->PlayOpenAnimation();
    messages->CreateMessagePopup("보석이 부족합니다", game::UISystemMessage::kRed);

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
            std::fprintf(stderr, "tamer-uifwdemo: this backend keeps no pixels for a screenshot\n");
            status = 1;
        } else if (!shot->SavePng(options.screenshot, &error)) {
            std::fprintf(stderr, "tamer-uifwdemo: %s\n", error.c_str());
            status = 1;
        } else {
            std::printf("screenshot %s (%dx%d)\n", options.screenshot.c_str(), shot->width, shot->height);
        }
    }
    engine::SceneManager::UnloadAll();
    return status;
}
