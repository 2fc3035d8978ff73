#pragma once

#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/core/entity/entity.hpp"
#include "game/stage/stage_type.hpp"

namespace game {

class Player;
class UCE_Area_MobSpawner;
struct CustomMonsterInfo;
struct MonsterInfo;

// Stand-ins for the monster and summon actors and the owned-monster records until monsters land: enough for the
// player record and the actor rules that tell monsters and summons apart.
class Monster : public Entity {
public:
    // `Enable` keeps the monster's name shown.
    enum class NameOverlayState : int32_t { Disable = 0, WaitDisable = 1, Enable = 2 };
    NameOverlayState nameOverlayState = NameOverlayState::Disable;
    bool isBoss = false;
    float scaleRate = 1.0f;
    int64_t rewardExperience = 0;
    // Kill rewards handed out, and to whom last.
    int deathRewards = 0;
    Player* lastRewardedKiller = nullptr;
    void OnDeathReward(Player* killer) {
        ++deathRewards;
        lastRewardedKiller = killer;
    }
    EntityState UpdateState() override { return _state; }
    // Revives on its time through its spawner.
    void UpdateControl() override;
    void Initalize() override;

    // What a spawner sets up: the definition, the custom record, how strong, how soon it returns and for which
    // stage kind.
    engine::Ref<UCE_Area_MobSpawner> parentSpawner;
    const MonsterInfo* monsterInfo = nullptr;
    const CustomMonsterInfo* customMonsterInfo = nullptr;
    float strengthRate = 1.0f;
    float respawnTime = 0;
    bool noRespawn = false;
    StageType monsterType = StageType::stage;
    double reviveTime = 0;
    int initCount = 0;
    void InitStatus(const MonsterInfo& info, const CustomMonsterInfo& custom, float rate, float secondRate,
                    bool noRespawn_, StageType type, engine::Vector2 position);
    bool CompareCustomMonster(int32_t key) const;
    void SetBaseHealth(double health) {
        baseHealthMax = health;
        Health = HealthMax();
    }
    // Reports the death and sets the revival time.
    void OnDeath() override;
    bool Revive() override;

protected:
    float AnchorScaleRate() const override { return scaleRate; }
};

class Summon : public Entity {
public:
    engine::Ref<Player> owner;
    const MonsterInfo* monsterInfo = nullptr;

    EntityState UpdateState() override { return _state; }
    void UpdateControl() override {}
    void Initalize() override;
    // Whether the owner is the local player.
    bool IsLocalPlayer() const override;
    // A summon takes its owner's side; without an owner it sides with nobody.
    bool IsLocalPlayerTeam() const override;
    bool IsLocalPlayerParty() const override;
    int32_t GetIntKey() const;
    void ResetSummonSkills(int32_t skillLevel) {
        lastSkillLevel = skillLevel;
        ++skillResets;
    }
    void SetSummonLevel(int32_t newLevel) { level = newLevel; }
    int32_t lastSkillLevel = 0;
    int skillResets = 0;

protected:
    bool SkipsMinimap() const override { return true; }
};

struct SummonSlot {
    int32_t intKey = 0;
    int32_t amount = 0;
    int32_t level = 0;
    int64_t exp = 0;
    int32_t itemAmount = 0;
    int32_t advance = 0;

    // Adds experience and levels up to the owner's summon level cap; true when a level was gained. With catchUp
    // a summon far below the player's level gains more.
    bool AddExperience(Player& owner, int64_t experience, int32_t playerLevel, int32_t sourceLevel, bool catchUp);
};

struct AttachSummonSlot {
    int32_t SlotIndex = 0;
    int32_t Value = 0;
    double CooldownEnd = 0;
};

}  // namespace game
