#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/content_root.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "game/core/player/player.hpp"
#include "game/core/skills/skill_slot.hpp"
#include "game/skills/kinds/target_damage_skill.hpp"
#include "tests/game/skills/skill_fixture.hpp"

namespace {

using namespace game;

// The local player, recording what each blow it is credited with took.
class FightingPlayer : public Player {
public:
    std::vector<double> taken;
    double DealDamageAt(Entity* victim, Entity* attacker, int32_t key, double amount, int32_t hitCount,
                        float angle) override {
        taken.push_back(Player::DealDamageAt(victim, attacker, key, amount, hitCount, angle));
        return taken.back();
    }
};

class CombatFight : public skills_test::SkillTest {
protected:
    FightingPlayer* player = nullptr;
    Monster* monster = nullptr;
    const ScriptableSkill* strike = nullptr;

    void SetUp() override {
        std::vector<std::string> problems;
        ASSERT_TRUE(ScriptableSkill::LoadSkills(engine::ContentRoot().string() + "/skills", problems))
            << (problems.empty() ? "" : problems[0]);
        strike = ScriptableSkill::FindByName("PlayerStrike");
        ASSERT_NE(strike, nullptr);
        player = MakeFighter<FightingPlayer>({0, 0}, "Player", 0.5f, "Tamer");
        Player::localPlayer = player;
        monster = MakeMonster({2.0f, 0});
        world->Step();
        player->baseAttack = 10;
        monster->Health = 100;
    }

    // One use of the player's first skill through the whole cast cycle on the game clock: the request, the cast
    // time, the blow when the cast ends, the attack time, and back to idle with the cooldown running. True when
    // a blow landed.
    bool Cast() {
        const size_t before = player->taken.size();
        if (!player->TryUseSkill(0, false, false)) return false;
        for (int i = 0; i < 600; ++i) {
            world->Step();
            if (player->state() == EntityState::IDLE && player->currentSkill == -1) break;
        }
        return player->taken.size() > before;
    }
};

TEST_F(CombatFight, TargetedSkillFollowsItsDefinitionUntilTheMonsterDiesOnce) {
    SkillSlot slot(*strike);
    slot.level = 1;
    player->skills = {slot};
    player->currentSkill = -1;
    player->SetTarget(monster);
    const auto* def = dynamic_cast<const TargetDamageSkill*>(strike);
    ASSERT_NE(def, nullptr);
    const double blow = player->Damage() * def->damage.GetValue(1);
    ASSERT_GT(blow, 0);

    // The blow lands when the cast time has run out, not before.
    ASSERT_TRUE(player->TryUseSkill(0, false, false));
    world->StepSeconds(def->castTime * 0.8);
    EXPECT_TRUE(player->taken.empty());
    EXPECT_EQ(player->state(), EntityState::CASTING);
    for (int i = 0; i < 600 && player->state() != EntityState::IDLE; ++i) world->Step();
    ASSERT_EQ(player->taken.size(), 1u);
    EXPECT_DOUBLE_EQ(player->taken[0], blow);
    EXPECT_DOUBLE_EQ(monster->Health, 100 - blow);

    // The definition's cooldown, running from the end of the attack phase, holds the next cast back until it has
    // passed on the game clock.
    EXPECT_FALSE(Cast());
    world->StepSeconds(def->cooldown * 0.9);
    EXPECT_FALSE(Cast());
    world->StepSeconds(def->cooldown * 0.15);
    EXPECT_TRUE(Cast());
    EXPECT_EQ(player->taken.size(), 2u);

    // Out of the definition's reach no blow lands.
    monster->transform()->SetPosition({def->castRange + 1.01f, 0, 0});
    world->StepSeconds(def->cooldown + 0.1);
    EXPECT_FALSE(Cast());
    EXPECT_EQ(player->taken.size(), 2u);
    monster->transform()->SetPosition({1.0f, 0, 0});

    int casts = 0;
    while (monster->Health > 0 && casts < 100) {
        world->StepSeconds(def->cooldown + 0.05);
        if (Cast()) ++casts;
    }
    ASSERT_DOUBLE_EQ(monster->Health, 0);
    // A dead target is refused before any cast starts.
    world->StepSeconds(def->cooldown + 0.05);
    EXPECT_FALSE(player->TryUseSkill(0, false, false));
    // Blows past the kill take nothing: the whole of the monster's health was taken exactly once.
    player->skills[0].ApplySkill(player);
    player->DealDamageAt(monster, player, strike->IntKey(), blow, 1, 0);
    double total = 0;
    int killing = 0;
    double left = 100;
    for (double t : player->taken) {
        total += t;
        if (left > 0 && left - t <= 0) ++killing;
        left -= t;
    }
    EXPECT_DOUBLE_EQ(total, 100);
    EXPECT_EQ(killing, 1);
    EXPECT_DOUBLE_EQ(player->taken.back(), 0);
    EXPECT_FALSE(player->skills[0].CheckTarget(player));
}

TEST_F(CombatFight, PlayersPoisonFieldHarmsTheMonsterItIsCastAt) {
    const ScriptableSkill* field = ScriptableSkill::FindByName("PlayerPoisonField");
    ASSERT_NE(field, nullptr);
    SkillSlot slot(*field);
    slot.level = 1;
    player->skills = {slot};
    player->currentSkill = -1;
    player->SetTarget(monster);
    ASSERT_TRUE(player->TryUseSkill(0, false, false));
    world->StepSeconds(3.0);
    EXPECT_FALSE(player->taken.empty());
    EXPECT_LT(monster->Health, 100);
}

}  // namespace
