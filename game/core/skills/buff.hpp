#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/skills/scriptable_skill.hpp"

namespace game {

class BuffSkillEffect;

// A timed change of an entity's stats or state, handed out by buff skill kinds.
class BuffSkill : public BonusSkill {
public:
    bool TargetCast = false;
    bool IgnoreBuffCancle = false;
    LevelBasedFloat buffTime{60, 0};
    const BuffSkill* prevBuff = nullptr;
    std::string effectPath;
    bool isSleepBuff = false;
    bool isStunBuff = false;
    bool isIllusionBuff = false;
    bool spawnBuff = false;
    float spawnSkillTick = 10;
    float spawnCastingTime = 1;
    std::vector<const ScriptableSkill*> spawnSkills;

    // The visual template at `effectPath`, or null.
    const BuffSkillEffect* effect() const;
    bool IsSelfCentered() const override { return !TargetCast; }
    std::string BuildTooltip(int32_t level, double attack, bool next) const override;
    void Read(SkillDefinitionReader& r) override;
    void Link(SkillDefinitionReader& r) override;
    // Whether the buff it hands out is a debuff on the caster's target; the actors ask this rather than name the
    // kind.
    virtual bool DebuffsTarget() const { return false; }
};

// One active buff or debuff on an entity.
class Buff {
public:
    int32_t buffIntKey = 0;
    std::string name;
    std::string image;
    bool isDebuff = false;
    int32_t level = 1;
    double buffTimeEnd = 0;
    double skillApplyTick = 0;
    float buffMaxTime = 0;
    const LevelBasedStatInfo* statInfo = nullptr;
    const BuffSkill* data = nullptr;

    explicit Buff(const BuffSkill& skill) : Buff(skill, false, 1) {}
    Buff(const BuffSkill& skill, bool isDebuff, int32_t level);

    double attack() const;
    double attackPercent() const;
    double healthMaxPercent() const;
    double addExpPercent() const;
    float criticalProb() const;
    float moveSpeedPercent() const;
    float cooldownPercent() const;
    // The buff's skill name as the player reads it.
    std::string SkillName() const { return data ? data->LocalizedName() : name; }
    float addElementRate() const;
    int32_t addSummonStone() const;
    bool isSleepBuff() const { return data && data->isSleepBuff; }
    bool isStunBuff() const { return data && data->isStunBuff; }
    bool isIllusionBuff() const { return data && data->isIllusionBuff; }
    float BuffTimeRemaining() const;
    bool IsEndingSoon() const;
    float NextTickRemaining() const;
};

}  // namespace game
