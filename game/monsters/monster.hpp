#pragma once

#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/core/entity/entity.hpp"
#include "game/data/stage_type.hpp"

namespace engine {
class GameObject;
}

namespace game {

class AggroArea;
class Player;
struct CustomMonsterInfo;
struct MonsterInfo;

// The hostile actor of the world: a copy of the monster template set up from a definition and a custom
// definition. It wanders around where it was placed, fights what its aggro area gives it, gives its kill
// rewards and comes back through its spawner after a while.
class Monster : public Entity {
public:
    static constexpr const char* summonStoneEffectPath = "Effects/SummonStoneEffect";
    static constexpr double skillAfterDelay = 1.0;
    static constexpr float followDistance = 13.0f;
    static constexpr float AllSkillModeDuration = 3.0f;
    static constexpr float SpeechIntervalMin = 25.0f;
    static constexpr float SpeechIntervalMax = 35.0f;

    // `Enable` shows the monster's name once; the next late step hides it again.
    enum class NameOverlayState : int32_t { Disable = 0, WaitDisable = 1, Enable = 2 };

    DungeonType dungeonType = DungeonType::None;
    bool isBoss = false;
    float moveProbability = 0.1f;
    float moveDistance = 3.0f;
    bool useFollowDistance = true;
    float scaleRate = 1.0f;
    engine::Ref<engine::GameObject> CharacterLoopEffect;
    // The spawner that placed the monster; it answers `MonsterRespawner`.
    engine::Ref<engine::Component> parentSpawner;
    float moveSpeedRate = 1.0f;
    const MonsterInfo* monsterInfo = nullptr;
    const CustomMonsterInfo* customMonsterInfo = nullptr;
    float allSkillTime = 0;
    float speechInterval = 30.0f;
    float speechElapsed = 0;
    NameOverlayState nameOverlayState = NameOverlayState::Disable;
    bool respawn = true;
    float respawnTime = 20.0f;
    double respawnTimeEnd = 0;
    engine::Vector2 startPosition;
    int64_t rewardExperience = 0;
    engine::Ref<AggroArea> aggroArea;

    void VisitFields(engine::FieldVisitor& v) override;

    // Set-up by a spawner or a dungeon: level, skills, stats, respawn and the place to stand.
    void InitStatus(const MonsterInfo& info, const CustomMonsterInfo& custom, float statMultiplier,
                    float respawnSeconds, bool noRespawn, StageType stageType, engine::Vector2 position);
    void SetMonsterStatus(const MonsterInfo& info, const CustomMonsterInfo& custom, float statMultiplier);
    static double GetMonsterAttack(int32_t level, int32_t grade, float customRate, float definitionRate,
                                   float multiplier);
    static double GetMonsterHealth(int32_t level, int32_t grade, float customRate, float definitionRate,
                                   float multiplier);
    void InitSkills(const MonsterInfo& info, const CustomMonsterInfo& custom);
    void SetBaseHealth(double health);
    const MonsterInfo* GetMonsterInfo() const { return monsterInfo; }
    int32_t GetIntKey() const;
    int32_t GetCustomGrade() const;
    bool CompareCustomMonster(int32_t key) const;
    void PlaySummonStoneEffect();
    void SetActiveNameOverlay(bool show);
    // The loot of a kill by that player: only for ordinary monsters of the open world killed by the local player.
    virtual void OnDeathReward(Player* killer);
    void GiveDeathRewards(Player& killer);

    // Entity operations.
    EntityKind Kind() const override { return EntityKind::Monster; }
    bool IsBoss() const override { return isBoss; }
    bool EventDied() override { return Health <= 0; }
    void Initalize() override;
    void FrameLateUpdate() override;
    EntityState UpdateState() override;
    void UpdateControl() override { PreUpdateState(); }
    void UpdateNameOverlay() override;
    void OnDeath() override;
    bool Revive() override;
    void InitializeFromMonster(const MonsterInfo& info, engine::Vector2 position) override;
    const std::string& GetName() const override;
    void RelabelName() override;
    void SetBattleMode(BattleModeType mode, bool force) override;
    void OnSkillCastFinished(SkillSlot&) override;
    float MoveSpeed() const override;
    void SetDeadAutoTargetEntity(Entity* dead) override;

    // The state machine (monster_behaviour.cpp).
    int32_t ChooseSkill(bool onlyInRange);
    bool EventTargetTooFarToFollow() const;
    bool EventRespawnTimeElapsed() const;
    // Collider on while idle, off once dead.
    void PreUpdateState();

protected:
    float AnchorScaleRate() const override { return scaleRate; }

private:
    EntityState UpdateStateIdle();
    EntityState UpdateStateMoving();
    EntityState UpdateStateCasting();
    EntityState UpdateStateDead();
    // The death check at the start of every living step; true when the monster has just died.
    bool CheckDied(bool stopAgent);
    void UpdateChatter();
    void DropTypeContents(Player& killer);
    void DropCustomItems(Player& killer);
    void DropSummonAndCard(Player& killer);
    void DropMonsterPortal(Player& killer);

    mutable std::string shownName_;
};

}  // namespace game
