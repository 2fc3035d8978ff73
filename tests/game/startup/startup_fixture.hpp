#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/app/application.hpp"
#include "engine/app/data_folder.hpp"
#include "engine/app/device.hpp"
#include "engine/app/player_prefs.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/render/render_components.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/backend/server_table_util.hpp"
#include "game/backend/ui/back_end_server_panels.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/core/animation/sprite_fields.hpp"
#include "game/core/player/player.hpp"
#include "game/core/resource_cache.hpp"
#include "game/core/screens/reward_screens.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/save/local_database.hpp"
#include "game/social/ui/ui_notice_system.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/startup/ui/certify_login_ui.hpp"
#include "game/startup/ui/character_select_ui.hpp"
#include "game/startup/ui/in_game_start_ui.hpp"
#include "game/startup/ui/start_scenes.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/town/scriptable_npc.hpp"
#include "game/town/scriptable_pedlar.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/system_message.hpp"
#include "platform/backend/main_thread_queue.hpp"
#include "platform/gameservices/platform_identity.hpp"
#include "platform/gameservices/saved_games.hpp"
#include "server/clock.hpp"
#include "tests/support/backend_service_fixture.hpp"
#include "tests/support/guide_skip.hpp"
#include "tests/support/headless_world.hpp"
#include "tests/support/patience.hpp"

namespace startup_test {

using nlohmann::json;

// The start-up flow as the game runs it: the real backend service on a loopback port (its clock set to the
// world's wall clock), the game-services profile and the saved games in a fresh data folder, and the flow's
// scenes in a headless world. Nothing is shared with other tests.
class StartupFlowTest : public ::testing::Test {
public:
    static constexpr const char* kPlayerId = "gplayer0001";

    StartupFlowTest() {
        static int counter = 0;
        folder = std::filesystem::temp_directory_path() /
                 ("tamer-startup-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ResetGameState();
        engine::DataFolder::SetOverride(folder);
        engine::RegisterRenderComponents();
        game::RegisterCoreComponents();
    }
    ~StartupFlowTest() override {
        world.reset();
        ResetGameState();
        client.reset();
        backend.reset();
        engine::DataFolder::SetOverride({});
        std::filesystem::remove_all(folder);
    }

    static void ResetGameState() {
        game::Player::localPlayer = nullptr;
        game::BackEndServerManager::ResetForTests();
        game::LocalDatabase::ResetForTests();
        game::ServerTableUtil::ResetForTests();
        game::StageManager::ResetForTests();
        game::UISystemMessage::ResetForTests();
        game::InGameStartUI::IsFirstLoginUser = false;
        game::UICameraOff::ResetForTests();
        game::UIOption::ResetForTests();
        game::ResourceCache::ResetForTests();
        game::GameUIManager::ResetForTests();
        game::RewardScreens::ResetForTests();
        game::UINoticeSystem::ResetForTests();
        engine::Device::ResetForTests();
        // Texts are read again in the stored language, as a restart reads them.
        engine::Localization::ResetForTests();
        // The NPC and pedlar tables point into the loaded templates, which every new world unloads.
        game::ScriptableNpc::ResetForTests();
        game::ScriptablePedlar::ResetForTests();
        // Other tests add their own monsters to these tables; play needs the shipped ones.
        game::ScriptableMonster::ResetForTests();
        game::ScriptableCustomMonster::ResetForTests();
        engine::PlayerPrefs::ResetForTests();
        engine::Application::ResetForTests();
        platform::MainThreadQueue::ResetForTests();
    }

    // The service, with its content folder changed by `content` (a copy of the shipped one) when given.
    void StartService(const std::function<void(const std::filesystem::path&)>& content = {}) {
        test_support::BackendServiceOptions options;
        options.clock = &serverClock;
        if (content) {
            std::filesystem::path dir = folder / "service-content";
            std::filesystem::remove_all(dir);
            std::filesystem::copy(server::DefaultBackendContentDir(), dir, std::filesystem::copy_options::recursive);
            content(dir);
            options.configure = [dir](server::ServiceSettings& s) { s.contentDir = dir; };
        }
        backend = std::make_unique<test_support::BackendService>(options);
        url = backend->url();
    }

    static void EditJson(const std::filesystem::path& file, const std::function<void(json&)>& edit) {
        json j;
        {
            std::ifstream in(file);
            j = json::parse(in);
        }
        edit(j);
        std::ofstream(file) << j.dump(2);
    }

    // The game information row the service starts with.
    static std::function<void(const std::filesystem::path&)> GameInfo(const std::string& version, int playLock,
                                                                      const std::string& ko = "",
                                                                      const std::string& en = "") {
        return [=](const std::filesystem::path& dir) {
            EditJson(dir / "seed.json", [&](json& j) {
                j["rows"][0]["columns"]["GameInfoJson"] =
                    json{{"Version", version}, {"NoticeKo", ko}, {"NoticeEn", en}, {"PlayLock", playLock}}.dump();
            });
        };
    }

    // The account the game's first sign-in makes for the profile, signed in on the side.
    test_support::TestAccount Account(const std::string& nickname = "") {
        auto reply = backend->Post(protocol::op::kSignInFederation, {{"token", IdentityToken()}});
        EXPECT_TRUE(reply.status == 200 || reply.status == 201) << reply.body.dump();
        test_support::TestAccount a;
        a.accessToken = reply.body.value("access_token", std::string());
        a.key = reply.body.value("gamerInDate", std::string());
        if (!nickname.empty()) {
            auto r = backend->Post(protocol::op::kNicknameUpdate, {{"nickname", nickname}}, a.accessToken);
            EXPECT_EQ(r.status, 200) << r.body.dump();
        }
        return a;
    }

    std::string IdentityToken() const {
        protocol::IdentityClaims claims{kPlayerId, kPlayerId, Now(), Now() + 3600};
        return protocol::SignIdentityToken(claims, backend->settings().identityKey);
    }
    int64_t Now() const { return server::UnixSeconds(serverClock.Now()); }

    // The game as it starts: a fresh world and platform over the same data folder; against the fixture's service
    // unless a service's address and identity key are given.
    void StartGame(const std::string& backendUrl = {}, const std::string& identityKey = {}) {
        world.reset();
        ResetGameState();
        engine::DataFolder::SetOverride(folder);
        world = std::make_unique<tamer_test::HeadlessWorld>();
        // The device's clock goes on from where the service's is (and as far ahead of it as the test sets).
        // In floating seconds, so that a clock the game cannot use (past 2262, wrapped round) does not overflow.
        using Seconds = std::chrono::duration<double>;
        world->clock().Advance(
            (Seconds(serverClock.Now().time_since_epoch()) + Seconds(deviceAhead) -
             Seconds(engine::ManualWallClock::FromEpochSeconds(tamer_test::HeadlessWorld::kDefaultUtcStart)
                         .time_since_epoch()))
                .count());
        world->wallClock().Set(serverClock.Now() + deviceAhead);
        client = std::make_unique<platform::BackendClient>();
        std::ofstream(folder / "gameservices.json") << json{{"playerId", kPlayerId}, {"displayName", "P"}}.dump();
        identity = std::make_unique<platform::PlatformIdentity>(folder / "gameservices.json",
                                                                !identityKey.empty() ? identityKey
                                                                : backend            ? backend->settings().identityKey
                                                                                     : std::string());
        games = std::make_unique<platform::FileSavedGames>(folder / "savedgames");
        game::StartupServices services;
        services.client = client.get();
        services.clientOptions.url = backendUrl.empty() ? url : backendUrl;
        // Only a hang outlasts it: a call a busy machine answers slowly is not taken for a service that is gone.
        services.clientOptions.timeout = test_support::kPatience;
        services.gameServices = identity.get();
        services.savedGames = games.get();
        services.buildPlayScreen = playScreen;
        game::StartScenes::Register(services);
        game::StartScenes::LoadFirstScene();
    }

    // What the in-game scene builds under the start-up flow's UI; nothing unless a test sets it.
    std::function<void(engine::Scene&, engine::ui::Canvas&)> playScreen;

    // Steps (the service's clock with the world's) until the condition holds or the seconds run out.
    bool StepUntil(const std::function<bool()>& done, double seconds = 20) {
        for (double t = 0; t < seconds; t += world->frameDelta()) {
            if (done()) return true;
            AwaitAnswers();
            // Input for the coming frame, as the game's loop reads it.
            engine::Input::BeginFrame(static_cast<float>(world->frameDelta()));
            world->Step();
            serverClock.Set(world->wallClock().UtcNow() - deviceAhead);
        }
        return done();
    }

    // Until the service has answered what the game asked for in the background (only a hang outlasts the
    // patience): the seconds a test steps are the game's own time, not the time a busy machine takes to answer.
    void AwaitAnswers() {
        if (!client) return;
        const auto giveUp = std::chrono::steady_clock::now() + test_support::kPatience;
        while (client->UnansweredDeferred() > 0 && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    static bool Shown(const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeInHierarchy(); }
    static game::InGameStartUI* Start() { return game::InGameStartUI::Instance(); }
    static game::BackEndServerManager* Link() { return game::BackEndServerManager::instance(); }
    static game::BackEndServerPanels* Panels() {
        game::BackEndServerManager* link = Link();
        return link ? dynamic_cast<game::BackEndServerPanels*>(game::BackEndServerScreen::Installed()) : nullptr;
    }

    // Taps the middle of a button through the scene's event system, as a player's tap arrives.
    static bool Tap(engine::GameObject* button) {
        auto* ui = engine::ui::UISystem::Of(&engine::SceneManager::GetActiveScene());
        if (!ui || !button || !button->activeInHierarchy()) return false;
        ui->ForceUpdateCanvases();
        ui->eventSystem().Click(
            engine::ui::EventSystem::ScreenCenterOf(*button->GetComponent<engine::ui::RectTransform>()));
        return true;
    }

    // Checks the agreement and closes the terms panel over the nickname panel.
    static bool AgreeToTerms() {
        game::UIAccountAuth* terms = Start()->AccountAuth.get();
        if (!terms || !Shown(terms->mainPanel)) return false;
        engine::Transform* panel = terms->mainPanel->transform();
        return Tap(panel->Find("AgreeButton")->gameObject()) && Tap(panel->Find("CloseButton")->gameObject()) &&
               !Shown(terms->mainPanel);
    }

    // Signs in, waits for the start panel and presses start.
    bool PressStart() {
        if (!StepUntil([] { return Start() && Shown(Start()->StartPanel); })) return false;
        return Tap(Start()->StartButton->gameObject());
    }

    // Time passes on the device and the service alike.
    void Wait(std::chrono::seconds s) {
        world->clock().Advance(static_cast<double>(s.count()));
        world->Step();
        serverClock.Set(world->wallClock().UtcNow() - deviceAhead);
    }

    // A new account through the nickname panel, into play.
    game::Player* EnterPlay(const std::string& nickname, const std::string& backendUrl = {},
                            const std::string& identityKey = {}) {
        StartGame(backendUrl, identityKey);
        if (!StepUntil([] { return Start() && Shown(Start()->NickNamePanel); })) return nullptr;
        if (!AgreeToTerms()) return nullptr;
        Start()->NickNameInput->SetText(nickname);
        if (!Tap(Start()->NickNamePanel->transform()->Find("CreateNickNameButton")->gameObject())) return nullptr;
        if (!StepUntil([] { return static_cast<bool>(game::Player::localPlayer); })) return nullptr;
        world->Step(2);
        if (skipGuide && !SkipGuide()) return nullptr;
        return game::Player::localPlayer.get();
    }

    // Skips the guide of a new character as a player would, with the skip button of each guide dialogue, until the
    // current main-mission item carries no guide.
    bool SkipGuide() {
        return test_support::SkipGuides([this](const auto& done, double seconds) { return StepUntil(done, seconds); },
                                        [this](engine::GameObject* button) { return Tap(button); },
                                        [this] { world->Step(2); });
    }
    // Tests of the guide itself meet it as a new player does.
    bool skipGuide = true;

    // The game information row as an operator writes it.
    void SetGameInfo(const std::string& version, int playLock) {
        auto op = backend->Operator();
        auto r = backend->Post(
            protocol::op::kTableUpdate,
            {{"table", "serverInfoTable"},
             {"inDate", game::BackEndServerManager::serverInfoRowInDate},
             {"columns",
              {{"GameInfoJson",
                json{{"Version", version}, {"NoticeKo", ""}, {"NoticeEn", ""}, {"PlayLock", playLock}}.dump()}}}},
            op.accessToken);
        EXPECT_EQ(r.status, 200) << r.body.dump();
    }

    // The signed-in account's own rows of a table, as the service holds them.
    json MyRows(const std::string& table) {
        auto r = backend->Post(protocol::op::kTableMine, {{"table", table}, {"limit", 100}}, client->AccessToken());
        EXPECT_EQ(r.status, 200) << r.body.dump();
        return r.body.value("rows", json::array());
    }

    // The service's clock follows the device's (the world's wall clock) unless a test moves one of them alone.
    server::ManualClock serverClock{
        engine::ManualWallClock::FromEpochSeconds(tamer_test::HeadlessWorld::kDefaultUtcStart)};
    // How far the device's clock is ahead of the service's (behind when negative) from each start on.
    std::chrono::system_clock::duration deviceAhead{};
    std::filesystem::path folder;
    std::string url;
    std::unique_ptr<test_support::BackendService> backend;
    std::unique_ptr<tamer_test::HeadlessWorld> world;
    std::unique_ptr<platform::BackendClient> client;
    std::unique_ptr<platform::PlatformIdentity> identity;
    std::unique_ptr<platform::FileSavedGames> games;
};

}  // namespace startup_test
