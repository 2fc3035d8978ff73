/*
 * Creates the dungeon screens under a UI root and stores them in the UI manager. Each slot is
 * filled only when it is empty, so screens already in place are kept and a repeated call adds only
 * what is lacking. A null root leaves everything as it is.
 */
#include "game/dungeons/dungeon_ui_wiring.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/controls.hpp"
#include "game/dungeons/ui/ui_bottom_dungeon.hpp"
#include "game/dungeons/ui/ui_dungeon_result_popup.hpp"
#include "game/dungeons/ui/ui_dungeon_shop_popup.hpp"
#include "game/dungeons/ui/ui_field_dungeon_popup.hpp"
#include "game/dungeons/ui/ui_stage_status.hpp"
#include "game/dungeons/ui/ui_summon_dungeon_popup.hpp"
#include "game/panel/bottom/ui_bottom.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace game {

void AttachDungeonUi(GameUIManager& manager, engine::Transform* uiRoot) {
    if (!uiRoot) return;
    if (!manager.stageStatus) manager.stageStatus = UIStageStatus::Create(uiRoot);
    if (!manager.stageStatus_boss) {
        manager.stageStatus_boss = UIStageStatus_boss::Create(uiRoot);
        // Runs once per boss status, right after its creation.
        manager.stageStatus_boss->InitializeObserver();
    }
    if (!manager.summonDungeonPopup) {
        UISummonDungeonPopup* summon = UISummonDungeonPopup::Create(uiRoot);
        // The shop popup is assigned before Initialize runs, and the manager receives the summon
        // popup only after both steps.
        summon->dungeonShopPopup = UIDungeonShopPopup::Create(uiRoot);
        summon->Initialize();
        manager.summonDungeonPopup = summon;
    }
    if (!manager.fieldDungeonPopup) manager.fieldDungeonPopup = UIFieldDungeonPopup::Create(uiRoot);
    // The race and PvP entry and matching screens are stand-ins that run the entry step and start the fight.
    engine::GameObject* entries = nullptr;
    // Creates the shared host object on first use, so a call that finds all four entry and
    // matching screens present adds no empty object.
    const auto host = [&]() {
        if (!entries) entries = engine::ui::Controls::CreateUIObject("DungeonEntries", uiRoot);
        return entries;
    };
    if (!manager.damageRaceDungeonPopup)
        manager.damageRaceDungeonPopup = host()->AddComponent<UIDamageRaceDungeonPopup>();
    if (!manager.dungeonMatchingPopup) manager.dungeonMatchingPopup = host()->AddComponent<UIDungeonMatchingPopup>();
    if (!manager.pvpDungeonPopup) manager.pvpDungeonPopup = host()->AddComponent<UIPvpDungeonPopup>();
    if (!manager.pvpMatchingPopup) manager.pvpMatchingPopup = host()->AddComponent<UIPvpMatchingPopup>();
    if (!manager.dungeonResultPopup) manager.dungeonResultPopup = UIDungeonResultPopup::Create(uiRoot);
    // The page is attached only once the bottom bar has a page area. The cast gives null for an
    // empty slot as well as for a page of another type, so both get the dungeon page.
    UIBottom* bottom = manager.bottom.get();
    if (bottom && bottom->PageArea() &&
        !dynamic_cast<UIBottomDungeon*>(bottom->contents[static_cast<size_t>(BottomTabType::dungeon)].get()))
        bottom->AttachPage(BottomTabType::dungeon, UIBottomDungeon::Create(bottom->PageArea()));
}

}  // namespace game
