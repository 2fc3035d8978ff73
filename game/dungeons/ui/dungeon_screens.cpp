#include "game/dungeons/ui/dungeon_screens.hpp"

#include "game/dungeons/ui/ui_dungeon_result_popup.hpp"
#include "game/dungeons/ui/ui_field_dungeon_popup.hpp"
#include "game/dungeons/ui/ui_race_pvp_popups.hpp"
#include "game/dungeons/ui/ui_summon_dungeon_popup.hpp"

namespace game {

void DungeonScreens::CloseAll() {
    if (damageRaceDungeonPopup) damageRaceDungeonPopup->Close();
    if (summonDungeonPopup) summonDungeonPopup->Close();
    if (dungeonResultPopup) dungeonResultPopup->Close();
    if (pvpDungeonPopup) pvpDungeonPopup->Close();
    if (fieldDungeonPopup) fieldDungeonPopup->Close();
}

}  // namespace game
