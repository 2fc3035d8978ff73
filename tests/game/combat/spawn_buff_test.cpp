#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/transform.hpp"
#include "tests/game/combat/combat_fixture.hpp"

namespace {

using namespace game;

// A skill that records each application: the caster, the level and the explicit target it was given.
class RecordingSkill : public ScriptableSkill {
public:
    bool selfCentered = false;
    // Run inside the application, as a skill that changes its caster would.
    std::function<void(Entity*)> sideEffect;
    mutable std::vector<int32_t> levels;
    mutable int withHitTarget = 0;
    bool IsSelfCentered() const override { return selfCentered; }
    void ApplySkill(Entity* caster, int32_t level, Entity* hitTarget) const override {
        levels.push_back(level);
        if (hitTarget) ++withHitTarget;
        if (sideEffect) sideEffect(caster);
    }
};

// Frames of a quarter second keep every tick on an exact game time.
class SpawnBuffTest : public combat_test::CombatTest {
protected:
    SpawnBuffTest() : CombatTest(0.25) {
        player = MakeSettledPlayer();
        aura = Timed(90, 5);
        aura->spawnBuff = true;
        aura->spawnSkillTick = 1.0f;
        self = Skill(91, true, 0);
        sting = Skill(92, false, 2.0f);
        aura->spawnSkills = {self, sting};
    }
    RecordingSkill* Skill(int32_t key, bool selfCentered, float range) {
        RecordingSkill* s = AddSkillOf<RecordingSkill>(key);
        s->selfCentered = selfCentered;
        s->castRange = range;
        return s;
    }
    BuffSkill* Timed(int32_t key, float seconds) {
        BuffSkill* b = AddSkillOf<BuffSkill>(key);
        b->buffTime = {seconds, 0};
        return b;
    }
    Player* player = nullptr;
    BuffSkill* aura = nullptr;
    RecordingSkill* self = nullptr;
    RecordingSkill* sting = nullptr;
};

TEST_F(SpawnBuffTest, CastsEveryTickOverItsDurationThenGoes) {
    Monster* monster = MakeActor<Monster>({1, 0}, "Monster");
    monster->Health = 100;
    player->SetTarget(monster);
    ASSERT_TRUE(player->AddOrRefreshBuff(Buff(*aura, false, 3), false));

    // The first cast waits one tick.
    world->StepSeconds(0.75);
    EXPECT_TRUE(self->levels.empty());
    world->StepSeconds(0.25);
    EXPECT_EQ(self->levels.size(), 1u);

    // Ticks at 1, 2, 3, 4 and 5 seconds; the last one comes in the frame the buff runs out.
    world->StepSeconds(4.0);
    EXPECT_EQ(self->levels, std::vector<int32_t>(5, 3));
    EXPECT_EQ(sting->levels, std::vector<int32_t>(5, 3));
    EXPECT_FALSE(player->HasBuff(90));
    EXPECT_EQ(self->withHitTarget + sting->withHitTarget, 0);

    world->StepSeconds(3.0);
    EXPECT_EQ(self->levels.size(), 5u);
}

TEST_F(SpawnBuffTest, TargetSkillsWaitForATargetWithinTheirRange) {
    struct Case {
        bool hasTarget;
        float targetX;
        size_t stings;
    };
    for (const Case& c : {Case{false, 1.0f, 0}, Case{true, 1.9f, 1}, Case{true, 2.5f, 0}}) {
        self->levels.clear();
        sting->levels.clear();
        player->buffs.clear();
        Monster* monster = MakeActor<Monster>({c.targetX, 0}, "Monster");
        monster->Health = 100;
        if (c.hasTarget)
            player->SetTarget(monster);
        else
            player->CmdClearTarget();
        player->AddOrRefreshBuff(Buff(*aura, false, 1), false);
        world->StepSeconds(1.0);
        EXPECT_EQ(self->levels.size(), 1u) << c.targetX;
        EXPECT_EQ(sting->levels.size(), c.stings) << c.hasTarget << " " << c.targetX;
    }
}

TEST_F(SpawnBuffTest, DeadActorKeepsTheBuffClockButCastsNothing) {
    auto* actor = MakeActor<actors_test::TestActor>({2, 0});
    // Its nearness to the local player is found in the next check frame.
    world->StepSeconds(1.5);
    ASSERT_GT(actor->controlSteps, 0);
    actor->Health = 100;
    ASSERT_TRUE(actor->AddOrRefreshBuff(Buff(*aura, false, 1), false));
    world->StepSeconds(2.0);
    EXPECT_EQ(self->levels.size(), 2u);

    actor->nextState = EntityState::DEAD;
    world->StepSeconds(2.0);
    EXPECT_EQ(self->levels.size(), 2u);
    ASSERT_TRUE(actor->HasBuff(90));
    // The tick went on: it is due a second after the last dead frame, not at once.
    EXPECT_GT(actor->buffs[0].NextTickRemaining(), 0.0f);
    world->StepSeconds(1.0);
    EXPECT_FALSE(actor->HasBuff(90));
    EXPECT_EQ(self->levels.size(), 2u);
}

TEST_F(SpawnBuffTest, CastThatClearsTheBuffsEndsTheWalkSafely) {
    BuffSkill* plain = Timed(93, 5);
    Monster* monster = MakeActor<Monster>({1, 0}, "Monster");
    monster->Health = 100;
    player->SetTarget(monster);
    self->sideEffect = [](Entity* caster) { caster->ClearBuffs(false); };
    player->AddOrRefreshBuff(Buff(*plain), false);
    player->AddOrRefreshBuff(Buff(*aura), false);
    player->AddOrRefreshBuff(Buff(*plain, false, 2), false);
    world->StepSeconds(1.0);
    EXPECT_EQ(self->levels.size(), 1u);
    // The rest of the tick still casts from the definition's own list.
    EXPECT_EQ(sting->levels.size(), 1u);
    EXPECT_TRUE(player->buffs.empty());
}

TEST_F(SpawnBuffTest, ExpiredBuffsGoAndTheRestStay) {
    BuffSkill* shortBuff = Timed(94, 0.5f);
    BuffSkill* longBuff = Timed(95, 10);
    BuffSkill* instant = Timed(96, 0);
    player->AddOrRefreshBuff(Buff(*shortBuff), false);
    player->AddOrRefreshBuff(Buff(*longBuff), false);
    player->AddOrRefreshBuff(Buff(*instant), false);
    world->Step();
    ASSERT_EQ(player->buffs.size(), 2u);
    world->StepSeconds(0.5);
    ASSERT_EQ(player->buffs.size(), 1u);
    EXPECT_EQ(player->buffs[0].buffIntKey, 95);
}

}  // namespace
