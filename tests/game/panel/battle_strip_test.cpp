/*
 * Checks the strip of player and summon rows shown at the bottom during battles. Tests open it
 * through the bottom panel, send damage and health messages through the observer manager, step the
 * world and read the rows' texts and sliders. Messages are only stored when they arrive; rows
 * change at the half-second refresh, so the tests wait 0.6 seconds before reading them.
 */
#include "engine/core/time.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/monsters/summon.hpp"
#include "tests/game/panel/panel_fixture.hpp"

namespace {

using game::BattleMemberInfo;
using game::StageType;

class BattleStripTest : public panel_test::PanelTest {
protected:
    BattleStripTest() {
        player = StartPlaying();
        // Monsters 1 and 2 are owned and attached; 3 is attached but not owned.
        player->summons.push_back(Owned(1));
        player->summons.push_back(Owned(2));
        // The monster that is not owned takes the first slot, so the row test also shows that
        // skipping it leaves no gap.
        player->attachSummons = {{0, 3, 0}, {1, 1, 0}, {2, 2, 0}};
        strip = bottom->bottomLock.get();
    }
    static game::SummonSlot Owned(int32_t key) {
        game::SummonSlot s;
        s.intKey = key;
        s.level = 1;
        return s;
    }
    std::vector<std::pair<bool, int32_t>> Rows() {
        std::vector<std::pair<bool, int32_t>> out;
        for (auto& slot : strip->lockSlots) out.emplace_back(slot->memberInfo->isPlayer, slot->memberInfo->memberKey);
        return out;
    }
    // The number of steps is cut to a whole number: 0.6 seconds is 36 steps, just past the refresh
    // at 30.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) world.Step();
    }
    // The total is the running sum over all dealers, which the caller has to keep up: 300 and then
    // 100 is sent with totals 300 and 400.
    void Damage(game::Entity* dealer, double damage, double total) {
        game::ObserverManager::Instance().Notify(game::SummonDamageMessage(dealer, damage, total));
    }

    game::Player* player = nullptr;
    game::UIBottomLock* strip = nullptr;
};

TEST_F(BattleStripTest, RowsAreThePlayerThenEachOwnedAttachedSummon) {
    bottom->SetActiveLockBottom(true, StageType::summon);
    using Row = std::pair<bool, int32_t>;
    EXPECT_EQ(Rows(), (std::vector<Row>{{true, player->AttachCostumeIndex}, {false, 1}, {false, 2}}));
    EXPECT_EQ(strip->lockSlots[1]->txt_damage->text(), "0");
    EXPECT_EQ(strip->lockSlots[1]->slider_damage->value(), 0.0f);
    EXPECT_EQ(strip->lockSlots[1]->slider_hp->value(), 0.0f);
}

TEST_F(BattleStripTest, HealthShowsOnlyAtTheNextHalfSecondRefresh) {
    bottom->SetActiveLockBottom(true, StageType::summon);
    // The first number is the monster's key, which sits in row 2; 50 of 200 gives 0.25.
    game::ObserverManager::Instance().Notify(game::SummonHealthMessage(2, 50, 200));
    EXPECT_EQ(strip->lockSlots[2]->slider_hp->value(), 0.0f);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(strip->lockSlots[2]->slider_hp->value(), 0.25f);
}

TEST_F(BattleStripTest, RowsReorderByDamageAndEqualDamageKeepsItsOrder) {
    bottom->SetActiveLockBottom(true, StageType::damage_race);
    auto* summonObject = world.Create("summon");
    auto* summon = summonObject->AddComponent<game::Summon>();
    // A row is matched by monster key, so the bare summon needs this info for its damage to reach
    // row 2.
    summon->monsterInfo = game::ScriptableMonster::Instance().FindMonsterInfo(2);
    Damage(summon, 300, 300);
    Damage(player, 100, 400);
    Seconds(0.6);
    using Row = std::pair<bool, int32_t>;
    EXPECT_EQ(Rows(), (std::vector<Row>{{false, 2}, {true, player->AttachCostumeIndex}, {false, 1}}));
    // Each bar shows a share of the total damage: 300 of 400 is 0.75.
    EXPECT_FLOAT_EQ(strip->lockSlots[0]->slider_damage->value(), 0.75f);
    EXPECT_EQ(strip->lockSlots[0]->txt_damage->text(), "300");
}

TEST_F(BattleStripTest, DamageOfAnEntityWithoutARowRaisesOnlyTheTotal) {
    bottom->SetActiveLockBottom(true, StageType::pvp);
    Damage(player, 100, 100);
    // The player's share falls to 100 of 400, although no row shows the other 300.
    Damage(nullptr, 300, 400);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(strip->lockSlots[0]->slider_damage->value(), 0.25f);
    EXPECT_EQ(strip->lockSlots[0]->txt_damage->text(), "100");
}

TEST_F(BattleStripTest, ReopeningStartsANewTallyAndClosedStripsCountNothing) {
    bottom->SetActiveLockBottom(true, StageType::pvp);
    Damage(player, 100, 100);
    bottom->SetActiveLockBottom(false, StageType::field);
    // Sent while the strip is closed, so neither this nor the 100 before it may show in the new
    // tally.
    Damage(player, 100, 200);
    bottom->SetActiveLockBottom(true, StageType::pvp);
    // The tally is cleared on opening, before any refresh.
    EXPECT_EQ(strip->totalDamage, 0);
    Seconds(0.6);
    EXPECT_EQ(strip->lockSlots[0]->txt_damage->text(), "0");
}

}  // namespace
