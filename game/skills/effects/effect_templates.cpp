// The effect templates that skill definitions name by path.

#include "game/core/skills/buff.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/skills/definitions/damage_skill.hpp"
#include "game/skills/effects/buff_skill_effect.hpp"
#include "game/skills/effects/one_time_target_skill_effect.hpp"
#include "game/skills/effects/skill_components.hpp"
#include "game/skills/effects/skill_effect_animation.hpp"
#include "game/skills/kinds/dot_fixed_range_skill.hpp"

namespace game {

// Looks the template up by path at each call and holds no pointer here. The result is null for an
// empty path, a failed load or a root without this component, so callers must test it.
const SkillEffectAnimation* ScriptableSkill::castSkillAnimation() const {
    return LoadSkillTemplate<SkillEffectAnimation>(castSkillAnimationPath);
}

const SkillEffectAnimation* ScriptableSkill::hitSkillAnimation() const {
    return LoadSkillTemplate<SkillEffectAnimation>(hitSkillAnimationPath);
}

// The component has to sit on the template's root, since its children are not searched.
const OneTimeTargetSkillEffect* HealSkill::effect() const {
    return LoadSkillTemplate<OneTimeTargetSkillEffect>(effectPath);
}

const BuffSkillEffect* BuffSkill::effect() const { return LoadSkillTemplate<BuffSkillEffect>(effectPath); }

// The result belongs to the shared template and is const: it is a model to copy from, not a live
// effect.
const OneTimeTargetSkillEffect* DotFixedRangeSkill::nonTargetSkillEffect() const {
    return LoadSkillTemplate<OneTimeTargetSkillEffect>(nonTargetSkillEffectPath);
}

}  // namespace game
