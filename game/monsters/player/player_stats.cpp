/*
 * Works out the player's stats in two steps. The Reset methods rebuild one cache each for weapons,
 * armour, costumes and relics, and the CacheStat methods then add these into cachedAllEquipment.
 * The getters combine that total with stat levels, the player level cache and the current buffs,
 * so buffs count at once while equipment changes wait for a refresh. Names ending in _NonBuff or
 * _Server leave buffs out, and the _Server ones shown also ignore the stage mode.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/math.hpp"
#include "engine/core/transform.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/map/stage_link.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/player/player.hpp"
#include "game/data/costume_info.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/monsters/summon.hpp"

namespace game {
namespace {

void Accumulate(StatValues& cache, const StatValues& bonus) { cache = StatValues::Add(cache, bonus); }
// Lets a lookup that found no stats be passed straight in; an empty optional adds nothing.
void Accumulate(StatValues& cache, const std::optional<StatValues>& bonus) {
    if (bonus) Accumulate(cache, *bonus);
}

// Returns null if the key is missing. The pointer goes into the vector, so it is valid only until
// the list grows or shrinks.
template <typename Slot>
Slot* FindByIndex(std::vector<Slot>& list, int32_t key) {
    for (Slot& s : list)
        if (s.Index == key) return &s;
    return nullptr;
}

// Card bonuses of one weapon or armour record.
template <typename Slot>
void AddCards(StatValues& cache, const Slot& slot, bool onWeapon, bool attached) {
    const ScriptableMonster& monsters = ScriptableMonster::Instance();
    for (int32_t card : {slot.CardSlot1, slot.CardSlot2}) {
        if (card <= 0) continue;
        const MonsterInfo* monster = monsters.GetMonsterInfo(card);
        if (!monster) continue;
        Accumulate(cache, attached ? ScriptableMonster::GetCardStats(*monster, onWeapon)
                                   : ScriptableMonster::GetCardGradeBonus(monster->grade, onWeapon));
    }
}

}  // namespace

// With an effective level of 10, 2 per level and a base of 5 the result is 25. The health getters
// below follow the same formula.
double Player::GetStatAttack(int32_t level) { return EffectiveStatLevel(level) * statAttackPerLevel + statAttackBase; }
double Player::GetStatHealthMax(int32_t level) {
    return EffectiveStatLevel(level) * statHealthMaxPerLevel + statHealthMaxBase;
}
double Player::GetStatHealthRecovery(int32_t level) {
    return EffectiveStatLevel(level) * statHealthRecoveryPerLevel + statHealthRecoveryBase;
}

// Flat attack only; the multiplier comes separately from AttackAddPercent.
double Player::Attack() const {
    // In a damage race every point the level grants counts as spent on attack.
    const int32_t statLevel = StageLink::Current().IsDamageRaceMode() ? level * levelToStatPoint : StatLevel_Attack;
    return cachedAllEquipment.attack + GetStatAttack(statLevel);
}

// A multiplier, not a bare bonus: the 1 stands for the unmodified value, so 0.5 from equipment
// gives 1.5.
double Player::AttackAddPercent_NonBuff() const {
    return cachedAllEquipment.attackPercent + 1 + cachedPlayerLevelStat.attackPercent;
}

double Player::AttackAddPercent() const {
    double sum = 0;
    for (const Buff& b : buffs) sum += b.attackPercent();
    // Buffs add up among themselves and then multiply the rest: buffs of 0.2 and 0.3 with a
    // non-buff factor of 1.5 give 1.5 * 1.5 = 2.25.
    return (sum + 1) * AttackAddPercent_NonBuff();
}

double Player::Damage_Server() const {
    return AttackAddPercent_NonBuff() * (cachedAllEquipment.attack + GetStatAttack());
}

double Player::HealthMaxPercent_NonBuff() const {
    return cachedAllEquipment.healthMaxPercent + 1 + cachedPlayerLevelStat.healthMaxPercent;
}

double Player::HealthMaxPercent() const {
    double sum = 0;
    for (const Buff& b : buffs) sum += b.healthMaxPercent();
    return (sum + 1) * HealthMaxPercent_NonBuff();
}

// Not a plain getter: each call passes its result through RescaleHealth, which is why the method
// is not const. HealthMax_OnlyHealth and HealthMax_Server skip that step.
double Player::HealthMax() {
    const StageLink& stage = StageLink::Current();
    double max;
    if (stage.IsDamageRaceMode()) {
        // A damage race leaves out the points spent on health and keeps only the base value.
        max = (cachedAllEquipment.healthMax + statHealthMaxBase + cachedPlayerLevelStat.healthMax) * HealthMaxPercent();
    } else {
        max =
            (cachedAllEquipment.healthMax + GetStatHealthMax() + cachedPlayerLevelStat.healthMax) * HealthMaxPercent();
        // Flat parts of 100, 400 and 500 at a factor of 1.5 give 1500, and 15000 in a PvP stage.
        if (stage.IsPvpMode()) max *= 10;
    }
    return RescaleHealth(max);
}

// The flat sum under the same mode rules as HealthMax, but without the percent factor.
double Player::HealthMax_OnlyHealth() const {
    const StageLink& stage = StageLink::Current();
    if (stage.IsDamageRaceMode())
        return cachedAllEquipment.healthMax + statHealthMaxBase + cachedPlayerLevelStat.healthMax;
    double max = cachedAllEquipment.healthMax + GetStatHealthMax() + cachedPlayerLevelStat.healthMax;
    return stage.IsPvpMode() ? max * 10 : max;
}

double Player::HealthMax_Server() const {
    return (cachedAllEquipment.healthMax + GetStatHealthMax() + cachedPlayerLevelStat.healthMax) *
           HealthMaxPercent_NonBuff();
}

double Player::HealthRecoveryPercent() const {
    return cachedAllEquipment.healthRecoveryPercent + 1 + cachedPlayerLevelStat.healthRecoveryPercent;
}

double Player::HealthRecovery() const {
    // A damage race replaces the recovery bought with stat points by a fixed 1.
    const double r = StageLink::Current().IsDamageRaceMode() ? 1.0 : GetStatHealthRecovery();
    return (cachedAllEquipment.healthRecovery + r + cachedPlayerLevelStat.healthRecovery) * HealthRecoveryPercent();
}

double Player::HealthRecovery_Server() const {
    return (cachedAllEquipment.healthRecovery + GetStatHealthRecovery() + cachedPlayerLevelStat.healthRecovery) *
           HealthRecoveryPercent();
}

// Chances are added, not multiplied, and this method sets no upper limit.
float Player::CriticalProb() const {
    float sum = 0;
    for (const Buff& b : buffs) sum += b.criticalProb();
    return sum + CriticalProb_NonBuff();
}

float Player::MoveSpeed_NonBuff() const {
    const float base = baseMoveSpeed + bonusMoveSpeed;
    // Base 4 plus bonus 1, with 0.2 from equipment and a costume rate of 1, gives 6 before the
    // cap. std::clamp needs its lower bound not to exceed the upper, so MaxMoveSpeed must not be
    // negative.
    return std::clamp(costumeSpeedRate * ((cachedAllEquipment.moveSpeedPercent + 1) * base), 0.0f, MaxMoveSpeed);
}

float Player::MoveSpeed() const {
    float sum = 0;
    for (const Buff& b : buffs) sum += b.moveSpeedPercent();
    const float base = baseMoveSpeed + bonusMoveSpeed;
    // Slowing buffs that sum to -1 or less stop the player; the lower bound keeps the speed from
    // turning negative.
    return std::clamp((sum + 1) * costumeSpeedRate * ((cachedAllEquipment.moveSpeedPercent + 1) * base), 0.0f,
                      MaxMoveSpeed);
}

// The share of a cooldown that remains, so a smaller value is better: a reduction of 0.3 leaves
// 0.7.
float Player::CooldownPercent_NonBuff() const { return std::max(0.0f, 1 - cachedAllEquipment.cooldownPercent); }

float Player::CooldownPercent() const {
    float sum = 0;
    for (const Buff& b : buffs) sum += b.cooldownPercent();
    // Buffs are subtracted alongside equipment, unlike the attack and health factors: 0.3 and 0.2
    // leave 0.5, not 0.7 * 0.8 = 0.56. Reductions beyond 1 stop at 0.
    return std::max(0.0f, 1 - cachedAllEquipment.cooldownPercent - sum);
}

double Player::AddExpPercent_NonBuff() const {
    return cachedAllEquipment.addExpPercent + 1 + cachedPlayerLevelStat.addExpPercent;
}

double Player::AddExpPercent() const {
    double sum = 0;
    for (const Buff& b : buffs) sum += b.addExpPercent();
    // Total experience is capped at double. Buffs of 0.5 on a non-buff factor of 1.6 would give
    // 2.4 but yield 2; the non-buff value alone is not capped.
    return std::min((sum + 1) * AddExpPercent_NonBuff(), 2.0);
}

int32_t Player::AddSummonStone() const {
    int32_t sum = 0;
    for (const Buff& b : buffs) sum += b.addSummonStone();
    return sum + cachedAllEquipment.addSummonStone + cachedPlayerLevelStat.addSummonStone;
}

int32_t Player::GetOverall() const {
    const float levels = static_cast<float>(StatLevel_Attack + 3 * level) +
                         0.5f * static_cast<float>(StatLevel_HealthMax) +
                         0.3f * static_cast<float>(StatLevel_HealthRecovery);
    // Attack level 10, player level 5, health level 4 and recovery level 10 give 10 + 15 + 2 + 3 =
    // 30; an attack factor of 1.5 adds 3, making 33. Buffs enter through that factor, so the score
    // moves with them.
    const double total = 2 * AttackAddPercent() + static_cast<double>(levels);
    return std::max(1, engine::TruncToInt32(total));
}

void Player::ResetCachedWeaponStat() {
    // Cleared first so that repeated refreshes do not stack; with no weapons it stays cleared.
    cachedWeaponStat.Clear();
    if (equipments.empty()) return;
    const ScriptableWeapon& table = ScriptableWeapon::Instance();
    if (const EquipmentSlot* attached = FindByIndex(equipments, AttachEquipIndex)) {
        if (const WeaponInfo* info = table.GetWeaponInfo(attached->Index)) {
            Accumulate(cachedWeaponStat, info->GetAttachStat(attached->Level));
            AddCards(cachedWeaponStat, *attached, true, true);
        }
    }
    // This pass covers every owned weapon, the worn one included, which therefore gives its owned
    // stats on top of its attached stats.
    for (const EquipmentSlot& slot : equipments) {
        const WeaponInfo* info = table.GetWeaponInfo(slot.Index);
        if (!info) continue;
        Accumulate(cachedWeaponStat, info->GetHasStat(slot.Level));
        AddCards(cachedWeaponStat, slot, true, false);
    }
}

void Player::ResetCachedArmorStat() {
    // The old level is kept so that the end of the method can tell whether the summons' skills
    // need rebuilding.
    const int32_t before = _bonusSkillLearnLevel;
    _bonusSkillLearnLevel = 0;
    cachedArmorStat.Clear();
    if (armors.empty()) return;
    const ScriptableArmor& table = ScriptableArmor::Instance();
    if (const ArmorSlot* attached = FindByIndex(armors, AttachArmorIndex)) {
        if (const ArmorInfo* info = table.GetArmorInfo(attached->Index)) {
            Accumulate(cachedArmorStat, info->GetAttachStat(attached->Level));
            AddCards(cachedArmorStat, *attached, false, true);
        }
    }
    for (const ArmorSlot& slot : armors) {
        const ArmorInfo* info = table.GetArmorInfo(slot.Index);
        if (!info) continue;
        Accumulate(cachedArmorStat, info->GetHasStat(slot.Level));
        AddCards(cachedArmorStat, slot, false, false);
        // The best armour owned decides; levels do not add up. Grades giving 1, 3 and 2 result in
        // 3.
        _bonusSkillLearnLevel = std::max(_bonusSkillLearnLevel, ScriptableArmor::GetBonusSkillLearnLevel(info->grade));
    }
    // Rebuilding the summons' skills is left out when the bonus is unchanged, so an ordinary
    // armour refresh does not disturb them.
    if (_bonusSkillLearnLevel == before) return;
    for (auto& summon : spawnSummons)
        if (summon) summon->ResetSummonSkills(summon->level + BonusSkillLearnLevel());
}

// Does more than rebuild a cache: it can swap the player's skills, sprites and target. Everything
// that refreshes costume stats goes through here, including buying a costume without wearing it.
void Player::ResetCachedCostumeStat() {
    cachedCostumeStat.Clear();
    if (costumes.empty()) return;
    const CostumeSlot* slot = GetCostumeSlot(AttachCostumeIndex);
    if (const CostumeInfo* info = ScriptableCostume::Instance().GetCostumeInfo(AttachCostumeIndex)) {
        // A costume the character does not own gives no stats and is not put on.
        if (slot) {
            Accumulate(cachedCostumeStat, ScriptableCostume::GetAttachStat(info->grade, slot->Level));
            // If the same costume is already on, only its skills are set again, for a possible new
            // level. The full setup would also drop the current target and skill request.
            if (attachedCostumeInfo && attachedCostumeInfo->intKey == info->intKey)
                ChangeSkills(*info, slot->Level);
            else
                InitializeFromCostume(*info);
        }
        if (animationController) {
            animationController->SetSpriteData(info->spriteData);
            if (isLocalPlayer()) ObserverManager::Instance().Notify(AttachCostumeMessage(info));
        }
    }
    const ScriptableCostume& table = ScriptableCostume::Instance();
    for (const CostumeSlot& owned : costumes) {
        if (const CostumeInfo* info = table.GetCostumeInfo(owned.Index))
            Accumulate(cachedCostumeStat, ScriptableCostume::GetHasStat(info->grade, owned.Level));
    }
}

// Reads the four caches as they stand, so the ones that changed must be rebuilt before this runs.
StatValues Player::SumEquipmentStat() const {
    StatValues sum = StatValues::Add(cachedWeaponStat, cachedArmorStat);
    sum = StatValues::Add(sum, cachedCostumeStat);
    return StatValues::Add(sum, cachedMissionRelicStat);
}

// Rebuilds the weapon part only and reuses the other three caches, which must already be filled.
// The three methods below do the same for their part.
void Player::CacheStatWeaponRefresh() {
    ResetCachedWeaponStat();
    cachedAllEquipment = SumEquipmentStat();
}

void Player::CacheStatArmorRefresh() {
    ResetCachedArmorStat();
    cachedAllEquipment = SumEquipmentStat();
}

void Player::CacheStatCostumeRefresh() {
    ResetCachedCostumeStat();
    cachedAllEquipment = SumEquipmentStat();
}

void Player::CacheStatMissionRelicRefresh() {
    ResetCachedMissionRelicStat();
    cachedAllEquipment = SumEquipmentStat();
}

// Rebuilds all four parts but sums them only once, which suits a load or a batch of changes made
// with refresh off.
void Player::CacheStatAllRefresh() {
    ResetCachedWeaponStat();
    ResetCachedArmorStat();
    ResetCachedCostumeStat();
    ResetCachedMissionRelicStat();
    cachedAllEquipment = SumEquipmentStat();
}

// Has to run after each level change, as the getters read this cache rather than the level. It is
// kept apart from cachedAllEquipment, so no equipment refresh updates it.
void Player::CacheStatPlayerLeveRefresh() {
    cachedPlayerLevelStat.Clear();
    cachedPlayerLevelStat.attack = level * 0.5;
    cachedPlayerLevelStat.healthMax = level * levelHealthMaxPerLevel;
    cachedPlayerLevelStat.healthRecovery = level * levelHealthRecoveryPerLevel;
}

EquipmentSlot* Player::GetEquipmentSlot(int32_t key) { return FindByIndex(equipments, key); }
ArmorSlot* Player::GetArmorSlot(int32_t key) { return FindByIndex(armors, key); }
CostumeSlot* Player::GetCostumeSlot(int32_t key) { return FindByIndex(costumes, key); }

// Keeps a pointer to the costume, which must therefore outlive its use here.
void Player::InitializeFromCostume(const CostumeInfo& costume) {
    attachedCostumeInfo = &costume;
    // The index belongs to the old costume's skill list, so it is dropped before ChangeSkills
    // installs the new one.
    currentSkill = -1;
    costumeSpeedRate = costume.moveSpeedRate;
    CmdClearTarget();
    if (animationController) animationController->SetSpriteData(costume);
    grade = costume.grade;
    tier = costume.tier;
    if (namePosTransform) {
        namePosTransform->SetLocalPosition({0, costume.namePivotY, 0});
        // Damage numbers sit 0.5 above the name: a pivot of 1.5 puts them at 2. Without a name
        // transform they take the pivot itself.
        if (damageEffectControllerPos) damageEffectControllerPos->SetLocalPosition({0, costume.namePivotY + 0.5f, 0});
    } else if (damageEffectControllerPos) {
        damageEffectControllerPos->SetLocalPosition({0, costume.namePivotY, 0});
    }
    if (bottomEffectMount) {
        engine::Vector3 s = bottomEffectMount->localScale();
        // Only x and y follow the costume; z keeps its present scale.
        bottomEffectMount->SetLocalScale({costume.bottomEffectSize, costume.bottomEffectSize, s.z});
    }
    const CostumeSlot* owned = GetCostumeSlot(costume.intKey);
    ChangeSkills(costume, owned ? owned->Level : 1);
}

void Player::ChangeSkills(const CostumeInfo& costume, int32_t skillLevel) {
    SetSkills(costume.skillInfos, skillLevel, true, false, false, &costume);
}

}  // namespace game
