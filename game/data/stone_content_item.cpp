/*
 * Computes the chance that a stone summons a monster, along with a difficulty grade from 1 to 5.
 * GetBaseSummonRate weighs levels and grades; GetSummonRate then applies the monster's health and
 * clamps the result.
 */
#include <algorithm>

#include "game/data/content_info.hpp"

namespace game {

float StoneContentItem::GetSummonRate(int32_t characterLevel, int32_t addSummonStoneLevel, int32_t monsterLevel,
                                      int32_t monsterGrade, int32_t customGrade, float healthRate,
                                      int32_t& difficultyGrade) const {
    int32_t level = characterLevel;
    // The bonus lifts a level only up to the cap: with a cap of 100, 95 + 10 counts as 100, while
    // 120 stays 120. The 64-bit sum cannot overflow.
    if (characterLevel < maxEffectiveLevel) {
        int64_t raised = static_cast<int64_t>(characterLevel) + addSummonStoneLevel;
        level = static_cast<int32_t>(std::min<int64_t>(raised, maxEffectiveLevel));
    }
    float base = GetBaseSummonRate(level, monsterLevel, monsterGrade, customGrade);
    // Written as a negation so that NaN also ends here.
    if (!(base > 0.0f)) {
        difficultyGrade = 1;
        return 0.0f;
    }
    // Lower health helps: a base of 0.5 at half health gives 0.15, which is difficulty 3.
    float healthFactor = healthRate < 0.1f ? 1.0f : healthRate < 0.4f ? 0.8f : 0.3f;
    float chance = std::clamp(base * healthFactor, 0.0f, 1.0f);
    difficultyGrade = chance <= 0.05f ? 2 : chance <= 0.2f ? 3 : chance <= 0.4f ? 4 : 5;
    return chance;
}

float StoneContentItem::GetBaseSummonRate(int32_t level, int32_t monsterLevel, int32_t monsterGrade,
                                          int32_t customGrade) const {
    float step = monsterLevel > level ? levelPenaltyRate : levelBenefitRate;
    // Negative when the monster is the lower one, so subtracting step * levelGap then adds to the
    // rate.
    auto levelGap = static_cast<float>(static_cast<int64_t>(monsterLevel) - level);
    float levelPart = std::max(0.0f, maxSummonGetRate - step * levelGap);
    // A grade 1 stone has room up to monster grade 6; grade 8 gives -2 and so two penalty steps.
    // Spare room earns nothing.
    auto gradeRoom = static_cast<float>(static_cast<int64_t>(grade) * 3 + 3 - monsterGrade);
    float gradePart = std::min(0.0f, gradeRoom * gradePenaltyRate);
    float sum = levelPart + gradePart;
    if (customGrade >= 1) return sum / static_cast<float>(static_cast<int64_t>(customGrade) + 1);
    return sum;
}

}  // namespace game
