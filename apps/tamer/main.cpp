#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "apps/tamer/app_window.hpp"
#include "apps/tamer/autostart.hpp"
#include "apps/tamer/media.hpp"
#include "apps/tamer/options.hpp"
#include "apps/tamer/start_problem.hpp"
#include "engine/app/application.hpp"
#include "engine/app/atomic_file.hpp"
#include "engine/app/data_folder.hpp"
#include "engine/app/data_folder_lock.hpp"
#include "engine/app/player_prefs.hpp"
#include "engine/app/storage_fault.hpp"
#include "engine/assets/content_root.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/frame_loop.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/animation/sprite_fields.hpp"
#include "game/core/player/player.hpp"
#include "game/save/local_database.hpp"
#include "game/startup/ui/play_screen.hpp"
#include "game/startup/ui/start_scenes.hpp"
#include "game/startup/ui/ui_local_damage_popup.hpp"
#include "platform/backend/backend_client.hpp"
#include "platform/gameservices/platform_identity.hpp"
#include "platform/gameservices/saved_games.hpp"
#include "server/clock.hpp"
#include "server/embedded_service.hpp"

namespace {

constexpr double kHeadlessFrameDelta = 1.0 / 60.0;
// Frame rate used in a window when the game set no target of its own.
constexpr int kDefaultFrameRate = 60;

bool KeepRunning(const tamer_app::Options& options, const engine::FrameLoop& loop) {
    if (engine::Application::quitRequested()) return false;
    if (options.quitInPlay && game::Player::localPlayer && game::Player::localPlayer->isActiveAndEnabled()) {
        static int64_t playFrames = 0;
        if (++playFrames > 1) {
            engine::Log::Info("Quitting after the first frame of play.");
            return false;
        }
    }
    return !options.frames || loop.framesRun() < *options.frames;
}

// What the start-up flow talks through on this machine: the backend service, the local game-services profile
// and the saved games in the data folder.
struct Platform {
    platform::BackendClient client;
    std::unique_ptr<platform::PlatformIdentity> identity;
    std::unique_ptr<platform::FileSavedGames> savedGames;
    engine::ui::SdlTextInput textInput;
    std::string backendUrl;
    std::string identityKey;
    // The game's files found damaged before the start screen (settings, the service's files).
    std::vector<engine::DamagedFile> localDamage;
};

// The flow's scenes with drawing, sound and input attached, then the first scene.
std::unique_ptr<tamer_app::Media> StartMedia(SDL_Window* window, const tamer_app::Options& options,
                                             Platform& platform) {
    auto media = tamer_app::Media::Create(window, !options.screenshot.empty());
    if (!media) return nullptr;
    media->AttachToScenes();
    game::RegisterCoreComponents();
    const std::filesystem::path data = engine::DataFolder::Path();
    platform.identity = std::make_unique<platform::PlatformIdentity>(data / "gameservices.json", platform.identityKey);
    // A damaged profile is made again under the account the device's save belongs to.
    platform.identity->SetStoredAccount([] { return game::LocalDatabase::StoredAccountId(); });
    platform.savedGames = std::make_unique<platform::FileSavedGames>(data / "savedgames");
    game::StartupServices services;
    services.client = &platform.client;
    services.clientOptions.url = platform.backendUrl;
    services.clientOptions.tokenFile = data / "backend_token";
    services.gameServices = platform.identity.get();
    services.savedGames = platform.savedGames.get();
    services.localDamage = platform.localDamage;
    tamer_app::Media* drawing = media.get();
    bool windowed = window != nullptr;
    std::string autostart = options.autostart;
    services.onSceneBuilt = [drawing, windowed, autostart, &platform](engine::Scene& scene) {
        if (auto* ui = engine::ui::UISystem::Of(&scene)) {
            ui->AttachRenderSystem(drawing->render());
            ui->AnswerPointerOverUI();
            if (windowed) ui->SetTextInputService(&platform.textInput);
        }
        if (!autostart.empty())
            scene.CreateGameObject("Autostart")->AddComponent<tamer_app::Autostart>()->nickname = autostart;
    };
    services.buildPlayScreen = [](engine::Scene& scene, engine::ui::Canvas&) { game::BuildPlayWorld(scene); };
    // A text that one language lacks would show as its raw key: the game does not start with such content.
    std::string textProblem;
    if (!engine::Localization::Load(engine::Localization::DefaultFolder(), &textProblem)) {
        engine::Log::Error("The game's texts cannot be used: {}", textProblem);
        return nullptr;
    }
    game::StartScenes::Register(services);
    game::StartScenes::LoadFirstScene();
    return media;
}

// Input for the coming frame, and the screenshot request when it is the last one.
void BeforeFrame(const tamer_app::Options& options, const engine::FrameLoop& loop, tamer_app::Media& media,
                 double delta) {
    engine::Input::BeginFrame(static_cast<float>(delta));
    bool last = !options.frames || loop.framesRun() + 1 >= *options.frames;
    if (!options.screenshot.empty() && last) media.RequestScreenshot();
}

bool FinishMedia(const tamer_app::Options& options, tamer_app::Media& media) {
    return options.screenshot.empty() || media.SaveScreenshot(options.screenshot);
}

// The clocks of a headless run against our own service: the game clock steps by frames, and the device's calendar
// and the service's clock follow it, so the guard that compares the device's clock with the service's sees one time.
struct SimulatedClocks {
    engine::ManualClock game{engine::Clock::GameTime()};
    engine::FollowingWallClock calendar{game};
    server::ManualClock service{calendar.UtcNow()};
};

// Turbo, with simulated clocks: frames of a fixed delta as fast as possible. Without them (a service started apart
// keeps the wall's time) the same frames are paced to the wall, so the game's clocks and the service's stay one.
bool RunHeadless(const tamer_app::Options& options, engine::FrameLoop& loop, Platform& platform,
                 SimulatedClocks* simulated) {
    auto media = StartMedia(nullptr, options, platform);
    if (!media) return false;
    if (simulated) {
        engine::Clock::SetGameClock(&simulated->game);
        engine::Clock::SetWallClock(&simulated->calendar);
    }
    using Steady = std::chrono::steady_clock;
    Steady::time_point next = Steady::now();
    while (KeepRunning(options, loop)) {
        if (simulated) {
            simulated->game.Advance(kHeadlessFrameDelta);
            simulated->service.Set(simulated->calendar.UtcNow());
        } else {
            next += std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(kHeadlessFrameDelta));
            std::this_thread::sleep_until(next);
        }
        BeforeFrame(options, loop, *media, kHeadlessFrameDelta);
        loop.Step(kHeadlessFrameDelta);
        engine::PlayerPrefs::AutoSave(engine::Clock::GameTime());
    }
    engine::Clock::SetWallClock(nullptr);
    engine::Clock::SetGameClock(nullptr);
    return FinishMedia(options, *media);
}

bool RunWindowed(const tamer_app::Options& options, engine::FrameLoop& loop, Platform& platform) {
    tamer_app::AppWindow window;
    const int width = options.windowWidth > 0 ? options.windowWidth : tamer_app::AppWindow::kWidth;
    const int height = options.windowHeight > 0 ? options.windowHeight : tamer_app::AppWindow::kHeight;
    if (!window.Open("Tamer", width, height, options.fullscreen)) return false;
    auto media = StartMedia(window.window(), options, platform);
    if (!media) return false;
    using Steady = std::chrono::steady_clock;
    Steady::time_point next = Steady::now();
    Steady::time_point last = next;
    while (KeepRunning(options, loop)) {
        if (!window.PumpEvents()) break;
        if (window.TakeRedrawRequest()) media->ForceRedraw();
        Steady::time_point frameStart = Steady::now();
        BeforeFrame(options, loop, *media, std::chrono::duration<double>(frameStart - last).count());
        last = frameStart;
        loop.Tick();
        engine::PlayerPrefs::AutoSave(engine::Clock::GameTime());
        int fps = engine::Application::targetFrameRate();
        if (fps <= 0) fps = kDefaultFrameRate;
        next += std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(1.0 / fps));
        Steady::time_point now = Steady::now();
        // After a long stall start pacing afresh instead of rushing to catch up.
        if (next < now - std::chrono::milliseconds(100)) next = now;
        std::this_thread::sleep_until(next);
    }
    return FinishMedia(options, *media);
}

// A folder that cannot be made or held for a reason that is not the disk's still names the folder to the player.
const char* StorageFaultTerm(engine::StorageFault fault) {
    return game::UILocalDamagePopup::StorageFaultTerm(
        fault == engine::StorageFault::None ? engine::StorageFault::IoError : fault);
}

// Tells the player why the data folder cannot be made or held, and names the reason.
void TellFolderProblem(bool headless, const std::filesystem::path& data, int error) {
    const engine::StorageFault fault = engine::StorageFaultOfErrno(error);
    engine::Log::Error("The data folder {} cannot be used: {} ({})", data.string(), engine::DescribeStorageFault(fault),
                       std::strerror(error));
    std::string shown = data.string();
    // A path too long to be used is named by its two ends, so the reason still fits beside it.
    constexpr size_t kEnd = 80;
    if (fault == engine::StorageFault::NameTooLong && shown.size() > 2 * kEnd + 3)
        shown = shown.substr(0, kEnd) + "..." + shown.substr(shown.size() - kEnd);
    tamer_app::TellStartProblem(headless, "UIConst_Storage_Title", StorageFaultTerm(fault), shown,
                                engine::DataFolderLock::FileIn(data).filename().string());
}

// The temporary files the game's own whole-file writes leave when a run is stopped half-way; removed only while
// this copy holds the folder, so a live copy's file is never taken from under it.
void RemoveStrayTemporaryFiles(const std::filesystem::path& data) {
    int removed = 0;
    for (const auto& folder : {data, data / "backend", data / "savedgames"})
        removed += engine::AtomicFile::RemoveAllLeftoversIn(folder);
    if (removed > 0) engine::Log::Info("Removed {} temporary files an earlier run left.", removed);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    tamer_app::Options options;
    tamer_app::ParseResult parsed = tamer_app::ParseOptions(args, options);
    std::string_view program = argc > 0 ? argv[0] : "tamer";
    if (!parsed.ok) {
        std::fprintf(stderr, "tamer: %s\n%s", parsed.error.c_str(), tamer_app::Usage(program).c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(tamer_app::Usage(program).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("tamer %s\n", engine::Application::version().c_str());
        return 0;
    }
    if (options.verbose) {
        engine::Log::SetStderrLevel(engine::LogLevel::Debug);
        engine::Log::SetFileLevel(engine::LogLevel::Debug);
    }
    if (!options.contentDir.empty()) engine::SetContentRoot(options.contentDir);
    if (!engine::HoldsContent(engine::ContentRoot())) {
        std::string looked;
        if (options.contentDir.empty()) {
            for (const auto& folder : engine::ContentRootCandidates()) looked += fmt::format(" '{}'", folder.string());
        } else {
            looked = fmt::format(" '{}'", options.contentDir);
        }
        std::fprintf(stderr,
                     "tamer: the game's content (its tables/ folder) is not in%s; name the folder with "
                     "--content-dir DIR or TAMER_CONTENT_DIR\n",
                     looked.c_str());
        return 1;
    }

    if (!options.dataDir.empty()) engine::DataFolder::SetOverride(options.dataDir);
    // Nothing in the data folder is read or written before this copy of the game holds it.
    const std::filesystem::path data = engine::DataFolder::Path();
    int folderError = 0;
    if (!engine::DataFolder::Ensure(&folderError)) {
        TellFolderProblem(options.headless, data, folderError);
        return 1;
    }
    engine::DataFolderLock folderLock = engine::DataFolderLock::Take(data);
    if (folderLock.state() == engine::DataFolderLock::State::InUse) {
        tamer_app::TellStartProblem(options.headless, "UIConst_AlreadyRunning_Title", "UIConst_AlreadyRunning",
                                    data.string());
        return 1;
    }
    if (folderLock.state() == engine::DataFolderLock::State::CannotLock) {
        TellFolderProblem(options.headless, data, folderLock.error());
        return 1;
    }
    if (!engine::Log::OpenFile(engine::DataFolder::Path() / "tamer.log"))
        engine::Log::Warning("The log file in '{}' could not be opened.", engine::DataFolder::Path().string());
    // Nothing can keep a second copy off such a folder: the player is warned, and the game plays on.
    if (folderLock.state() == engine::DataFolderLock::State::NotSupported) {
        engine::Log::Warning("The data folder {} cannot be locked ({}); a second copy on it would not be refused.",
                             data.string(), std::strerror(folderLock.error()));
        tamer_app::TellStartProblem(options.headless, "UIConst_Storage_NoLocksTitle", "UIConst_Storage_NoLocksWarning",
                                    data.string());
    }
    RemoveStrayTemporaryFiles(data);
    engine::Log::Info("Tamer {} starting{}.", engine::Application::version(), options.headless ? " headless" : "");
    engine::Log::Info("Content from '{}'.", engine::ContentRoot().string());

    // Until the player chooses one in the options, the texts are in the system's language when the game has it.
    engine::Localization::SetSystemLanguages(
        engine::Localization::LanguagesOfEnvironment([](const char* name) { return std::getenv(name); }));
    if (options.seed) engine::Random::InitState(*options.seed);
    engine::Application::SetHeadless(options.headless);
    engine::SceneManager::GetActiveScene();

    std::unique_ptr<SimulatedClocks> simulated;
    if (options.headless && options.serverUrl.empty()) simulated = std::make_unique<SimulatedClocks>();
    // The backend service: the one named by --server, or our own on loopback with its data in the data folder.
    std::unique_ptr<server::EmbeddedService> embeddedBackend;
    std::string backendUrl = options.serverUrl;
    std::vector<engine::DamagedFile> damaged = engine::PlayerPrefs::Damage();
    if (backendUrl.empty()) {
        std::string error;
        embeddedBackend = server::EmbeddedService::Start(engine::DataFolder::Path(), error, &damaged,
                                                         simulated ? &simulated->service : nullptr);
        if (embeddedBackend) {
            backendUrl = embeddedBackend->Url();
        } else {
            engine::Log::Error("{}", error);
        }
    }
    engine::Log::Info("Backend service at {}", backendUrl.empty() ? "(none)" : backendUrl);

    Platform platform;
    platform.backendUrl = backendUrl;
    platform.localDamage = std::move(damaged);
    // The game-services stand-in signs its identity tokens with the key the service checks: our own service's,
    // or for a service started apart the one given in TAMER_IDENTITY_KEY.
    if (embeddedBackend) {
        platform.identityKey = embeddedBackend->identityKey();
    } else if (const char* key = std::getenv("TAMER_IDENTITY_KEY")) {
        platform.identityKey = key;
    }

    engine::FrameLoop loop;
    bool ok = true;
    if (options.headless)
        ok = RunHeadless(options, loop, platform, simulated.get());
    else
        ok = RunWindowed(options, loop, platform);

    engine::SceneManager::SendApplicationQuit();
    engine::PlayerPrefs::Save();
    engine::SceneManager::UnloadAll();
    embeddedBackend.reset();
    engine::Log::Info("Tamer stopped after {} frames.", loop.framesRun());
    engine::Log::CloseFile();
    if (!ok) return 1;
    return engine::Application::exitCode();
}
