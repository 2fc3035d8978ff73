#include "apps/tamer/field_actors.hpp"

#include "engine/core/object.hpp"
#include "engine/log/log.hpp"
#include "game/core/player/player.hpp"
#include "game/monsters/scriptable_monster.hpp"

namespace tamer_app {

using engine::Log;

void SpawnFieldActors(game::Player& tamer) {
    // The prototypes name the actor layers the first time one is made.
    engine::Object::Destroy(game::ScriptableMonster::Instance().InstantiateSummon());
    // A tamer who owns no monster yet starts with two, both attached: they come out beside it on the first
    // frames, one per automatic pass of the idle screen. Later starts keep what the tamer owns and attached.
    if (tamer.summons.empty()) {
        game::ScriptableMonster& monsters = game::ScriptableMonster::Instance();
        for (int32_t key : {1, 4}) {
            if (const game::MonsterInfo* info = monsters.GetMonsterInfo(key))
                tamer.AddSummonItem(*info, 1, false, 0, false);
        }
        tamer.SetAttachSummonSlotItemSetting(0, 1);
        tamer.SetAttachSummonSlotItemSetting(1, 4);
    }
    Log::Info("Field actors: {} attached summons", tamer.attachSummons.size());
}

}  // namespace tamer_app
