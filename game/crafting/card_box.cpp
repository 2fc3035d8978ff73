/*
 * Picks from the summonable monsters those whose grade the card box contains, keeping the table's
 * order and skipping null entries.
 */
#include "game/data/content_info.hpp"
#include "game/monsters/scriptable_monster.hpp"

namespace game {

std::vector<const MonsterInfo*> CardBoxContentItem::GetMonsterInfos() const {
    std::vector<const MonsterInfo*> monsters;
    for (const MonsterInfo* monster : ScriptableMonster::Instance().enableSummonMonsterInfos)
        if (monster && ContainsGrade(monster->grade)) monsters.push_back(monster);
    return monsters;
}

}  // namespace game
