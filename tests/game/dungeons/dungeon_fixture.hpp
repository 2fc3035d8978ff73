/*
 * Adds the UI side to the stage world so that dungeon tests can press buttons and read screens.
 * The constructor builds the UI system, a canvas and the dungeon screens in that order, as each
 * needs the one before, and runs one step before the test body starts. Tests then act through Tap
 * or the player and read the outcome through the short accessors, which look the screens up anew
 * on each call.
 */
#pragma once

#include "engine/core/clock.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/data/game_util.hpp"
#include "game/dungeons/tables/scriptable_dungeon_kinds.hpp"
#include "game/dungeons/ui/dungeon_screens.hpp"
#include "game/dungeons/ui/dungeon_ui_wiring.hpp"
#include "game/dungeons/ui/ui_dungeon_result_popup.hpp"
#include "game/dungeons/ui/ui_dungeon_shop_popup.hpp"
#include "game/dungeons/ui/ui_matching_popups.hpp"
#include "game/dungeons/ui/ui_pvp_status.hpp"
#include "game/dungeons/ui/ui_race_pvp_popups.hpp"
#include "game/dungeons/ui/ui_race_status.hpp"
#include "game/dungeons/ui/ui_stage_status.hpp"
#include "game/dungeons/ui/ui_summon_dungeon_popup.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/system_message.hpp"
#include "tests/game/stage/stage_fixture.hpp"

namespace dungeon_test {

// The stage world with the dungeon screens attached, the shipped dungeon tables and a confirmation popup.
class DungeonTest : public stage_test::StageTest {
protected:
    // The tables are reset first, so the screens are not built over tables that an earlier test
    // put in place.
    DungeonTest() {
        game::ScriptableDungeonBase::ResetForTests();
        uiSystem = &engine::ui::UISystem::Install(world->scene());
        uiSystem->SetScreenSize({720.0f, 1280.0f});
        canvas = engine::ui::Controls::CreateCanvas(world->scene(), "Canvas", {720.0f, 1280.0f}, 1.0f);
        game::HudScreens::Of(*manager).alarmPopup = game::UIAlarmPopup::Create(canvas->transform());
        game::AttachDungeonUi(*manager, canvas->transform());
        world->Step();
    }
    // Runs after the destructors of derived fixtures and drops tables a test has replaced.
    ~DungeonTest() override { game::ScriptableDungeonBase::ResetForTests(); }

    // A tap at the centre of the element, as a player's finger arrives.
    void Tap(engine::GameObject* go) {
        // The tap point comes from the element's rectangle, so the layout is brought up to date
        // first; otherwise an element just created or moved could be missed. The element must have
        // a RectTransform.
        uiSystem->ForceUpdateCanvases();
        uiSystem->eventSystem().Click(
            engine::ui::EventSystem::ScreenCenterOf(*go->GetComponent<engine::ui::RectTransform>()));
    }
    // The element below the root with that path ("panel/frame/btn_close").
    static engine::GameObject* Find(engine::Component* root, const char* path) {
        // An unknown path gives null, which Tap does not accept.
        engine::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }

    // Neither pointer owns its object; both objects are set up in the world's scene.
    engine::ui::UISystem* uiSystem = nullptr;
    engine::ui::Canvas* canvas = nullptr;

    game::StageManager& stage() { return game::StageManager::Instance(); }
    game::UIDungeonResultPopup* result() { return game::DungeonScreens::Get().dungeonResultPopup.get(); }
    game::UIStageStatus_boss* boss() { return game::DungeonScreens::Get().stageStatus_boss.get(); }
    game::UISummonDungeonPopup* summon() { return game::DungeonScreens::Get().summonDungeonPopup.get(); }
    // Null when no display is installed or when it is of another type, so the two bar accessors
    // below test it first.
    static game::UIDungeonStatusBars* bars() {
        return dynamic_cast<game::UIDungeonStatusBars*>(game::DungeonStatusDisplay::Installed());
    }
    static game::UIStageStatus_damageRace* raceBar() { return bars() ? bars()->stageStatus_damageRace.get() : nullptr; }
    static game::UIStageStatus_pvp* pvpBar() { return bars() ? bars()->stageStatus_pvp.get() : nullptr; }
    std::string ResultText() { return result()->txt_result ? result()->txt_result->text() : std::string(); }
    // A hidden reward panel gives -1, which keeps it apart from a shown panel with no lines, 0.
    int ResultLines() {
        return result()->obj_reward && result()->obj_reward->activeSelf() ? result()->content->childCount() : -1;
    }
    static std::string Text(const char* term) { return game::GameUtil::GetLocalizedText(term); }
    // A read-only view, null while the player has no record for the summon dungeon. Tests that
    // change the slot ask the player for it.
    const game::DungeonSlot* SummonSlot() const { return player->GetDungeonSlot(game::Player::summonDungeonIndex); }
};

}  // namespace dungeon_test
