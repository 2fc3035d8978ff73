#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/damaged_file.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "game/backend/ranking_records.hpp"
#include "game/backend/server_event_cache.hpp"
#include "game/core/screens/back_end_server_screen.hpp"
#include "game/data/character_records.hpp"
#include "platform/backend/backend_client.hpp"

namespace platform {
class PlatformIdentity;
}  // namespace platform

namespace game {

// The one link to the game's backend service: sign-in through the game services and then the service, the
// account calls, the version check and device certification, the server clock and the operators' event
// switches, and the server copy's records of the account's characters. It lives in the sign-in scene and
// survives scene loads. Service calls answer before they return.
void ResetConnectProbeForTests();

class BackEndServerManager : public engine::Component {
public:
    using LocalTime = std::chrono::system_clock::time_point;

    // The game information row of the service.
    struct GameInfo {
        std::string Version;
        std::string NoticeKo;
        std::string NoticeEn;
        int32_t PlayLock = 0;
    };
    // The certification row's body.
    struct SaveDataInfo {
        std::string guid;
        bool ban = false;
        std::string banMessage;
    };

    static constexpr const char* serverInfoRowInDate = "2021-12-29T06:04:29.681Z";
    static constexpr const char* InGameSceneName = "InGame";

    static BackEndServerManager* instance();
    static void ResetForTests();

    // What the link talks through; set by whoever builds the sign-in scene, before its first frame.
    platform::BackendClient* client = nullptr;
    platform::BackendClientOptions clientOptions;
    platform::PlatformIdentity* gameServices = nullptr;
    // The save's saved-game store answers through its own poll, which the save installs here to run on this
    // frame (the save stands above the service's link).
    static inline void (*pollSavedGames)() = nullptr;
    // The game's files found damaged before the sign-in (settings, the service's files), to be told the player.
    std::vector<engine::DamagedFile> localDamage;
    // Those and the game-services profile's, each handed out once.
    std::vector<engine::DamagedFile> TakeLocalDamage();
    // Whether a damaged file could not be made again, or the disk kept a file from being used: either stops the
    // sign-in.
    bool HasLocalDamageThatStops() const;
    std::vector<engine::DamagedFile> AllLocalDamage() const;

    bool isBackendInitialized = false;
    int loginStartCount = 0;
    int gameServicesRetryCount = 0;
    size_t gameServicesDamageTaken = 0;
    bool isGameSceneLoading = false;
    // The development account; empty unless the developer settings give one.
    std::string CustomID;
    std::string CustomPW;
    std::string MyNickName;

    // The server copy of the account's characters (filled by the start-up screens).
    std::optional<std::vector<CharacterIndateData>> CharacterIndateDatas;
    std::optional<CharacterIndateData> IndateDatas;
    std::optional<ServerCharacterInfo> characterInfo;
    std::map<std::string, RankRowKey> indate_RaceRanking;
    std::vector<RaceTableKeyInfo> RaceTableInfos;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Buttons.
    void ButtonServerSaveCancleButton();
    void ButtonApplicationQuit();

    void LoginStart();
    void CustomLogin();
    void LoginWithStoredToken();
    void AppleLogin() {}

    // Account calls.
    std::string GetUserInfo();
    int DuplicateNickNameCheck(const std::string& nickName);
    bool UpdateNickname(const std::string& nickName);
    const std::string& GetNickName() const { return MyNickName; }
    std::string GetMyCountryCode(int ignored) const;
    void Logout();

    // Version check and device certification.
    static void VersionCheck(const std::function<void(bool, const GameInfo*)>& callback);
    static std::optional<std::string> GameInfoJsonLoad();
    static void LoadData(const std::function<void(bool, const std::string*)>& callback);
    static void SaveData(const std::function<void(bool, const std::string&)>& callback);
    static void CertifyVersionCheck();
    static bool GetIsServerConnect(const std::string& logTable, const std::string& key, const std::string& value);
    void DeleteCharacterIndateDatas(const std::string& nickName);
    static std::string certyIndate;
    static std::string certyString;

    // Server clock.
    static LocalTime BackEndTime;
    static double backEndTimeRealtime;
    static bool bLoadServerTime;
    // The clock check has ended the session; `clockQuitSaving` while its save runs.
    static bool clockQuitRequested;
    static bool clockQuitSaving;
    static LocalTime ServerBackEndTime();
    static LocalTime ServerUtcTime();
    static LocalTime GetBackServerUtcTime();
    // The service's clock once it has been read (the device's before): the clock of everything counted over time.
    static LocalTime ServerUtcNow();
    // Whole minutes since 2021 on that clock: the offline reward's span and the saves' minute stamps, so a device
    // clock moved away from the service's gains no span.
    static int32_t ServerMinutesSince2021();
    // Today on that clock, as days since 1970: the reward day (turning at 03:00 UTC) of the daily reward and the
    // dungeon plays, and the UTC day of the season pass; a device clock moved either way changes neither.
    static int32_t ServerRewardDay();
    static int32_t ServerUtcDay();
    // False when the device clock is too far from the server's. The first such answer keeps the progress played
    // with one save, then tells the player the clock is off and ends the game; later ones are quiet.
    static bool CheckTime();
    // After a refused sign-in: true (and the player told) when the service answers with a time far from the
    // device's, whose sign-in proof is then out of date, rather than being out of reach.
    static bool TellIfDeviceClockFarOff();
    static void ResetStaticMember();

    // Server events.
    static std::vector<ServerEventInfo> SeverEventList;
    static LocalTime lastEventListTime;
    static ServerEventCache EventCache;
    static void GetEventList();
    static void ServerEventCacheSet();
    // The rebuild with one reading of the server clock (as UTC+9 wall-clock time) for every range.
    static void ServerEventCacheSet(LocalTime koreanNow);
    static void ServerEventCacheClear() { EventCache.Clear(); }

    double GetEventGoldDrop() const { return EventCache.goldDropRate; }
    double GetEventPlayerExp() const { return EventCache.playerExpRate; }
    bool GetEventSyncOff() const { return EventCache.syncOff == 1; }
    double GetEventSyncTime() const { return EventCache.syncTime; }
    bool GetEventPropItemOff() const { return EventCache.propItemOff == 1; }
    bool GetEventDailyRewardOff() const { return EventCache.dailyRewardOff == 1; }
    bool GetEventAutoServerSaveOff() const { return EventCache.autoServerSaveOff == 1; }
    bool GetEventOfflineRewardOff() const { return EventCache.offlineRewardOff == 1; }
    bool GetEventCraftOff() const { return EventCache.craftOff == 1; }
    bool GetEventPedlarOff() const { return EventCache.pedlarOff == 1; }
    int GetEventChatMaxActivePlayer() const {
        return EventCache.chatMaxActivePlayer >= 1 ? EventCache.chatMaxActivePlayer : 50;
    }
    bool GetEventSpecialMonsterOff() const { return EventCache.specialMonsterOff == 1; }
    bool GetEventPostLevelRewardOff() const { return EventCache.postLevelRewardOff == 1; }
    int GetEventChatMaxSpawnPlayer() const {
        return EventCache.chatMaxSpawnPlayer >= 1 ? EventCache.chatMaxSpawnPlayer : 200;
    }
    bool GetEventQuestLock() const { return EventCache.questLock == 1; }
    bool GetEventPartyPopupLock() const { return EventCache.partyPopupLock == 1; }
    int GetDungeonAddCount(int dungeonIndex) const;
    bool GetDungeonLock(int dungeonIndex) const;
    bool GetDungeonUnlock(int dungeonIndex) const;

    // Rankings, looked up by the name callers use among the "KR" records; the own rank and the top list are kept
    // three minutes per ranking.
    RaceTableKeyInfo* FindRaceTable(const std::string& rankName);
    std::pair<int32_t, int64_t> GetMyRaceRanking(const std::string& rankName);
    // None when the ranking is not registered.
    const std::vector<RankEntry>* GetRaceRankingList(const std::string& rankName);
    std::optional<RankListResult> GetMyRankingList(const std::string& rankName, int gap);
    int GetMyRaceRankingTotalUserCount(const std::string& rankName);
    std::optional<RankPercentInfo> GetMyRaceRankingPercent(const std::string& rankName);

    // PvP and damage-race matchmaking.
    std::vector<PvpRankScore> pvpRankDatas;
    PvpMatchResult PVPMatchMaking(const std::string& rankName, int gap);
    void PVPRankingSave(const std::string& rankName, bool win);
    GapMatchResult GapPVPMatchMaking(const std::string& rankName, int gap);
    void GapPVPRankingSave(const std::string& rankName, int64_t score);
    bool IsMyRankEntry(const RankEntry& entry) const { return entry.nickName == MyNickName; }

    // Guilds. The player's own guild, none until loaded.
    std::shared_ptr<GuildInfo> MyGuildInfo;
    void GetMyGuildInfo();
    std::shared_ptr<GuildInfo> GetOtherGuildInfo(const std::string& guildInDate);
    static GuildInfo GuildInfoGet(const nlohmann::json& guild);
    static std::optional<GuildInfo> GuildInfoGetRandom(const nlohmann::json& row);
    std::optional<std::vector<GuildUserInfo>> GuildMemberDataGet(const std::string& guildInDate);
    bool CreateGuild(const std::string& guildName);

    // The client the static operations use: that of the live manager, or none.
    static platform::BackendClient* Client();
    // Ends the application as the link's own decision: the local player is saved first.
    static void QuitApplication();

private:
    // The service's time now as it answers it, or none.
    static std::optional<LocalTime> ReadServerUtcTime();
    // Names the device clock's gap from the service's on the screen that ends the game, or ends it at once.
    static void TellDeviceClockFarOff(std::chrono::seconds gap);
    void InitializeServer();
    void InitializeGameServices();
    void OnGameServicesLoginSucceeded();
    void OnGameServicesLoginFailed();
    void GPGSLogin();
    void OnGameServicesAuthenticate(bool success, const std::string& message);
    std::pair<bool, std::string> GetTokens() const;
    engine::Routine GPGSAuthenticate(bool success, std::string message);
    engine::Routine GPGSInitLogin();
    engine::Routine TokenLoop(const char* errorCodeLog, const char* errorMessageLog);
    engine::Routine RetryLoginAfter(double seconds);
    engine::Routine QuitAfterDelay();
    void FederatedSignIn(const std::string& token, const char* errorCodeLog, const char* errorMessageLog);
    void EnterGameScene();
    void ShowPanel(BackEndServerPanel panel, bool show);

    static engine::Ref<BackEndServerManager> instance_;
    bool loginDelayPending_ = false;
    double loginDelayAt_ = 0;
};

}  // namespace game
