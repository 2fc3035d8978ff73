#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.hpp"
#include "game/core/entity/entity_types.hpp"
#include "game/core/player/level_based_stat_info.hpp"
#include "game/data/item_info.hpp"
#include "game/data/skill_table_info.hpp"
#include "game/data/sprite_ref.hpp"
#include "game/data/stat_values.hpp"

namespace engine {
class GameObject;
}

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

// A monster definition (the fields item lookups, actors and card bonuses read).
struct MonsterInfo {
    int32_t intKey = 0;
    const ScriptableCharacterSprites* spriteData = nullptr;
    std::string monsterName;  // name key; the display name is the text of "Monster_Name_" + monsterName
    SpriteRef portait;
    ElementType atkElementType = ElementType::normal;
    ElementType defElementType = ElementType::normal;
    int32_t grade = 0;
    int32_t tier = 0;
    float idleTime = 1;
    float moveTime = 1;
    float hitTime = 1;
    float deathTime = 1;
    float namePivotY = 0;
    bool flipX = false;
    float bottomEffectSize = 1;
    bool enableSummon = false;
    CardStatType cardWeaponType = CardStatType::none;
    CardStatType cardArmorType = CardStatType::none;
    const ScriptableSkill* cardCastSkill = nullptr;
    float cardCastSkillRate = 0;  // chance, a fraction, that the card skill follows a cast
    LevelBasedFloat attackRate;   // share of the owner's damage a spirit of this monster attacks with
    std::vector<SkillTableInfo> skillInfos;

    std::string GetName() const;
};

// The monster table: records by index and the shared card and portal icons. Holds no content yet; its owner
// fills it.
class ScriptableMonster {
public:
    std::unordered_map<int32_t, MonsterInfo> dict;
    SpriteRef monsterCardIcon;
    SpriteRef monsterPortalIcon;
    // Icons of the defence elements, by element number.
    std::vector<SpriteRef> elementIcons;

    static ScriptableMonster& Instance();
    // The object every spirit is copied from; it carries a `Spirit`.
    engine::Ref<engine::GameObject> baseSpirit;

    const MonsterInfo* GetMonsterInfo(int32_t index) const;
    const MonsterInfo* FindMonsterInfo(int32_t key) const { return GetMonsterInfo(key); }
    const MonsterInfo* GetMonster(int32_t key) const { return GetMonsterInfo(key); }
    // The objects spawned monsters are copied from.
    engine::Ref<engine::GameObject> baseMonster;
    engine::Ref<engine::GameObject> bossMonster;
    // A new monster object: a copy of the boss or the base template.
    engine::GameObject* CopyMonsterTemplate(bool boss) const;
    // New records per call; null when no monster has the index.
    std::unique_ptr<MonsterItemInfo> GetMonsterItemInfo(int32_t index) const;
    std::unique_ptr<MonsterCardItemInfo> GetMonsterCardItemInfo(int32_t index) const;

    // The bonus of a monster's card fitted to a weapon (onWeapon) or to armour.
    static StatValues GetCardStats(const MonsterInfo& info, bool onWeapon);
    // The bonus every owned card of that grade adds, on either kind of equipment.
    static StatValues GetCardGradeBonus(int32_t grade, bool onWeapon);

    static void ResetForTests();
};

}  // namespace game
