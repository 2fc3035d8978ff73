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

void ScriptableMonster::ResetForTests() { Slot().reset(); }

}  // namespace game
