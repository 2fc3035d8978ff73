/*
 * Turns card bonuses into display lines: the table computes the stat values and TextUtility words
 * them.
 */
#include "engine/text/format.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/data/game_util.hpp"
#include "game/data/text_utility.hpp"
#include "game/monsters/scriptable_monster.hpp"

namespace game {

std::vector<StatLine> ScriptableMonster::GetCardEquipStatLines(const MonsterInfo& info, bool onWeapon) {
    std::vector<StatLine> lines = TextUtility::GetStatLines(GetCardStats(info, onWeapon), nullptr, 0);
    const ScriptableSkill* skill = info.cardCastSkill;
    // The key is looked up when the pointer is empty; if neither yields a skill, the skill line is
    // left out.
    if (!skill && info.cardCastSkillIntKey != 0) skill = ScriptableSkill::Find(info.cardCastSkillIntKey);
    // The rate is a fraction, so 0.15 is shown as 15 percent points.
    if (skill)
        lines.emplace_back(
            engine::Format(GameUtil::GetLocalizedText("UIConst_SkillOption_34"),
                           engine::FormatValue(info.cardCastSkillRate * 100.0f, "F2"), skill->LocalizedName()),
            std::string());
    return lines;
}

std::vector<StatLine> ScriptableMonster::GetCardOwnStatLines(int32_t grade, bool onWeapon) {
    return TextUtility::GetStatLines(GetCardGradeBonus(grade, onWeapon), nullptr, 0);
}

}  // namespace game
