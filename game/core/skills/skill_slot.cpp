/*
 * Ties a shared skill definition to one slot's level and timers. The checks and the cast forward
 * to the definition with that level, and the cast, cooldown and attack timers are absolute ends on
 * the elapsed-seconds clock. Neither the checks nor ApplySkill sets a timer itself.
 */
#include "game/core/skills/skill_slot.hpp"

#include "game/core/entity/entity.hpp"
#include "game/core/skills/buff.hpp"
#include "game/data/game_util.hpp"

namespace game {
namespace {

float Remaining(double end) {
    double now = GameUtil::GetElapsedSeconds();
    return now < end ? static_cast<float>(end - now) : 0.0f;
}

}  // namespace

SkillSlot::SkillSlot(const ScriptableSkill& skill) : intKey(skill._intKey), cachedData(&skill) { ResetTimers(); }

// A failed lookup leaves the cache null, so the next call searches again. Without a definition the
// accessors below give zero, false or an empty string, and the checks fail.
const ScriptableSkill* SkillSlot::data() const {
    if (!cachedData) cachedData = ScriptableSkill::Find(intKey);
    return cachedData;
}

std::string SkillSlot::name() const { return data() ? data()->name : std::string(); }
float SkillSlot::attackTime() const { return data() ? data()->attackTime : 0.0f; }
float SkillSlot::castTime() const { return data() ? data()->castTime : 0.0f; }
float SkillSlot::cooldown() const { return data() ? data()->cooldown : 0.0f; }
bool SkillSlot::showCastBar() const { return data() && data()->showCastBar; }
bool SkillSlot::summonForcedSkill() const { return data() && data()->summonForcedSkill; }
float SkillSlot::hitSkillAnimationPlayTime() const { return data() ? data()->hitSkillAnimatPlayTime : 0.0f; }
int32_t SkillSlot::upgradeRequiredLevel() const { return data() ? data()->requiredLevel.GetValue(level) : 0; }

bool SkillSlot::CheckSelf(const Entity* caster, bool checkCooldown) const {
    // The exact comparison with 0 holds because Remaining returns a literal 0 once the end is
    // reached. At clock 50 with an end of 52 it gives 2, and the definition is not asked.
    if (checkCooldown && CooldownRemaining() != 0) return false;
    return data() && data()->CheckSelf(caster, level);
}

bool SkillSlot::CheckTarget(const Entity* caster) const { return data() && data()->CheckTarget(caster); }

bool SkillSlot::CheckDistance(const Entity* caster, engine::Vector2& destination) const {
    return data() && data()->CheckDistance(caster, level, destination);
}

float SkillSlot::EffectiveCastRange(const Entity* caster, const Entity* target) const {
    return data() ? data()->EffectiveCastRange(caster, target) : 0.0f;
}

// Passes no hit target. The follow-up buff is added after the skill's own effect, takes the slot's
// level, and counts as a debuff when its definition has TargetCast set.
void SkillSlot::ApplySkill(Entity* caster) const {
    const ScriptableSkill* skill = data();
    if (!skill) return;
    skill->ApplySkill(caster, level, nullptr);
    if (skill->castAfterSelfBuff && caster)
        caster->AddOrRefreshBuff(Buff(*skill->castAfterSelfBuff, skill->castAfterSelfBuff->TargetCast, level), false);
}

float SkillSlot::CooldownRemaining() const { return Remaining(cooldownEnd); }
float SkillSlot::CastTimeRemaining() const { return Remaining(castTimeEnd); }
float SkillSlot::AttackTimeRemaining() const { return Remaining(attackTimeEnd); }

// One clock reading serves all three ends, and an end equal to now already leaves 0 remaining, so
// a new slot is ready at once.
void SkillSlot::ResetTimers() {
    double now = GameUtil::GetElapsedSeconds();
    castTimeEnd = cooldownEnd = attackTimeEnd = now;
}

}  // namespace game
