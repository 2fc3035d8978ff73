/*
 * Runs the whole game in one process, with its own service, data folder and hand-driven clock, and
 * plays it through scripted taps and keys. The constructor starts the service, registers the
 * start-up scenes and then steps frames until a local player and its controls exist. Everything
 * that waits goes through one polling loop, which steps a frame between checks, so waits are
 * counted in game time. Failures in the constructor are kept as text, so a caller must find
 * error() empty before measuring. The clock, input device, data folder and scenes are
 * process-wide, so only one such game can live at a time.
 */
#pragma once

// The game as apps/tamer starts it headless, pressed through its start screen into the meadow, for benchmarks that
// measure frames of the game's own play screen.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/samples.hpp"
#include "engine/app/application.hpp"
#include "engine/app/data_folder.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/frame_loop.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input_device.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/animation/sprite_fields.hpp"
#include "game/core/entity/entity_system.hpp"
#include "game/core/player/player.hpp"
#include "game/monsters/monster.hpp"
#include "game/startup/ui/certify_login_ui.hpp"
#include "game/startup/ui/in_game_start_ui.hpp"
#include "game/startup/ui/play_screen.hpp"
#include "game/startup/ui/start_scenes.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "platform/backend/backend_client.hpp"
#include "platform/gameservices/platform_identity.hpp"
#include "platform/gameservices/saved_games.hpp"
#include "server/embedded_service.hpp"
#include "tests/support/guide_skip.hpp"

namespace bench {

inline constexpr double kFrameDelta = 1.0 / 60.0;

// True means that a click was sent, not that the button acted on it. The canvases are laid out
// first because the click goes to the button's centre on screen, which is read from its rectangle.
inline bool TapButton(engine::GameObject* button) {
    auto* ui = engine::ui::UISystem::Of(&engine::SceneManager::GetActiveScene());
    if (!ui || !button || !button->activeInHierarchy()) return false;
    ui->ForceUpdateCanvases();
    ui->eventSystem().Click(
        engine::ui::EventSystem::ScreenCenterOf(*button->GetComponent<engine::ui::RectTransform>()));
    return true;
}

// Zero also while there is no entity system yet, so it can be polled at any point of the start-up.
inline size_t MonstersOut() {
    game::EntitySystem* system = game::EntitySystem::Get();
    if (!system) return 0;
    size_t n = 0;
    for (game::Entity* e : system->insideActors())
        if (dynamic_cast<game::Monster*>(e)) ++n;
    return n;
}

// Looks by object name under the first controller slot's panel, and answers null as long as any
// part of that chain is missing. The constructor uses this as its sign that the play screen is
// ready.
inline engine::GameObject* ControllerButton(const char* name) {
    game::GameUIManager* ui = game::GameUIManager::Instance();
    if (!ui || !game::HudScreens::Of(*ui).playerController || game::HudScreens::Of(*ui).playerController->slots.empty())
        return nullptr;
    engine::GameObject* root = game::HudScreens::Of(*ui).playerController->slots[0].obj_panel.get();
    if (!root) return nullptr;
    for (auto* b : root->GetComponentsInChildren<engine::ui::Button>(true))
        if (b->gameObject()->name == name) return b->gameObject();
    return nullptr;
}

// The game as apps/tamer starts it headless, over a fresh data folder, up to the first frames of play.
class PlayedGame {
public:
    // onSceneBuilt runs for every scene the start-up flow builds (a benchmark that draws attaches its renderer).
    explicit PlayedGame(std::function<void(engine::Scene&)> onSceneBuilt = nullptr)
        : clock_(engine::Clock::GameTime()) {
        // The process id keeps two benchmark programs running at once out of each other's data.
        // The folder is emptied first because an id can come round again after a run that never
        // cleaned up.
        folder_ = std::filesystem::temp_directory_path() / ("tamer-bench-road-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        engine::DataFolder::SetOverride(folder_);
        engine::DataFolder::Ensure();
        engine::Random::InitState(7);
        engine::Application::SetHeadless(true);
        // The engine is given the address of a member, so the destructor has to take it back
        // before the member is gone.
        engine::Clock::SetGameClock(&clock_);
        std::string error;
        service_ = server::EmbeddedService::Start(folder_, error);
        // The object still counts as constructed after this return, so the destructor runs and
        // undoes what was set up so far.
        if (!service_) {
            error_ = error;
            return;
        }
        game::RegisterCoreComponents();
        // Needs the running service, whose identity key it is built with.
        identity_ =
            std::make_unique<platform::PlatformIdentity>(folder_ / "gameservices.json", service_->identityKey());
        saved_ = std::make_unique<platform::FileSavedGames>(folder_ / "savedgames");
        game::StartupServices services;
        // These are plain pointers to members of this object, which keeps ownership of the client,
        // the identity and the saved games.
        services.client = &client_;
        services.clientOptions.url = service_->Url();
        services.gameServices = identity_.get();
        services.savedGames = saved_.get();
        services.onSceneBuilt = std::move(onSceneBuilt);
        services.buildPlayScreen = [](engine::Scene& scene, engine::ui::Canvas&) { game::BuildPlayWorld(scene); };
        game::StartScenes::Register(services);
        game::StartScenes::LoadFirstScene();
        engine::Input::SetDevice(&keys_);
        // The check also does the pressing: each poll makes at most one step of the start screen,
        // and the frame that follows lets the game react to it.
        auto inPlay = [this] {
            PressThroughStart();
            return game::Player::localPlayer && ControllerButton("btn_auto");
        };
        if (!Until(inPlay, 60))
            error_ = "the start screen did not lead into play";
        else if (!SkipGuides())
            error_ = "the new character's guide could not be skipped";
    }
    // The order matters. Scenes go while the service, client and clock they were started with
    // still exist, and the service stops before its folder is deleted.
    ~PlayedGame() {
        engine::Input::SetDevice(nullptr);
        engine::SceneManager::UnloadAll();
        service_.reset();
        engine::Clock::SetGameClock(nullptr);
        engine::DataFolder::SetOverride({});
        std::filesystem::remove_all(folder_);
    }

    const std::string& error() const { return error_; }

    // One frame; its main-thread CPU seconds.
    double Frame() {
        // Only this thread's CPU time is counted, so work on other threads is left out. The clock
        // and the input move on before the step, so that the step sees this frame's time and keys.
        const double start = bench::ThreadSeconds();
        clock_.Advance(kFrameDelta);
        engine::Input::BeginFrame(static_cast<float>(kFrameDelta));
        loop_.Step(kFrameDelta);
        return bench::ThreadSeconds() - start;
    }
    // Checks before each frame and once more after the last, so a condition met by the final frame
    // still counts. With a condition that is never true it is a plain wait: 2 seconds are about
    // 120 frames, however long they really take.
    bool Until(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += kFrameDelta) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // Up and right along the meadow into its spawners, then automatic play.
    bool IntoTheFight() {
        keys_.PressKey(engine::KeyCode::RightArrow);
        keys_.PressKey(engine::KeyCode::UpArrow);
        const bool met = Until([] { return MonstersOut() > 0; }, 30);
        // The keys are let go whether or not a monster was met, and a few frames pass with them up
        // before automatic play is tapped.
        keys_.ReleaseKey(engine::KeyCode::RightArrow);
        keys_.ReleaseKey(engine::KeyCode::UpArrow);
        Until([] { return false; }, 0.1);
        return met && TapButton(ControllerButton("btn_auto"));
    }

private:
    // A new character's guide, skipped as a player who knows the game does.
    bool SkipGuides() {
        // The shared helper knows the guide's steps; it gets this game's way to wait, to tap and
        // to pause for two game seconds.
        return test_support::SkipGuides([this](const auto& done, double seconds) { return Until(done, seconds); },
                                        [this](engine::GameObject* button) { return TapButton(button); },
                                        [this] { Until([] { return false; }, 2); });
    }

    // The nickname for a new account, then start, as the player taps them.
    void PressThroughStart() {
        game::InGameStartUI* start = game::InGameStartUI::Instance();
        if (!start) return;
        // Returns after this panel, so the nickname and start steps wait for a later poll. The
        // agreement is tapped only while its check icon is off.
        if (start->AccountAuth && start->AccountAuth->mainPanel && start->AccountAuth->mainPanel->activeInHierarchy()) {
            engine::Transform* panel = start->AccountAuth->mainPanel->transform();
            if (!start->AccountAuth->AgreeCheckIcon->activeSelf()) TapButton(panel->Find("AgreeButton")->gameObject());
            TapButton(panel->Find("CloseButton")->gameObject());
            return;
        }
        // The flag is set only when the tap was sent, so a refused tap is tried again at the next
        // poll. Once set, a panel that stays open for some frames is not filled in twice.
        if (!nicknamed_ && start->NickNamePanel && start->NickNamePanel->activeInHierarchy()) {
            start->NickNameInput->SetText("Bench1");
            nicknamed_ = TapButton(start->NickNamePanel->transform()->Find("CreateNickNameButton")->gameObject());
            return;
        }
        if (!started_ && start->StartPanel && start->StartPanel->activeInHierarchy() &&
            start->StartButton->interactable())
            started_ = TapButton(start->StartButton->gameObject());
    }

    std::filesystem::path folder_;
    engine::ManualClock clock_;
    engine::FrameLoop loop_;
    engine::ScriptedInputDevice keys_;
    std::unique_ptr<server::EmbeddedService> service_;
    platform::BackendClient client_;
    std::unique_ptr<platform::PlatformIdentity> identity_;
    std::unique_ptr<platform::FileSavedGames> saved_;
    // Empty once the constructor has reached play and got past the guide.
    std::string error_;
    bool nicknamed_ = false;
    bool started_ = false;
};

}  // namespace bench
