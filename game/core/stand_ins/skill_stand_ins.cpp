/*
 * Looks skills up by key in a shared table and derives ranges, timers and buff values from them.
 * Slots and buffs store end times on the GameUtil clock instead of counting down, so nothing has
 * to tick them and remaining time is worked out when asked. They hold plain pointers to skills,
 * which therefore must outlive their use.
 */
#include "game/core/stand_ins/skill_stand_ins.hpp"

#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/core/entity/entity.hpp"
#include "game/missions/util/game_util.hpp"

namespace game {
namespace {

// Subtracts as double before narrowing, which keeps precision when the clock is large. An end of
// 12.5 at time 10 gives 2.5; a past end gives 0, not a negative.
float Remaining(double end) {
    double now = GameUtil::GetElapsedSeconds();
    return now < end ? static_cast<float>(end - now) : 0.0f;
}

}  // namespace

void ScriptableSkill::ApplySkill(Entity*, int32_t, Entity*) const { ++applyCount; }

// Measures between edges, not centres: range 3 with radii 0.5 and 0.75 reaches 4.25. If either
// entity or collider is missing, the plain range applies.
float ScriptableSkill::EffectiveCastRange(const Entity* caster, const Entity* target) const {
    if (!caster || !target || !caster->collider || !target->collider) return castRange;
    return castRange + caster->collider->radius() + target->collider->radius();
}

std::unordered_map<int32_t, std::shared_ptr<ScriptableSkill>>& ScriptableSkill::dict() {
    static std::unordered_map<int32_t, std::shared_ptr<ScriptableSkill>> table;
    return table;
}

// The table keeps ownership; an unknown key gives null and adds no entry.
const ScriptableSkill* ScriptableSkill::Find(int32_t key) {
    auto it = dict().find(key);
    return it == dict().end() ? nullptr : it->second.get();
}

// Releases the table's hold on its skills, so pointers from Find must not be used afterwards
// unless something else shares ownership.
void ScriptableSkill::ResetForTests() { dict().clear(); }

// Timers that end now make a new slot ready at once.
SkillSlot::SkillSlot(const ScriptableSkill& skill) : intKey(skill._intKey), cachedData(&skill) { ResetTimers(); }

const ScriptableSkill* SkillSlot::data() const {
    // A failed lookup leaves the cache null, so the next call tries again and can find a skill
    // added later.
    if (!cachedData) cachedData = ScriptableSkill::Find(intKey);
    return cachedData;
}

float SkillSlot::castTime() const { return data() ? data()->castTime : 0.0f; }
float SkillSlot::attackTime() const { return data() ? data()->attackTime : 0.0f; }
float SkillSlot::cooldown() const { return data() ? data()->cooldown : 0.0f; }
float SkillSlot::CastTimeRemaining() const { return Remaining(castTimeEnd); }
float SkillSlot::AttackTimeRemaining() const { return Remaining(attackTimeEnd); }
float SkillSlot::CooldownRemaining() const { return Remaining(cooldownEnd); }

void SkillSlot::ResetTimers() {
    double now = GameUtil::GetElapsedSeconds();
    castTimeEnd = cooldownEnd = attackTimeEnd = now;
}

float SkillSlot::EffectiveCastRange(const Entity* caster, const Entity* target) const {
    return data() ? data()->EffectiveCastRange(caster, target) : 0.0f;
}

// Without a target this returns true and leaves destination untouched. With one, destination is
// set even when out of range, so the caller knows where to go. A distance equal to the range
// counts as within it.
bool SkillSlot::CheckDistance(const Entity* caster, engine::Vector2& destination) const {
    Entity* target = caster ? caster->target() : nullptr;
    if (!target) return true;
    engine::Vector2 there(target->transform()->position());
    destination = there;
    float d = engine::Vector2::Distance(engine::Vector2(caster->transform()->position()), there);
    return d <= EffectiveCastRange(caster, target);
}

Buff::Buff(const BuffSkill& skill, bool isDebuff_, int32_t level_)
    : buffIntKey(skill._intKey), isDebuff(isDebuff_), level(level_), statInfo(&skill.statInfo), data(&skill) {
    double now = GameUtil::GetElapsedSeconds();
    // The length is fixed from the level at creation: 10 seconds started at time 100 end at 110.
    buffMaxTime = skill.buffTime.GetValue(level);
    buffTimeEnd = now + buffMaxTime;
    skillApplyTick = now;
}

// These getters read the skill's stats at the buff's level on each call, and give zero when there
// are none.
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

}  // namespace game
