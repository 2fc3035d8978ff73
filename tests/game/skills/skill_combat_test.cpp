/*
 * Checks single-target damage, range, cooldown and the buffs cast after a skill, and then how
 * AutoSelectTarget picks and keeps a target. SkillCombat registers hand-made skills under small
 * keys, because a SkillSlot finds its definition through the registry. Striker records each blow
 * and still lets it take effect, so a test can compare both the request and the health that is
 * left. The target selection tests drive the search by hand through its timer instead of waiting
 * for it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/core/entity/auto_select_target.hpp"
#include "game/core/skills/buff.hpp"
#include "game/core/skills/skill_slot.hpp"
#include "game/data/game_util.hpp"
#include "game/skills/kinds/target_damage_skill.hpp"
#include "tests/game/skills/skill_fixture.hpp"

namespace {

using namespace game;

// An entity that records the blows credited to it.
class Striker : public actors_test::TestActor {
public:
    struct Blow {
        Entity* victim;
        int32_t key;
        double amount;
        int32_t hitCount;
        float angle;
    };
    std::vector<Blow> blows;
    double DealDamageAt(Entity* victim, Entity* attacker, int32_t key, double amount, int32_t hitCount,
                        float angle) override {
        blows.push_back({victim, key, amount, hitCount, angle});
        return Entity::DealDamageAt(victim, attacker, key, amount, hitCount, angle);
    }
};

class SkillCombat : public skills_test::SkillTest {
protected:
    // The registry holds the owning pointer once this returns. The raw pointer handed back is good
    // while that entry stays registered, so a test that resets the registry has to call Add again.
    template <typename T>
    T* Add(int key) {
        auto s = std::make_shared<T>();
        s->_intKey = key;
        s->name = "Skill" + std::to_string(key);
        ScriptableSkill::dict()[key] = s;
        return s.get();
    }
};

// At level 2 the damage factor is 2 + 0.5 x 2 = 3. HitDiv travels along as the hit count of a
// single blow that carries the whole amount; it does not cause three calls. The target lies
// straight to the left, which gives the angle 180.
TEST_F(SkillCombat, TargetedDamageFollowsTheDefinition) {
    auto* skill = Add<TargetDamageSkill>(1);
    skill->damage = {2.0f, 0.5f};
    skill->HitDiv = 3;
    skill->castRange = 1.0f;
    auto* caster = MakeFighter<Striker>({0, 0}, "Player");
    caster->baseAttack = 10;
    Monster* m = MakeMonster({-2, 0});
    caster->SetTarget(m);
    SkillSlot slot(*skill);
    slot.level = 2;
    ASSERT_TRUE(slot.CheckTarget(caster));
    slot.ApplySkill(caster);
    ASSERT_EQ(caster->blows.size(), 1u);
    EXPECT_EQ(caster->blows[0].victim, m);
    EXPECT_EQ(caster->blows[0].key, 1);
    EXPECT_DOUBLE_EQ(caster->blows[0].amount, caster->Damage() * 3.0);
    EXPECT_EQ(caster->blows[0].hitCount, 3);
    EXPECT_FLOAT_EQ(caster->blows[0].angle, 180.0f);
    EXPECT_DOUBLE_EQ(m->Health, 100 - caster->Damage() * 3.0);
}

// With the overlap off, the count of 5 is ignored and one blow lands. With it on, the count
// decides, and zero or a negative number means no blow at all.
TEST_F(SkillCombat, RepeatedHitsFollowTheOverlapSetting) {
    struct Case {
        bool overlap;
        int count;
        size_t hits;
    } cases[] = {{false, 5, 1}, {true, 3, 3}, {true, 0, 0}, {true, -2, 0}};
    for (const Case& c : cases) {
        ScriptableSkill::ResetForTests();
        auto* skill = Add<TargetDamageSkill>(1);
        skill->isOverlabTargetDamage = c.overlap;
        skill->overlabTargetDamageCount = c.count;
        auto* caster = MakeFighter<Striker>({0, 0}, "Player");
        Monster* m = MakeMonster({0, -1});
        // Extra health keeps the target alive through the repeated blows.
        m->Health = 1000;
        caster->SetTarget(m);
        skill->ApplySkill(caster, 1, nullptr);
        EXPECT_EQ(caster->blows.size(), c.hits) << c.overlap << " " << c.count;
        // Two of the cases have no first blow to look at. The target is straight below the caster,
        // so the angle is -90.
        if (!caster->blows.empty()) {
            EXPECT_FLOAT_EQ(caster->blows[0].angle, -90.0f);
        }
    }
}

// The living check applies to the caster's own target, and the hit target passed in then decides
// who is struck. A live hit target does not help when the own target is missing or dead, while a
// dead hit target still receives the blow when the own target lives.
TEST_F(SkillCombat, NoBlowWithoutALivingTargetEvenWithAHitTarget) {
    auto* skill = Add<TargetDamageSkill>(1);
    auto* caster = MakeFighter<Striker>({0, 0}, "Player");
    Monster* dead = MakeMonster({1, 0});
    Monster* other = MakeMonster({2, 0});
    dead->Health = 0;
    skill->ApplySkill(caster, 1, other);
    caster->SetTarget(dead);
    skill->ApplySkill(caster, 1, other);
    EXPECT_TRUE(caster->blows.empty());
    caster->SetTarget(other);
    skill->ApplySkill(caster, 1, dead);
    ASSERT_EQ(caster->blows.size(), 1u);
    EXPECT_EQ(caster->blows[0].victim, dead);
}

// The reach is the cast range plus both radii: 2 + 0.5 for the caster + 0.5 for the monster = 3. A
// distance of exactly 3 passes and 3.01 fails. EffectiveCastRange gives the bare 2, without the
// radii.
TEST_F(SkillCombat, DistanceCheckIncludesBothRadiiAndTheExactEdge) {
    auto* skill = Add<TargetDamageSkill>(1);
    skill->castRange = 2.0f;
    auto* caster = MakeFighter<Striker>({0, 0}, "Player", 0.5f);
    Monster* m = MakeMonster({3.0f, 0});
    engine::Vector2 dest;
    EXPECT_FALSE(skill->CheckDistance(caster, 1, dest));
    EXPECT_EQ(dest, engine::Vector2(0, 0));
    caster->SetTarget(m);
    EXPECT_TRUE(skill->CheckDistance(caster, 1, dest));
    EXPECT_EQ(dest, engine::Vector2(3, 0));
    m->transform()->SetPosition({3.01f, 0, 0});
    EXPECT_FALSE(skill->CheckDistance(caster, 1, dest));
    EXPECT_FLOAT_EQ(skill->EffectiveCastRange(caster, nullptr), 2.0f);
}

TEST_F(SkillCombat, SlotTimingFollowsTheGameClock) {
    auto* skill = Add<TargetDamageSkill>(1);
    skill->cooldown = 2.0f;
    auto* caster = MakeFighter<Striker>({0, 0}, "Player");
    SkillSlot slot(*skill);
    EXPECT_TRUE(slot.IsReady());
    EXPECT_FLOAT_EQ(slot.CastTimeRemaining(), 0);
    // cooldownEnd is a point on the game clock, not a duration, so the current time has to be
    // added.
    slot.cooldownEnd = GameUtil::GetElapsedSeconds() + slot.cooldown();
    // The flag says whether the cooldown counts. With false a slot still cooling down passes, but
    // a dead caster is refused even when the slot is ready.
    EXPECT_FALSE(slot.CheckSelf(caster, true));
    EXPECT_TRUE(slot.CheckSelf(caster, false));
    world->StepSeconds(1.0);
    EXPECT_NEAR(slot.CooldownRemaining(), 1.0f, 0.02f);
    world->StepSeconds(1.05);
    EXPECT_TRUE(slot.IsReady());
    EXPECT_TRUE(slot.CheckSelf(caster, true));
    caster->Health = 0;
    EXPECT_FALSE(slot.CheckSelf(caster, true));
}

// No target is set here, and the self buff is applied all the same; it does not depend on a blow
// landing.
TEST_F(SkillCombat, BuffRaisesItsStatForItsDurationAndEndsOnTime) {
    auto* buff = Add<BuffSkill>(7);
    buff->buffTime = {2.0f, 1.0f};
    buff->statInfo.attackPercent = {0.5, 0};
    auto* skill = Add<TargetDamageSkill>(1);
    skill->castAfterSelfBuff = buff;
    auto* caster = MakeFighter<Striker>({0, 0}, "Player");
    caster->baseAttack = 10;
    world->Step();
    const double plain = caster->Damage();
    SkillSlot slot(*skill);
    slot.level = 1;
    slot.ApplySkill(caster);
    ASSERT_EQ(caster->buffs.size(), 1u);
    EXPECT_FALSE(caster->buffs[0].isDebuff);
    EXPECT_GT(caster->Damage(), plain);
    // Level 1 lasts 2 + 1 seconds.
    world->StepSeconds(2.9);
    // Time passing alone is not relied on to drop a buff, so UpdateBuffs runs before each count.
    // The two checks stand at 2.9 and 3.1 seconds, on either side of the end.
    caster->UpdateBuffs();
    EXPECT_EQ(caster->buffs.size(), 1u);
    world->StepSeconds(0.2);
    caster->UpdateBuffs();
    EXPECT_TRUE(caster->buffs.empty());
    EXPECT_DOUBLE_EQ(caster->Damage(), plain);
}

// The buff still lands on the caster; TargetCast changes how it is marked, not who receives it.
TEST_F(SkillCombat, TargetCastAfterSelfBuffIsADebuff) {
    auto* buff = Add<BuffSkill>(7);
    buff->TargetCast = true;
    auto* skill = Add<TargetDamageSkill>(1);
    skill->castAfterSelfBuff = buff;
    auto* caster = MakeFighter<Striker>({0, 0}, "Player");
    SkillSlot(*skill).ApplySkill(caster);
    ASSERT_EQ(caster->buffs.size(), 1u);
    EXPECT_TRUE(caster->buffs[0].isDebuff);
}

class TargetSelection : public skills_test::SkillTest {
protected:
    Striker* owner = nullptr;
    AutoSelectTarget* select = nullptr;
    void SetUp() override {
        owner = MakeFighter<Striker>({0, 0}, "Player", 0.5f, "Owner");
        // A battle mode is needed for the search to change targets; with None the current one is
        // kept.
        owner->battleModeType = BattleModeType::AllSkill;
        select = owner->gameObject()->AddComponent<AutoSelectTarget>();
        select->Initialize();
    }
    void Search() {
        // Putting the timer past the interval makes the next late update search at once.
        select->searchTimer = AutoSelectTarget::SEARCH_INTERVAL + 1;
        select->OnLateUpdate();
    }
};

// The dead monster at 1 and the fighter at 0.5, which is not a Monster object, are both nearer
// than the tied pair at 3 and must be passed over. The test accepts either of the pair, since the
// order of the query is not fixed.
TEST_F(TargetSelection, TakesTheNearestLiveMonsterWithTiesToTheFirst) {
    Monster* far = MakeMonster({5, 0}, "Far");
    Monster* tieA = MakeMonster({0, 3}, "TieA");
    Monster* tieB = MakeMonster({0, -3}, "TieB");
    Monster* dead = MakeMonster({1, 0}, "Dead");
    dead->Health = 0;
    Striker* notMonster = MakeFighter<Striker>({0.5f, 0}, "Monster", 0.5f, "Other");
    (void)far;
    (void)notMonster;
    Search();
    Entity* chosen = owner->target();
    ASSERT_TRUE(chosen == tieA || chosen == tieB);
    // Whichever the query listed first wins, and the choice is stable.
    Entity* again = select->FindNearestTarget(nullptr, false, 12);
    EXPECT_EQ(again, chosen);
    Entity* other = chosen == tieA ? tieB : tieA;
    // The first argument is left out of the search, so the other half of the tie comes up.
    EXPECT_EQ(select->FindNearestTarget(chosen, false, 12), other);
}

TEST_F(TargetSelection, ClearsOutOfReachAndSwitchesToANearerOne) {
    Monster* m = MakeMonster({10, 0});
    Search();
    EXPECT_EQ(owner->target(), m);
    // At 10 the monster was within reach and at 13 it is not, so the search clears the target
    // instead of keeping a stale one.
    m->transform()->SetPosition({13, 0, 0});
    Search();
    EXPECT_EQ(owner->target(), nullptr);
    m->transform()->SetPosition({8, 0, 0});
    Search();
    Monster* near = MakeMonster({2, 0});
    Search();
    EXPECT_EQ(owner->target(), near);
}

TEST_F(TargetSelection, KeepsTheTargetWhileCastingOrOutOfBattleButDeathReselects) {
    Monster* a = MakeMonster({3, 0});
    Search();
    ASSERT_EQ(owner->target(), a);
    Monster* b = MakeMonster({1, 0});
    // b is nearer than a from here on, so a target that stays a shows that the search held back.
    owner->stateChange(EntityState::CASTING);
    Search();
    EXPECT_EQ(owner->target(), a);
    owner->stateChange(EntityState::IDLE);
    owner->battleModeType = BattleModeType::None;
    Search();
    EXPECT_EQ(owner->target(), a);
    owner->battleModeType = BattleModeType::AllSkill;
    // The caster is casting again, which blocks the ordinary search, yet the report of a dead
    // target picks a new one immediately.
    owner->stateChange(EntityState::CASTING);
    select->SetDeadAutoTarget(a);
    EXPECT_EQ(owner->target(), b);
}

TEST_F(TargetSelection, SearchesEveryQuarterSecond) {
    world->Step();
    select->searchTimer = 0;
    Monster* m = MakeMonster({3, 0});
    int frames = 0;
    // The cap of 60 frames ends the loop when no target is ever chosen. A quarter second is 15
    // frames at 60 per second, and the tolerance allows 13 to 17.
    while (!owner->target() && frames < 60) {
        world->Step();
        select->OnLateUpdate();
        ++frames;
    }
    EXPECT_EQ(owner->target(), m);
    EXPECT_NEAR(frames / 60.0, 0.25, 2.0 / 60.0);
}

}  // namespace
