// The tooltips of the skill definitions: lines of localised "UIConst_SkillOption_" formats, each ended by a line
// break. Plain numbers use the default text of the value (the shortest digits that read back as the same value).

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/text/format.hpp"
#include "game/core/skills/buff.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/data/game_util.hpp"
#include "game/data/text_utility.hpp"
#include "game/skills/definitions/damage_skill.hpp"
#include "game/skills/kinds/dot_fixed_range_skill.hpp"
#include "game/skills/kinds/dot_range_skill.hpp"
#include "game/skills/kinds/heal_skills.hpp"
#include "game/skills/kinds/projectile_skill.hpp"
#include "game/skills/kinds/range_damage_skill.hpp"
#include "game/skills/kinds/spawn_spirit_skill.hpp"
#include "game/skills/kinds/target_damage_skill.hpp"

namespace game {
namespace {

// Without arguments the localised text is added as it is and never goes through the formatter, so
// braces in it are left alone.
template <typename... Args>
void AppendLine(std::string& out, std::string_view term, const Args&... args) {
    if constexpr (sizeof...(Args) == 0)
        out += GameUtil::GetLocalizedText(term);
    else
        out += engine::Format(GameUtil::GetLocalizedText(term), args...);
    out += '\n';
}

// A value's text, followed by the next level's in the highlight colour when asked for and different.
std::string WithNext(std::string text, bool changed, const std::string& nextText) {
    // A value of 10 with 12 at the next level reads "10(12)", where the 12 is wrapped in the
    // colour tag.
    if (changed) text += "(" + TextUtility::HighlightColorTag + nextText + "</color>)";
    return text;
}

int32_t LevelAtLeastOne(int32_t level) { return level < 1 ? 1 : level; }

// The sign is dropped because IncreaseWord tells the direction: -0.25 becomes "25%".
template <typename T>
std::string PercentText(T v) {
    return std::to_string(engine::SaturateToInt32(static_cast<double>(std::fabs(v) * T(100)))) + "%";
}

std::string IncreaseWord(double v) {
    return GameUtil::GetLocalizedText(v > 0 ? "UIConst_SkillOption_02" : "UIConst_SkillOption_03");
}

// Writes one stat as a plain amount with its direction word, or nothing when the stat is zero at
// this level. A stat that only starts at the next level is therefore not announced early.
template <typename LB>
void AppendAmountLine(std::string& out, const char* term, const LB& stat, int32_t level, bool next) {
    const auto v = stat.GetValue(level);
    if (v == 0) return;
    const auto n = stat.GetValue(level + 1);
    AppendLine(out, term, WithNext(engine::FormatValue(v), next && n != v, engine::FormatValue(n)), IncreaseWord(v));
}

// The same as AppendAmountLine for stats stored as fractions, where 0.5 is shown as 50%.
template <typename LB>
void AppendPercentLine(std::string& out, const char* term, const LB& stat, int32_t level, bool next) {
    const auto v = stat.GetValue(level);
    if (v == 0) return;
    const auto n = stat.GetValue(level + 1);
    AppendLine(out, term, WithNext(PercentText(v), next && n != v, PercentText(n)), IncreaseWord(v));
}

// Writes the stats in a fixed order. Amount and percentage of the same stat share one term and
// differ only in the value text, so a skill with both gets two lines.
void AppendStatLines(std::string& out, const LevelBasedStatInfo& s, int32_t level, bool next) {
    AppendAmountLine(out, "UIConst_SkillOption_04", s.attack, level, next);
    AppendPercentLine(out, "UIConst_SkillOption_04", s.attackPercent, level, next);
    AppendAmountLine(out, "UIConst_SkillOption_01", s.healthMax, level, next);
    AppendPercentLine(out, "UIConst_SkillOption_01", s.healthMaxPercent, level, next);
    AppendAmountLine(out, "UIConst_SkillOption_05", s.healthRecovery, level, next);
    AppendPercentLine(out, "UIConst_SkillOption_05", s.healthRecoveryPercent, level, next);
    if (const float v = s.criticalProb.GetValue(level); v > 0) {
        const int32_t shown = engine::RoundToInt32(v * 100.0f);
        // The rounded numbers are compared, not the raw ones: 0.101 and 0.104 both show as 10%, so
        // no next value is added.
        const int32_t shownNext = engine::RoundToInt32(s.criticalProb.GetValue(level + 1) * 100.0f);
        AppendLine(out, "UIConst_SkillOption_06",
                   WithNext(std::to_string(shown) + "%", next && shownNext != shown, std::to_string(shownNext) + "%"));
    }
    // A value of -1000 or lower gets a fixed line without a number in place of the percentage.
    if (s.moveSpeedPercent.GetValue(level) <= -1000)
        AppendLine(out, "UIConst_SkillOption_32");
    else
        AppendPercentLine(out, "UIConst_SkillOption_07", s.moveSpeedPercent, level, next);
    AppendPercentLine(out, "UIConst_SkillOption_08", s.cooldownPercent, level, next);
    AppendPercentLine(out, "UIConst_SkillOption_10", s.addExpPercent, level, next);
    if (s.addSummonStone.GetValue(level) != 0) out += "-\n";
    AppendPercentLine(out, "UIConst_SkillOption_37", s.addElementRate, level, next);
}

// The heal of one part: the truncated percentage of health and the number of parts.
void AppendHealLine(std::string& out, float healsHealth, int32_t hitDiv) {
    // Written as a negated test so that a NaN share is skipped along with zero and negative ones.
    if (!(healsHealth > 0)) return;
    // A division below 1 counts as one part, which also keeps the divisor from being zero. Health
    // 0.5 in 2 parts shows 25% and 2.
    const int32_t parts = std::max(hitDiv, 1);
    AppendLine(out, "UIConst_SkillOption_13", PercentText(healsHealth / static_cast<float>(parts)), parts);
}

// Skills whose tooltips are being written, outermost first. A skill that names itself again, directly or through
// the skills it names, is not described a second time, so a cycle in the content cannot recurse without end.
std::vector<const ScriptableSkill*>& Describing() {
    static std::vector<const ScriptableSkill*> path;
    return path;
}

// Adds the tooltip of a skill named by `owner`, unless that skill is already being described. If A
// names B and B names A, the path is A, B when A comes up again, and it is skipped. A null entry
// adds nothing.
void AppendNestedTooltip(std::string& out, const ScriptableSkill& owner, const ScriptableSkill* nested, int32_t level,
                         double attack, bool next) {
    if (!nested) return;
    std::vector<const ScriptableSkill*>& path = Describing();
    const size_t depth = path.size();
    // Only the outermost call has to add its owner; deeper owners were pushed as `nested` by the
    // call above them.
    if (path.empty()) path.push_back(&owner);
    if (nested == &owner || std::find(path.begin(), path.end(), nested) != path.end()) {
        path.resize(depth);
        return;
    }
    path.push_back(nested);
    out += nested->BuildTooltip(level, attack, next);
    // Cutting the path back to its earlier length means only ancestors block a skill. One listed
    // twice by the same owner is described twice.
    path.resize(depth);
}

}  // namespace

std::string BonusSkill::BuildTooltip(int32_t level, double, bool next) const {
    std::string out;
    AppendStatLines(out, statInfo, LevelAtLeastOne(level), next);
    return out;
}

// Puts the stat lines of BonusSkill first, then the spawned skills and the states. The nested
// tooltips get the level as given, and each decides for itself how to treat level 0.
std::string BuffSkill::BuildTooltip(int32_t level, double attack, bool next) const {
    std::string out = BonusSkill::BuildTooltip(level, attack, next);
    if (spawnBuff) {
        // The duration reads the level as given: level 0 shows the base time.
        const float time = buffTime.GetValue(level);
        const float nextTime = buffTime.GetValue(level + 1);
        AppendLine(out, "UIConst_SkillOption_11",
                   WithNext(engine::FormatValue(time), next && nextTime != time, engine::FormatValue(nextTime)),
                   spawnSkillTick);
        for (const ScriptableSkill* skill : spawnSkills) AppendNestedTooltip(out, *this, skill, level, attack, next);
    }
    if (isSleepBuff) {
        AppendLine(out, "UIConst_SkillOption_30");
        AppendLine(out, "UIConst_SkillOption_31");
    }
    if (isStunBuff) AppendLine(out, "UIConst_SkillOption_30");
    if (isIllusionBuff) AppendLine(out, "UIConst_SkillOption_33");
    return out;
}

// Shows the damage split over the hits. A factor of 3 with attack 100 and HitDiv 4 gives 300 in
// total, shown as 75.00 per hit and 4 hits. Nothing is written when the total is not above zero,
// for example with no attack.
void DamageSkill::AppendDamageLine(std::string& out, int32_t level, double attack, bool next) const {
    const double total = damage.GetValue(level) * attack;
    if (!(total > 0)) return;
    // Keeps a HitDiv of 0 or less from dividing by zero or turning the damage negative.
    const int32_t hits = std::max(HitDiv, 1);
    const double perHit = total / hits;
    const double perHitNext = damage.GetValue(level + 1) * attack / hits;
    AppendLine(out, "UIConst_SkillOption_14",
               WithNext(engine::FormatValue(perHit, "F2"), next && perHitNext != perHit,
                        engine::FormatValue(perHitNext, "F2")),
               hits);
}

// Kinds usually change only their opening lines through AppendTooltipKindLines. Linked skills and
// CriticalOverHitCount are not mentioned here; DotFixedRangeSkill writes those itself.
std::string DamageSkill::BuildTooltip(int32_t level, double attack, bool next) const {
    std::string out;
    AppendTooltipKindLines(out);
    AppendDamageLine(out, LevelAtLeastOne(level), attack, next);
    return out;
}

void TargetDamageSkill::AppendTooltipKindLines(std::string& out) const { AppendLine(out, "UIConst_SkillOption_17"); }

// The random-target form passes its target count to the text; the plain area form has no number.
void RangeDamageSkill::AppendTooltipKindLines(std::string& out) const {
    if (isOverlabRandomTarget)
        AppendLine(out, "UIConst_SkillOption_27", overlabRandomTargetCount);
    else
        AppendLine(out, "UIConst_SkillOption_18");
}

void TargetProjectileSkill::AppendTooltipKindLines(std::string& out) const {
    AppendLine(out, "UIConst_SkillOption_15");
    AppendLine(out, "UIConst_SkillOption_20", projectileCount);
}

void DotRangeSkill::AppendTooltipKindLines(std::string& out) const { AppendLine(out, "UIConst_SkillOption_16"); }

// Replaces the whole DamageSkill tooltip instead of only the kind lines, because this kind can
// heal instead of deal damage and has extra lines after the main one.
std::string DotFixedRangeSkill::BuildTooltip(int32_t level, double attack, bool next) const {
    std::string out;
    if (chainDealt) {
        AppendLine(out, "UIConst_SkillOption_21");
        AppendLine(out, "UIConst_SkillOption_22");
    } else {
        AppendLine(out, nonTarget ? "UIConst_SkillOption_23" : "UIConst_SkillOption_12");
    }
    // HealSkill is a flag of this class here and hides the class of the same name. HitDiv divides
    // the heal or the damage, whichever is chosen.
    if (HealSkill)
        AppendHealLine(out, healsHealth, HitDiv);
    else
        AppendDamageLine(out, LevelAtLeastOne(level), attack, next);
    if (hitOverCastCount > 0) {
        AppendLine(out, "UIConst_SkillOption_25", hitOverCastCount);
        AppendLine(out, "UIConst_SkillOption_26");
    }
    if (useHitCountDamage)
        AppendLine(out, "UIConst_SkillOption_28", engine::FormatValue(hitCountDamagePercent * 100.0f, "F2"),
                   engine::FormatValue(hitCountDamageMaxPercent * 100.0f, "F2"));
    if (useMaxHitCount) AppendLine(out, "UIConst_SkillOption_29", maxHitCount);
    // Goes through the nested helper so that linked skills that lead back to this one end the
    // recursion.
    for (const ScriptableSkill* link : linkSkills) AppendNestedTooltip(out, *this, link, level, attack, next);
    if (CriticalOverHitCount > 0) AppendLine(out, "UIConst_SkillOption_24", CriticalOverHitCount);
    return out;
}

void TargetHealSkill::AppendTooltipKindLines(std::string& out) const {
    AppendLine(out, isSelfOnly ? "UIConst_SkillOption_35" : "UIConst_SkillOption_19");
}

void AreaHealSkill::AppendTooltipKindLines(std::string& out) const { AppendLine(out, "UIConst_SkillOption_18"); }

// The level, attack and next arguments are unused, so a heal reads the same at every level and
// never shows a next value.
std::string HealSkill::BuildTooltip(int32_t, double, bool) const {
    std::string out;
    AppendTooltipKindLines(out);
    AppendHealLine(out, healsHealth, HitDiv);
    return out;
}

// Shows only the lifetime in seconds, which does not depend on the level.
std::string SpawnSpiritSkill::BuildTooltip(int32_t, double, bool) const {
    std::string out;
    AppendLine(out, "UIConst_SkillOption_36", spawnSeconds);
    return out;
}

}  // namespace game
