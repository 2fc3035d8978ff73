#include <gtest/gtest.h>

#include "engine/core/component.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/camera/ui_camera_off.hpp"
#include "game/dungeons/ui/ui_stage_status.hpp"
#include "game/dungeons/ui/ui_summon_dungeon_popup.hpp"
#include "game/missions/dialogue/ui_dialogue.hpp"
#include "game/panel/bottom/ui_bottom.hpp"
#include "game/shop/ui/ui_shop_popup.hpp"
#include "game/startup/top_menu_ui.hpp"
#include "game/startup/ui_game_exit_popup.hpp"
#include "game/startup/ui_option.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/startup/play_screen_fixture.hpp"

namespace {

using namespace game;

struct Layer {
    const char* name;
    const engine::Component* component;
};

// The place in the canvas's drawing order of the UI root's child that holds the component; -1 when it lies
// elsewhere.
int DrawnAt(engine::Transform* uiRoot, const engine::Component* component) {
    if (!component) return -1;
    for (engine::Transform* t = component->transform(); t; t = t->parent())
        if (t->parent() == uiRoot) return t->GetSiblingIndex();
    return -1;
}

class PlayScreenLayers : public startup_test::PlayScreenFlowTest {};

TEST_F(PlayScreenLayers, WindowsDrawOverThePlayControlsAndPopupsOverTheWindows) {
    StartService();
    ASSERT_TRUE(EnterPlay("Layers1"));
    ASSERT_TRUE(StepUntil([] {
        GameUIManager* ui = GameUIManager::Instance();
        return ui && ui->stageStatus && ui->dialogue && ui->summonDungeonPopup;
    }));
    world->Step(2);
    GameUIManager* ui = GameUIManager::Instance();
    engine::Transform* uiRoot = ui->UIRootTransform()->transform();

    const Layer controls[] = {{"player controller", ui->playerController.get()},
                              {"top menu", ui->topMenu.get()},
                              {"map-name bar", ui->stageStatus.get()},
                              {"boss bar", ui->stageStatus_boss.get()}};
    const Layer windows[] = {{"bottom panel", ui->bottom.get()},
                             {"shop", ui->shopPopup.get()},
                             {"dialogue", ui->dialogue.get()},
                             {"summon dungeon", ui->summonDungeonPopup.get()},
                             {"options", ui->optionPopup.get()}};
    const Layer popups[] = {{"idle screen", ui->cameraOff.get()},
                            {"exit popup", UIGameExitPopup::Instance().get()},
                            {"alarm popup", ui->alarmPopup.get()},
                            {"system messages", UISystemMessage::Instance()}};
    for (const Layer& window : windows) {
        const int at = DrawnAt(uiRoot, window.component);
        ASSERT_GE(at, 0) << window.name;
        for (const Layer& control : controls) {
            const int under = DrawnAt(uiRoot, control.component);
            ASSERT_GE(under, 0) << control.name;
            EXPECT_LT(under, at) << window.name << " draws under " << control.name;
        }
        for (const Layer& popup : popups) {
            const int over = DrawnAt(uiRoot, popup.component);
            ASSERT_GE(over, 0) << popup.name;
            EXPECT_GT(over, at) << popup.name << " draws under " << window.name;
        }
    }
    // The confirmation popup and the system messages answer the exit popup too.
    EXPECT_LT(DrawnAt(uiRoot, UIGameExitPopup::Instance().get()), DrawnAt(uiRoot, ui->alarmPopup.get()));
    EXPECT_LT(DrawnAt(uiRoot, ui->alarmPopup.get()), DrawnAt(uiRoot, UISystemMessage::Instance()));
}

}  // namespace
