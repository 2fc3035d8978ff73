/*
 * Follows the announcement of a newly gained monster or relic along the clock: armed with a delay,
 * shown, and gone again. The tests arm it through the player or directly on the popup, step the
 * world by set times and look at the panel just before and just after each expected change. Only
 * one announcement is held at a time, so a newer one replaces whatever waits or plays.
 */
#include <string>

#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/crafting/ui/crafting_screens.hpp"
#include "game/crafting/ui/ui_monster_get_popup.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/panel/equip/mission_relic_info.hpp"
#include "tests/game/crafting/crafting_fixture.hpp"
#include "tests/game/startup/portrait_fit.hpp"

namespace {

using Step = game::UIMonsterGetPopup::ShowStep;

constexpr int32_t Slime = 1;
constexpr int32_t ShadowBat = 6;

class MonsterGetPopupTest : public crafting_test::CraftingTest {
protected:
    MonsterGetPopupTest() {
        player = StartPlaying();
        popup = game::CraftingScreens::Get().monsterGetPopup.get();
        // Short frames keep the clock fine enough for checks only a tenth of a second either side
        // of a delay.
        world.SetFrameDelta(0.05);
    }
    // The key must exist in the monster table, because the lookup result is dereferenced without a
    // check.
    const game::MonsterInfo& Monster(int32_t key) { return *game::ScriptableMonster::Instance().FindMonsterInfo(key); }
    std::string ShownName() { return Text(popup->txt_previewName); }

    game::Player* player = nullptr;
    game::UIMonsterGetPopup* popup = nullptr;
};

TEST_F(MonsterGetPopupTest, ANewMonsterIsAnnouncedAfterItsDelayAndTheShowLastsItsTime) {
    // Taming a monster not owned yet makes its record and arms the announcement with the caller's delay.
    player->AddSummonItem(Monster(ShadowBat), 1, false, 1.0f, false);
    EXPECT_TRUE(popup->IsWaitOrShow());
    EXPECT_FALSE(Shown(popup->obj_panel));
    // The two checks enclose the delay of 1 s: hidden at 0.9 s, shown at 1.1 s.
    world.StepSeconds(0.9);
    EXPECT_FALSE(Shown(popup->obj_panel));
    world.StepSeconds(0.2);
    ASSERT_TRUE(Shown(popup->obj_panel));
    EXPECT_EQ(ShownName(), Monster(ShadowBat).GetName());
    EXPECT_TRUE(portrait_test::FitsItsSprite(popup->pivotSetter.get(), popup->img_preview.get()));
    EXPECT_TRUE(Shown(popup->obj_startLine));
    EXPECT_FALSE(Shown(popup->obj_contents));
    world.StepSeconds(0.6);
    EXPECT_TRUE(Shown(popup->obj_contents));
    // Compares by the order of the enum, since the show may already be past startIdle at this
    // moment.
    EXPECT_GE(popup->step, Step::startIdle);
    world.StepSeconds(1.1);
    EXPECT_EQ(popup->step, Step::endIdle);
    EXPECT_LT(popup->slider_time->value(), 0.5f);
    // About 2.8 s after opening, the show is over and nothing is left waiting.
    world.StepSeconds(1.0);
    EXPECT_FALSE(Shown(popup->obj_panel));
    EXPECT_FALSE(popup->IsWaitOrShow());
    // A second copy of an owned monster is no news.
    player->AddSummonItem(Monster(ShadowBat), 1, false, 0, false);
    EXPECT_FALSE(popup->IsWaitOrShow());
}

TEST_F(MonsterGetPopupTest, ANewerAnnouncementReplacesTheOneWaitingOrPlaying) {
    popup->DelayOpen(&Monster(Slime), 1.0f);
    world.StepSeconds(0.5);
    popup->DelayOpen(&Monster(ShadowBat), 1.0f);
    // 1.2 s after the first call the slime would already be on show. The hidden panel proves that
    // the second call dropped it and began its own full delay.
    world.StepSeconds(0.7);
    EXPECT_FALSE(Shown(popup->obj_panel));
    world.StepSeconds(0.4);
    ASSERT_TRUE(Shown(popup->obj_panel));
    EXPECT_EQ(ShownName(), Monster(ShadowBat).GetName());
    // Arming again while it plays cuts the show at once.
    popup->DelayOpen(&Monster(Slime), 0);
    EXPECT_FALSE(Shown(popup->obj_panel));
    // Even with a delay of 0 the show opens in the next step, not inside the call.
    world.Step();
    EXPECT_TRUE(Shown(popup->obj_panel));
    EXPECT_EQ(ShownName(), Monster(Slime).GetName());
    EXPECT_TRUE(popup->txt_heading->gameObject()->activeSelf()) << "a monster is a new companion";
    // A relic shows at once and drops a monster that waits.
    popup->DelayOpen(&Monster(ShadowBat), 1.0f);
    game::MissionRelicInfo relic;
    relic.index = 0;
    popup->Open(relic);
    EXPECT_TRUE(popup->obj_relic->activeSelf());
    EXPECT_FALSE(popup->obj_monster->activeSelf());
    EXPECT_FALSE(popup->txt_heading->gameObject()->activeSelf()) << "a relic is no companion";
    EXPECT_FALSE(popup->isWaiting);
    // A bat that was still armed would have opened after 1 s and would be playing now, so this
    // also confirms that it was dropped.
    world.StepSeconds(2.7);
    EXPECT_FALSE(popup->IsWaitOrShow());
}

TEST_F(MonsterGetPopupTest, AMixedMonsterIsAnnouncedOneAndAHalfSecondsAfterTheMix) {
    game::SummonSlot slot(Monster(ShadowBat));
    // One mix of a monster with itself spends two spare copies, so this is just enough.
    slot.amount = 2;
    player->summons.push_back(slot);
    player->ruby = 100;
    ASSERT_NE(player->MixMonster(player->summons.back(), player->summons.back(), 1), nullptr);
    ASSERT_TRUE(popup->isWaiting);
    // No step has run since the mix, so the whole delay is still there to read.
    EXPECT_FLOAT_EQ(popup->waitDelay, 1.5f);
}

}  // namespace
