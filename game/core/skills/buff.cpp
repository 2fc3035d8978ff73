/*
 * Reads a buff skill's definition in two passes and builds timed buffs from it. A buff copies the
 * key, name and image but points into the shared definition for its stats, so that definition must
 * outlive it. Stats are worked out on demand at the buff's level. Times are absolute ends on the
 * elapsed-seconds clock: nothing here counts down or removes a buff.
 */
#include "game/core/skills/buff.hpp"

#include "game/data/game_util.hpp"

namespace game {
namespace {

double Now() { return GameUtil::GetElapsedSeconds(); }

// Subtracts in double and narrows only the difference, so a large clock value costs no precision;
// from the end onwards it gives 0, never a negative.
float Remaining(double end) {
    double now = Now();
    return now < end ? static_cast<float>(end - now) : 0.0f;
}

}  // namespace

void BuffSkill::Read(SkillDefinitionReader& r) {
    BonusSkill::Read(r);
    r.Field("TargetCast", TargetCast);
    r.Field("IgnoreBuffCancle", IgnoreBuffCancle);
    r.Field("buffTime", buffTime);
    r.Field("effectPath", effectPath);
    r.Field("isSleepBuff", isSleepBuff);
    r.Field("isStunBuff", isStunBuff);
    r.Field("isIllusionBuff", isIllusionBuff);
    r.Field("spawnBuff", spawnBuff);
    r.Field("spawnSkillTick", spawnSkillTick);
    r.Field("spawnCastingTime", spawnCastingTime);
}

// A name that belongs to a skill of another kind leaves prevBuff null, or is dropped from
// spawnSkills, and is recorded as a problem.
void BuffSkill::Link(SkillDefinitionReader& r) {
    BonusSkill::Link(r);
    r.Ref("prevBuff", prevBuff);
    r.RefList("spawnSkills", spawnSkills);
}

Buff::Buff(const BuffSkill& skill, bool isDebuff_, int32_t level_)
    : buffIntKey(skill._intKey),
      name(skill.LocalizedName()),
      image(skill.image),
      isDebuff(isDebuff_),
      level(level_),
      statInfo(&skill.statInfo),
      data(&skill) {
    double now = Now();
    buffMaxTime = skill.buffTime.GetValue(level);
    buffTimeEnd = now + buffMaxTime;
    // The first tick comes one full interval after creation: with the default 10, a buff made at
    // 100 ticks at 110.
    skillApplyTick = now + skill.spawnSkillTick;
}

double Buff::attack() const { return statInfo ? statInfo->attack.GetValue(level) : 0.0; }
double Buff::attackPercent() const { return statInfo ? statInfo->attackPercent.GetValue(level) : 0.0; }
double Buff::healthMaxPercent() const { return statInfo ? statInfo->healthMaxPercent.GetValue(level) : 0.0; }
double Buff::addExpPercent() const { return statInfo ? statInfo->addExpPercent.GetValue(level) : 0.0; }
float Buff::criticalProb() const { return statInfo ? statInfo->criticalProb.GetValue(level) : 0.0f; }
float Buff::moveSpeedPercent() const { return statInfo ? statInfo->moveSpeedPercent.GetValue(level) : 0.0f; }
float Buff::cooldownPercent() const { return statInfo ? statInfo->cooldownPercent.GetValue(level) : 0.0f; }
float Buff::addElementRate() const { return statInfo ? statInfo->addElementRate.GetValue(level) : 0.0f; }
int32_t Buff::addSummonStone() const { return statInfo ? statInfo->addSummonStone.GetValue(level) : 0; }
float Buff::BuffTimeRemaining() const { return Remaining(buffTimeEnd); }
// Stays true after the end has passed: at clock 100, ends of 102 and 90 both count, 103 does not.
bool Buff::IsEndingSoon() const { return buffTimeEnd < Now() + 3.0; }
float Buff::NextTickRemaining() const { return Remaining(skillApplyTick); }

}  // namespace game
