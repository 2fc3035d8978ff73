#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "game/core/player/level_based_stat_info.hpp"
#include "game/data/scriptable_character_sprites.hpp"

namespace game {

class Entity;

// Stand-ins for the skill definitions, slots and buffs until the skill effects land: the fields and timing
// questions actors read, and a table the tests fill. Applying a skill only counts the application.
class ScriptableSkill {
public:
    virtual ~ScriptableSkill() = default;

    int32_t _intKey = INT32_MIN;
    std::string name;
    AnimationType animationType = AnimationType::attack1;
    bool fieldMonsterUseSkill = true;
    bool summonForcedSkill = false;
    float attackTime = 0;
    float castTime = 0;
    float cooldown = 0;
    float castRange = 0;
    mutable int applyCount = 0;

    int32_t IntKey() const { return _intKey; }
    virtual void ApplySkill(Entity* caster, int32_t level, Entity* hitTarget) const;
    float EffectiveCastRange(const Entity* caster, const Entity* target) const;

    // Definitions by key; tests add and clear them.
    static std::unordered_map<int32_t, std::shared_ptr<ScriptableSkill>>& dict();
    static const ScriptableSkill* Find(int32_t key);
    static void ResetForTests();
};

class PassiveSkill : public ScriptableSkill {};
class SpawnSpiritSkill : public ScriptableSkill {};

class BonusSkill : public ScriptableSkill {
public:
    LevelBasedStatInfo statInfo;
};

class BuffSkill : public BonusSkill {
public:
    LevelBasedFloat buffTime;
    bool TargetCast = false;
    bool isSleepBuff = false;
    bool isStunBuff = false;
    bool isIllusionBuff = false;
};

class SkillSlot {
public:
    int32_t intKey = 0;
    int32_t level = 0;
    double castTimeEnd = 0;
    double cooldownEnd = 0;
    double attackTimeEnd = 0;
    mutable const ScriptableSkill* cachedData = nullptr;

    SkillSlot() = default;
    // Ready at once: every end time is now.
    explicit SkillSlot(const ScriptableSkill& skill);

    // The definition, or null when the key is not in the table.
    const ScriptableSkill* data() const;
    float castTime() const;
    float attackTime() const;
    float cooldown() const;
    float CastTimeRemaining() const;
    float AttackTimeRemaining() const;
    float CooldownRemaining() const;
    bool IsReady() const { return CooldownRemaining() == 0; }
    void ResetTimers();
    float EffectiveCastRange(const Entity* caster, const Entity* target) const;
    // True when the caster's target is within reach.
    bool CheckDistance(const Entity* caster, engine::Vector2& destination) const;
};

class Buff {
public:
    int32_t buffIntKey = 0;
    bool isDebuff = false;
    int32_t level = 1;
    double buffTimeEnd = 0;
    double skillApplyTick = 0;
    float buffMaxTime = 0;
    const LevelBasedStatInfo* statInfo = nullptr;
    const BuffSkill* data = nullptr;

    Buff(const BuffSkill& skill, bool isDebuff, int32_t level);

    double attack() const;
    double attackPercent() const;
    double healthMaxPercent() const;
    double addExpPercent() const;
    float criticalProb() const;
    float moveSpeedPercent() const;
    float cooldownPercent() const;
    float addElementRate() const;
    int32_t addSummonStone() const;
    bool isSleepBuff() const { return data && data->isSleepBuff; }
    bool isStunBuff() const { return data && data->isStunBuff; }
    bool isIllusionBuff() const { return data && data->isIllusionBuff; }
    float BuffTimeRemaining() const;
};

}  // namespace game
