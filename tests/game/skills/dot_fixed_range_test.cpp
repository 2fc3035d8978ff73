/*
 * Places damage or healing areas in a stepped world and checks how long they live, how often they
 * tick and whom they reach. A test sets the skill's fields, gives the caster a target, calls
 * ApplySkill and then advances the world, since the ticks happen as time passes. AreaCaster keeps
 * a list of the blows credited to it, and AreasAlive counts the areas still in the scene. One
 * skill object is shared by all the casts of a test, so each loop case sets the fields it depends
 * on again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "game/skills/effects/dot_fixed_range_skill_effect.hpp"
#include "game/skills/kinds/dot_fixed_range_skill.hpp"
#include "tests/game/skills/skill_fixture.hpp"

namespace {

using namespace game;

// A caster on the local player's side that records the blows credited to it.
class AreaCaster : public actors_test::TestActor {
public:
    struct Blow {
        Entity* victim;
        Entity* attacker;
        double amount;
    };
    std::vector<Blow> blows;
    bool IsLocalPlayerTeam() const override { return true; }
    double DealDamageAt(Entity* victim, Entity* attacker, int32_t key, double amount, int32_t hitCount,
                        float angle) override {
        // The blow is noted before it is passed on, so the list holds the amount asked for, while
        // the victim still takes its damage through the base method.
        blows.push_back({victim, attacker, amount});
        return Entity::DealDamageAt(victim, attacker, key, amount, hitCount, angle);
    }
};

class DotFixedRange : public skills_test::SkillTest {
protected:
    std::shared_ptr<DotFixedRangeSkill> skill = std::make_shared<DotFixedRangeSkill>();
    AreaCaster* caster = nullptr;

    void SetUp() override {
        skill->name = "Area";
        skill->_intKey = 50;
        skill->dotSkillEffectPath = "skills/PoisonField";
        ScriptableSkill::dict()[50] = skill;
        caster = MakeFighter<AreaCaster>({0, 0}, "Player", 0.5f, "Caster");
        caster->baseAttack = 10;
    }
    Monster* Enemy(engine::Vector2 at) {
        Monster* m = MakeMonster(at);
        // Health is reset when the monster starts; raise it after that.
        world->Step();
        // The large health keeps the monster alive through every tick, as a death would cut the
        // blow count short.
        m->Health = 1e6;
        return m;
    }
    // The scan covers root objects, so an area parented under another object would not be counted.
    int AreasAlive() const {
        int n = 0;
        for (engine::GameObject* go : world->scene().GetRootGameObjects())
            if (go->GetComponent<DotFixedRangeSkillEffect>()) ++n;
        return n;
    }
};

// The first tick falls at time zero, so a life of 3.5 with a tick of 1 strikes at 0, 1, 2 and 3,
// four blows. A tick of 0.5 over 2.2 seconds gives five. With a life of 30 the decay at 10 seconds
// decides: the last tick is 13 x 0.75 = 9.75, which makes 14.
TEST_F(DotFixedRange, AreaTicksOncePerTickUntilItsLifeOrDecayRunsOut) {
    struct Case {
        float tick;
        float life;
        size_t blows;
    } cases[] = {{1.0f, 3.5f, 4}, {0.5f, 2.2f, 5}, {0.75f, 30.0f, 14}};
    for (const Case& c : cases) {
        caster->blows.clear();
        skill->DotTick = c.tick;
        skill->DotLife = c.life;
        Monster* m = Enemy({2, 0});
        caster->SetTarget(m);
        skill->ApplySkill(caster, 1, nullptr);
        ASSERT_EQ(AreasAlive(), 1);
        // The template's ten-second decay ends the long-lived case.
        world->StepSeconds(12);
        EXPECT_EQ(caster->blows.size(), c.blows) << c.tick << " " << c.life;
        EXPECT_EQ(AreasAlive(), 0);
        for (const auto& b : caster->blows) {
            EXPECT_EQ(b.victim, m);
            EXPECT_EQ(b.attacker, caster);
            EXPECT_DOUBLE_EQ(b.amount, caster->Damage() * skill->damage.GetValue(1));
        }
        // The monster is removed so that the next case's area finds just its own enemy.
        engine::Object::Destroy(m->gameObject());
        world->Step();
    }
}

TEST_F(DotFixedRange, CasterReachIsMeasuredInWorldSpace) {
    engine::GameObject* holder = world->Create("Holder");
    holder->transform()->SetPosition({100, 0, 0});
    caster->transform()->SetParent(holder->transform(), false);
    // The local position is zero while the world position is x = 100. The monster at 102 is 2 away
    // in world space but 102 away by local coordinates, which would end the area at once.
    caster->transform()->SetLocalPosition({0, 0, 0});
    skill->DotLife = 5;
    Monster* nearby = Enemy({102, 0});
    caster->SetTarget(nearby);
    skill->ApplySkill(caster, 1, nullptr);
    world->StepSeconds(1.5);
    EXPECT_EQ(AreasAlive(), 1);
    EXPECT_EQ(caster->blows.size(), 2u);

    // This target is 16 from the caster. The area is still created, then removed on the next step
    // without having struck, and the first one lives on.
    Monster* far = Enemy({116, 0});
    caster->SetTarget(far);
    skill->ApplySkill(caster, 1, nullptr);
    EXPECT_EQ(AreasAlive(), 2);
    world->Step();
    EXPECT_EQ(AreasAlive(), 1);
    EXPECT_EQ(caster->blows.size(), 2u);

    // Walking away ends the first area too.
    caster->transform()->SetLocalPosition({-20, 0, 0});
    world->Step();
    EXPECT_EQ(AreasAlive(), 0);
}

// A limit of 0 means no limit, and one above the number of enemies changes nothing. The life of
// 1.5 seconds leaves two ticks, so a limit of 2 gives 4 blows and the other two cases give 10.
TEST_F(DotFixedRange, HitLimitTakesTheFirstLiveEnemiesEachTick) {
    struct Case {
        int32_t limit;
        size_t perTick;
    } cases[] = {{0, 5}, {2, 2}, {7, 5}};
    for (const Case& c : cases) {
        ScriptableSkill::dict()[50] = skill;
        caster->blows.clear();
        skill->hitLimitCount = c.limit;
        skill->DotRange = 3;
        skill->DotLife = 1.5f;
        std::vector<Monster*> enemies;
        for (int i = 0; i < 5; ++i) enemies.push_back(Enemy({2.0f + 0.1f * static_cast<float>(i), 0}));
        caster->SetTarget(enemies[0]);
        skill->ApplySkill(caster, 0, nullptr);
        world->StepSeconds(3);
        EXPECT_EQ(caster->blows.size(), 2 * c.perTick) << c.limit;
        for (Monster* m : enemies) engine::Object::Destroy(m->gameObject());
        world->Step();
    }
}

TEST_F(DotFixedRange, NothingIsPlacedWithoutATargetOrATemplate) {
    Monster* m = Enemy({1, 0});
    EXPECT_FALSE(skill->CheckTarget(caster));
    // ApplySkill is called although CheckTarget has just refused, to show that it places nothing
    // by itself when there is no target.
    skill->ApplySkill(caster, 1, nullptr);
    world->Step();
    EXPECT_EQ(AreasAlive(), 0);

    caster->SetTarget(m);
    EXPECT_TRUE(skill->CheckTarget(caster));
    skill->dotSkillEffectPath.clear();
    engine::LogCapture log;
    skill->ApplySkill(caster, 1, nullptr);
    skill->ApplySkill(caster, 1, nullptr);
    world->Step();
    EXPECT_EQ(AreasAlive(), 0);
    // The message is logged on each failed cast, not once per skill, hence two.
    EXPECT_EQ(log.Count("Area: missing dot Fixed Effect"), 2);
}

// The target stands 5 behind the caster and the ally 2 ahead. An area laid on the target would be
// 7 from the ally, well outside DotRange 1, so the heal proves that the look direction decides the
// place. The ally gains a tenth of its maximum: with a maximum of 100, 50 becomes 60.
TEST_F(DotFixedRange, HealingFormIsPlacedAheadOfTheCasterAndHealsItsSide) {
    skill->HealSkill = true;
    skill->healsHealth = 0.1f;
    skill->castRange = 4;
    skill->DotRange = 1;
    skill->DotLife = 0.5f;
    caster->lookDirection = {1, 0};
    Monster* m = Enemy({-5, 0});
    auto* ally = MakeFighter<AreaCaster>({2, 0}, "Player", 0.5f, "Ally");
    world->Step();
    ally->Health = 50;
    caster->SetTarget(m);
    skill->ApplySkill(caster, 1, nullptr);
    world->Step(2);
    EXPECT_NEAR(ally->Health, 50 + 0.1 * ally->HealthMax(), 1e-6);
    EXPECT_TRUE(caster->blows.empty());
}

}  // namespace
