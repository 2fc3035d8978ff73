/*
 * Starts play through the start-up flow and checks how the play screen's UI is stacked and laid
 * out. Stacking is read from sibling order under the UI root, or from the order of the root
 * canvases; layout is read from screen boxes that must stay inside, or clear of, one another. The
 * tests that measure wait until the screens they read exist, then step the world twice before
 * reading. Where the bottom panel matters, its real tab buttons are tapped, so the chat strip and
 * the notices are measured in the state a player would see.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/camera/ui/camera_screens.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/chat/ui/ui_chatting_simple.hpp"
#include "game/core/player/player.hpp"
#include "game/dungeons/ui/dungeon_screens.hpp"
#include "game/dungeons/ui/ui_dungeon_result_popup.hpp"
#include "game/dungeons/ui/ui_stage_status.hpp"
#include "game/dungeons/ui/ui_summon_dungeon_popup.hpp"
#include "game/missions/ui/dialogue/ui_dialogue.hpp"
#include "game/missions/ui/mission_screens.hpp"
#include "game/monsters/monster.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/bottom/ui_bottom_menu_tab.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/props/ui/item_pickup_alarm.hpp"
#include "game/props/ui/prop_screens.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/ui_shop_popup.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/startup/ui/certify_login_ui.hpp"
#include "game/startup/ui/startup_screens.hpp"
#include "game/startup/ui/top_menu_ui.hpp"
#include "game/startup/ui/ui_game_exit_popup.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/startup/ui/ui_season_reset_popup.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/ui_left_window.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/startup/play_screen_fixture.hpp"
#include "tests/game/startup/screen_box.hpp"

namespace {

using namespace game;

// One screen in a stacking comparison. The name only labels failure messages; the component may be
// null, which DrawnAt turns into -1 so that the assertion names the absent screen.
struct Layer {
    const char* name;
    const engine::Component* component;
};

// The place in the canvas's drawing order of the UI root's child that holds the component; -1 when it lies
// elsewhere.
int DrawnAt(engine::Transform* uiRoot, const engine::Component* component) {
    // A screen that was not built gives -1 here, so the caller fails with its name instead of
    // crashing.
    if (!component) return -1;
    // Climbs until the parent is the UI root, so a nested component is judged by its topmost
    // ancestor: one two levels inside the root's child number 4 gives 4. Only such direct children
    // share one sibling order and can be compared.
    for (engine::Transform* t = component->transform(); t; t = t->parent())
        if (t->parent() == uiRoot) return t->GetSiblingIndex();
    // Also reached when the component sits on the UI root itself, since its parent is not the
    // root.
    return -1;
}

class PlayScreenLayers : public startup_test::PlayScreenFlowTest {};

// Compares three groups pair by pair: each control must have a lower sibling index than each
// window, and each popup a higher one. Popups over controls then follows without a check of its
// own. Order inside a group is free, apart from the pairs named at the end.
TEST_F(PlayScreenLayers, WindowsDrawOverThePlayControlsAndPopupsOverTheWindows) {
    StartService();
    ASSERT_TRUE(EnterPlay("Layers1"));
    // The chat instance is dereferenced when the lists are built, so it has to exist by then; the
    // other screens are passed as plain pointers.
    ASSERT_TRUE(StepUntil([] {
        return DungeonScreens::Get().stageStatus && MissionScreens::Get().dialogue &&
               DungeonScreens::Get().summonDungeonPopup && UIChatting::instance();
    }));
    world->Step(2);
    GameUIManager* ui = GameUIManager::Instance();
    engine::Transform* uiRoot = ui->UIRootTransform()->transform();

    const Layer controls[] = {{"player controller", HudScreens::Of(*ui).playerController.get()},
                              {"top menu", StartupScreens::Of(*ui).topMenu.get()},
                              {"map-name bar", DungeonScreens::Get().stageStatus.get()},
                              {"boss bar", DungeonScreens::Get().stageStatus_boss.get()},
                              {"chat strip", UIChatting::instance()->simpleChatting.get()},
                              {"left window", HudScreens::Of(*ui).leftWindow.get()}};
    const Layer windows[] = {{"bottom panel", PanelScreens::Of(*ui).bottom.get()},
                             {"shop", ShopScreens::Get().shopPopup.get()},
                             {"dialogue", MissionScreens::Get().dialogue.get()},
                             {"summon dungeon", DungeonScreens::Get().summonDungeonPopup.get()},
                             {"options", StartupScreens::Of(*ui).optionPopup.get()}};
    const Layer popups[] = {{"idle screen", CameraScreens::Of(*ui).cameraOff.get()},
                            {"season notice", UISeasonResetPopup::instance().get()},
                            {"exit popup", UIGameExitPopup::Instance().get()},
                            {"alarm popup", HudScreens::Of(*ui).alarmPopup.get()},
                            {"system messages", UISystemMessage::Instance()}};
    for (const Layer& window : windows) {
        const int at = DrawnAt(uiRoot, window.component);
        // The rest of the test leans on this place, so a window outside the UI root stops the test
        // here.
        ASSERT_GE(at, 0) << window.name;
        for (const Layer& control : controls) {
            const int under = DrawnAt(uiRoot, control.component);
            // Needed because -1 is lower than any real index: without it a control that is absent
            // would pass the comparison below as if it were drawn underneath.
            ASSERT_GE(under, 0) << control.name;
            EXPECT_LT(under, at) << window.name << " draws under " << control.name;
        }
        for (const Layer& popup : popups) {
            const int over = DrawnAt(uiRoot, popup.component);
            // A value of -1 would fail the next check anyway; asserting first tells an absent
            // popup from one that is stacked too low.
            ASSERT_GE(over, 0) << popup.name;
            EXPECT_GT(over, at) << popup.name << " draws under " << window.name;
        }
    }
    // The top menu unfolds over the map-name bar and the boss bar.
    EXPECT_GT(DrawnAt(uiRoot, StartupScreens::Of(*ui).topMenu.get()),
              DrawnAt(uiRoot, DungeonScreens::Get().stageStatus.get()));
    EXPECT_GT(DrawnAt(uiRoot, StartupScreens::Of(*ui).topMenu.get()),
              DrawnAt(uiRoot, DungeonScreens::Get().stageStatus_boss.get()));
    // The confirmation popup and the system messages answer the exit popup too.
    EXPECT_LT(DrawnAt(uiRoot, UIGameExitPopup::Instance().get()),
              DrawnAt(uiRoot, HudScreens::Of(*ui).alarmPopup.get()));
    // With the check before it this forms a chain, exit popup, then alarm popup, then system
    // messages, so the messages also lie over the exit popup.
    EXPECT_LT(DrawnAt(uiRoot, HudScreens::Of(*ui).alarmPopup.get()), DrawnAt(uiRoot, UISystemMessage::Instance()));
}

TEST_F(PlayScreenLayers, DroppedEquipmentAndSummonStonesHaveTheirPicturesFromThePlayScreen) {
    StartService();
    ASSERT_TRUE(EnterPlay("Drops1"));
    // Installed() is dereferenced right after, so the wait must see it non-null.
    ASSERT_TRUE(StepUntil([] { return GameUIManager::Instance() && GameScreens::Installed(); }));
    const GameScreens* screens = GameScreens::Installed();
    const engine::Sprite* equip = screens->EquipDropIcon();
    ASSERT_NE(equip, nullptr);
    // A non-null sprite is not enough, since a placeholder would pass the null check as well.
    EXPECT_FALSE(equip->isPlaceholder);
    const std::vector<const engine::Sprite*> monster = screens->MonsterDropIcons();
    // The count is asserted before the loop because an empty list would run through it without
    // checking a single frame.
    ASSERT_EQ(monster.size(), 3u);
    for (const engine::Sprite* frame : monster) {
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->isPlaceholder);
    }
}

// Compares the places of root canvases instead of sibling indices, because sibling indices say
// nothing about objects that hang under different canvases.
TEST_F(PlayScreenLayers, TheAccountSaveWarningAtTheStartOfPlayDrawsOverThePlayControls) {
    StartService();
    ASSERT_TRUE(EnterPlay("Layers5"));
    ASSERT_TRUE(StepUntil([] { return GameUIManager::Instance() && HudScreens::Get().playerController; }));
    world->Step(2);
    GameUIManager* ui = GameUIManager::Instance();
    const UIAccountSaveWarningPopup* warning = nullptr;
    // Searches every root object of the scene, inactive children included, so the popup is found
    // wherever it hangs and whether or not it is active. If there were several, the last one found
    // would be used.
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        for (auto* found : root->GetComponentsInChildren<UIAccountSaveWarningPopup>(true)) warning = found;
    ASSERT_NE(warning, nullptr);
    engine::ui::UISystem* system = engine::ui::UISystem::Of(&engine::SceneManager::GetActiveScene());
    ASSERT_NE(system, nullptr);
    const std::vector<engine::ui::Canvas*> order = system->RootCanvasesInOrder();
    // Gives the position of the component's nearest canvas in the drawing order. A canvas that is
    // not in the list, or no canvas at all, gives order.size().
    auto placeOf = [&](const engine::Component* c) {
        const engine::ui::Canvas* canvas = c->GetComponentInParent<engine::ui::Canvas>();
        return std::find(order.begin(), order.end(), canvas) - order.begin();
    };
    // Both places must be real before they are compared. With three root canvases an unlisted one
    // gets 3, which beats 0 to 2, so an unlisted warning would otherwise count as topmost.
    ASSERT_LT(placeOf(HudScreens::Of(*ui).playerController.get()), static_cast<long>(order.size()));
    ASSERT_LT(placeOf(warning), static_cast<long>(order.size()));
    EXPECT_GT(placeOf(warning), placeOf(HudScreens::Of(*ui).playerController.get()));
}

using startup_test::Box;
using startup_test::BoxOf;
using startup_test::Overlap;

// Inside, give or take a rounding error of the layout.
bool Within(const Box& inner, const Box& outer) {
    // The tolerance applies to each edge: with an outer right edge at 100, an inner one at 100.4
    // passes and one at 100.6 fails.
    constexpr float slack = 0.5f;
    return inner.x0 >= outer.x0 - slack && inner.x1 <= outer.x1 + slack && inner.y0 >= outer.y0 - slack &&
           inner.y1 <= outer.y1 + slack;
}

// Whether the object lies in a scrolled list, whose rows are meant to run past its edges.
bool InScrolledList(const engine::Transform* t) {
    // Starts at the parent, so an object that carries the ScrollRect itself is not exempt unless
    // it lies in another list: the list's frame is still measured while its rows are skipped.
    for (const engine::Transform* up = t->parent(); up; up = up->parent())
        if (up->GetComponent<engine::ui::ScrollRect>()) return true;
    return false;
}

TEST_F(PlayScreenLayers, TheRaisedChatStripLiesAboveTheOpenPanelWhosePagesFitInIt) {
    StartService();
    ASSERT_TRUE(EnterPlay("Layers2"));
    ASSERT_TRUE(StepUntil([] {
        GameUIManager* ui = GameUIManager::Instance();
        return ui && PanelScreens::Of(*ui).bottom && PanelScreens::Of(*ui).bottom->menuTab && UIChatting::instance() &&
               DungeonScreens::Get().summonDungeonPopup;
    }));
    world->Step(2);
    GameUIManager* ui = GameUIManager::Instance();
    UIBottom* bottom = PanelScreens::Of(*ui).bottom.get();
    UIChatting_Simple* strip = UIChatting::instance()->simpleChatting.get();
    ASSERT_TRUE(strip);
    const Box screen = BoxOf(ui->UIRootTransform()->gameObject());

    // The enum value of the tab doubles as the index into both tabButtons and contents, so those
    // two must keep the order of BottomTabType.
    for (const BottomTabType tab :
         {BottomTabType::stat, BottomTabType::equip, BottomTabType::skill, BottomTabType::dungeon}) {
        SCOPED_TRACE(BottomTabNameTerm(tab));
        ASSERT_TRUE(Tap(bottom->menuTab->tabButtons[static_cast<size_t>(tab)]->gameObject()));
        world->Step(2);
        ASSERT_TRUE(Shown(bottom->panel));
        const Box panel = BoxOf(bottom->panel.get());
        const Box close = BoxOf(bottom->panel->transform()->Find("btn_close")->gameObject());

        // The strip with its health bar above it, over the panel's top edge and beside its close button.
        Box raised = BoxOf(strip->gameObject());
        // Upward is the larger y, so taking the higher y1 stretches the strip's box to the top of
        // the health bar: a strip ending at 400 with a bar ending at 420 gives 420. The left,
        // right and bottom edges stay those of the strip.
        raised.y1 = std::max(raised.y1, BoxOf(strip->slider_hp->gameObject()).y1);
        EXPECT_TRUE(Within(raised, screen));
        EXPECT_FALSE(Overlap(raised, panel)) << "the open panel hides the raised chat strip";
        EXPECT_FALSE(Overlap(raised, close)) << "the panel's close button lies over the raised chat strip";

        // What the page shows lies inside the panel: nothing is cut at its edges.
        UIBottomBase* page = bottom->contents[static_cast<size_t>(tab)].get();
        ASSERT_TRUE(page && Shown(page->gameObject()));
        int checked = 0;
        // Passing false leaves out inactive children, so hidden parts of the page do not count.
        for (auto* rect : page->gameObject()->GetComponentsInChildren<engine::ui::RectTransform>(false)) {
            if (InScrolledList(rect->transform())) continue;
            // Only texts, buttons and list frames are measured. A bare layout rectangle may reach
            // past the panel without anything visible being cut.
            const bool shows = rect->GetComponent<engine::ui::Text>() || rect->GetComponent<engine::ui::Button>() ||
                               rect->GetComponent<engine::ui::ScrollRect>();
            if (!shows) continue;
            ++checked;
            EXPECT_TRUE(Within(BoxOf(rect->gameObject()), panel))
                << rect->gameObject()->name << " runs out of the panel";
            // A text's box can fit the panel while its last lines are dropped inside that box, so
            // the shown lines are compared with all the lines of the text.
            if (auto* text = rect->GetComponent<engine::ui::Text>()) {
                EXPECT_EQ(text->shownLineCount(), text->lineCount()) << rect->gameObject()->name << " is cut short";
            }
        }
        // Keeps the loop from passing on a page where almost nothing was measured: at least three
        // elements must have been checked.
        EXPECT_GT(checked, 2);
    }
}

TEST_F(PlayScreenLayers, PickUpNoticesKeepClearOfTheChatStripAndTheBottomPanelOpenOrClosed) {
    StartService();
    ASSERT_TRUE(EnterPlay("Layers3"));
    ASSERT_TRUE(StepUntil([] {
        GameUIManager* ui = GameUIManager::Instance();
        return ui && PanelScreens::Of(*ui).bottom && PanelScreens::Of(*ui).bottom->menuTab &&
               PropScreens::Of(*ui).itemPickupAlarm && UIChatting::instance();
    }));
    world->Step(2);
    GameUIManager* ui = GameUIManager::Instance();
    UIBottom* bottom = PanelScreens::Of(*ui).bottom.get();
    UIChatting_Simple* strip = UIChatting::instance()->simpleChatting.get();
    ASSERT_TRUE(strip);
    ItemPickupAlarm* alarm = PropScreens::Of(*ui).itemPickupAlarm.get();
    const Box screen = BoxOf(ui->UIRootTransform()->gameObject());

    // The closed case comes first because the tap in the second pass is what opens the panel.
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "panel open" : "panel closed");
        if (open) {
            ASSERT_TRUE(Tap(bottom->menuTab->tabButtons[static_cast<size_t>(BottomTabType::stat)]->gameObject()));
            world->Step(2);
            ASSERT_TRUE(Shown(bottom->panel));
        }
        // Fills every slot, so the full stack is measured at its greatest extent. Each notice gets
        // its own number and text, and the size check below expects one row for each.
        for (int i = 0; i < ItemPickupAlarm::slotCount; ++i)
            alarm->PickupItem(PickupKind::Contents, 100 + i, "Notice " + std::to_string(i), {}, 1);
        world->StepSeconds(0.5);
        const auto rows = alarm->ShownSlots();
        ASSERT_EQ(rows.size(), static_cast<size_t>(ItemPickupAlarm::slotCount));

        Box chat = BoxOf(strip->gameObject());
        chat.y1 = std::max(chat.y1, BoxOf(strip->slider_hp->gameObject()).y1);
        // The tab bar is an obstacle in both passes, while the panel joins the list only when it
        // is open.
        std::vector<Box> keepClear = {chat, BoxOf(bottom->menuTab->gameObject())};
        if (open) keepClear.push_back(BoxOf(bottom->panel.get()));
        // Nor do they hide the play controls' buttons (automatic play, items, talk).
        for (auto* button :
             HudScreens::Of(*ui).playerController->gameObject()->GetComponentsInChildren<engine::ui::Button>(false))
            keepClear.push_back(BoxOf(button->gameObject()));
        for (ItemPickupAlarmSlot* row : rows) {
            const Box box = BoxOf(row->gameObject());
            EXPECT_TRUE(Within(box, screen)) << "row " << row->rowIndex;
            for (const Box& other : keepClear)
                EXPECT_FALSE(Overlap(box, other)) << "row " << row->rowIndex << " lies over " << other.name;
        }
        // The notices must run out before the next pass, so that it starts from an empty stack and
        // measures only its own rows.
        world->StepSeconds(3);
        ASSERT_TRUE(alarm->ShownSlots().empty());
    }
}

// Goes from the field into a summon dungeon and back, to check that the panel and the chat strip
// recover from the stage change without another tap.
TEST_F(PlayScreenLayers, BackFromADungeonThePanelReopensOnItsTabWithTheChatStripRaisedAboveIt) {
    StartService();
    Player* player = EnterPlay("Layers4");
    ASSERT_TRUE(player);
    ASSERT_TRUE(StepUntil([] {
        GameUIManager* ui = GameUIManager::Instance();
        return ui && PanelScreens::Of(*ui).bottom && PanelScreens::Of(*ui).bottom->menuTab && UIChatting::instance() &&
               DungeonScreens::Get().summonDungeonPopup && DungeonScreens::Get().dungeonResultPopup;
    }));
    world->Step(2);
    GameUIManager* ui = GameUIManager::Instance();
    UIBottom* bottom = PanelScreens::Of(*ui).bottom.get();
    UIChatting_Simple* strip = UIChatting::instance()->simpleChatting.get();
    ASSERT_TRUE(strip);
    StageManager& stage = StageManager::Instance();
    const engine::Vector2 home = player->GetHomePosition();
    // Puts the player on a normal stage first, so that the later wait for StageType::stage really
    // means a return from the dungeon.
    ASSERT_TRUE(stage.EnterStageField({home.x, home.y, 0}, true));
    world->Step(2);
    ASSERT_EQ(stage.currentStageType, StageType::stage);

    // Into the first floor from the dungeon tab, as a player goes.
    ASSERT_TRUE(Tap(bottom->menuTab->tabButtons[static_cast<size_t>(BottomTabType::dungeon)]->gameObject()));
    world->Step(2);
    ASSERT_TRUE(player->SummonDungeonPlay(0));
    world->Step(2);
    ASSERT_EQ(stage.currentStageType, StageType::summon);
    // Guards the front() call below, which is undefined on an empty container.
    ASSERT_FALSE(stage.dungeonMonsters.empty());
    Monster* boss = stage.dungeonMonsters.front().get();
    // Ends the floor without a fight: health is set to zero and the death handler called directly,
    // after which the stage has to change back by itself while frames run.
    boss->Health = 0;
    boss->OnDeath();
    ASSERT_TRUE(StepUntil([&] { return stage.currentStageType == StageType::stage; }));
    world->Step(2);
    // The result popup may or may not still be open at this point; both are accepted, and an open
    // one is closed before measuring.
    if (DungeonScreens::Get().dungeonResultPopup->IsOpen()) DungeonScreens::Get().dungeonResultPopup->Close();
    world->Step(2);

    // The panel comes back on the tab chosen last; the chat strip stays readable above it.
    ASSERT_TRUE(Shown(bottom->panel));
    EXPECT_EQ(bottom->GetCurrentType(), BottomTabType::dungeon);
    Box raised = BoxOf(strip->gameObject());
    raised.y1 = std::max(raised.y1, BoxOf(strip->slider_hp->gameObject()).y1);
    EXPECT_TRUE(Within(raised, BoxOf(ui->UIRootTransform()->gameObject())));
    EXPECT_FALSE(Overlap(raised, BoxOf(bottom->panel.get()))) << "the open panel hides the chat strip";
    // The box checks alone do not prove that the strip is visible, so that is asked separately.
    EXPECT_TRUE(Shown(strip->gameObject()));
}

}  // namespace
