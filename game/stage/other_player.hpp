#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/core/player/player.hpp"
#include "game/stage/chat_player_info.hpp"

namespace engine {
class GameObject;
class GameObjectTemplate;
}  // namespace engine

namespace game {

struct BackEndPlayerStatus;

// Another user's character shown in this game: a chat player walking to the positions its owner reports, or a
// status player built from a backend snapshot (the PvP opponent). Its stats come from what was received.
class OtherPlayer : public Player {
public:
    static constexpr float warpPartyDistance = 25.0f;
    static constexpr double reviveTimePerSyncTime = 360.0;
    static constexpr size_t nameUnits = 6;

    std::string playerName;
    int32_t otherPlayerLevel = 1;
    double otherPlayerDamage = 0;
    float otherPlayerSpeed = 0;
    std::vector<engine::Ref<engine::GameObject>> obj_renders;
    double otherPlayerHealthMax = 0;
    double otherPlayerHealthRecovery = 0;
    float otherPlayerCriticalProb = 0;
    float otherPlayerCooldownPercent = 0;
    double chatPlayerExpireTime = 0;
    engine::Vector2 movePoint;
    int32_t otherPlayerCostumeLevel = 1;
    int32_t MonsterSlot1_IntKey = -1;
    int32_t MonsterSlot1_Level = 1;
    int32_t MonsterSlot2_IntKey = -1;
    int32_t MonsterSlot2_Level = 1;
    bool autoMode = false;
    bool isLocalParty = false;
    StageType mapType = StageType::stage;
    std::string cachedUserIndate;
    bool isChatPlayer = false;

    void InitializeChatPlayer(const ChatPlayerInfo& info, StageType type);
    void InitializeOtherPlayer(const std::string& name, const BackEndPlayerStatus& status, StageType type,
                               engine::Vector2 position);
    void SetOtherPlayerDamage(double damage, float speed);
    void RefreshDamage(double damage, float speed) { SetOtherPlayerDamage(damage, speed); }
    void SetBackEndPlayerStatus(const BackEndPlayerStatus& status);
    void SetAttachCosutme_OtherPlayer(int32_t costumeIndex, int32_t costumeLevel);
    void SetAttachSummonSlot_ChatPlayer(int32_t monsterKey, int32_t level, int32_t slot);
    void SetOtherPlayerMovePoint(engine::Vector2 position);
    void ResetReviveChatPlayerTime();
    void InviteLocalParty();
    void KickLocalParty();
    bool EqualsPlayer(const std::string& nickname) const { return playerName == nickname; }
    std::string GetUserIndate();
    ChatPlayerInfo GetChatPlayerInfo() const;
    bool IsWarpPositionPartyPlayer(engine::Vector2 a, engine::Vector2 b) const;
    void SetAutoMode(bool on) { autoMode = on; }
    void RefreshLevel(int32_t value) { otherPlayerLevel = value; }
    // Summon slots from a status snapshot's (index, level) pairs; unknown monsters are skipped.
    void SetSummonsFromStatus(const std::vector<std::pair<int32_t, int32_t>>& slots);
    void RefreshNameOverlayColor();

    // Player and entity operations this character answers for itself.
    EntityKind Kind() const override { return EntityKind::OtherPlayer; }
    void Start() override;
    void RefreshPlayerInside() override;
    void UpdateNameOverlay() override;
    void OnDeath() override;
    void OnHit(Entity* attacker) override;
    void DestroyObject() override;
    void OnDestroy() override;
    bool IsLocalPlayerParty() const override { return isLocalParty; }
    bool IsLocalPlayerTeam() const override;
    bool IsLocalPlayer() const override { return false; }
    // The minimap's dots of this player and its summons take the party's colour.
    void RefreshMinimapColors();
    const std::string& GetName() const override { return playerName; }
    bool IsAutoMode() const override;
    engine::Vector3 GetAutoCenter() const override { return {movePoint.x, movePoint.y, 0}; }
    double HealthMax() override;
    double HealthRecovery() const override { return otherPlayerHealthRecovery; }
    double Damage() const override;
    float CooldownPercent() const override { return otherPlayerCooldownPercent; }
    double Damage_NonBuff() const override { return otherPlayerDamage; }
    double HealthMaxPercent_NonBuff() const override { return 1; }
    float MoveSpeed_NonBuff() const override { return otherPlayerSpeed; }
    double HealthMax_OnlyHealth() const override;
    float CriticalProb_NonBuff() const override { return otherPlayerCriticalProb; }

private:
    void SetShown(bool shown);
    bool kickedOnDestroy_ = false;
};

// The template of the other players' characters, with their component registered for it; null when it is missing.
const engine::GameObjectTemplate* LoadOtherPlayerTemplate();

}  // namespace game
