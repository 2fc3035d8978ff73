/*
 * Tests a ground strike that hits the opponents standing on solid cells of a grid laid over a
 * point. The point travels in the caster's NonTargetSkillPosition: the cast cycle fills it in, or
 * StrikeAt sets it by hand, and ApplySkill uses it up. A circle search first gathers colliders,
 * then the grid decides which of them are struck. SetUp registers a skill with a fully solid grid
 * and places its caster at the origin, and the caster's list of blows is what the tests examine.
 */
#include <gtest/gtest.h>

#include "engine/log/log.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/skills/kinds/non_target_area_damage.hpp"
#include "tests/game/skill_kinds_b/kinds_b_fixture.hpp"

namespace {

using namespace game;
using kinds_b_test::AllyActor;

class NonTargetArea : public kinds_b_test::KindsTest {
protected:
    NonTargetAreaDamage* skill = nullptr;
    AllyActor* caster = nullptr;

    void SetUp() override {
        skill = Add<NonTargetAreaDamage>(60);
        skill->castRange = 4;
        skill->castTime = 0.3f;
        // hitRange is the full side of the square: 2 reaches 1 to each side, so a strike at (10,
        // 0) covers x from 9 to 11.
        skill->hitRange = 2;
        SetGrid(4, 4, true);
        caster = Ally({0, 0});
        caster->baseAttack = 10;
    }
    // Replaces the whole shape and gives all cells the same value; single cells can be changed
    // afterwards.
    void SetGrid(int32_t w, int32_t h, bool solid) {
        skill->nonTargetSkillEffect = std::make_unique<NonTargetAreaSkillEffect>();
        skill->nonTargetSkillEffect->SpriteWidth = w;
        skill->nonTargetSkillEffect->SpriteHeight = h;
        skill->nonTargetSkillEffect->AlphaDatas.assign(static_cast<size_t>(w * h), solid);
    }
    // Skips the cast cycle, so the point has to be set anew before each strike.
    void StrikeAt(engine::Vector2 point) {
        caster->NonTargetSkillPosition = point;
        skill->ApplySkill(caster, 1, nullptr);
    }
};

TEST_F(NonTargetArea, CastAtATargetStrikesItOnceAndThePointServesOneStrike) {
    Monster* m = Enemy({3, 0});
    caster->SetTarget(m);
    Cast(caster, *skill);
    ASSERT_EQ(caster->HitsOn(m), 1u);
    EXPECT_EQ(caster->blows[0].key, 60);
    EXPECT_DOUBLE_EQ(caster->blows[0].amount, caster->Damage() * skill->damage.GetValue(1));
    EXPECT_LT(m->Health, 1e6);
    EXPECT_EQ(caster->NonTargetSkillPosition, engine::Vector2());

    // The first strike cleared the point, so this second call has nowhere to land and adds no
    // blow.
    skill->ApplySkill(caster, 1, nullptr);
    EXPECT_EQ(caster->blows.size(), 1u);
}

TEST_F(NonTargetArea, WithoutATargetTheCastStrikesAheadOfTheCasterByItsRange) {
    // Even with this flag set the strike lands ahead, at (1, 0) * 4 = (4, 0). Laid on the caster
    // it would reach x from -1 to 1 and touch neither monster.
    skill->castTargetSelft = true;
    caster->lookDirection = engine::Vector2::right();
    Monster* ahead = Enemy({4, 0});
    Monster* behind = Enemy({-4, 0});
    Cast(caster, *skill);
    EXPECT_EQ(caster->HitsOn(ahead), 1u);
    EXPECT_EQ(caster->HitsOn(behind), 0u);
}

TEST_F(NonTargetArea, APointAtOrNearTheOriginIsNoPoint) {
    // The monster would stand inside a square laid at the origin, so an empty list of blows means
    // the point was taken as unset. At 0.001 it already counts as a point.
    Monster* m = Enemy({0.5f, 0});
    for (engine::Vector2 p : {engine::Vector2(0, 0), engine::Vector2(0.000001f, -0.000001f)}) {
        StrikeAt(p);
        EXPECT_TRUE(caster->blows.empty()) << p.x;
    }
    StrikeAt({0.001f, 0});
    EXPECT_EQ(caster->HitsOn(m), 1u);
}

TEST_F(NonTargetArea, AnAnchorWithinTheProbeOffsetOfASolidCellCountsAsInside) {
    // A 2 x 2 grid over the square from (9, -1) to (11, 1); only the cell of least x and y is solid.
    SetGrid(2, 2, false);
    skill->nonTargetSkillEffect->AlphaDatas[0] = true;
    struct Case {
        engine::Vector2 at;
        bool hit;
    } cases[] = {
        {{9.5f, -0.5f}, true},     // on the solid cell
        {{10.05f, -0.5f}, true},   // one probe to the left falls on it
        {{9.5f, 0.05f}, true},     // one probe down falls on it
        {{10.15f, -0.5f}, false},  // every probe on an empty cell
        {{8.85f, -0.5f}, false},   // outside the square at every probe, though the circle finds it
        {{9.5f, 1.15f}, false},
    };
    for (const Case& c : cases) {
        caster->blows.clear();
        Monster* m = Enemy(c.at);
        StrikeAt({10, 0});
        EXPECT_EQ(caster->HitsOn(m), c.hit ? 1u : 0u) << c.at.x << "," << c.at.y;
        engine::Object::Destroy(m->gameObject());
        world->Step();
    }
}

TEST_F(NonTargetArea, AnEmptyGridHitsNobodyAndAFullGridEveryoneInTheSquare) {
    std::vector<Monster*> inside = {Enemy({10, 0}), Enemy({10.9f, 0.9f}), Enemy({9.2f, -0.8f})};
    Monster* outside = Enemy({12.2f, 0});
    SetGrid(8, 8, false);
    StrikeAt({10, 0});
    EXPECT_TRUE(caster->blows.empty());

    // The empty grid struck nobody, so the single hits counted below all come from this second
    // strike.
    SetGrid(8, 8, true);
    StrikeAt({10, 0});
    for (Monster* m : inside) EXPECT_EQ(caster->HitsOn(m), 1u);
    EXPECT_EQ(caster->HitsOn(outside), 0u);
}

TEST_F(NonTargetArea, OnlyOpponentsAreStruckAndOnlyTheFirstSixtyColliders) {
    AllyActor* friendOnPlayerLayer = Ally({10, 0.2f});
    std::vector<Monster*> crowd;
    for (int i = 0; i < 70; ++i) crowd.push_back(MakeMonster({10 + 0.01f * static_cast<float>(i), 0}));
    // One step starts the whole crowd. Health is set afterwards because the first frame resets it.
    world->Step();
    for (Monster* m : crowd) m->Health = 1e6;
    StrikeAt({10, 0});
    EXPECT_EQ(caster->blows.size(), 60u);
    EXPECT_EQ(caster->HitsOn(friendOnPlayerLayer), 0u);
    // Places go in the order of creation: number 59 is the sixtieth monster and the last one
    // struck. The ally was created earlier but takes up no place, or only 59 blows would be left.
    EXPECT_EQ(caster->HitsOn(crowd[59]), 1u);
    EXPECT_EQ(caster->HitsOn(crowd[60]), 0u);
}

TEST_F(NonTargetArea, AnEntityWithTwoCollidersIsStruckTwiceUnlessTheFirstBlowKillsIt) {
    // With 1e6 health the monster survives the first blow and its second collider earns another.
    // With 0.5 the first blow kills it and the second collider is passed over.
    for (double health : {1e6, 0.5}) {
        Monster* m = Enemy({10, 0}, health);
        engine::GameObject* part = world->Create("Part", m->transform());
        // The child must share the monster's layer, or the search would not find its collider.
        part->layer = m->gameObject()->layer;
        part->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        world->Step();
        caster->blows.clear();
        StrikeAt({10, 0});
        EXPECT_EQ(caster->HitsOn(m), health > 1 ? 2u : 1u) << health;
        engine::Object::Destroy(m->gameObject());
        world->Step();
    }
}

TEST_F(NonTargetArea, StrikesNothingWithoutAShapeWithoutSizeOrWithAnotherPattern) {
    Monster* m = Enemy({10, 0});
    {
        // A skill without a shape does not crash: it strikes nobody and logs a warning.
        skill->nonTargetSkillEffect.reset();
        engine::LogCapture log;
        StrikeAt({10, 0});
        EXPECT_TRUE(caster->blows.empty());
        EXPECT_TRUE(log.Contains("Skill60")) << "the warning names the skill";
    }
    SetGrid(4, 4, true);
    for (float range : {0.0f, -1.0f}) {
        skill->hitRange = range;
        StrikeAt({10, 0});
        EXPECT_TRUE(caster->blows.empty()) << range;
    }
    skill->hitRange = 2;
    skill->PatternType = 1;
    StrikeAt({10, 0});
    EXPECT_TRUE(caster->blows.empty());
    // The point was consumed all the same.
    EXPECT_EQ(caster->NonTargetSkillPosition, engine::Vector2());
    skill->PatternType = 0;
    // The same strike now hits, so the empty results above came from the changed fields and not
    // from the placing.
    StrikeAt({10, 0});
    EXPECT_EQ(caster->HitsOn(m), 1u);
}

TEST_F(NonTargetArea, MonstersCheckTheirTargetsDistanceOthersAlwaysCastAhead) {
    Monster* monster = Enemy({0, 5});
    AllyActor* near = Ally({0, 8});
    AllyActor* far = Ally({0, 20});
    engine::Vector2 destination;
    monster->SetTarget(near);
    EXPECT_TRUE(skill->CheckDistance(monster, 1, destination));
    // The destination is the target's position whether the check passes or not. The near ally is 3
    // away, within the cast range of 4, and the far one 15.
    EXPECT_EQ(destination, engine::Vector2(0, 8));
    monster->SetTarget(far);
    EXPECT_FALSE(skill->CheckDistance(monster, 1, destination));
    EXPECT_EQ(destination, engine::Vector2(0, 20));

    caster->lookDirection = engine::Vector2::left();
    // The target is 30 away, yet the check passes and the destination is one unit along the look
    // direction.
    caster->SetTarget(Enemy({30, 0}));
    EXPECT_TRUE(skill->CheckDistance(caster, 1, destination));
    EXPECT_EQ(destination, engine::Vector2(-1, 0));
}

TEST_F(NonTargetArea, TargetCheckPassesWithoutATargetOnlyForFollowOrSelfCasts) {
    ExpectTargetChecks(*skill, caster, Enemy({3, 0}),
                       {{false, false, false, false},
                        {false, false, true, true},
                        {true, false, false, true},
                        {false, true, false, true}});
}

}  // namespace
