/*
 * Builds a BackEndPlayerStatus from a live player and checks both the snapshot and its JSON form.
 * Slots keep their positions, and a reference to something the player does not own becomes an
 * empty optional. The text is then read back and must produce the same text again.
 */
#include <gtest/gtest.h>

#include "game/backend/back_end_player_status.hpp"
#include "game/core/player/player.hpp"
#include "tests/game/core/actor_fixture.hpp"

using game::BackEndPlayerStatus;
using game::Player;

class PlayerStatusTest : public actors_test::ActorTest {};

TEST_F(PlayerStatusTest, SnapshotKeepsSlotsInOrderAndMarksWhatIsMissing) {
    Player* p = MakeLocalPlayer();
    game::SummonSlot owned;
    owned.intKey = 11;
    owned.amount = 1;
    owned.level = 7;
    p->summons.push_back(owned);
    // Slot 0 names summon 11, which is owned, so its level 7 comes from the owned record; slot 1
    // names 22, which is not, and stays empty.
    p->attachSummons = {{0, 11, 0}, {1, 22, 0}};
    p->AttachEquipIndex = 5;
    p->armors.push_back({});
    p->armors.back().Index = 3;
    p->armors.back().CardSlot1 = 8;
    p->AttachArmorIndex = 3;
    BackEndPlayerStatus s = BackEndPlayerStatus::FromPlayer(*p);
    ASSERT_EQ(s.attachSummons.size(), 2u);
    ASSERT_TRUE(s.attachSummons[0].has_value());
    EXPECT_EQ(s.attachSummons[0]->index, 11);
    EXPECT_EQ(s.attachSummons[0]->level, 7);
    EXPECT_FALSE(s.attachSummons[1].has_value()) << "a companion the player no longer owns";
    EXPECT_FALSE(s.WeaponCardSlot.has_value()) << "no weapon with the attached index";
    ASSERT_TRUE(s.ArmorCardSlot.has_value());
    EXPECT_EQ(s.ArmorCardSlot->CardSlot1, 8);

    auto back = BackEndPlayerStatus::FromJsonText(s.ToJsonText());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->ToJsonText(), s.ToJsonText());
    EXPECT_FALSE(back->attachSummons[1].has_value());
    EXPECT_FALSE(back->WeaponCardSlot.has_value());
}

TEST_F(PlayerStatusTest, ReadingRefusesWhatIsNotASnapshot) {
    // Empty text, a non-object, a wrong type, an out-of-range number and broken JSON.
    for (const char* text : {"", "[1]", R"({"damage":"x"})", R"({"tamerGrade":1e300})", R"({"healthMax":)"}) {
        EXPECT_FALSE(BackEndPlayerStatus::FromJsonText(text).has_value()) << text;
    }
    // Absent keys are no error.
    auto empty = BackEndPlayerStatus::FromJsonText("{}");
    ASSERT_TRUE(empty.has_value());
    EXPECT_FALSE(empty->WeaponCardSlot.has_value());
}
