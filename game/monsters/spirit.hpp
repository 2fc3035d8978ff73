#pragma once

#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/core/entity/entity.hpp"

namespace game {

class AutoSelectTarget;
struct MonsterInfo;

// A timed companion made from a monster definition. It fights on its owner's side, always picks its own targets
// and hands its blows to its owner; its health is the time it has left, and at 0 its owner lets it go.
class Spirit : public Entity {
public:
    engine::Ref<Entity> owner;
    const MonsterInfo* monsterInfo = nullptr;
    engine::Ref<AutoSelectTarget> autoSelectTarget;
    double lifetime = 0;
    double endTime = 0;

    // One unit beside the owner: to the right when it faces exactly right, to the left otherwise.
    static engine::Vector2 GetSpawnPosition(const Entity& owner);
    void InitializeSummon(Entity* owner, const MonsterInfo& info, int32_t level, double lifetime,
                          engine::Vector2 position);

    EntityState UpdateState() override { return _state; }
    void UpdateControl() override {}
    void Initalize() override;
    // Counts the time left down as health and ends the spirit at 0, then picks targets.
    void FrameLateUpdate() override;
    bool IsAutoMode() const override { return true; }
    bool IsLocalPlayerTeam() const override { return owner && owner->IsLocalPlayerTeam(); }
    bool IsLocalPlayerParty() const override { return owner && owner->IsLocalPlayerParty(); }
    double HealthMax() override { return lifetime; }
    double DealDamageAt(Entity* target, Entity* attacker, int32_t skillKey, double damage, int32_t hitCount,
                        float angle) override;
    void SetDeadAutoTargetEntity(Entity* dead) override;

private:
    bool summoned_ = false;
};

}  // namespace game
