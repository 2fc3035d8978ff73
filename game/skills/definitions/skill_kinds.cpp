/*
 * Turns the kind text of a skill definition into a new object of the matching class. LoadSkills
 * calls this for each definition that parses, then fills the object through Read and later Link,
 * so what is returned here holds only default values.
 */
#include "game/core/skills/buff.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/skills/definitions/damage_skill.hpp"
#include "game/skills/kinds/buff_skills.hpp"
#include "game/skills/kinds/dot_fixed_range_skill.hpp"
#include "game/skills/kinds/dot_range_skill.hpp"
#include "game/skills/kinds/dot_target_skill.hpp"
#include "game/skills/kinds/heal_skills.hpp"
#include "game/skills/kinds/non_target_area_damage.hpp"
#include "game/skills/kinds/projectile_skill.hpp"
#include "game/skills/kinds/range_damage_skill.hpp"
#include "game/skills/kinds/spawn_spirit_skill.hpp"
#include "game/skills/kinds/summon_command_skills.hpp"
#include "game/skills/kinds/target_damage_skill.hpp"

namespace game {

// The comparison is exact and case-sensitive, and the strings are part of the content format:
// renaming one breaks the files that use it. A new kind needs a branch here and its header above
// before a file can name it.
std::shared_ptr<ScriptableSkill> ScriptableSkill::Create(const std::string& kind) {
    if (kind == "TargetDamageSkill") return std::make_shared<TargetDamageSkill>();
    if (kind == "DotFixedRangeSkill") return std::make_shared<DotFixedRangeSkill>();
    if (kind == "DotTargetSkill") return std::make_shared<DotTargetSkill>();
    if (kind == "DotRangeSkill") return std::make_shared<DotRangeSkill>();
    if (kind == "TargetProjectileSkill") return std::make_shared<TargetProjectileSkill>();
    if (kind == "BuffSkill") return std::make_shared<BuffSkill>();
    if (kind == "PassiveSkill") return std::make_shared<PassiveSkill>();
    if (kind == "NonTargetAreaDamage") return std::make_shared<NonTargetAreaDamage>();
    if (kind == "RangeDamageSkill") return std::make_shared<RangeDamageSkill>();
    if (kind == "TargetHealSkill") return std::make_shared<TargetHealSkill>();
    if (kind == "AreaHealSkill") return std::make_shared<AreaHealSkill>();
    if (kind == "TargetBuffSkill") return std::make_shared<TargetBuffSkill>();
    if (kind == "AreaBuffSkill") return std::make_shared<AreaBuffSkill>();
    if (kind == "SpawnSpiritSkill") return std::make_shared<SpawnSpiritSkill>();
    if (kind == "ForcedSummonTargetSkill") return std::make_shared<ForcedSummonTargetSkill>();
    if (kind == "ForcedSummonDefence") return std::make_shared<ForcedSummonDefence>();
    if (kind == "SummonForcedSkillOnly") return std::make_shared<SummonForcedSkillOnly>();
    if (kind == "SummonStoneSkill") return std::make_shared<SummonStoneSkill>();
    // Null is how LoadSkills learns that the kind is unknown; it reports the file and moves on to
    // the next.
    return nullptr;
}

}  // namespace game
