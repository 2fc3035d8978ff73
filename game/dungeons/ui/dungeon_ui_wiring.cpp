#include "game/dungeons/ui/dungeon_ui_wiring.hpp"

#include "engine/core/game_object.hpp"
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
#include "game/ui/game_ui_manager.hpp"

namespace game {

void AttachDungeonUi(GameUIManager& manager, engine::Transform* uiRoot) {
    if (!uiRoot) return;
    if (!manager.stageStatus) manager.stageStatus = UIStageStatus::Create(uiRoot);
    if (!manager.stageStatus_boss) {
        manager.stageStatus_boss = UIStageStatus_boss::Create(uiRoot);
        manager.stageStatus_boss->InitializeObserver();
    }
    if (!manager.summonDungeonPopup) {
        UISummonDungeonPopup* summon = UISummonDungeonPopup::Create(uiRoot);
        summon->dungeonShopPopup = UIDungeonShopPopup::Create(uiRoot);
        summon->Initialize();
        manager.summonDungeonPopup = summon;
    }
    if (!manager.fieldDungeonPopup) manager.fieldDungeonPopup = UIFieldDungeonPopup::Create(uiRoot);
    if (!manager.damageRaceDungeonPopup) manager.damageRaceDungeonPopup = UIDamageRaceDungeonPopup::Create(uiRoot);
    if (!manager.pvpDungeonPopup) manager.pvpDungeonPopup = UIPvpDungeonPopup::Create(uiRoot);
    if (!DungeonStatusDisplay::Installed()) UIDungeonStatusBars::Create(uiRoot);
    if (!manager.dungeonResultPopup) manager.dungeonResultPopup = UIDungeonResultPopup::Create(uiRoot);
    // The matching screens come last so that they draw over the entry popups and the page they were opened from.
    if (!manager.dungeonMatchingPopup) manager.dungeonMatchingPopup = UIDungeonMatchingPopup::Create(uiRoot);
    if (!manager.pvpMatchingPopup) manager.pvpMatchingPopup = UIPvpMatchingPopup::Create(uiRoot);
    UIBottom* bottom = manager.bottom.get();
    if (bottom && bottom->PageArea() &&
        !dynamic_cast<UIBottomDungeon*>(bottom->contents[static_cast<size_t>(BottomTabType::dungeon)].get()))
        bottom->AttachPage(BottomTabType::dungeon, UIBottomDungeon::Create(bottom->PageArea()));
}

}  // namespace game
