#include "game/monsters/spirit.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "game/missions/util/game_util.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/skills/targeting/auto_select_target.hpp"

namespace game {

engine::Vector2 Spirit::GetSpawnPosition(const Entity& owner) {
    const engine::Vector2 at(owner.transform()->position());
    const bool right = owner.lookDirection.x == 1.0f && owner.lookDirection.y == 0.0f;
    return {at.x + (right ? 1.0f : -1.0f), at.y};
}

void Spirit::InitializeSummon(Entity* ownerEntity, const MonsterInfo& info, int32_t spiritLevel, double seconds,
                              engine::Vector2 position) {
    owner = ownerEntity;
    monsterInfo = &info;
    level = spiritLevel;
    InitializeFromMonster(info, position);
    baseAttack = ownerEntity ? ownerEntity->Damage() * info.attackRate.GetValue(spiritLevel) : 0;
    lifetime = seconds;
    baseHealthMax = seconds;
    endTime = GameUtil::GetElapsedSeconds() + seconds;
    Health = seconds;
    SetSkills(info.skillInfos, spiritLevel, false, false, true, nullptr);
    SetBattleMode(BattleModeType::AllSkill, false);
    summoned_ = true;
}

void Spirit::Initalize() {
    Entity::Initalize();
    AttachDamageEffectController();
}

void Spirit::FrameLateUpdate() {
    Entity::FrameLateUpdate();
    if (!summoned_ || IsDestroyed()) return;
    Health = std::max(0.0, endTime - GameUtil::GetElapsedSeconds());
    if (Health <= 0) {
        _state = EntityState::DEAD;
        summoned_ = false;
        if (owner)
            owner->DespawnSpirit(this);
        else
            DestroyObject();
        return;
    }
    if (!IsPlayerInsideRange()) return;
    if (!autoSelectTarget) {
        autoSelectTarget = gameObject()->AddComponent<AutoSelectTarget>();
        autoSelectTarget->Initialize(this);
    }
    autoSelectTarget->OnLateUpdate();
}

double Spirit::DealDamageAt(Entity* victim, Entity* attacker, int32_t skillKey, double damage, int32_t hitCount,
                            float angle) {
    if (owner) return owner->DealDamageAt(victim, attacker, skillKey, damage, hitCount, angle);
    return Entity::DealDamageAt(victim, attacker, skillKey, damage, hitCount, angle);
}

void Spirit::SetDeadAutoTargetEntity(Entity* dead) {
    if (dead && dead == target() && autoSelectTarget) autoSelectTarget->SetDeadAutoTarget(dead);
}

}  // namespace game
