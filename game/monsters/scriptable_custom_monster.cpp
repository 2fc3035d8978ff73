#include "game/monsters/scriptable_custom_monster.hpp"

#include "engine/text/format.hpp"
#include "game/missions/util/game_util.hpp"
#include "game/monsters/scriptable_monster.hpp"

namespace game {
namespace {
std::unique_ptr<ScriptableCustomMonster>& Slot() {
    static std::unique_ptr<ScriptableCustomMonster> instance;
    return instance;
}
}  // namespace

std::string CustomMonsterInfo::GetName() const {
    if (intKey <= 9999) return GameUtil::GetLocalizedText(engine::Format("CustomMonster_Name_{0}", intKey));
    const MonsterInfo* m = ScriptableMonster::Instance().GetMonsterInfo(monsterIntKey);
    return m ? m->GetName() : std::string();
}

ScriptableCustomMonster& ScriptableCustomMonster::Instance() {
    if (!Slot()) Slot() = std::make_unique<ScriptableCustomMonster>();
    return *Slot();
}

const CustomMonsterInfo* ScriptableCustomMonster::GetCustomMonsterInfo(int32_t index) const {
    auto it = dict.find(index);
    return it == dict.end() ? nullptr : &it->second;
}

std::unique_ptr<MonsterPortalItemInfo> ScriptableCustomMonster::GetMonsterPortalItemInfo(int32_t index) const {
    const CustomMonsterInfo* c = GetCustomMonsterInfo(index);
    if (!c) return nullptr;
    auto r = std::make_unique<MonsterPortalItemInfo>();
    r->intKey = c->intKey;
    r->itemName = c->GetName();
    r->image = ScriptableMonster::Instance().monsterPortalIcon;
    return r;
}

void ScriptableCustomMonster::ResetForTests() { Slot().reset(); }

}  // namespace game
