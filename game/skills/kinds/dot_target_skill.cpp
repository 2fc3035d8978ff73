/*
 * Leaves a lasting damage effect on one victim. ApplySkill first demands a living, attackable
 * target of the caster, then copies the effect template at the caster's mount and gives the copy
 * its victim, timing and damage. The target and distance checks before a cast come from the base
 * class.
 */
#include "game/skills/kinds/dot_target_skill.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "game/core/entity/entity.hpp"
#include "game/skills/effects/dot_target_skill_effect.hpp"
#include "game/skills/effects/skill_components.hpp"

namespace game {

const DotTargetSkillEffect* DotTargetSkill::DotSkillEffect() const {
    return LoadSkillTemplate<DotTargetSkillEffect>(dotSkillEffectPath);
}

void DotTargetSkill::ApplySkill(Entity* caster, int32_t level, Entity* hitTarget) const {
    if (!caster || !caster->target()) return;
    // The caster's own target must be fit to attack, also when the effect goes to another victim.
    Entity* t = caster->target();
    if (t->Health <= 0 || !caster->CanAttack(t)) return;
    // If the caster targets A and B is passed as the hit target, A has to pass the check above and
    // B receives the effect.
    Entity* victim = hitTarget ? hitTarget : t;
    const DotTargetSkillEffect* tmpl = DotSkillEffect();
    if (!tmpl) {
        engine::Log::Warning(name + ": missing dot Fixed Effect");
        return;
    }
    // The copy starts at the caster, not at the victim, which it knows only through the target
    // field set below.
    engine::GameObject* go = engine::Instantiate(tmpl->gameObject(), caster->EffectSpawnPosition());
    if (!go) return;
    go->transform()->SetEulerAngles(caster->EffectSpawnRotation());
    auto* effect = go->GetComponent<DotTargetSkillEffect>();
    if (!effect) return;
    effect->ownerCaster = CreditedCaster(caster);
    effect->caster = caster;
    // Computed once per cast, so effects from separate casts can hold different amounts.
    effect->damage = caster->Damage() * static_cast<double>(damage.GetValue(level));
    effect->DotLife = DotLife;
    effect->DotTick = DotTick;
    effect->HitDiv = HitDiv;
    effect->skillIntKey = _intKey;
    effect->skillLevel = level;
    effect->target = victim;
    effect->dotTargetSkill = this;
}

void DotTargetSkill::Read(SkillDefinitionReader& r) {
    TargetDamageSkill::Read(r);
    r.Field("DotTick", DotTick);
    r.Field("DotLife", DotLife);
    r.Field("dotSkillEffectPath", dotSkillEffectPath);
}

void DotTargetSkill::Link(SkillDefinitionReader& r) {
    // The base class resolves its own references before this class adds its list.
    TargetDamageSkill::Link(r);
    r.RefList("skillInfos", skillInfos);
}

}  // namespace game
