#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/equip_info.hpp"
#include "game/data/scriptable_character_sprites.hpp"
#include "game/data/skill_table_info.hpp"

namespace game {

// A costume: the wearer's look, animation timings, anchors and skills, with stats by grade and level.
class CostumeInfo : public EquipInfo {
public:
    const ScriptableCharacterSprites* spriteData = nullptr;
    std::string spriteDataPath;  // content path of spriteData, as authored
    std::vector<SkillTableInfo> skillInfos;
    int32_t getChapter = 0;
    int32_t forcedSummonTargetAnimationIndex = 0;
    int32_t summonStoneSkillAnimationIndex = 0;  // 1..3 select attack1..attack3
    int32_t propAttackAnimationIndex = 0;        // 2, 3 select attack2, attack3; others attack1
    float moveSpeedRate = 1;
    float idleTime = 1;
    float moveTime = 1;
    float hitTime = 1;
    float deathTime = 1;
    float colliderRadius = 0;
    float colliderPivotY = 0;
    float namePivotY = 0;
    bool flipX = false;
    float bottomEffectSize = 1;

    ItemType GetItemType() const override { return ItemType::costume; }
    std::optional<StatValues> GetAttachStat(int32_t level) const override;
    std::optional<StatValues> GetHasStat(int32_t level) const override;

    // The wearer's animation for an attack on a prop: attack2 or attack3 when chosen, else attack1.
    AnimationType PropAttackAnimationType() const;
    // The summon-stone skill's animation: attack1..attack3 when chosen, else the skill's own.
    AnimationType SummonStoneSkillAnimationType(AnimationType skillOwn) const;
};

}  // namespace game
