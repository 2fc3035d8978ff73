/*
 * Drives the buff strip against a real player in a headless world and checks what its slots show.
 * Tests put buffs straight into the player's list, set their end times against the game clock,
 * then call Refresh, which runs one strip update with the clock standing still. The strip reads
 * the list afresh on each update, so a test can change a buff and see the result at once. Where
 * buffs have to expire or the alarm has to animate, the world is stepped instead.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/skills/buff.hpp"
#include "game/data/game_util.hpp"
#include "game/skills/ui/ui_buff_status.hpp"
#include "game/ui/tween/property_tweens.hpp"
#include "tests/game/combat/combat_fixture.hpp"

namespace {

using namespace game;

class BuffStrip : public combat_test::CombatTest {
protected:
    BuffStrip() {
        ui = &engine::ui::UISystem::Install(world->scene());
        ui->SetScreenSize({1280.0f, 720.0f});
        canvas = engine::ui::Controls::CreateCanvas(world->scene(), "Canvas", {1280.0f, 720.0f}, 0.5f);
        player = MakeSettledPlayer();
        strip = UIBuffStatus::Create(canvas->transform());
    }

    BuffSkill* AddBuffSkill(int32_t key, float seconds, const char* image) {
        BuffSkill* s = AddSkillOf<BuffSkill>(key);
        s->name = "TestBuff" + std::to_string(key);
        s->image = image;
        // The tests count on a buff of this skill at level 1 lasting exactly `seconds`: a fill of
        // 0.5 with 5 s left needs a full time of 10.
        s->buffTime = LevelBasedFloat{seconds, 0};
        return s;
    }
    // A buff of a fresh skill on the local player, lasting `seconds` from now.
    Buff& Give(int32_t key, float seconds, const char* image = "sprites/common#glow") {
        // The returned reference points into the player's own list, so adding or erasing a buff
        // can leave it dangling. Tests that keep it give only one buff.
        player->buffs.emplace_back(*AddBuffSkill(key, seconds, image), false, 1);
        return player->buffs.back();
    }
    // One frame of the strip without moving the clock.
    void Refresh() { strip->Update(); }
    int SlotCount() const { return strip->content->childCount(); }
    UIBuffStatusSlot& Slot(int i) {
        return *strip->content->GetChild(i)->gameObject()->GetComponent<UIBuffStatusSlot>();
    }
    static const engine::Sprite* Sprite(const char* reference) { return engine::ui::ResolveUiSprite(reference); }
    static double Now() { return GameUtil::GetElapsedSeconds(); }

    engine::ui::UISystem* ui = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    Player* player = nullptr;
    UIBuffStatus* strip = nullptr;
};

TEST_F(BuffStrip, SlotsFollowTheBuffListByPosition) {
    Give(1, 30, "sprites/common#glow");
    Give(2, 30, "sprites/common#bubble");
    Give(3, 30, "sprites/skills#player_focus");
    // If both references resolved to the same sprite, the checks that pictures move up a slot
    // would pass without proving anything.
    ASSERT_NE(Sprite("sprites/common#glow"), Sprite("sprites/common#bubble"));
    Refresh();
    ASSERT_EQ(SlotCount(), 3);
    EXPECT_EQ(Slot(0).image->sprite(), Sprite("sprites/common#glow"));
    EXPECT_EQ(Slot(1).image->sprite(), Sprite("sprites/common#bubble"));
    EXPECT_EQ(Slot(2).image->sprite(), Sprite("sprites/skills#player_focus"));
    UIBuffStatusSlot* first = &Slot(0);
    UIBuffStatusSlot* second = &Slot(1);

    // The same slots serve while the count stays.
    Refresh();
    EXPECT_EQ(&Slot(0), first);
    EXPECT_EQ(&Slot(1), second);

    // The first buff ends: the remaining slots move up a buff and the last slot goes.
    player->buffs.erase(player->buffs.begin());
    Refresh();
    // The count is read with no world step after the update, so a surplus slot has to leave the
    // content at once and not at the end of a frame.
    ASSERT_EQ(SlotCount(), 2);
    EXPECT_EQ(&Slot(0), first);
    EXPECT_EQ(&Slot(1), second);
    EXPECT_EQ(Slot(0).image->sprite(), Sprite("sprites/common#bubble"));
    EXPECT_EQ(Slot(1).image->sprite(), Sprite("sprites/skills#player_focus"));

    // A new buff gets a new slot at the end.
    Give(4, 30, "sprites/common#glow");
    Refresh();
    ASSERT_EQ(SlotCount(), 3);
    EXPECT_EQ(&Slot(0), first);
    EXPECT_EQ(Slot(2).image->sprite(), Sprite("sprites/common#glow"));
    EXPECT_TRUE(Slot(2).gameObject()->activeInHierarchy());
    // The template stays hidden while the slots in use are active; were it shown, an extra slot
    // without a buff would appear.
    EXPECT_FALSE(strip->slotPrefab->gameObject()->activeInHierarchy());
}

// The fill is time left over full time, held within 0 and 1: 2.99 s of 10 gives 0.299, and 4 s
// overdue gives 0 and not -0.4. The alarm limit is strict, so exactly 3 s left is still quiet.
TEST_F(BuffStrip, FillIsTheShareLeftAndTheAlarmRunsBelowThreeSeconds) {
    Buff& buff = Give(1, 10);
    struct Case {
        double left;
        float fill;
        bool alarm;
    } cases[] = {
        {10.0, 1.0f, false},  {5.0, 0.5f, false}, {3.0, 0.3f, false},
        {2.99, 0.299f, true}, {0.5, 0.05f, true}, {-4.0, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        // The end is set anew from the current time because the clock moves a quarter second after
        // each case.
        buff.buffTimeEnd = Now() + c.left;
        Refresh();
        // Even the overdue case keeps its slot: the strip shows what is in the list and doesn't
        // drop expired buffs itself.
        ASSERT_EQ(SlotCount(), 1);
        EXPECT_NEAR(Slot(0).progress->fillAmount, c.fill, 1e-4f);
        EXPECT_EQ(Slot(0).tween_endAlarm->enabled(), c.alarm);
        world->clock().Advance(0.25);
    }
}

TEST_F(BuffStrip, FillFollowsTheGameClock) {
    Give(1, 8);
    Refresh();
    EXPECT_FLOAT_EQ(Slot(0).progress->fillAmount, 1.0f);
    world->clock().Advance(2.0);
    Refresh();
    // Two of the eight seconds are gone, so 6 / 8 = 0.75. Four more leave 2 / 8 = 0.25, and two
    // seconds left is also under the alarm limit.
    EXPECT_NEAR(Slot(0).progress->fillAmount, 0.75f, 1e-5f);
    world->clock().Advance(4.0);
    Refresh();
    EXPECT_NEAR(Slot(0).progress->fillAmount, 0.25f, 1e-5f);
    EXPECT_TRUE(Slot(0).tween_endAlarm->enabled());
}

TEST_F(BuffStrip, AlarmPulsesTheSlotAndOpacityReturnsWhenItStops) {
    Buff& buff = Give(1, 10);
    buff.buffTimeEnd = Now() + 2.5;
    // The tween needs frames to move the opacity, so the world is stepped here; Refresh alone
    // would only switch it on.
    world->Step(12);
    ASSERT_EQ(SlotCount(), 1);
    UIBuffStatusSlot& slot = Slot(0);
    ASSERT_TRUE(slot.tween_endAlarm->enabled());
    EXPECT_LT(slot.canvasGroup->alpha, 1.0f);

    // Refreshed to its full time, the buff is no longer ending: the pulse stops and the slot is opaque again.
    player->buffs[0].buffTimeEnd = Now() + 10.0;
    Refresh();
    EXPECT_FALSE(slot.tween_endAlarm->enabled());
    // Opacity has to be restored in the same update that stops the tween, or the slot would stay
    // frozen at whatever the pulse had reached. The steps after it show that nothing fades it
    // again.
    EXPECT_EQ(slot.canvasGroup->alpha, 1.0f);
    world->Step(5);
    EXPECT_EQ(slot.canvasGroup->alpha, 1.0f);
}

TEST_F(BuffStrip, BuffEndingInPlayLeavesTheStrip) {
    Give(1, 1);
    Give(2, 20, "sprites/common#bubble");
    world->Step();
    ASSERT_EQ(SlotCount(), 2);
    world->StepSeconds(1.5);
    ASSERT_EQ(player->buffs.size(), 1u);
    // This extra update makes the count independent of whether the strip ran before or after the
    // buff was removed in the last frame.
    Refresh();
    ASSERT_EQ(SlotCount(), 1);
    EXPECT_EQ(Slot(0).image->sprite(), Sprite("sprites/common#bubble"));
}

TEST_F(BuffStrip, BuffWithoutAPositiveDurationShowsAnEmptyFill) {
    Buff& buff = Give(1, 10);
    // Zero is the telling case: 6 / 0 is infinity, which a plain clamp would turn into a full bar.
    // NaN has to end up as 0 too, though it compares false with every number.
    const float durations[] = {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(),
                               -std::numeric_limits<float>::infinity()};
    for (float d : durations) {
        SCOPED_TRACE(d);
        buff.buffMaxTime = d;
        buff.buffTimeEnd = Now() + 6.0;
        EXPECT_EQ(UIBuffStatus::RemainingShare(buff), 0.0f);
        Refresh();
        EXPECT_EQ(Slot(0).progress->fillAmount, 0.0f);
    }
    buff.buffMaxTime = 12.0f;
    // The clock hasn't moved since the last pass of the loop, so 6 s are still left and 6 / 12 =
    // 0.5.
    EXPECT_NEAR(UIBuffStatus::RemainingShare(buff), 0.5f, 1e-5f);
}

TEST_F(BuffStrip, EmptyWithoutALocalPlayer) {
    Give(1, 30);
    Give(2, 30);
    Refresh();
    ASSERT_EQ(SlotCount(), 2);
    // The buffs stay in the player's list; only the way to the player is gone, and that alone has
    // to clear the slots without an error.
    Player::localPlayer = nullptr;
    Refresh();
    EXPECT_EQ(SlotCount(), 0);
    world->Step(2);
    EXPECT_EQ(SlotCount(), 0);
}

}  // namespace
