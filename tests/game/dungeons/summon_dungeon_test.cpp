/*
 * Plays the summon dungeon through its popups and checks what each run leaves in the player's
 * slot, gems and open windows. World, player, stage and screens come from the DungeonTest fixture,
 * and the helpers here tap a floor through to its start or strike the boss down. Control goes from
 * the popup's floor list to the detail page, into StageType::summon, and back to StageType::stage
 * with the result popup open. A floor has to be tapped before the enter button, because the detail
 * page works on the floor chosen last.
 */
#include "engine/text/format.hpp"
#include "engine/ui/slider.hpp"
#include "game/dungeons/ui/dungeon_screens.hpp"
#include "game/dungeons/ui/ui_stage_status.hpp"
#include "game/startup/ui/startup_screens.hpp"
#include "game/startup/ui/top_menu_ui.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/hud_screens.hpp"
#include "tests/game/dungeons/dungeon_fixture.hpp"

using namespace game;

namespace {

// Holds no state of its own: the helpers look their objects up on each call, so a rebuilt list
// leaves no old pointer behind.
class SummonDungeonTest : public dungeon_test::DungeonTest {
protected:
    // Floors are child positions counted from zero, so 1 is the second row. Open must have filled
    // the list first, since the results of GetChild and Find are used directly.
    engine::GameObject* FloorButton(int floor) {
        engine::Transform* content = summon()->dungeonSelect->content.get();
        return content->GetChild(floor)->Find("btn_slot")->gameObject();
    }
    engine::GameObject* DetailButton(const char* name) {
        return summon()->dungeonDetail->transform()->Find(name)->gameObject();
    }
    // Opens the popup, picks the floor and presses enter, as a player does.
    void EnterFloor(int floor) {
        summon()->Open(0);
        Tap(FloorButton(floor));
        Tap(DetailButton("btn_enter"));
    }
    // Ends the floor at once whatever health the boss has, by calling OnDeath directly. A floor
    // must be running: front() needs at least one dungeon monster.
    void KillBoss() {
        Monster* m = stage().dungeonMonsters.front().get();
        m->Health = 0;
        m->OnDeath();
    }
};

TEST_F(SummonDungeonTest, EnteredFromItsPopupClearedOnceAndPaidOnce) {
    summon()->Open(0);
    ASSERT_EQ(summon()->dungeonSelect->content->childCount(), 24);
    Tap(FloorButton(0));
    ASSERT_TRUE(summon()->dungeonDetail->gameObject()->activeSelf());
    EXPECT_FALSE(summon()->dungeonSelect->gameObject()->activeSelf());
    EXPECT_EQ(summon()->dungeonDetail->txt_enterAmount->text(), "3 / 3");
    EXPECT_EQ(summon()->dungeonDetail->rewardContent->childCount(), 3) << "gems, dungeon items, experience";
    Tap(DetailButton("btn_enter"));
    EXPECT_FALSE(summon()->IsOpen()) << "a successful entry closes the popup";
    ASSERT_EQ(stage().currentStageType, StageType::summon);
    EXPECT_TRUE(boss()->IsOpen());
    EXPECT_EQ(boss()->txt_bossName->text(), ScriptableDungeonSummon::GetFloorTitle(0));
    EXPECT_EQ(SummonSlot(), nullptr) << "nothing is counted at the start";

    // Read after entry and before the kill, so the difference of 50 is the floor's reward alone.
    const int64_t gems = player->gem();
    KillBoss();
    EXPECT_EQ(stage().currentStageType, StageType::stage);
    ASSERT_NE(SummonSlot(), nullptr);
    EXPECT_EQ(SummonSlot()->PlayCount, 1);
    EXPECT_EQ(SummonSlot()->Score, 5);
    EXPECT_EQ(player->gem(), gems + 50);
    ASSERT_TRUE(result()->IsOpen());
    EXPECT_EQ(ResultText(), ScriptableDungeonSummon::GetResultText(0, true));
    EXPECT_EQ(ResultLines(), 3);
    // Rows count from zero, so this is the second of the three lines, the dungeon items; its
    // amount matches the Score of 5 stored in the slot.
    auto* line = result()->content->GetChild(1)->gameObject()->GetComponent<UIDungeonResultPopupSlot>();
    EXPECT_EQ(line->txt_amount->text(), "x 5");
    EXPECT_EQ(line->txt_name->text(), ScriptableDungeonSummon::GetDungeonItemName());

    // Seventy seconds is past the floor's limit of about sixty. A timer still running after the
    // win would show up here as a second play or a second payment.
    world->StepSeconds(70);
    EXPECT_EQ(SummonSlot()->PlayCount, 1) << "the run ended once";
    EXPECT_EQ(player->gem(), gems + 50);
    result()->Close();
    summon()->Open(0);
    Tap(FloorButton(0));
    EXPECT_EQ(summon()->dungeonDetail->txt_enterAmount->text(), "2 / 3");
    EXPECT_FLOAT_EQ(summon()->dungeonDetail->slider_enterAmount->value(), 2.0f / 3.0f);
}

TEST_F(SummonDungeonTest, LeavingEarlyOrDyingEndsOnceAndGoesHome) {
    EnterFloor(0);
    ASSERT_EQ(stage().currentStageType, StageType::summon);
    world->StepSeconds(0.5);
    Tap(boss()->transform()->Find("frame/btn_exit")->gameObject());
    EXPECT_FALSE(HudScreens::Of(*manager).alarmPopup->IsOpen()) << "exit waits its first seconds";
    // The message carries the whole seconds left: half a second into a wait of about five leaves
    // 4.5, shown as 4. The next attempt, at 5.6 seconds, gets through.
    EXPECT_EQ(messages().back(), engine::Format(Text("UIConst_Dungeon_18"), 4));
    world->StepSeconds(5.1);
    Tap(boss()->transform()->Find("frame/btn_exit")->gameObject());
    ASSERT_TRUE(HudScreens::Of(*manager).alarmPopup->IsOpen());
    HudScreens::Of(*manager).alarmPopup->OnClickConfirm();
    EXPECT_EQ(stage().currentStageType, StageType::stage);
    EXPECT_EQ(PlayerAt(), player->GetHomePosition());
    EXPECT_TRUE(result()->IsOpen());
    EXPECT_EQ(ResultText(), ScriptableDungeonSummon::GetResultText(0, false));
    EXPECT_EQ(ResultLines(), -1) << "the empty panel";
    EXPECT_EQ(SummonSlot(), nullptr) << "a lost floor counts no play";
    EXPECT_TRUE(DungeonScreens::Get().stageStatus->IsOpen());
    EXPECT_FALSE(boss()->IsOpen());
    // Closed so that the result found open after the death can only come from the second run.
    result()->Close();

    // Dying: the player down and no summon standing ends the floor lost, once.
    EnterFloor(0);
    ASSERT_EQ(stage().currentStageType, StageType::summon);
    player->Health = 0;
    stage().OnDeathSummon(player);
    EXPECT_EQ(stage().currentStageType, StageType::stage);
    EXPECT_TRUE(result()->IsOpen());
    result()->Close();
    // The same death is reported again, now in the town, and then more than a floor's full time
    // passes. Neither may open another result.
    stage().OnDeathSummon(player);
    world->StepSeconds(61);
    EXPECT_FALSE(result()->IsOpen());
}

TEST_F(SummonDungeonTest, FloorsAboveTheLevelAndEntriesOutsideTheTownAreRefused) {
    summon()->Open(0);
    Tap(FloorButton(1));  // level 20 for a level-12 player
    EXPECT_EQ(messages().back(), Text("UIConst_DungeonPopup_11"));
    EXPECT_TRUE(summon()->dungeonSelect->gameObject()->activeSelf());
    // The popup lists 24 floors, 0 to 23, so 24 is the first index out of range.
    EXPECT_FALSE(player->SummonDungeonPlay(24));
    // Only the stage type is changed. Floor 0 suits the player's level, so the refusal can only
    // come from the place.
    stage().currentStageType = StageType::field;
    EXPECT_FALSE(player->SummonDungeonPlay(0));
    EXPECT_EQ(messages().back(), Text("UIConst_Dungeon_7"));
}

TEST_F(SummonDungeonTest, TheBossBarFollowsTimeAndHealth) {
    EnterFloor(0);
    ASSERT_EQ(stage().currentStageType, StageType::summon);
    // The bars shrink by scale, so x runs from 1 for full towards 0.
    const auto width = [](const engine::Ref<engine::Transform>& t) { return t->localScale().x; };
    EXPECT_FLOAT_EQ(width(boss()->trans_bossHealthBar), 1);
    world->StepSeconds(30);
    // Half the bar gone after 30 seconds puts the limit at 60, and the tolerance of 0.02 allows
    // for about 1.2 seconds.
    EXPECT_NEAR(width(boss()->trans_bossTimeBar), 0.5f, 0.02f);
    Monster* m = stage().dungeonMonsters.front().get();
    m->DealDamageAt(m, nullptr, 0, m->HealthMax() / 4, 1, 0);
    EXPECT_NEAR(width(boss()->trans_bossHealthBar), 0.75f, 0.01f);
}

TEST_F(SummonDungeonTest, TheShopSellsForDungeonItems) {
    // The single entry's last value, 20, is the balance: the shop shows it as its resource amount,
    // and the slot gives it as Score.
    player->dungeons = {{Player::summonDungeonIndex, 0, 0, 20}};
    summon()->Open(0);
    summon()->OnClickDungeonShop();
    UIDungeonShopPopup* shop = summon()->dungeonShopPopup.get();
    ASSERT_TRUE(shop->IsOpen());
    EXPECT_EQ(shop->txt_resourceAmount->text(), "20");
    ASSERT_EQ(shop->content->childCount(), 14);
    // Finds the row anew on each call, because a purchase rebuilds the list.
    auto row = [&](int i) { return shop->content->GetChild(i)->gameObject()->GetComponent<UIDungeonShopPopupSlot>(); };
    EXPECT_TRUE(row(0)->obj_equipIcon->activeSelf()) << "a weapon shows the equipment frame";
    EXPECT_TRUE(row(4)->obj_etcIcon->activeSelf());
    EXPECT_FALSE(row(4)->obj_disableButton->activeSelf()) << "20 covers the 20 of forty gems";
    EXPECT_TRUE(row(5)->obj_disableButton->activeSelf());
    const int64_t gems = player->gem();
    row(4)->OnClickBuy();
    EXPECT_EQ(SummonSlot()->Score, 0);
    EXPECT_EQ(player->gem(), gems + 40);
    EXPECT_EQ(shop->txt_resourceAmount->text(), "0") << "the shop is rebuilt with the new balance";
    EXPECT_TRUE(row(4)->obj_disableButton->activeSelf());
    // Called directly, past the disabled button, so the purchase itself has to refuse: a balance
    // of 0 does not cover 20.
    row(4)->OnClickBuy();
    EXPECT_EQ(messages().back(), Text("UIConst_Common_1"));
    EXPECT_EQ(player->gem(), gems + 40);
}

}  // namespace

namespace {

TEST_F(SummonDungeonTest, TheTopMenuClosedForTheFloorIsBackInTheTown) {
    // Registered before entry, so that the same panel can be seen shown, hidden and shown again.
    StartupScreens::Of(*manager).topMenu = TopMenuUI::Create(canvas->transform());
    ASSERT_TRUE(StartupScreens::Of(*manager).topMenu->panel->activeInHierarchy());
    EnterFloor(0);
    ASSERT_EQ(stage().currentStageType, StageType::summon);
    // activeInHierarchy also covers a parent being switched off, which activeSelf would miss.
    EXPECT_FALSE(StartupScreens::Of(*manager).topMenu->panel->activeInHierarchy())
        << "the floor is played without the top menu";
    KillBoss();
    ASSERT_EQ(stage().currentStageType, StageType::stage);
    EXPECT_TRUE(StartupScreens::Of(*manager).topMenu->panel->activeInHierarchy())
        << "its guild, ranking and mail buttons are reachable again";
}

}  // namespace
