#pragma once

#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/core/entity/entity.hpp"

namespace game {

class AutoSelectTarget;
struct MonsterInfo;

// A timed companion made from a monster definition. It keeps near the point where it was placed, picks its own
// targets there and hands its blows to its owner; its health is the time it has left, and at 0 its owner lets
// it go.
class Spirit : public Entity {
public:
    static constexpr float spawnOffset = 1.0f;
    static constexpr float moveSpeedAddend = 2.0f;
    static constexpr float moveSpeedMax = 10.0f;
    static constexpr double skillAfterDelay = 0.5;
    static constexpr float returnDistance = 4.0f;
    static constexpr float returnStoppingDistance = 1.0f;
    static constexpr float approachFactor = 0.8f;
    static constexpr float wanderRate = 0.1f;

    engine::Ref<AutoSelectTarget> autoSelectTarget;
    const MonsterInfo* monsterInfo = nullptr;
    engine::Ref<Entity> owner;
    float moveSpeedRate = 1.0f;
    double damage = 0;
    double lifetime = 0;
    engine::Vector2 anchorPosition;
    double despawnTime = 0;

    // One unit beside the owner: to the right when it faces exactly right, to the left otherwise.
    static engine::Vector2 GetSpawnPosition(const Entity& owner);
    void InitializeSummon(Entity* owner, const MonsterInfo& info, int32_t level, double lifetime,
                          engine::Vector2 position);
    void ResetSummonSkills(const MonsterInfo* info, int32_t level);
    int32_t GetIntKey() const;
    bool EventOwnerTooFarToFollow() const;
    engine::Vector2 GetRandomOwnerAroundPosition() const;
    int32_t ChooseSkill(bool onlyInRange);

    // Entity operations.
    bool EventDied() override { return Health <= 0; }
    void Initalize() override;
    // Counts the time left down as health, then picks targets around the anchor.
    void FrameLateUpdate() override;
    bool IsPlayerInsideRange() const override;
    EntityState UpdateState() override;
    void UpdateControl() override {}
    void OnDeath() override;
    double DealDamageAt(Entity* target, Entity* attacker, int32_t skillKey, double damage, int32_t hitCount,
                        float angle) override;
    void UpdateHealthBar() override {}
    bool IsLocalPlayerParty() const override { return owner && owner->IsLocalPlayerParty(); }
    bool IsLocalPlayerTeam() const override { return owner && owner->IsLocalPlayerTeam(); }
    bool IsLocalPlayer() const override { return owner && owner->IsLocalPlayer(); }
    void InitializeFromMonster(const MonsterInfo& info, engine::Vector2 position) override;
    bool IsAutoMode() const override { return true; }
    engine::Vector3 GetAutoCenter() const override { return {anchorPosition.x, anchorPosition.y, 0}; }
    void OnSkillCastFinished(SkillSlot&) override;
    double HealthMax() override { return lifetime; }
    double Damage() const override { return damage; }
    float MoveSpeed() const override;
    void SetDeadAutoTargetEntity(Entity* dead) override;

protected:
    bool SkipsMinimap() const override { return true; }

private:
    EntityState UpdateStateIdle();
    EntityState UpdateStateMoving();
    EntityState UpdateStateCasting();
    bool Strayed() const;

    bool summoned_ = false;
};

}  // namespace game
