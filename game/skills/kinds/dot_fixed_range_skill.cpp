/*
 * Turns a cast into a standing area: ApplySkill picks a centre, copies the area template there and
 * hands the copy everything it needs to work alone. The damage is computed once at the cast, while
 * the timing, range and hit limits are passed on as the definition holds them. Each setting
 * therefore travels from Read into a member and from there into the effect, so a new one has to be
 * added at both ends.
 */
#include "game/skills/kinds/dot_fixed_range_skill.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/player/player.hpp"
#include "game/skills/effects/dot_fixed_range_skill_effect.hpp"

namespace game {
namespace {

engine::Vector2 Pos(const Entity* e) { return engine::Vector2(e->transform()->position()); }

}  // namespace

const DotFixedRangeSkillEffect* DotFixedRangeSkill::DotSkillEffect() const {
    return LoadSkillTemplate<DotFixedRangeSkillEffect>(dotSkillEffectPath);
}

bool DotFixedRangeSkill::CheckTarget(const Entity* caster) const { return HasAttackableTarget(caster); }

bool DotFixedRangeSkill::CheckDistance(const Entity* caster, int32_t, engine::Vector2& destination) const {
    return TargetWithinReach(caster, destination);
}

void DotFixedRangeSkill::ApplySkill(Entity* caster, int32_t level, Entity* hitTarget) const {
    if (!caster) return;
    engine::Vector2 centre;
    // HealSkill here is this class's flag, not the skill type of the same name.
    if (HealSkill) {
        // Half the cast range ahead of the caster: with a range of 6 and a look direction of
        // length 1 the centre lies 3 units away. No target is needed.
        centre = Pos(caster) + caster->lookDirection * (castRange * 0.5f);
    } else {
        // A damaging area needs a target even when IsMyPosition puts it at the caster.
        if (!caster->target()) return;
        centre = IsMyPosition ? Pos(caster) : Pos(caster->target());
    }
    // A given hit target overrides whichever centre was chosen above, for healing areas too, but
    // the target check has already been passed by then.
    if (hitTarget) centre = Pos(hitTarget);
    const DotFixedRangeSkillEffect* tmpl = DotSkillEffect();
    if (!tmpl) {
        engine::Log::Warning(name + ": missing dot Fixed Effect");
        return;
    }
    // The centre is two-dimensional, so the copy is always placed at depth zero.
    engine::GameObject* go = engine::Instantiate(tmpl->gameObject(), engine::Vector3(centre.x, centre.y, 0));
    if (!go) return;
    // Without an effect mount the area takes no rotation.
    if (engine::Transform* mount = caster->effectMount()) go->transform()->SetEulerAngles(mount->eulerAngles());
    auto* effect = go->GetComponent<DotFixedRangeSkillEffect>();
    if (!effect) return;
    Entity* owner = caster;
    // When the caster has an owning player, that player is recorded as the owner; the entity that
    // cast stays in the caster field beside it.
    if (Player* player = caster->OwningPlayer()) owner = player;
    effect->ownerCaster = owner;
    effect->caster = caster;
    // Taken at the moment of the cast, so later changes to the caster's damage do not alter this
    // value. A caster damage of 200 and a level value of 0.5 give 100.
    effect->damage = caster->Damage() * static_cast<double>(damage.GetValue(level));
    effect->nonTarget = nonTarget;
    effect->nonTargetInsideRange = insideRange;
    effect->nonTargetDelayDamageTime = nonTargetDelayDamageTime;
    // Passed as a path and not as a loaded template; RpcDotRangeSkillNontargetEffect gets its
    // template through the skill instead.
    effect->nonTargetSkillEffectPath = nonTargetSkillEffectPath;
    effect->nonTargetMaxApplyCount = nonTargetMaxApplyCount;
    effect->DotLife = DotLife;
    effect->DotRange = DotRange;
    effect->skillIntKey = _intKey;
    effect->DotTick = DotTick;
    effect->isHeal = HealSkill;
    effect->healsHealth = healsHealth;
    effect->HitDiv = HitDiv;
    effect->hitLimitCount = hitLimitCount;
    effect->skillLevel = level;
    effect->chainDealt = chainDealt;
    effect->hitOverCastCount = hitOverCastCount;
    effect->hitOverCastAddRangeRate = hitOverCastAddRangeRate;
    effect->isHitOverCastAddEffectSize = isHitOverCastAddEffectSize;
    effect->useHitCountDamage = useHitCountDamage;
    effect->hitCountDamagePercent = hitCountDamagePercent;
    effect->hitCountDamageMaxPercent = hitCountDamageMaxPercent;
    effect->useMaxHitCount = useMaxHitCount;
    effect->maxHitCount = maxHitCount;
    effect->dotFixedRangeSkill = this;
    // The facing is copied as a value, so a caster that turns later does not change it.
    effect->lookDirection = caster->lookDirection;
}

// The strings are the names the reader looks fields up by, so they must stay as they are when a
// member is renamed.
void DotFixedRangeSkill::Read(SkillDefinitionReader& r) {
    DamageSkill::Read(r);
    r.Field("dotSkillEffectPath", dotSkillEffectPath);
    r.Field("nonTargetSkillEffectPath", nonTargetSkillEffectPath);
    r.Field("DotTick", DotTick);
    r.Field("DotRange", DotRange);
    r.Field("DotLife", DotLife);
    r.Field("hitLimitCount", hitLimitCount);
    r.Field("HealSkill", HealSkill);
    r.Field("healsHealth", healsHealth);
    r.Field("IsMyPosition", IsMyPosition);
    r.Field("chainDealt", chainDealt);
    r.Field("nonTarget", nonTarget);
    r.Field("insideRange", insideRange);
    r.Field("nonTargetDelayDamageTime", nonTargetDelayDamageTime);
    r.Field("nonTargetMaxApplyCount", nonTargetMaxApplyCount);
    r.Field("hitOverCastCount", hitOverCastCount);
    r.Field("hitOverCastAddRangeRate", hitOverCastAddRangeRate);
    r.Field("isHitOverCastAddEffectSize", isHitOverCastAddEffectSize);
    r.Field("useHitCountDamage", useHitCountDamage);
    r.Field("hitCountDamagePercent", hitCountDamagePercent);
    r.Field("hitCountDamageMaxPercent", hitCountDamageMaxPercent);
    r.Field("useMaxHitCount", useMaxHitCount);
    r.Field("maxHitCount", maxHitCount);
}

}  // namespace game
