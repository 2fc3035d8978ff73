/*
 * Checks how a character record from the service is merged into the local player. SetUp gives the
 * player small known values and Record supplies different ones, so each field shows which side
 * won. The outcome depends on managerForce and on the third argument, which is true for a load
 * from the cloud copy; kept shows whether the flag was cleared.
 */
#include "game/startup/character_creation.hpp"

#include <gtest/gtest.h>

#include "game/data/character_records.hpp"
#include "game/core/player/player.hpp"
#include "tests/support/headless_world.hpp"

namespace {

using game::Player;
using game::ServerCharacterInfo;

class TakeServerRecordTest : public ::testing::Test {
protected:
    tamer_test::HeadlessWorld world;
    Player* p = world.Create("tamer")->AddComponent<Player>();
    ServerCharacterInfo kept;

    void SetUp() override {
        p->level = 10;
        p->gold = 100;
        p->_bmGem = 30;
        p->_freeGem = 20;
        p->ruby = 7;
    }
    ServerCharacterInfo Record(int32_t managerForce) const {
        ServerCharacterInfo info;
        info.managerForce = managerForce;
        info.level = 40;
        info.gold = 900;
        info.bmGem = 5;
        info.freeGem = 5;
        info.ruby = 70;
        return info;
    }
};

TEST_F(TakeServerRecordTest, AManagersCorrectionIsTakenWholeAndClearsTheFlag) {
    kept.managerForce = 2;
    game::TakeServerRecord(*p, Record(2), false, kept);
    EXPECT_EQ(p->level, 40);
    EXPECT_DOUBLE_EQ(p->gold, 900);
    EXPECT_EQ(p->gem(), 10);
    EXPECT_EQ(p->ruby, 70);
    EXPECT_EQ(kept.managerForce, 0);
}

TEST_F(TakeServerRecordTest, AnyOtherFlagIsDroppedAndLeavesTheLocalRecord) {
    kept.managerForce = 1;
    // The cloud argument is true here, yet gold stays at 100: flag 1 prevents the merge that flag
    // 0 would get.
    game::TakeServerRecord(*p, Record(1), true, kept);
    EXPECT_EQ(p->level, 10);
    EXPECT_DOUBLE_EQ(p->gold, 100);
    EXPECT_EQ(kept.managerForce, 0);
}

TEST_F(TakeServerRecordTest, FromTheCloudCopyTheSmallerGemAndRubyCountsStand) {
    // Gems are compared as totals: 5 + 5 = 10 is below 30 + 20 = 50, so 10 stands. For rubies 7 is
    // below 70.
    game::TakeServerRecord(*p, Record(0), true, kept);
    EXPECT_EQ(p->gem(), 10) << "the service's fewer gems";
    EXPECT_EQ(p->ruby, 7) << "the device's fewer rubies";
    EXPECT_DOUBLE_EQ(p->gold, 900);
    EXPECT_EQ(p->level, 10) << "the level is the device's own";
}

TEST_F(TakeServerRecordTest, ARecordWithoutFlagIsIgnoredOutsideACloudLoad) {
    game::TakeServerRecord(*p, Record(0), false, kept);
    EXPECT_DOUBLE_EQ(p->gold, 100);
    EXPECT_EQ(p->gem(), 50);
}

}  // namespace
