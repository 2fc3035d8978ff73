/*
 * Models a monster that fights for a player. UpdateState passes control to the idle, moving or
 * casting handler, and the distances and flags kept here steer what those do: past followDistance
 * the summon walks back when it has nothing to fight, past maxFollowDistance it warps. A walk
 * order waits in hasPendingForcedMove and forcedMoveDestination until the idle handler takes it up
 * and turns it into isForcedMoving. Stats, name and health are overrides of the Entity interface,
 * so code that holds an Entity needs no special case to read them.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/core/entity/entity.hpp"

namespace game {

class AutoSelectTarget;
class Player;
struct MonsterInfo;

// An owned monster fighting on its owner's side: it follows the owner, takes the targets its picker or the owner
// gives it, casts its monster's skills, and when killed puts its slot on cooldown before it comes back.
class Summon : public Entity {
public:
    static constexpr double skillAfterDelay = 0.5;
    static constexpr float moveMinDistance = 1.0f;
    static constexpr float moveMaxDistance = 2.0f;
    static constexpr float gradeMoveDistance = 0.2f;
    // The test is strict, so at exactly 4 units the summon still counts as near. Beyond that it
    // walks back only while it has no skill request and no enabled target.
    static constexpr float followDistance = 4.0f;
    static constexpr float maxFollowDistance = 18.0f;
    // A rate per second, because the idle handler multiplies it by deltaTime: an update of 0.02 s
    // starts a stroll with a chance of 0.002.
    static constexpr float moveProbability = 0.1f;
    static constexpr float AllSkillModeDuration = 1.0f;
    static constexpr float SpeechIntervalMin = 20.0f;
    static constexpr float SpeechIntervalMax = 40.0f;

    engine::Ref<AutoSelectTarget> autoSelectTarget;
    engine::Ref<Player> ownerPlayer;
    const MonsterInfo* monsterInfo = nullptr;
    float moveSpeedRate = 1.0f;
    float allSkillTime = 0;
    // Picked once when the idle handler starts a walk back, then added to the owner's current
    // position on later moving updates, so the goal stays on one side of the owner.
    engine::Vector3 followOffset;
    float speechInterval = 30.0f;
    float speechElapsed = 0;
    bool isForcedMoving = false;
    // Set while a walk order waits. The idle handler clears it and raises isForcedMoving, which
    // stays up during the walk and is lowered by the next idle update that gets that far.
    bool hasPendingForcedMove = false;
    engine::Vector2 forcedMoveDestination;

    // Slot 0 above, slot 1 below the owner, two units to the side it faces.
    static engine::Vector2 GetSpawnPosition(const Entity& owner, int32_t slotIndex);
    void InitializeSummon(Player* owner, const MonsterInfo& info, int32_t summonLevel, engine::Vector2 position);
    void SetSummonLevel(int32_t newLevel);
    void ResetSummonSkills(int32_t skillLevel);
    void DisableBattleModeOnTimeout();
    // The defence command: a summon that has a target drops it and walks back beside its owner.
    void ForcedMoveRandomOwnerAroundPosition();
    engine::Vector2 GetRandomOwnerAroundPosition(engine::Vector3 centre) const;
    int32_t GetIntKey() const;
    void RefreshNameOverlayColor();
    bool EventOwnerTooFarToFollow() const;
    bool EventOwnerTooFarToWarp() const;
    int32_t ChooseSkill(bool onlyInRange);

    // Entity operations.
    bool EventDied() override { return Health <= 0; }
    void Initalize() override;
    void FrameLateUpdate() override;
    // The local player's own summon counts as inside range whatever the isPlayerInside flag says.
    bool IsPlayerInsideRange() const override { return IsLocalPlayer() || isPlayerInside; }
    void RefreshPlayerInside() override;
    EntityState UpdateState() override;
    void UpdateControl() override {}
    void OnDeath() override;
    double DealDamageAt(Entity* target, Entity* attacker, int32_t skillKey, double damage, int32_t hitCount,
                        float angle) override;
    bool IsLocalPlayerParty() const override;
    bool IsLocalPlayerTeam() const override;
    bool IsLocalPlayer() const override;
    EntityKind Kind() const override { return EntityKind::Summon; }
    Player* OwningPlayer() const override;
    // Uses the walking limit of 4 units, not the warp limit of 18.
    bool FallenBehindOwner() const override { return EventOwnerTooFarToFollow(); }
    void InitializeFromMonster(const MonsterInfo& info, engine::Vector2 position) override;
    const std::string& GetName() const override;
    void RelabelName() override;
    void SetBattleMode(BattleModeType mode, bool force) override;
    bool IsAutoMode() const override;
    engine::Vector3 GetAutoCenter() const override;
    void OnSkillCastFinished(SkillSlot&) override;
    void SetDeadAutoTargetEntity(Entity* dead) override;
    void WarpPosition(engine::Vector2 position) override;
    double HealthMax() override;
    double HealthMaxPercent() const override;
    double HealthRecovery() const override;
    double Damage() const override;
    float CriticalProb() const override;
    float MoveSpeed() const override;

protected:
    bool SkipsMinimap() const override { return true; }
    void PublishOwnHealth() override;

private:
    EntityState UpdateStateIdle();
    EntityState UpdateStateMoving();
    EntityState UpdateStateCasting();
    void WarpToOwner();
    void UpdateChatter();
    double BuffSum(double (*field)(const Buff&)) const;

    mutable std::string shownName_;
};

}  // namespace game
