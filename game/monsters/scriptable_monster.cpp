#include "game/monsters/scriptable_monster.hpp"

#include "game/missions/util/game_util.hpp"

namespace game {
namespace {
std::unique_ptr<ScriptableMonster>& Slot() {
    static std::unique_ptr<ScriptableMonster> instance;
    return instance;
}
}  // namespace

std::string MonsterInfo::GetName() const { return GameUtil::GetLocalizedText("Monster_Name_" + monsterName); }

ScriptableMonster& ScriptableMonster::Instance() {
    if (!Slot()) Slot() = std::make_unique<ScriptableMonster>();
    return *Slot();
}

const MonsterInfo* ScriptableMonster::GetMonsterInfo(int32_t index) const {
    auto it = dict.find(index);
    return it == dict.end() ? nullptr : &it->second;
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

StatValues ScriptableMonster::GetCardStats(const MonsterInfo& info, bool onWeapon) {
    const double factor = info.cardCastSkill ? static_cast<double>(0.6f) : 1.0;
    const int32_t m = info.grade + 1;
    StatValues s;
    switch (onWeapon ? info.cardWeaponType : info.cardArmorType) {
        case CardStatType::attackPercent:
            s.attackPercent = m * (onWeapon ? 0.2 : 0.08) * factor;
            break;
        case CardStatType::healthPercent:
            s.healthMaxPercent = m * (onWeapon ? 0.16 : 0.4) * factor;
            break;
        case CardStatType::recoveryPercent:
            s.healthRecoveryPercent = m * 0.04 * factor;
            break;
        case CardStatType::moveSpeedPercent:
            s.moveSpeedPercent = static_cast<float>(factor) * (static_cast<float>(m) * 0.02f);
            break;
        case CardStatType::criticalProb:
            s.criticalProb = static_cast<float>(factor) * (static_cast<float>(m) * 0.01f);
            break;
        case CardStatType::cooldownPercent:
            s.cooldownPercent = static_cast<float>(factor) * (static_cast<float>(m) * 0.02f);
            break;
        default:
            break;
    }
    return s;
}

StatValues ScriptableMonster::GetCardGradeBonus(int32_t grade, bool) {
    StatValues s;
    s.attackPercent = (grade + 1) * 0.005;
    return s;
}

void ScriptableMonster::ResetForTests() { Slot().reset(); }

}  // namespace game
