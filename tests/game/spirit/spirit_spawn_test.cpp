/*
 * Covers the skill that calls up a temporary spirit beside its caster, from the cast through the
 * spirit's countdown to its removal. The fixture registers a monster definition, a plain damage
 * skill and the spirit skill in the shared tables, linked by their integer keys, and places a
 * template spirit and a living local player. Tests cast through ApplySkill or SpawnSplitSkill,
 * then read the caster's spawnSpirit and count the spirits in the scene. The two views are checked
 * together because a reference can be cleared while the object remains, or the other way round.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/content_root.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/text/format.hpp"
#include "game/core/entity/spirit_summoner.hpp"
#include "game/data/game_util.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/monsters/spirit.hpp"
#include "game/skills/kinds/spawn_spirit_skill.hpp"
#include "game/skills/kinds/target_damage_skill.hpp"
#include "tests/game/core/actor_fixture.hpp"

namespace {

using namespace game;
using actors_test::TestActor;

// The sample skill in the content folder names this same monster key, which the last test relies
// on.
constexpr int32_t kMonsterKey = 3001;
constexpr int32_t kSpiritSkillKey = 1301;
constexpr int32_t kBiteKey = 2001;

class SpiritSpawnTest : public actors_test::ActorTest {
protected:
    SpiritSpawnTest() {
        ScriptableMonster& monsters = ScriptableMonster::Instance();
        MonsterInfo& info = monsters.dict[kMonsterKey];
        info.intKey = kMonsterKey;
        info.monsterName = "Wisp";
        info.defElementType = ElementType::water;
        // At level 1 the two rates add up to 0.5 + 0.1 = 0.6 of the owner's damage, the factor the
        // first test expects.
        info.attackRate = {0.5f, 0.1f};
        auto bite = std::make_shared<TargetDamageSkill>();
        bite->_intKey = kBiteKey;
        ScriptableSkill::dict()[kBiteKey] = bite;
        skill = std::make_shared<SpawnSpiritSkill>();
        skill->_intKey = kSpiritSkillKey;
        skill->monsterIntKey = kMonsterKey;
        skill->spawnSeconds = 10;
        ScriptableSkill::dict()[kSpiritSkillKey] = skill;
        SkillTableInfo biteEntry;
        biteEntry.skillIntKey = kBiteKey;
        SkillTableInfo spiritEntry;
        spiritEntry.skillIntKey = kSpiritSkillKey;
        // The monster lists the spirit skill itself next to the bite, so a test can show that a
        // spirit does not take it over.
        info.skillInfos = {biteEntry, spiritEntry};

        // The template is a live scene object with its own Spirit, which is why LiveSpirits has to
        // leave it out.
        engine::GameObject* tmpl = world->Create("SpiritTemplate");
        templateSpirit = tmpl->AddComponent<Spirit>();
        monsters.baseSpirit = tmpl;

        owner = MakeLocalPlayer({2, 3});
        world->Step();
        // A caster with no health spawns nothing, so the owner needs health before any cast.
        owner->Health = 100;
    }

    // Gives null both when the entity has no spirit and when what it holds is not a Spirit.
    Spirit* SpiritOf(Entity* e) const { return dynamic_cast<Spirit*>(e->spawnSpirit.get()); }
    // Returns the spirit the caster holds after the cast, not necessarily a new one: when the cast
    // is refused, an earlier spirit comes back.
    Spirit* Cast(Entity* caster, int32_t level = 1) {
        skill->ApplySkill(caster, level, nullptr);
        return SpiritOf(caster);
    }
    // Spirits in the scene other than the template.
    int LiveSpirits() const {
        int n = 0;
        for (engine::GameObject* go : world->scene().GetRootGameObjects())
            for (Spirit* s : go->GetComponentsInChildren<Spirit>())
                if (s != templateSpirit && !s->IsDestroyed() && !go->IsDestroyed()) ++n;
        return n;
    }

    std::shared_ptr<SpawnSpiritSkill> skill;
    Spirit* templateSpirit = nullptr;
    Player* owner = nullptr;
};

TEST_F(SpiritSpawnTest, ACastSpawnsOneSpiritOneUnitBesideTheCaster) {
    struct Case {
        engine::Vector2 look;
        float expectedX;
    };
    // The owner stands at x 2. Looking straight right gives 2 + 1 = 3; the other looks here give 2
    // - 1 = 1, even the diagonal one that leans right.
    const Case cases[] = {{{1, 0}, 3}, {{-1, 0}, 1}, {{0.8f, 0.6f}, 1}, {{0, 1}, 1}};
    for (const Case& c : cases) {
        // A caster holds one spirit at a time, so the previous case's spirit must go or the next
        // cast would do nothing.
        if (owner->spawnSpirit) owner->DespawnSpirit(owner->spawnSpirit.get());
        owner->lookDirection = c.look;
        const double ownerDamage = owner->Damage();
        Spirit* spirit = Cast(owner);
        ASSERT_NE(spirit, nullptr);
        const engine::Vector3 at = spirit->transform()->position();
        EXPECT_FLOAT_EQ(at.x, c.expectedX) << c.look.x << "," << c.look.y;
        EXPECT_FLOAT_EQ(at.y, 3);
        EXPECT_EQ(spirit->gameObject()->name, "Wisp");
        EXPECT_EQ(spirit->owner.get(), owner);
        EXPECT_EQ(spirit->level, 1);
        // Full health equals the skill's ten spawn seconds, because health serves as the remaining
        // lifetime.
        EXPECT_DOUBLE_EQ(spirit->HealthMax(), 10);
        EXPECT_DOUBLE_EQ(spirit->Health, 10);
        EXPECT_DOUBLE_EQ(spirit->Attack(), ownerDamage * 0.6f);
        EXPECT_EQ(spirit->defenceElement, ElementType::water);
        EXPECT_EQ(spirit->battleModeType, BattleModeType::AllSkill);
        EXPECT_TRUE(spirit->IsAutoMode());
        EXPECT_EQ(spirit->IsLocalPlayerTeam(), owner->IsLocalPlayerTeam());
        EXPECT_EQ(spirit->IsLocalPlayerParty(), owner->IsLocalPlayerParty());
    }
    // Four casts leave one spirit, so the three despawned ones are really gone from the scene.
    EXPECT_EQ(LiveSpirits(), 1);
}

TEST_F(SpiritSpawnTest, TheSpiritLeavesSpiritSkillsOutOfItsList) {
    Spirit* spirit = Cast(owner);
    ASSERT_NE(spirit, nullptr);
    ASSERT_EQ(spirit->skills.size(), 1u);
    EXPECT_EQ(spirit->skills[0].intKey, kBiteKey);
}

TEST_F(SpiritSpawnTest, TheSkillLevelChangesNothing) {
    Spirit* low = Cast(owner, 1);
    ASSERT_NE(low, nullptr);
    const double attack = low->Attack();
    const double end = low->despawnTime;
    owner->DespawnSpirit(low);
    Spirit* high = Cast(owner, 10);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(high->level, 1);
    EXPECT_DOUBLE_EQ(high->Attack(), attack);
    // No frame is stepped between the two casts, so equal lifetimes must give the same end time.
    EXPECT_DOUBLE_EQ(high->despawnTime, end);
    EXPECT_EQ(skill->BuildTooltip(1, 5, false), skill->BuildTooltip(10, 50, true));
    EXPECT_EQ(skill->BuildTooltip(3, 1, true),
              engine::Format(GameUtil::GetLocalizedText("UIConst_SkillOption_36"), 10) + "\n");
}

TEST_F(SpiritSpawnTest, ASecondCastWhileOneLivesSpawnsNothing) {
    Spirit* first = Cast(owner);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(skill->CheckSelf(owner, 1));
    EXPECT_FALSE(owner->SpawnSplitSkill(skill.get()));
    // Getting the same pointer back shows that the living spirit was kept, not replaced by a fresh
    // one.
    EXPECT_EQ(Cast(owner), first);
    EXPECT_EQ(LiveSpirits(), 1);
}

TEST_F(SpiritSpawnTest, NoDefinitionGivesFalseAndNothing) {
    skill->monsterIntKey = 9999;
    EXPECT_FALSE(owner->SpawnSplitSkill(skill.get()));
    EXPECT_FALSE(owner->SpawnSplitSkill(nullptr));
    EXPECT_FALSE(owner->spawnSpirit);
    world->Step();
    EXPECT_EQ(LiveSpirits(), 0);
}

TEST_F(SpiritSpawnTest, WithoutTheMonstersSummonerACastSaysSoAndCallsUpNothing) {
    SpiritSummoner* installed = SpiritSummoner::Current();
    ASSERT_NE(installed, nullptr);
    SpiritSummoner::Install(nullptr);
    engine::LogCapture log;
    EXPECT_FALSE(owner->SpawnSplitSkill(skill.get()));
    // The summoner is shared by the whole process, so it is put back right after the one call that
    // needs it missing. The cast at the end proves that spawning works again.
    SpiritSummoner::Install(installed);
    EXPECT_TRUE(log.Contains("no spirit can be called up"));
    EXPECT_FALSE(owner->spawnSpirit);
    world->Step();
    EXPECT_EQ(LiveSpirits(), 0);
    EXPECT_NE(Cast(owner), nullptr);
}

TEST_F(SpiritSpawnTest, WithoutATemplateTheBuiltInSpiritIsUsed) {
    ScriptableMonster::Instance().baseSpirit = nullptr;
    EXPECT_TRUE(owner->SpawnSplitSkill(skill.get()));
    // With no template to copy, the spirit must still come with its agent and collider and take
    // its name from the monster definition.
    auto* spirit = dynamic_cast<Spirit*>(owner->spawnSpirit.get());
    ASSERT_NE(spirit, nullptr);
    EXPECT_TRUE(spirit->agent);
    EXPECT_TRUE(spirit->collider);
    EXPECT_EQ(spirit->gameObject()->name, "Wisp");
}

TEST_F(SpiritSpawnTest, ADeadOrMissingCasterSpawnsNothing) {
    owner->Health = 0;
    EXPECT_EQ(Cast(owner), nullptr);
    // A null caster must be accepted quietly; the count after the step shows that nothing was
    // spawned by either cast.
    skill->ApplySkill(nullptr, 1, nullptr);
    world->Step();
    EXPECT_EQ(LiveSpirits(), 0);
}

TEST_F(SpiritSpawnTest, HealthCountsDownAsLifetimeAndTheOwnerLetsItGoAtZero) {
    Spirit* spirit = Cast(owner);
    ASSERT_NE(spirit, nullptr);
    world->StepSeconds(4);
    ASSERT_TRUE(owner->spawnSpirit);
    EXPECT_LT(spirit->Health, 10);
    EXPECT_GT(spirit->Health, 0);
    // After four of ten seconds about six remain. The tolerance allows for health being updated
    // per frame while the clock is read now.
    EXPECT_NEAR(spirit->Health, spirit->despawnTime - GameUtil::GetElapsedSeconds(), 0.05);
    EXPECT_FALSE(skill->CheckSelf(owner, 1));
    // Four and seven seconds make eleven, past the ten-second lifetime, so the owner has dropped
    // the spirit and may cast again.
    world->StepSeconds(7);
    EXPECT_FALSE(owner->spawnSpirit);
    EXPECT_EQ(LiveSpirits(), 0);
    EXPECT_TRUE(skill->CheckSelf(owner, 1));
    EXPECT_NE(Cast(owner), nullptr);
}

TEST_F(SpiritSpawnTest, DestroyingTheOwnersObjectTakesTheSpiritWithIt) {
    TestActor* other = MakeActor({1, 3});
    world->Step();
    other->Health = 50;
    Spirit* spirit = Cast(other);
    ASSERT_NE(spirit, nullptr);
    engine::Object::Destroy(other->gameObject());
    world->Step();
    EXPECT_EQ(LiveSpirits(), 0);
}

TEST_F(SpiritSpawnTest, ClearingTheOwnersBuffsDespawnsTheSpirit) {
    ASSERT_NE(Cast(owner), nullptr);
    owner->ClearBuffs(false);
    // The owner's reference is cleared within the call itself, before any frame is stepped.
    EXPECT_FALSE(owner->spawnSpirit);
    world->Step();
    EXPECT_EQ(LiveSpirits(), 0);
}

TEST_F(SpiritSpawnTest, TheSpiritCreditsItsBlowsToItsOwner) {
    Spirit* spirit = Cast(owner);
    ASSERT_NE(spirit, nullptr);
    TestActor* victim = MakeActor({4, 3});
    world->Step();
    victim->Health = 1000;
    spirit->DealDamageAt(victim, spirit, kBiteKey, 10, 1, 0);
    EXPECT_LT(victim->Health, 1000);
}

TEST_F(SpiritSpawnTest, CastingNeedsALiveTargetButNoWalk) {
    EXPECT_FALSE(skill->CheckTarget(owner));
    TestActor* enemy = MakeActor({20, 20});
    world->Step();
    enemy->Health = 0;
    owner->SetTarget(enemy);
    EXPECT_FALSE(skill->CheckTarget(owner));
    enemy->Health = 5;
    EXPECT_TRUE(skill->CheckTarget(owner));
    engine::Vector2 destination{9, 9};
    // The enemy is at (20, 20), yet the distance check passes and overwrites the destination with
    // the owner's own position (2, 3), so the caster has nowhere to walk.
    EXPECT_TRUE(skill->CheckDistance(owner, 1, destination));
    EXPECT_FLOAT_EQ(destination.x, 2);
    EXPECT_FLOAT_EQ(destination.y, 3);
}

TEST_F(SpiritSpawnTest, TheSampleSkillLoadsAsASpiritSkill) {
    std::vector<std::string> problems;
    ASSERT_TRUE(ScriptableSkill::LoadSkills(engine::ContentRoot().string() + "/skills", problems))
        << (problems.empty() ? "" : problems[0]);
    const auto* sample = dynamic_cast<const SpawnSpiritSkill*>(ScriptableSkill::FindByName("PlayerSpiritCall"));
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->monsterIntKey, kMonsterKey);
    // The shipped skill lasts 15 seconds, unlike the fixture's 10, so this value can only come
    // from the loaded data.
    EXPECT_EQ(sample->spawnSeconds, 15);
}

}  // namespace
