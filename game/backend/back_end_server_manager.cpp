/*
 * Leads the game from start to the game scene and offers the account calls used around it. Start
 * leads to InitializeServer, which sets up the backend and then the game services; their success
 * leads through LoginStart and GPGSLogin to TokenLoop, which obtains a token for FederatedSignIn,
 * and that enters the scene. Failed steps go back to LoginStart after a wait or show the offline
 * panel, with counters limiting the repeats. Update must keep running, since it polls the services
 * and runs the queued work this chain waits for.
 */
#include "game/backend/back_end_server_manager.hpp"

#include <fmt/chrono.h>

#include "engine/app/application.hpp"
#include "engine/app/player_prefs.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/log/log.hpp"
#include "game/core/player/player.hpp"
#include "platform/backend/backend_client.hpp"
#include "platform/backend/main_thread_queue.hpp"
#include "platform/gameservices/platform_identity.hpp"

namespace game {

using engine::Log;

engine::Ref<BackEndServerManager> BackEndServerManager::instance_;

BackEndServerManager* BackEndServerManager::instance() { return instance_.get(); }

// Null both without a manager and with a manager that has no client, so callers need one test for
// the two cases.
platform::BackendClient* BackEndServerManager::Client() {
    BackEndServerManager* m = instance();
    return m ? m->client : nullptr;
}

// Clears the static state shared between managers. Fields of a manager object, such as its login
// counters, are not touched.
void BackEndServerManager::ResetForTests() {
    instance_ = nullptr;
    certyIndate.clear();
    certyString.clear();
    ResetStaticMember();
    clockQuitRequested = false;
    clockQuitSaving = false;
    BackEndTime = {};
    SeverEventList.clear();
    lastEventListTime = {};
    EventCache = ServerEventCache{};
    ResetConnectProbeForTests();
}

// Gives a combined copy and takes nothing away, so the game services' records appear here even
// after TakeLocalDamage has handed them out.
std::vector<engine::DamagedFile> BackEndServerManager::AllLocalDamage() const {
    std::vector<engine::DamagedFile> all = localDamage;
    if (gameServices) all.insert(all.end(), gameServices->damage().begin(), gameServices->damage().end());
    return all;
}

// Hands out a damage record once. The manager's own list is emptied, while the game services' list
// stays and a counter remembers how far it was read: with 3 records and a counter of 2, just the
// third is returned and the counter becomes 3. This relies on that list growing at its end.
std::vector<engine::DamagedFile> BackEndServerManager::TakeLocalDamage() {
    std::vector<engine::DamagedFile> taken = std::move(localDamage);
    // A moved-from vector is valid but its contents are unspecified, so it is emptied explicitly.
    localDamage.clear();
    if (gameServices) {
        const auto& more = gameServices->damage();
        for (size_t i = gameServicesDamageTaken; i < more.size(); ++i) taken.push_back(more[i]);
        gameServicesDamageTaken = more.size();
    }
    return taken;
}

// True if a damaged file could not be remade or was left as it was; other outcomes do not count.
// Records already taken out of localDamage are no longer seen here.
bool BackEndServerManager::HasLocalDamageThatStops() const {
    for (const auto& d : AllLocalDamage())
        if (d.outcome == engine::DamagedFile::Outcome::CannotRemake ||
            d.outcome == engine::DamagedFile::Outcome::LeftAsItWas)
            return true;
    return false;
}

void BackEndServerManager::QuitApplication() {
    // Progress since the last save would be lost with a quit the player did not ask for.
    if (Player* p = Player::localPlayer.get()) p->PlayerLocalSave(SaveTiming::Force);
    engine::Application::Quit();
}

void BackEndServerManager::Awake() {
    instance_ = this;
    // The rankings the game knows, by the names its callers use.
    auto ranking = [](const char* name, const char* table) {
        RaceTableKeyInfo info;
        // Must equal the code FindRaceTable filters by, or the ranking is not found.
        info.CountryCode = "KR";
        info.RankName = name;
        info.TableName = table;
        // The rank requests send this key, so the client receives the ranking's name, not its
        // table name.
        info.IndateKey = name;
        return info;
    };
    // The PvP ranking has to stay last, because the flag below is set on the last element.
    RaceTableInfos = {ranking("account_overall_ranking", "ranking_overall"),
                      ranking("account_damage_race", "ranking_damage_race"),
                      ranking("account_pvp_ranking", "ranking_pvp")};
    // The PvP season hands out its rank rewards as posts.
    RaceTableInfos.back().isSeasonReward = true;
    // Entering the game scene loads another scene, and this object has to survive that.
    engine::Object::DontDestroyOnLoad(gameObject());
}

void BackEndServerManager::OnDestroy() {
    // A manager that is no longer the current one must not clear the reference to its successor.
    if (instance_.get() == this) instance_ = nullptr;
}

// With the stored value at 1, startup stops at the save-move panel; ButtonServerSaveCancleButton
// clears the value and resumes with InitializeServer.
void BackEndServerManager::Start() {
    if (engine::PlayerPrefs::GetInt("MoveServerSaveValue", 0) == 1) {
        ShowPanel(BackEndServerPanel::ServerSaveMove, true);
        return;
    }
    InitializeServer();
}

void BackEndServerManager::Update() {
    // The queue is run last, so work that the polls put into it can still run in the same frame.
    // The client is polled just after a successful initialization.
    if (isBackendInitialized && client) client->Poll();
    if (gameServices) gameServices->Poll();
    // The saved-game store answers through its own poll, on a later frame than the request.
    if (pollSavedGames) pollSavedGames();
    platform::MainThreadQueue::Instance().RunAll();
}

// Without an installed screen this does nothing, so the sign-in steps can call it freely.
void BackEndServerManager::ShowPanel(BackEndServerPanel panel, bool show) {
    if (BackEndServerScreen* panels = BackEndServerScreen::Installed()) panels->ShowPanel(panel, show);
}

void BackEndServerManager::ButtonServerSaveCancleButton() {
    // Written to the preferences before going on, so the next start does not stop at the panel
    // again.
    engine::PlayerPrefs::SetInt("MoveServerSaveValue", 0);
    engine::PlayerPrefs::Save();
    ShowPanel(BackEndServerPanel::ServerSaveMove, false);
    InitializeServer();
}

void BackEndServerManager::ButtonApplicationQuit() { engine::Application::Quit(); }

void BackEndServerManager::InitializeServer() {
    platform::BackendResult r;
    // A client that is already initialized is not initialized twice; a ready-made success takes
    // the place of its answer.
    if (client)
        r = client->IsInitialized() ? platform::BackendResult{true, "200", "", "", {}}
                                    : client->Initialize(clientOptions);
    if (r.IsSuccess()) {
        isBackendInitialized = true;
    } else {
        Log::Warning("초기화 실패 {}", client ? r.message : "no backend client");
        // A backend failure shows the offline panel but does not end startup: the game services
        // are still set up, and LoginStart hides the panel again when it tries to sign in.
        ShowPanel(BackEndServerPanel::OfflineServer, true);
    }
    // Game services that are already initialized lead straight to the game scene, without another
    // sign-in.
    if (gameServices && gameServices->IsInitialized()) {
        EnterGameScene();
        return;
    }
    Log::Debug("GPGS 설정 시작");
    InitializeGameServices();
}

// The game services answer on a later frame, never inside the call that asked.
void BackEndServerManager::InitializeGameServices() {
    bool ok = gameServices && gameServices->Initialize();
    // The queued work runs later, when the manager may be gone, so it holds a reference and tests
    // it first. Missing game services count as a failed initialization.
    engine::Ref<BackEndServerManager> self(this);
    platform::MainThreadQueue::Instance().Enqueue([self, ok] {
        if (!self) return;
        if (ok)
            self->OnGameServicesLoginSucceeded();
        else
            self->OnGameServicesLoginFailed();
    });
}

void BackEndServerManager::OnGameServicesLoginSucceeded() {
    Log::Debug("OnUserLoginSucceeeded");
    StartCoroutine(RetryLoginAfter(2.0));
}

// Allows three retries after the first attempt: the counter goes from 0 to 3, and the fourth
// failure shows the offline panel.
void BackEndServerManager::OnGameServicesLoginFailed() {
    if (gameServicesRetryCount > 2) {
        Log::Info("OnUserLoginFailed.");
        ShowPanel(BackEndServerPanel::OfflineServer, true);
        return;
    }
    Log::Info("GPGS 초기화 실패해서 재시도");
    ++gameServicesRetryCount;
    InitializeGameServices();
}

engine::Routine BackEndServerManager::RetryLoginAfter(double seconds) {
    co_await engine::WaitSeconds(seconds);
    LoginStart();
}

// The common restart point for failed token attempts. The counter lets it run eleven times, at
// counts 0 to 10; the next call shows the offline panel instead of trying forever.
void BackEndServerManager::LoginStart() {
    if (loginStartCount > 10) {
        ShowPanel(BackEndServerPanel::OfflineServer, true);
        return;
    }
    ShowPanel(BackEndServerPanel::OfflineServer, false);
    ++loginStartCount;
    GPGSLogin();
}

void BackEndServerManager::GPGSLogin() {
    Log::Debug("아직 로그인되지 않은 유저");
    if (gameServices && gameServices->IsAuthenticated()) {
        StartCoroutine(GPGSInitLogin());
        return;
    }
    // Missing game services take the same path as a refused sign-in, so the logging and the panel
    // stay in one place.
    if (!gameServices) {
        OnGameServicesAuthenticate(false, "no game services");
        return;
    }
    engine::Ref<BackEndServerManager> self(this);
    gameServices->Authenticate([self](bool success, const std::string& message) {
        if (self) self->OnGameServicesAuthenticate(success, message);
    });
}

void BackEndServerManager::OnGameServicesAuthenticate(bool success, const std::string& message) {
    StartCoroutine(GPGSAuthenticate(success, message));
}

// The flag says that the user is signed in, not that a token is there: it can be true with an
// empty token. TokenLoop retries in that case and starts the login over when the flag is false.
std::pair<bool, std::string> BackEndServerManager::GetTokens() const {
    if (gameServices && gameServices->IsAuthenticated()) {
        auto now = static_cast<int64_t>(engine::Clock::UtcNowSeconds());
        return {true, gameServices->GetIdToken(now)};
    }
    Log::Info("The game-services user is not signed in.");
    return {false, {}};
}

// The message is taken by value because a coroutine can outlive the caller's string; the copy
// lives in its frame.
engine::Routine BackEndServerManager::GPGSAuthenticate(bool success, std::string message) {
    if (!success) {
        Log::Info("실패이유 : {}", message);
        Log::Error("GPGS 로그인 실패");
        ShowPanel(BackEndServerPanel::OfflineServer, true);
        co_return;
    }
    if (!GetTokens().first) {
        co_await engine::WaitSeconds(3);
        LoginStart();
        co_return;
    }
    co_await TokenLoop("GPGS Authent 에러 코드 : ", "GPGS Authent 에러 메시지 : ");
}

engine::Routine BackEndServerManager::GPGSInitLogin() {
    Log::Debug("이미 로그인된 유저");
    co_await TokenLoop("GPGS 에러 코드 : ", "GPGS 에러 메시지 : ");
}

// Asks for a token up to five times, waiting one second after an empty one, then waits three more
// and restarts the login, about eight seconds in all. The two log texts are kept as bare pointers
// across the waits, so they must be long-lived, like the string literals passed here.
engine::Routine BackEndServerManager::TokenLoop(const char* errorCodeLog, const char* errorMessageLog) {
    int attempts = 0;
    do {
        auto [ok, token] = GetTokens();
        if (!ok) {
            co_await engine::WaitSeconds(3);
            LoginStart();
            co_return;
        }
        if (!token.empty()) {
            FederatedSignIn(token, errorCodeLog, errorMessageLog);
            co_return;
        }
        co_await engine::WaitSeconds(1);
        Log::Debug("{:%Y-%m-%d %H:%M:%S}", engine::Clock::UtcNow());
        ++attempts;
    } while (attempts < 5);
    co_await engine::WaitSeconds(3);
    LoginStart();
}

// Exchanges the token for a backend session. Without an initialized client no request is made, and
// the empty result is handled as a failure.
void BackEndServerManager::FederatedSignIn(const std::string& token, const char* errorCodeLog,
                                           const char* errorMessageLog) {
    platform::BackendResult r;
    if (client && client->IsInitialized()) r = client->SignInFederation(token, "google", "gpgs");
    if (r.IsSuccess()) {
        Log::Debug("GPGS 로그인 성공");
        EnterGameScene();
        return;
    }
    // Status 403 is kept apart because it can mean a blocked account, which gets the ban panel
    // with the error code as its text instead of the offline panel.
    if (r.statusCode != "403") {
        Log::Info("{}{}", errorCodeLog, r.errorCode);
        Log::Info("{}{}", errorMessageLog, r.message);
        // The sign-in proof carries the device's time: a proof refused for a clock far off names the clock, not
        // the network.
        if (r.statusCode == "401" && TellIfDeviceClockFarOff()) return;
        ShowPanel(BackEndServerPanel::OfflineServer, true);
        return;
    }
    if (r.message.find("blocked user") != std::string::npos) {
        if (BackEndServerScreen* panels = BackEndServerScreen::Installed()) panels->SetBanUserText(r.errorCode);
        ShowPanel(BackEndServerPanel::BanUser, true);
    }
}

void BackEndServerManager::CustomLogin() {
    if (CustomID.empty() || CustomPW.empty()) {
        Log::Info("No development account is set; the development sign-in is skipped.");
        return;
    }
    if (!client) return;
    platform::BackendResult r = client->CustomSignIn(CustomID, CustomPW);
    if (!r.IsSuccess()) {
        // A 403 ends here, so a blocked account is not followed by a sign-up. Other failures are
        // taken as an account that may not exist yet: it is created, and a successful sign-up
        // enters the game without a second sign-in.
        if (r.statusCode == "403") {
            if (r.message.find("blocked user") != std::string::npos) {
                if (BackEndServerScreen* panels = BackEndServerScreen::Installed()) panels->SetBanUserText(r.errorCode);
                ShowPanel(BackEndServerPanel::BanUser, true);
            }
            return;
        }
        if (!client->CustomSignUp(CustomID, CustomPW).IsSuccess()) {
            ShowPanel(BackEndServerPanel::OfflineServer, true);
            return;
        }
        Log::Debug("개발 로그인 성공");
    }
    EnterGameScene();
}

// A failure is just logged, with no panel and no retry. The callback holds a reference because the
// manager may be gone when the answer arrives.
void BackEndServerManager::LoginWithStoredToken() {
    if (!client) return;
    engine::Ref<BackEndServerManager> self(this);
    client->EnqueueSignInWithStoredToken([self](const platform::BackendResult& r) {
        if (!r.IsSuccess()) {
            Log::Info("자동 로그인 실패 - {}", r.ToString());
            return;
        }
        Log::Debug("자동 로그인 성공");
        if (self) self->EnterGameScene();
    });
}

void BackEndServerManager::EnterGameScene() {
    // Several sign-in paths end here; the flag keeps a second one from loading the scene again.
    if (isGameSceneLoading) return;
    isGameSceneLoading = true;
    engine::SceneManager::LoadScene(InGameSceneName);
}

// An empty string means success; otherwise the error code is returned, or the status code if there
// is none. An answer without a nickname is still a success and leaves MyNickName unchanged.
std::string BackEndServerManager::GetUserInfo() {
    if (!client) return "NoClient";
    platform::BackendResult r = client->GetUserInfo();
    if (!r.IsSuccess()) {
        Log::Info("[X]유저 정보 가져오기 실패 - {}", r.ToString());
        return r.errorCode.empty() ? r.statusCode : r.errorCode;
    }
    const nlohmann::json& j = r.json;
    if (j.is_object() && j.contains("row") && j["row"].is_object()) {
        auto it = j["row"].find("nickname");
        if (it != j["row"].end() && it->is_string()) MyNickName = it->get<std::string>();
    }
    return "";
}

int BackEndServerManager::DuplicateNickNameCheck(const std::string& nickName) {
    if (!client) return -1;
    platform::BackendResult r = client->CheckNicknameDuplication(nickName);
    if (r.IsSuccess()) return 0;
    int code = r.StatusNumber();
    // 0 already means that the name is free, so a failure without a status number is returned as
    // -1.
    return code == 0 ? -1 : code;
}

bool BackEndServerManager::UpdateNickname(const std::string& nickName) {
    if (!client) return false;
    platform::BackendResult r = client->UpdateNickname(nickName);
    if (!r.IsSuccess()) {
        Log::Info("닉네임 변경 실패 - {}", r.ToString());
        return false;
    }
    // Changed after the backend has accepted the name, so a refused name leaves the old one in
    // place.
    MyNickName = nickName;
    return true;
}

std::string BackEndServerManager::GetMyCountryCode(int) const { return "KR"; }

void BackEndServerManager::Logout() {
    if (!client) return;
    platform::BackendResult r = client->Logout();
    if (!r.IsSuccess()) {
        Log::Info("로그아웃 실패 - {}", r.errorCode);
        return;
    }
    // The application quits one second after a successful logout; a failed one leaves the game
    // running.
    StartCoroutine(QuitAfterDelay());
    Log::Debug("로그 아웃 성공");
}

engine::Routine BackEndServerManager::QuitAfterDelay() {
    co_await engine::WaitSeconds(1);
    engine::Application::Quit();
}

}  // namespace game
