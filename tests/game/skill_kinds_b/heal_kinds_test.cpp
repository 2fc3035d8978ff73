/*
 * Runs the two heal skills in a stepped world and judges them by health as a share of the maximum.
 * SetUp gives each test a fresh pair of skills; the test then places entities, sets their health
 * shares and mostly calls ApplySkill directly, which skips cast time and cooldown. The last test
 * goes through TryUseSkill and the clock instead. Who was healed shows where the skill laid its
 * circle, so the distances between entities matter as much as their health.
 */
#include <gtest/gtest.h>

#include "game/skills/kinds/heal_skills.hpp"
#include "tests/game/skill_kinds_b/kinds_b_fixture.hpp"

namespace {

using namespace game;
using kinds_b_test::AllyActor;

// A quarter of the maximum is large against the 0.01 margin in Healed, so a heal is not mistaken
// for rounding.
constexpr float kHeal = 0.25f;

class HealKinds : public kinds_b_test::KindsTest {
protected:
    // Borrowed pointers: the skill table that Add fills holds the owning references.
    TargetHealSkill* target = nullptr;
    AreaHealSkill* area = nullptr;
    Player* player = nullptr;

    void SetUp() override {
        target = Add<TargetHealSkill>(80);
        target->castRange = 5;
        // With a radius of 1, a circle laid on one group member does not reach another placed 3
        // away.
        target->hitRange = 1;
        target->healsHealth = kHeal;
        target->effectPath = "skills/HealBurst";
        area = Add<AreaHealSkill>(81);
        area->castRange = 4;
        area->healsHealth = kHeal;
        area->effectPath = "skills/HealBurst";
    }
    // Call this before MakeSummon when the summon should have an owner, since MakeSummon reads the
    // player field. The current skill and target are cleared after the step, so nothing chosen
    // during that frame carries into the test.
    Player* MakePlayer(engine::Vector2 at = {}) {
        player = MakeFighter<Player>(at, "Player", 0.5f, "Tamer");
        player->baseHealthMax = 100;
        Player::localPlayer = player;
        world->Step();
        player->currentSkill = -1;
        player->autoSelectTarget = nullptr;
        return player;
    }
    // A summon of the player in the given slot, at a share of its health.
    Summon* MakeSummon(size_t slot, engine::Vector2 at, float rate) {
        Summon* s = MakeFighter<Summon>(at, "Player", 0.5f, "Summon");
        s->ownerPlayer = player;
        if (player) player->spawnSummons[slot] = s;
        world->Step();
        // Set after the step because a fighter's first frame resets its health. A rate of 0 gives
        // a dead summon.
        s->Health = s->HealthMax() * rate;
        return s;
    }
    static void SetRate(Entity* e, float rate) { e->Health = e->HealthMax() * rate; }
    // The second argument is a share, not an amount of health. An entity that began at full health
    // cannot count as healed, since its share would have to pass 1.01.
    static bool Healed(Entity* e, float before) { return e->GetHealthRate() > before + 0.01f; }
};

// Each row lets shares and distances pick one centre. In the fourth, slot 0 is the most wounded at
// 0.1 but stands 5.5 away, past the cast range of 5, so slot 1 at 0.9 is chosen over the owner at
// 1. The fifth moves slot 0 to exactly 5, which still counts as in range.
TEST_F(HealKinds, TheCircleGoesToTheMostWoundedGroupMemberInRange) {
    MakePlayer();
    struct Case {
        const char* what;
        float ownerRate, rate0, rate1;
        engine::Vector2 at0;
        int centre;  // -1 the caster (owner), 0 or 1 a summon
    } cases[] = {
        {"all at full health", 1, 1, 1, {3, 0}, -1},
        {"two summons tie: the earlier slot", 1, 0.5f, 0.5f, {3, 0}, 0},
        {"the owner wins a tie with its summons", 0.5f, 0.5f, 0.5f, {3, 0}, -1},
        {"a wounded summon out of range", 1, 0.1f, 0.9f, {5.5f, 0}, 1},
        {"a summon exactly at the cast range", 1, 0.1f, 0.9f, {5, 0}, 0},
    };
    for (const Case& c : cases) {
        Summon* s0 = MakeSummon(0, c.at0, c.rate0);
        Summon* s1 = MakeSummon(1, {-3, 0}, c.rate1);
        // A member of the side beside the owner shows whether the circle lay on the owner.
        AllyActor* beside = Ally({0.6f, 0.6f});
        // At (0.6, 0.6) the ally is about 0.85 from the owner, inside the radius of 1, but about
        // 2.5 from a summon at (3, 0).
        SetRate(beside, 0.5f);
        SetRate(player, c.ownerRate);
        target->ApplySkill(player, 1, nullptr);
        EXPECT_EQ(Healed(beside, 0.5f), c.centre == -1) << c.what;
        EXPECT_EQ(Healed(s0, c.rate0), c.centre == 0 && c.rate0 < 1) << c.what;
        EXPECT_EQ(Healed(s1, c.rate1), c.centre == 1) << c.what;
        // Leftovers would stand in the circles of the next row, so they are destroyed and a step
        // is run first.
        for (Entity* e : std::initializer_list<Entity*>{s0, s1, beside}) engine::Object::Destroy(e->gameObject());
        world->Step();
    }
}

TEST_F(HealKinds, ADeadSummonInRangeDrawsTheCircleAndIsNotHealed) {
    MakePlayer();
    Summon* dead = MakeSummon(0, {3, 0}, 0);
    // The ally is 0.5 from the dead summon but 3.5 from the player, so only a circle laid on the
    // summon can reach it.
    AllyActor* next = Ally({3.5f, 0});
    SetRate(next, 0.5f);
    target->ApplySkill(player, 1, nullptr);
    EXPECT_EQ(dead->Health, 0);
    EXPECT_TRUE(Healed(next, 0.5f));
}

TEST_F(HealKinds, CastersOutsideAPlayersGroupHealAroundThemselves) {
    Monster* monster = Enemy({10, 0});
    Monster* friendOfMonster = Enemy({10.5f, 0});
    SetRate(monster, 0.9f);
    // The neighbour is the more wounded of the two and stands 0.5 away, inside the radius of a
    // circle laid on the caster.
    SetRate(friendOfMonster, 0.5f);
    target->ApplySkill(monster, 1, nullptr);
    EXPECT_TRUE(Healed(friendOfMonster, 0.5f));

    // Built without MakeSummon, so the test gives it no owner.
    Summon* alone = MakeFighter<Summon>({-10, 0}, "Player", 0.5f, "Stray");
    world->Step();
    SetRate(alone, 0.5f);
    AllyActor* nearby = Ally({-10.5f, 0});
    SetRate(nearby, 0.5f);
    target->ApplySkill(alone, 1, nullptr);
    // A summon without an owner is on no player's side: it heals itself, not the player's side beside it.
    EXPECT_TRUE(Healed(alone, 0.5f));
    EXPECT_FALSE(Healed(nearby, 0.5f));
}

TEST_F(HealKinds, SelfOnlyHealsTheCasterAloneWithOneEffect) {
    MakePlayer();
    target->isSelfOnly = true;
    SetRate(player, 0.5f);
    // The summon is as wounded as the player and well inside the radius, so only isSelfOnly keeps
    // it from being healed.
    Summon* s = MakeSummon(0, {0.3f, 0}, 0.5f);
    target->ApplySkill(player, 1, nullptr);
    EXPECT_TRUE(Healed(player, 0.5f));
    EXPECT_FALSE(Healed(s, 0.5f));
    ASSERT_EQ(All<OneTimeTargetSkillEffect>().size(), 1u);
    EXPECT_EQ(All<OneTimeTargetSkillEffect>()[0]->target.get(), player->transform());
}

TEST_F(HealKinds, TargetHealShowsItsEffectOnTheCasterOncePerAllyHealed) {
    MakePlayer();
    SetRate(player, 0.5f);
    // The allies stand at (0.2, 0.3) and (0.4, 0.3). With the player that makes three healed,
    // hence three effects, all attached to the player.
    for (int i = 0; i < 2; ++i) SetRate(Ally({0.2f * static_cast<float>(i + 1), 0.3f}), 0.5f);
    target->ApplySkill(player, 1, nullptr);
    auto effects = All<OneTimeTargetSkillEffect>();
    ASSERT_EQ(effects.size(), 3u);
    for (auto* e : effects) EXPECT_EQ(e->target.get(), player->transform());
}

TEST_F(HealKinds, BufferSizesCapTheAlliesHealed) {
    std::vector<AllyActor*> allies;
    // All twenty stand within 0.19 of the caster, so range leaves nobody out and only the number a
    // skill can take limits the count.
    for (int i = 0; i < 20; ++i) allies.push_back(MakeFighter<AllyActor>({0.01f * static_cast<float>(i), 0}, "Player"));
    world->Step();
    AllyActor* caster = allies[0];
    struct Case {
        const ScriptableSkill* skill;
        int healed;
    } cases[] = {{target, 14}, {area, 20}};
    for (const Case& c : cases) {
        // Puts back what the previous row healed, since Healed compares against 0.5.
        for (AllyActor* a : allies) SetRate(a, 0.5f);
        c.skill->ApplySkill(caster, 1, nullptr);
        int healed = 0;
        for (AllyActor* a : allies) healed += Healed(a, 0.5f) ? 1 : 0;
        EXPECT_EQ(healed, c.healed) << c.skill->_intKey;
    }
}

TEST_F(HealKinds, AHealNeverPassesTheMaximumAndIsTheSameAtEveryLevel) {
    AllyActor* caster = Ally({0, 0});
    AllyActor* full = Ally({1, 0});
    SetRate(full, 1);
    // 0.9 + 0.25 would be 1.15, so the caster has to stop at its maximum.
    SetRate(caster, 0.9f);
    area->ApplySkill(caster, 1, nullptr);
    EXPECT_DOUBLE_EQ(full->Health, full->HealthMax());
    EXPECT_DOUBLE_EQ(caster->Health, caster->HealthMax());
    SetRate(caster, 0.5f);
    area->ApplySkill(caster, 1, nullptr);
    const double atOne = caster->GetHealthRate();
    // Starting from the same share leaves the level as the only difference between the two casts.
    SetRate(caster, 0.5f);
    area->ApplySkill(caster, 10, nullptr);
    EXPECT_DOUBLE_EQ(caster->GetHealthRate(), atOne);
    EXPECT_NEAR(atOne, 0.5 + kHeal, 1e-6);
}

TEST_F(HealKinds, AreaHealShowsOneEffectEvenWhenItFindsNobody) {
    Monster* lone = Enemy({0, 0});
    // Off its usual layer, the caster is missed even by its own search.
    lone->gameObject()->layer = 0;
    area->ApplySkill(lone, 1, nullptr);
    EXPECT_EQ(All<OneTimeTargetSkillEffect>().size(), 1u);
    // A null caster adds no effect: the one counted here is left from the cast above.
    area->ApplySkill(nullptr, 1, nullptr);
    EXPECT_EQ(All<OneTimeTargetSkillEffect>().size(), 1u);
}

TEST_F(HealKinds, ChecksNeverAskTheCasterToMove) {
    AllyActor* caster = Ally({2, 3});
    for (const ScriptableSkill* s : std::initializer_list<const ScriptableSkill*>{target, area}) {
        engine::Vector2 destination;
        // No target is set and none is needed: the answer is the caster's own position, so there
        // is nowhere to walk.
        EXPECT_TRUE(s->CheckDistance(caster, 1, destination));
        EXPECT_EQ(destination, engine::Vector2(2, 3));
        EXPECT_TRUE(s->IsSelfCentered());
        EXPECT_TRUE(s->CheckTarget(caster));
        EXPECT_FALSE(s->CheckTarget(nullptr));
    }
    // A dead caster fails the check of the target heal but still passes that of the area heal.
    caster->Health = 0;
    EXPECT_FALSE(target->CheckTarget(caster));
    EXPECT_TRUE(area->CheckTarget(caster));
}

TEST_F(HealKinds, APlayersAreaHealCastHealsItAndItsSummonsOnce) {
    MakePlayer();
    // A cast time of 0.2 with a cooldown of 5 leaves room for just one finished cast in the second
    // stepped below.
    area->castTime = 0.2f;
    area->cooldown = 5;
    SkillSlot slot(*area);
    slot.level = 1;
    player->skills = {slot};
    SetRate(player, 0.4f);
    Summon* s0 = MakeSummon(0, {1, 0}, 0.4f);
    Summon* s1 = MakeSummon(1, {-1, 1}, 0.4f);
    Monster* enemy = Enemy({1, 1});
    SetRate(enemy, 0.4f);
    ASSERT_TRUE(player->TryUseSkill(0, false, false));
    world->StepSeconds(1.0);
    for (Entity* e : std::initializer_list<Entity*>{s0, s1}) EXPECT_NEAR(e->GetHealthRate(), 0.4 + kHeal, 1e-6);
    // The player also regenerates over the second.
    EXPECT_GE(player->GetHealthRate(), 0.4 + kHeal - 1e-6);
    // Two heals would bring the player to at least 0.4 + 0.5 = 0.9, so a share below that means
    // one heal plus some regeneration.
    EXPECT_LT(player->GetHealthRate(), 0.4 + 2 * kHeal);
    EXPECT_NEAR(enemy->GetHealthRate(), 0.4, 1e-6);
}

}  // namespace
