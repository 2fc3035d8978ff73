#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/backend/ranking_records.hpp"
#include "game/core/map/stage_link.hpp"
#include "game/data/portal_info.hpp"
#include "game/data/stage_type.hpp"
#include "game/dungeons/tables/scriptable_dungeon_kinds.hpp"
#include "game/stage/chat_player_info.hpp"

namespace game {

class Entity;
class Monster;
class OtherPlayer;
class Player;
struct StageFieldInfo;
}  // namespace game
namespace protocol::realtime {
struct ChattSyncInfo;
}
namespace game {

// Knows in which kind of stage the local player is (the open world, a field map or a dungeon), moves the player
// between them, loads a field's portals and spawns on entry, runs the dungeons' clocks and scores, and answers
// the stage-kind queries the rest of the game asks many times a frame.
class StageManager : public engine::Component {
public:
    static constexpr const char* monsterPath = "Entities/Monsters/";
    static constexpr int32_t damageRaceStageIndex = 10001;
    static constexpr double damageRaceTime = 63;
    static constexpr int32_t damageRaceMaxFloor = 999;
    static constexpr int32_t damageRaceFloorRate = 1000;
    static constexpr int32_t damageRaceMaxDamagePercent = 999;
    static constexpr const char* otherPlayerPath = "Entities/OtherPlayer/OtherPlayer";
    static constexpr double pvpTime = 25;
    static constexpr int32_t pvpStageIndex = 10002;
    static constexpr double pvpDamageRate = 1.0;
    static constexpr double pvpHealthRate = 10.0;
    static constexpr double pvpSummonAddDamageRate = 1.0;
    static constexpr double pvpHealthRecovery = 0.05;
    static constexpr float pvpStartSkillCoolTime = 0.0f;
    static constexpr int32_t summonStageIndex = 10003;
    static constexpr double summonTime = 60;
    static constexpr int32_t trainerStageIndex = 10004;
    static constexpr double trainerTime = 120;
    // Where the PvP opponent enters: inside the PvP room, across from the player's start.
    static constexpr engine::Vector2 pvpSpawnPosition{1015.5f, 9.5f};

    int32_t stageIndex = 0;
    StageType currentStageType = StageType::stage;
    bool dropSummonStoneField = false;
    bool useChatPlayerField = false;
    std::chrono::system_clock::time_point stageStartTime{};
    double localPlayerDamage = 0;

    std::optional<std::vector<RaceOpponentInfo>> damageRaceRankers;
    double damageRaceFloorDamage = 0;
    double damageRaceFloorHealth = 0;
    double damageRaceTotalDamage = 0;
    int32_t dungeonFloor = 0;
    std::vector<engine::Ref<Monster>> dungeonMonsters;
    double dungeonMonsterHealthMax = 0;
    int32_t dungeonMonsterKillCount = 0;
    // Other people's characters the stage shows (the PvP opponent), and those met through chat by name.
    std::vector<engine::Ref<Player>> otherPlayers;
    std::map<std::string, engine::Ref<OtherPlayer>> chatPlayers;

    // Other players met through chat synchronisation: the records heard, who waits to be spawned, who is shown.
    static constexpr size_t chatMaxCachedPlayer = 200;
    static constexpr double chatPlayerCacheTime = 370;
    static constexpr double chatPlayerCacheSweepTime = 3;
    static constexpr double chatChunkSweepTime = 1;
    static constexpr double chatChunkKeepTime = 10;
    std::map<std::string, ChatPlayerInfo> cachedChatPlayerInfos;
    std::map<int32_t, std::set<std::string>> chunkChatPlayerNames;
    std::map<int32_t, double> leftChunkExpiry;
    std::set<std::string> pendingChatPlayers;
    std::set<std::string> activeChatPlayers;
    bool chatPlayerSpawnedThisFrame = false;
    double nextCacheSweepTime = 0;
    double nextChunkSweepTime = 0;
    // Set once the running dungeon has been ended, so that its clock and deaths end it only once.
    bool dungeonEnded = false;

    // The manager of the loaded world; without one, a new object carrying a fresh manager is made.
    static StageManager& Instance();
    static bool IsInstance();
    static void ResetForTests();
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    bool IsStageMode() const { return currentStageType == StageType::stage; }
    bool IsFieldMode() const { return currentStageType == StageType::field; }
    bool IsDefaultMode() const { return IsDefaultMode(currentStageType); }
    static bool IsDefaultMode(StageType t) { return StageLink::IsDefaultMode(t); }
    bool IsPvpMode() const { return currentStageType == StageType::pvp; }
    bool IsDamageRaceMode() const { return currentStageType == StageType::damage_race; }
    bool IsAutoModeStage() const { return IsAutoModeStage(currentStageType); }
    static bool IsAutoModeStage(StageType t) { return StageLink::IsAutoModeStage(t); }
    bool EnableUseChatPlayer() const { return currentStageType == StageType::stage || useChatPlayerField; }

    void Initialize() {}
    // Each entry answers whether it moved the local player.
    bool EnterStageField(engine::Vector3 position, bool force);
    bool EnterDefaultField(int32_t fieldKey, bool force, bool showMessage);
    bool EnterDefaultField(const StageFieldInfo& field, bool force, bool showMessage);
    bool EnableEnterDefaultField(int32_t fieldKey, bool force, bool showMessage);
    bool UseDefaultPortal(const PortalInfo& portal);

    void OnDeath(Entity* entity);

    // Other players met through chat synchronisation (stage_manager_chat_players.cpp).
    void AddChatPlayer(const std::string& nickname, const protocol::realtime::ChattSyncInfo& message);
    void ChangeLightChunk_ChatPlayer(const std::vector<int32_t>& newChunks, const std::vector<int32_t>& oldChunks,
                                     bool force);
    void SpawnChatPlayer();
    void UpdateChatPlayerCache();
    void ShowChatPlayerSpeechBubble(const std::string& nickname, const std::string& text);
    bool ActiveChatPlayerEntity(const std::string& nickname, bool active);
    OtherPlayer* AddChatOtherPlayerEntity(const ChatPlayerInfo& record);
    void RemoveChatOtherPlayerEntity(OtherPlayer* player);
    void TryRemoveKickPartyMember(OtherPlayer* player);
    void ClearChatPlayer();
    ChatPlayerInfo* SetCachedChatPlayerInfos(const std::string& nickname,
                                             const protocol::realtime::ChattSyncInfo& message, engine::Vector2 position,
                                             int32_t chunk);
    ChatPlayerInfo* TryGetCachedChatPlayerInfos(const std::string& nickname);
    // Gives back the nickname's place among the shown players when its object goes.
    void ReleaseChatPlayerName(const std::string& nickname, const OtherPlayer* player);
    // Whether a sync record may be applied at all: finite coordinates inside the world, a sane speed, damage and level.
    static bool IsValidChatPlayerMessage(const protocol::realtime::ChattSyncInfo& message);

    // Dungeon runs.
    bool StartDamageRaceDungeon(const std::vector<RaceOpponentInfo>* rankers);
    // The opponent comes from its status record as the server gave it; null when there is none.
    bool StartPvp(const std::string& nickname, const std::string* opponentStatus);
    bool StartSummonDungeon(int32_t floor);
    bool StartTrainerDungeon(int32_t floor);
    void EndDamageRaceDungeon();
    void EndPvp(DungeonResult result);
    void EndSummonDungeon(bool won);
    void EndTrainerDungeon(bool won);
    void OnDeathSummon(Entity* entity);
    void OnDeathTrainer(Entity* entity);
    void OnDeathPvp(Entity* entity);
    void AddDungeonMonster(Monster* monster);
    void RefreshDungeonMonsterHealth();
    void ReviveRaidMonster(Monster* monster);
    void AddDamageRaceMonsterDamage(double damage);
    void AddLocalPlayerDamage(Entity* dealer, double damage);
    static int64_t GetDamageRaceScore(int32_t floor, double remaining, double floorHealth);
    static int64_t GetDamageRaceScore(double totalDamage, int32_t& floor, double& remaining, double& floorHealth);
    int64_t GetCurrentDamageRaceScore() const;
    int32_t GetDamageRaceIngameRankIndex(int64_t score) const;
    float GetPvpHealthRate(bool localSide) const;
    int32_t GetDungeonFloor() const { return dungeonFloor; }
    double GetCurrentDamageRaceTotalDamage() const { return damageRaceTotalDamage; }
    double damageRaceMonsterHealth() const;

private:
    void TrySpawnChatPlayer(const ChatPlayerInfo& record);
    void RefreshChatPlayer(OtherPlayer& player, const protocol::realtime::ChattSyncInfo& message);
    void SetStage(int32_t index, StageType type);
    void ClearStageSpawnObjects(int32_t index);
    void LoadFieldMap(const StageFieldInfo* field, StageType type);
    bool EnterField(const StageFieldInfo& field, bool force);
    bool StartDungeon(int32_t key, const std::optional<StageFieldInfo>& field);
    // Seconds left of a dungeon of that limit.
    double RemainingSeconds(double limit) const;
    void CheckDungeonTime();
    // Marks the run ended and takes the player home: a refused move is forced, and a home off the stage map
    // gives way to the default position.
    void ReturnHome();
    void OnDeathDungeon(Entity* entity, bool summon);
    // The opponent's character from the status record the service keeps; null (logged) when none can be made.
    OtherPlayer* CreatePvpOpponent(const std::string& nickname, const std::string& statusText);
    void DestroyOtherPlayers();
};

}  // namespace game
