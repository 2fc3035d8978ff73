/*
 * Fills the manager's DungeonScreens with the dungeon screens, creates the status bars and puts
 * the dungeon page into the bottom panel. Each step first checks whether its screen is already
 * there, so a later call builds only what is missing. The popups hang under uiRoot, while the page
 * goes under the bottom panel's own page area. Without a UI root nothing is built.
 */
#include "game/dungeons/ui/dungeon_ui_wiring.hpp"

#include "engine/core/game_object.hpp"
#include "game/dungeons/ui/dungeon_screens.hpp"
#include "game/dungeons/ui/ui_bottom_dungeon.hpp"
#include "game/dungeons/ui/ui_dungeon_result_popup.hpp"
#include "game/dungeons/ui/ui_dungeon_shop_popup.hpp"
#include "game/dungeons/ui/ui_field_dungeon_popup.hpp"
#include "game/dungeons/ui/ui_matching_popups.hpp"
#include "game/dungeons/ui/ui_pvp_status.hpp"
#include "game/dungeons/ui/ui_race_pvp_popups.hpp"
#include "game/dungeons/ui/ui_stage_status.hpp"
#include "game/dungeons/ui/ui_summon_dungeon_popup.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace game {

void AttachDungeonUi(GameUIManager& manager, engine::Transform* uiRoot) {
    if (!uiRoot) return;
    DungeonScreens& dungeons = DungeonScreens::Of(manager);
    if (!dungeons.stageStatus) dungeons.stageStatus = UIStageStatus::Create(uiRoot);
    if (!dungeons.stageStatus_boss) {
        dungeons.stageStatus_boss = UIStageStatus_boss::Create(uiRoot);
        dungeons.stageStatus_boss->InitializeObserver();
    }
    if (!dungeons.summonDungeonPopup) {
        // The shop popup is created second, so it lies above the summon popup, and it is linked
        // before Initialize runs. The summon popup is stored only after both steps.
        UISummonDungeonPopup* summon = UISummonDungeonPopup::Create(uiRoot);
        summon->dungeonShopPopup = UIDungeonShopPopup::Create(uiRoot);
        summon->Initialize();
        dungeons.summonDungeonPopup = summon;
    }
    if (!dungeons.fieldDungeonPopup) dungeons.fieldDungeonPopup = UIFieldDungeonPopup::Create(uiRoot);
    if (!dungeons.damageRaceDungeonPopup) dungeons.damageRaceDungeonPopup = UIDamageRaceDungeonPopup::Create(uiRoot);
    if (!dungeons.pvpDungeonPopup) dungeons.pvpDungeonPopup = UIPvpDungeonPopup::Create(uiRoot);
    // The bars have no field in DungeonScreens here, so DungeonStatusDisplay is asked whether they
    // exist.
    if (!DungeonStatusDisplay::Installed()) UIDungeonStatusBars::Create(uiRoot);
    if (!dungeons.dungeonResultPopup) dungeons.dungeonResultPopup = UIDungeonResultPopup::Create(uiRoot);
    // The matching screens come last so that they draw over the entry popups and the page they were opened from.
    if (!dungeons.dungeonMatchingPopup) dungeons.dungeonMatchingPopup = UIDungeonMatchingPopup::Create(uiRoot);
    if (!dungeons.pvpMatchingPopup) dungeons.pvpMatchingPopup = UIPvpMatchingPopup::Create(uiRoot);
    UIBottom* bottom = PanelScreens::Of(manager).bottom.get();
    // An empty dungeon tab or a page of another type makes the cast null, so the page is built; an
    // existing UIBottomDungeon is kept.
    if (bottom && bottom->PageArea() &&
        !dynamic_cast<UIBottomDungeon*>(bottom->contents[static_cast<size_t>(BottomTabType::dungeon)].get()))
        bottom->AttachPage(BottomTabType::dungeon, UIBottomDungeon::Create(bottom->PageArea()));
}

}  // namespace game
