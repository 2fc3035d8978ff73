#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.hpp"
#include "game/core/entity/entity_types.hpp"
#include "game/data/item_info.hpp"
#include "game/data/level_based_stat_info.hpp"
#include "game/data/monster_info.hpp"
#include "game/data/skill_table_info.hpp"
#include "game/data/sprite_ref.hpp"
#include "game/data/stat_values.hpp"

namespace engine {
class GameObject;
}

namespace game {

class CardBoxContentItem;
class ContentProblems;
class ScriptableCharacterSprites;
class ScriptableSkill;
struct OptionTextLine;
struct StatLine;

// One drop row of a custom monster: a content item, how many, and the chance (1 or more always drops).
struct MonsterDropInfo {
    int32_t itemIntKey = 0;
    int32_t itemAmount = 0;
    float dropProb = 0;

    MonsterDropInfo() = default;
    MonsterDropInfo(int32_t item, int32_t amount, float prob) : itemIntKey(item), itemAmount(amount), dropProb(prob) {}
};

// The monster table: every definition, the templates actors are copied from, the card and portal icons and the
// fixed numbers of the monster economy. Loaded from "tables/ScriptableMonster" on first use.
class ScriptableMonster {
public:
    static constexpr std::string_view DataName = "ScriptableMonster";
    static constexpr int32_t monsterMaxGrade = 4;
    static constexpr float dropSummonStone = 0.00019f;
    static constexpr float dropMonsterCard = 0.0001f;
    static constexpr float dropMonsterPortal = 0.005f;
    static constexpr int32_t monsterPortalMaxAmount = 1;
    static constexpr double hasWeaponCardGradeRate = 0.005;
    static constexpr double hasArmorCardGradeRate = 0.005;
    static constexpr double cardWeaponAttackPercent = 0.2;
    static constexpr double cardWeaponHealthPercent = 0.16;
    static constexpr double cardArmorAttackPercent = 0.08;
    static constexpr double cardArmorHealthPercent = 0.4;
    static constexpr float cardMoveSpeedPercent = 0.02f;
    static constexpr float cardCriticalProbPercent = 0.01f;
    static constexpr float cardCooldownPercent = 0.02f;
    static constexpr double cardRecoveryPercent = 0.04;
    static constexpr float cardHasSkillRate = 0.6f;
    static constexpr int32_t monsterMixDisableGrade = 7;
    static constexpr int32_t monsterMixMaxGrade = 9;
    static constexpr float monsterMixGradeValue = 1.1f;
    static constexpr float monsterMixPowerValue = 0.25f;
    static constexpr int32_t slimeIntKey = 1;
    static constexpr int32_t customSlimeIntKey = 1;
    static constexpr int32_t mindFlayerIntKey = 100;
    // Per monster type, the content drop rows it rolls, in this order.
    static const std::array<std::vector<int32_t>, 6> dropInfoIndexes;

    std::vector<MonsterInfo> monsterInfos;
    std::vector<const MonsterInfo*> enableSummonMonsterInfos;
    std::unordered_map<int32_t, MonsterInfo> dict;
    SpriteRef monsterCardIcon;
    SpriteRef monsterCardDropIcon;
    SpriteRef monsterPortalIcon;
    SpriteRef monsterPortalDropIcon;
    // Icons of the defence elements, by element number.
    std::vector<SpriteRef> elementIcons;
    // The objects monsters, bosses, summons and spirits are copied from. Left empty they are built on first use.
    mutable engine::Ref<engine::GameObject> baseMonster;
    mutable engine::Ref<engine::GameObject> bossMonster;
    mutable engine::Ref<engine::GameObject> baseSummon;
    mutable engine::Ref<engine::GameObject> baseSpirit;

    static ScriptableMonster& Instance();
    // Reads the table from the content folder; rows with problems are left out and reported.
    static std::unique_ptr<ScriptableMonster> Load(ContentProblems& problems);
    void BuildDictionary();

    const MonsterInfo* GetMonsterInfo(int32_t index) const;
    const MonsterInfo* FindMonsterInfo(int32_t key) const { return GetMonsterInfo(key); }
    std::string GetMonsterNameByKey(int32_t key) const;
    // A new copy of the monster (or boss) template; null when no template can be made.
    engine::GameObject* InstantiateMonster(bool boss) const;
    engine::GameObject* CopyMonsterTemplate(bool boss) const { return InstantiateMonster(boss); }
    const MonsterInfo* GetMonster(int32_t key) const { return GetMonsterInfo(key); }
    engine::GameObject* InstantiateSummon() const;
    engine::GameObject* InstantiateSpirit() const;
    const SpriteRef* GetElementIcon(ElementType element) const;
    static const std::vector<int32_t>& GetDropContentIndexes(MonsterType type);
    static std::string GetMonsterNameText(const std::string& name);
    static std::string GetMonsterSpeechText(const std::string& name);
    static std::string GetCustomMonsterNameText(int32_t key);
    static std::string GetCustomMonsterSpeechText(int32_t key);
    static bool CanSpeak(const MonsterInfo& info, bool overrideSpeech) { return overrideSpeech || info.isSpeech; }
    // New records per call; null when no monster has the index.
    std::unique_ptr<MonsterItemInfo> GetMonsterItemInfo(int32_t index) const;
    std::unique_ptr<MonsterCardItemInfo> GetMonsterCardItemInfo(int32_t index) const;
    std::unique_ptr<MonsterItemInfo> CreateMonsterItem(int32_t key) const { return GetMonsterItemInfo(key); }
    std::unique_ptr<MonsterCardItemInfo> CreateMonsterCardItem(int32_t key) const {
        return GetMonsterCardItemInfo(key);
    }
    // Card box 9 for grade 2 or below, 10 for 3 to 5, 11 from 6; null when that content is missing or no box.
    static const CardBoxContentItem* GetCardBoxByGrade(const MonsterInfo& info);

    // The bonus of a monster's card fitted to a weapon (onWeapon) or to armour.
    static StatValues GetCardStats(const MonsterInfo& info, bool onWeapon);
    // The bonus every owned card of that grade adds, on either kind of equipment.
    static StatValues GetCardGradeBonus(int32_t grade, bool onWeapon);
    // The lines a card's bonus reads as on a weapon (onWeapon) or on armour, then its cast skill's chance.
    static std::vector<StatLine> GetCardEquipStatLines(const MonsterInfo& info, bool onWeapon);
    // The lines of the bonus every owned card of the grade adds.
    static std::vector<StatLine> GetCardOwnStatLines(int32_t grade, bool onWeapon);

    // Mixing two owned monsters: the definition of the mixed grade and tier, or null.
    const MonsterInfo* GetMixResult(const MonsterInfo& first, const MonsterInfo& second) const;
    static int32_t GetMixRubyCost(const MonsterInfo& first, const MonsterInfo& second);
    const MonsterInfo* FindByGradeAndTier(int32_t grade, int32_t tier) const;

    static void ResetForTests();

private:
    engine::GameObject* InstantiateFrom(engine::Ref<engine::GameObject>& holder, int kind) const;
};

}  // namespace game
