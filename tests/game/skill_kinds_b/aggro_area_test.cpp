#include "game/skills/targeting/aggro_area.hpp"

#include <gtest/gtest.h>

#include "tests/game/skill_kinds_b/kinds_b_fixture.hpp"

namespace {

using namespace game;
using kinds_b_test::AllyActor;

// Frames of a quarter second, so the search intervals fall between whole frames.
class Aggro : public kinds_b_test::KindsTest {
protected:
    Monster* owner = nullptr;
    AggroArea* area = nullptr;

    void SetUp() override {
        world->SetFrameDelta(0.25);
        owner = Enemy({0, 0});
        owner->battleModeType = BattleModeType::AllSkill;
        area = owner->gameObject()->AddComponent<AggroArea>();
        area->owner = owner;
    }
    // Frames until the first search changes the owner's target, or -1 within the limit.
    int FramesUntilTargetChanges(int limit = 12) {
        Entity* before = owner->target();
        for (int i = 1; i <= limit; ++i) {
            world->Step();
            if (owner->target() != before) return i;
        }
        return -1;
    }
};

TEST_F(Aggro, SearchesAfterMoreThanASecondThenAfterMoreThanOneAndAHalfOnceEngaged) {
    AllyActor* first = Ally({5, 0});
    // The frame that creates the ally also ran the area's first late frame.
    EXPECT_EQ(FramesUntilTargetChanges(), 4);
    EXPECT_EQ(owner->target(), first);
    AllyActor* nearer = Ally({2, 0});
    EXPECT_EQ(FramesUntilTargetChanges(), 6);
    EXPECT_EQ(owner->target(), nearer);
}

TEST_F(Aggro, ABossSearchesEveryThreeTenths) {
    owner->isBoss = true;
    // The first late frame starts the timer, the second searches (0.5 s > 0.3 s), the third counts 0.25 s.
    world->Step(3);
    AllyActor* first = MakeFighter<AllyActor>({5, 0}, "Player");
    EXPECT_EQ(FramesUntilTargetChanges(), 1);
    EXPECT_EQ(owner->target(), first);
    AllyActor* nearer = MakeFighter<AllyActor>({2, 0}, "Player");
    EXPECT_EQ(FramesUntilTargetChanges(), 2);
    EXPECT_EQ(owner->target(), nearer);
}

TEST_F(Aggro, TheNearestOpposingLiveCandidateWinsWithTiesToTheFirstFound) {
    AllyActor* tieA = Ally({0, 3});
    Ally({0, -3});
    Ally({1, 0}, 0);  // dying
    AllyActor* hidden = Ally({-1, 0});
    hidden->animationController->gameObject()->SetActive(false);
    Enemy({0.5f, 0});                    // the owner's own side, on another layer
    Ally({0.5f, 0.5f}, 1e6, "Monster");  // the other side but on the layer not searched
    FramesUntilTargetChanges();
    EXPECT_EQ(owner->target(), tieA);
}

TEST_F(Aggro, OnlyTheFirstTwentyCollidersFoundAreConsidered) {
    for (int i = 0; i < 20; ++i) MakeFighter<AllyActor>({10, 0.1f * static_cast<float>(i)}, "Player");
    AllyActor* nearest = MakeFighter<AllyActor>({1, 0}, "Player");
    world->Step();
    FramesUntilTargetChanges();
    ASSERT_TRUE(owner->target());
    EXPECT_NE(owner->target(), nearest);
    EXPECT_FLOAT_EQ(owner->target()->transform()->position().x, 10);
}

TEST_F(Aggro, WithoutABattleModeTheOwnerKeepsWhatItHasAndGetsNothing) {
    owner->battleModeType = BattleModeType::None;
    Ally({3, 0});
    EXPECT_EQ(FramesUntilTargetChanges(), -1);
    EXPECT_EQ(owner->target(), nullptr);
    AllyActor* kept = Ally({30, 0});
    owner->SetTarget(kept);
    EXPECT_EQ(FramesUntilTargetChanges(), -1);
    EXPECT_EQ(owner->target(), kept);
}

TEST_F(Aggro, NothingInReachClearsTheTarget) {
    AllyActor* gone = Ally({30, 0});
    owner->SetTarget(gone);
    EXPECT_GT(FramesUntilTargetChanges(), 0);
    EXPECT_EQ(owner->target(), nullptr);
}

TEST_F(Aggro, ADeadTargetGivesWayToTheNextNearestAtOnce) {
    AllyActor* nearest = Ally({1, 0});
    AllyActor* next = Ally({4, 0});
    FramesUntilTargetChanges();
    ASSERT_EQ(owner->target(), nearest);
    area->SetDeadAutoTarget(nearest);
    EXPECT_EQ(owner->target(), next);
    EXPECT_EQ(area->searchTimer, 0);
    next->Health = 0;
    nearest->Health = 0;
    area->SetDeadAutoTarget(next);
    EXPECT_EQ(owner->target(), nullptr);
}

}  // namespace
