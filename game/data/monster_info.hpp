#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/element_type.hpp"
#include "game/data/level_based_stat_info.hpp"
#include "game/data/skill_table_info.hpp"
#include "game/data/sprite_ref.hpp"

namespace game {

class ScriptableCharacterSprites;
class ScriptableSkill;

// The stat a monster card gives on a weapon or on armour.
enum class CardStatType : int32_t {
    none = 0,
    attackPercent = 1,
    healthPercent = 2,
    recoveryPercent = 3,
    moveSpeedPercent = 4,
    criticalProb = 5,
    cooldownPercent = 6
};

// Which content drops a killed monster rolls.
enum class MonsterType : int32_t { none = 0, human = 1, animal = 2, amphibian = 3, stone = 4, vegetable = 5 };

// One monster definition, shared by every monster, summon and spirit made from it.
struct MonsterInfo {
    int32_t intKey = 0;
    int32_t invenSortOrder = 0;
    const ScriptableCharacterSprites* spriteData = nullptr;
    std::string spriteDataPath;  // content path of spriteData, as authored
    std::string monsterName;     // name key; the display name is the text of "Monster_Name_" + monsterName
    SpriteRef portait;
    std::vector<SkillTableInfo> skillInfos;
    int32_t getAnimation = 0;
    LevelBasedFloat attackRate;
    LevelBasedFloat healthRate;
    ElementType atkElementType = ElementType::normal;
    ElementType defElementType = ElementType::normal;
    int32_t grade = 0;
    int32_t tier = 0;
    float moveSpeedRate = 1;
    float idleTime = 1;
    float moveTime = 1;
    float hitTime = 1;
    float deathTime = 1;
    float namePivotY = 0;
    bool flipX = false;
    float bottomEffectSize = 1;
    bool enableSummon = false;
    bool isSpeech = false;
    CardStatType cardWeaponType = CardStatType::none;
    CardStatType cardArmorType = CardStatType::none;
    const ScriptableSkill* cardCastSkill = nullptr;
    int32_t cardCastSkillIntKey = 0;  // key of cardCastSkill, as authored; 0 for none
    float cardCastSkillRate = 0;      // chance, a fraction, that the card skill follows a cast
    MonsterType monsterType = MonsterType::none;

    std::string GetName() const { return GetLocalizedName(); }
    std::string GetLocalizedName() const;
    static std::string GetLocalizedName(const std::string& name);
    std::string GetCardName() const;
    static std::string GetElementName(ElementType element);
    // The element value's own name ("fire"), which element terms are built from.
    static std::string GetElementTypeName(ElementType element);
    std::string GetElementText() const;
};

}  // namespace game
