#include "game/skills/definitions/buff.hpp"
#include "game/skills/definitions/damage_skill.hpp"
#include "game/skills/definitions/scriptable_skill.hpp"
#include "game/skills/kinds/dot_fixed_range_skill.hpp"
#include "game/skills/kinds/target_damage_skill.hpp"

namespace game {

std::shared_ptr<ScriptableSkill> ScriptableSkill::Create(const std::string& kind) {
    if (kind == "TargetDamageSkill") return std::make_shared<TargetDamageSkill>();
    if (kind == "DotFixedRangeSkill") return std::make_shared<DotFixedRangeSkill>();
    if (kind == "BuffSkill") return std::make_shared<BuffSkill>();
    if (kind == "PassiveSkill") return std::make_shared<PassiveSkill>();
    return nullptr;
}

}  // namespace game
