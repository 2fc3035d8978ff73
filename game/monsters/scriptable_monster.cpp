/*
 * Keeps the monster table as one lazily loaded instance and answers lookups by key, texts, item
 * records, card bonuses and mixing from it. Instance fills the slot, BuildDictionary copies the
 * rows into dict, and names and item records find their monster through GetMonsterInfo. The list
 * of summonable monsters points into dict, and mixing searches that list. Monster pointers handed
 * out belong to the table and last no longer than its dictionary entries.
 */
#include "game/monsters/scriptable_monster.hpp"

#include <cmath>

#include "engine/text/format.hpp"
#include "game/data/content_info.hpp"
#include "game/data/content_problems.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"

namespace game {
namespace {

std::unique_ptr<ScriptableMonster>& Slot() {
    static std::unique_ptr<ScriptableMonster> instance;
    return instance;
}

}  // namespace

const std::array<std::vector<int32_t>, 6> ScriptableMonster::dropInfoIndexes = {
    std::vector<int32_t>{1},    std::vector<int32_t>{1, 2, 0}, std::vector<int32_t>{1, 5, 3},
    std::vector<int32_t>{1, 6}, std::vector<int32_t>{1, 7},    std::vector<int32_t>{1, 4}};

ScriptableMonster& ScriptableMonster::Instance() {
    if (!Slot()) {
        ContentProblems problems;
        Slot() = Load(problems);
        // A load that yields nothing still leaves an empty table, so callers get a valid reference
        // and lookups return null. The slot then counts as filled, and later calls don't load
        // again.
        if (!Slot()) Slot() = std::make_unique<ScriptableMonster>();
        ReportContentProblems(DataName, problems);
    }
    return *Slot();
}

// Destroys the table, so references and monster pointers taken earlier dangle; the next Instance
// call loads afresh.
void ScriptableMonster::ResetForTests() { Slot().reset(); }

void ScriptableMonster::BuildDictionary() {
    dict.clear();
    // These pointers aim into dict, so they must go whenever it is cleared.
    enableSummonMonsterInfos.clear();
    // emplace keeps the first row of a repeated key and ignores later ones.
    for (const MonsterInfo& info : monsterInfos) dict.emplace(info.intKey, info);
    // unordered_map leaves its elements in place when it grows, so these addresses hold until the
    // entries are erased.
    for (const MonsterInfo& info : monsterInfos)
        if (info.enableSummon) enableSummonMonsterInfos.push_back(&dict.at(info.intKey));
}

const MonsterInfo* ScriptableMonster::GetMonsterInfo(int32_t index) const {
    auto it = dict.find(index);
    return it == dict.end() ? nullptr : &it->second;
}

std::string ScriptableMonster::GetMonsterNameByKey(int32_t key) const {
    const MonsterInfo* info = GetMonsterInfo(key);
    return info ? GetMonsterNameText(info->monsterName) : std::string();
}

const SpriteRef* ScriptableMonster::GetElementIcon(ElementType element) const {
    const auto i = static_cast<size_t>(element);
    return i < elementIcons.size() ? &elementIcons[i] : nullptr;
}

const std::vector<int32_t>& ScriptableMonster::GetDropContentIndexes(MonsterType type) {
    const auto i = static_cast<size_t>(type);
    // A type outside the array falls back to the row of type 0, so the returned reference is valid
    // for any value.
    return dropInfoIndexes[i < dropInfoIndexes.size() ? i : 0];
}

std::string ScriptableMonster::GetMonsterNameText(const std::string& name) {
    return MonsterInfo::GetLocalizedName(name);
}

std::string ScriptableMonster::GetMonsterSpeechText(const std::string& name) {
    return GameUtil::GetLocalizedText("Monster_Speech_" + name);
}

std::string ScriptableMonster::GetCustomMonsterNameText(int32_t key) {
    return GameUtil::GetLocalizedText(engine::Format("CustomMonster_Name_{0}", key));
}

std::string ScriptableMonster::GetCustomMonsterSpeechText(int32_t key) {
    return GameUtil::GetLocalizedText(engine::Format("CustomMonster_Speech_{0}", key));
}

std::unique_ptr<MonsterItemInfo> ScriptableMonster::GetMonsterItemInfo(int32_t index) const {
    const MonsterInfo* m = GetMonsterInfo(index);
    if (!m) return nullptr;
    auto r = std::make_unique<MonsterItemInfo>();
    r->intKey = m->intKey;
    r->itemName = m->monsterName;
    r->image = m->portait;
    return r;
}

std::unique_ptr<MonsterCardItemInfo> ScriptableMonster::GetMonsterCardItemInfo(int32_t index) const {
    const MonsterInfo* m = GetMonsterInfo(index);
    if (!m) return nullptr;
    auto r = std::make_unique<MonsterCardItemInfo>();
    r->intKey = m->intKey;
    r->itemName = m->monsterName;
    r->image = monsterCardIcon;
    return r;
}

const CardBoxContentItem* ScriptableMonster::GetCardBoxByGrade(const MonsterInfo& info) {
    const int32_t key = info.grade <= 2 ? 9 : info.grade <= 5 ? 10 : 11;
    return dynamic_cast<const CardBoxContentItem*>(ScriptableContents::GetContentInfo(key));
}

StatValues ScriptableMonster::GetCardStats(const MonsterInfo& info, bool onWeapon) {
    // Either the pointer or the key marks a card with a cast skill, so a skill known by key alone
    // still lowers the bonus. At grade 2, m is 3: a weapon attack card gives 3 * 0.2 = 0.6, or
    // about 0.36 with a skill.
    const double factor =
        info.cardCastSkill || info.cardCastSkillIntKey != 0 ? static_cast<double>(cardHasSkillRate) : 1.0;
    const int32_t m = info.grade + 1;
    StatValues s;
    switch (onWeapon ? info.cardWeaponType : info.cardArmorType) {
        case CardStatType::attackPercent:
            s.attackPercent = m * (onWeapon ? cardWeaponAttackPercent : cardArmorAttackPercent) * factor;
            break;
        case CardStatType::healthPercent:
            s.healthMaxPercent = m * (onWeapon ? cardWeaponHealthPercent : cardArmorHealthPercent) * factor;
            break;
        case CardStatType::recoveryPercent:
            s.healthRecoveryPercent = m * cardRecoveryPercent * factor;
            break;
        case CardStatType::moveSpeedPercent:
            s.moveSpeedPercent = static_cast<float>(factor) * (static_cast<float>(m) * cardMoveSpeedPercent);
            break;
        case CardStatType::criticalProb:
            s.criticalProb = static_cast<float>(factor) * (static_cast<float>(m) * cardCriticalProbPercent);
            break;
        case CardStatType::cooldownPercent:
            s.cooldownPercent = static_cast<float>(factor) * (static_cast<float>(m) * cardCooldownPercent);
            break;
        default:
            break;
    }
    return s;
}

StatValues ScriptableMonster::GetCardGradeBonus(int32_t grade, bool) {
    StatValues s;
    s.attackPercent = (grade + 1) * hasWeaponCardGradeRate;
    return s;
}

const MonsterInfo* ScriptableMonster::GetMixResult(const MonsterInfo& a, const MonsterInfo& b) const {
    if (a.grade >= monsterMixDisableGrade || b.grade >= monsterMixDisableGrade) return nullptr;
    // A monster's value is grade * 9 * 1.1 + tier, so grade 2 tier 3 is worth 19.8 + 3 = 22.8.
    const float va =
        static_cast<float>(a.grade * monsterMixMaxGrade) * monsterMixGradeValue + static_cast<float>(a.tier);
    const float vb =
        static_cast<float>(b.grade * monsterMixMaxGrade) * monsterMixGradeValue + static_cast<float>(b.tier);
    // The average loses a quarter of the gap, so uneven pairs give less. Grade 2 tier 3 with grade
    // 1 tier 3 is 22.8 and 12.9: 17.85 - 2.475 = 15.375, which splits into grade 1, tier 6. Two of
    // grade 2 tier 3 keep 22.8 and give grade 2, tier 4.
    const float v = (va + vb) * 0.5f + std::fabs(va - vb) * -monsterMixPowerValue;
    const auto g = static_cast<int32_t>(std::floor(v / static_cast<float>(monsterMixMaxGrade)));
    const auto t = static_cast<int32_t>(std::floor(v - static_cast<float>(g * monsterMixMaxGrade)));
    return FindByGradeAndTier(g, t);
}

int32_t ScriptableMonster::GetMixRubyCost(const MonsterInfo& a, const MonsterInfo& b) {
    // Halves are dropped: grades 2 and 1 cost 7, not 7.5.
    return static_cast<int32_t>(std::floor((a.grade + b.grade) * 2.5));
}

const MonsterInfo* ScriptableMonster::FindByGradeAndTier(int32_t grade, int32_t tier) const {
    // Candidates are summonable monsters alone, and the first in table order wins when several
    // share a grade and tier.
    for (const MonsterInfo* info : enableSummonMonsterInfos)
        if (info && info->grade == grade && info->tier == tier) return info;
    return nullptr;
}

engine::GameObject* ScriptableMonster::InstantiateMonster(bool boss) const {
    // Each holder goes with its own kind number, 0 to 3 across these three methods, and the pairs
    // must stay matched.
    return boss ? InstantiateFrom(bossMonster, 1) : InstantiateFrom(baseMonster, 0);
}
engine::GameObject* ScriptableMonster::InstantiateSummon() const { return InstantiateFrom(baseSummon, 2); }
engine::GameObject* ScriptableMonster::InstantiateSpirit() const { return InstantiateFrom(baseSpirit, 3); }

}  // namespace game
