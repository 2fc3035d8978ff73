/*
 * Closes the entry popups and the result through one CloseInOrder call; the status bars and
 * matching popups are not listed, so CloseAll leaves them alone.
 */
#include "game/dungeons/ui/dungeon_screens.hpp"

#include "game/dungeons/ui/ui_dungeon_result_popup.hpp"
#include "game/dungeons/ui/ui_field_dungeon_popup.hpp"
#include "game/dungeons/ui/ui_race_pvp_popups.hpp"
#include "game/dungeons/ui/ui_summon_dungeon_popup.hpp"

namespace game {

void DungeonScreens::CloseAll() {
    CloseInOrder(Closing{damageRaceDungeonPopup}, Closing{summonDungeonPopup}, Closing{dungeonResultPopup},
                 Closing{pvpDungeonPopup}, Closing{fieldDungeonPopup});
}

}  // namespace game
