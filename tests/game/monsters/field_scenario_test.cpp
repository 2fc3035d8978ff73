/*
 * Plays out field combat on a stepped world, with a real spawner, real monsters and a player
 * placed just outside the spawner's circle. FieldScenario builds that scene, and tests take
 * monsters from it one by one with SpawnOne, move them where the case needs them and step the
 * world until behaviour shows. SummonScenario adds two attached summons and the screen that brings
 * them out. Much of the outcome appears only after one or more steps, so the order of acting,
 * stepping and checking matters throughout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/content_root.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "engine/text/format.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/monsters/spirit.hpp"
#include "game/monsters/summon.hpp"
#include "game/skills/kinds/spawn_spirit_skill.hpp"
#include "game/skills/kinds/summon_command_skills.hpp"
#include "game/stage/spawners/uce_area_mob_spawner.hpp"
#include "game/stage/stage_manager.hpp"
#include "tests/game/combat/combat_fixture.hpp"
#include "tests/game/missions/mission_test_tables.hpp"

namespace {

using namespace game;

// A slime spawner of the field on the flat test mesh, with the local player standing at its edge.
class FieldScenario : public combat_test::CombatTest {
protected:
    static constexpr int32_t slimeCustomKey = 101;
    static constexpr float spawnerRadius = 3.0f;

    FieldScenario() {
        // One test below writes drops into this shared table, so each test starts by resetting it.
        ScriptableCustomMonster::ResetForTests();
        std::vector<std::string> problems;
        ScriptableSkill::LoadSkills(engine::ContentRoot().string() + "/skills", problems);
        EXPECT_TRUE(problems.empty());
        engine::GameObject* area = world->Create("slimes");
        area->transform()->SetPosition({8, 4, 0});
        area->AddComponent<engine::CircleCollider2D>()->SetRadius(spawnerRadius);
        spawner = area->AddComponent<UCE_Area_MobSpawner>();
        spawner->monsterGroupInfo = StageMonsterGroupInfo{};
        spawner->monsterGroupInfo->monsterInfos = {{slimeCustomKey, false, 1}};
        spawner->Initialize(0);
        // Return times are drawn from this value; the respawn test's bounds of 2 and 4 seconds
        // depend on it.
        spawner->monsterRespawnTime = 4;
        StageManager::Instance().currentStageType = StageType::stage;
        player = MakeSettledPlayer();
        // Enough health to outlast any fight here, while a single hit still shows as a loss.
        // ResetHealth has to follow, to fill the current health up to the new maximum.
        player->baseHealthMax = 1e7;
        player->ResetHealth();
        // The player stands at the spawner's edge, on the player layer with a body to be found by.
        engine::Object::Destroy(ScriptableMonster::Instance().InstantiateMonster(false));  // names the actor layers
        // The lookup relies on the layer names set by the throwaway monster above, so it must stay
        // after it.
        player->gameObject()->layer = engine::LayerMask::NameToLayer("Player");
        player->gameObject()->AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
        player->collider = player->GetComponent<engine::CircleCollider2D>();
        // A body to be seen by: targets need a visible animation.
        engine::GameObject* body = world->Create("Body", player->transform());
        body->AddComponent<engine::SpriteRenderer>();
        // The animation sits on a child object, so the player is handed the reference directly.
        player->animationController = body->AddComponent<AnimationController>();
        // The centre is (8, 4) and the radius 3, so the left edge is x = 5 and the player stands
        // at (2, 4).
        Place(player, {Left() - 3, Centre().y});
    }

    engine::Vector2 Centre() const { return engine::Vector2(spawner->transform()->position()); }
    float Left() const { return Centre().x - spawnerRadius; }
    static void Place(Entity* e, engine::Vector2 at) { e->WarpPosition(at); }
    static engine::Vector2 At(const Entity* e) { return engine::Vector2(e->transform()->position()); }

    // The spawner reports only success, so the new monster is found as the one not yet in the
    // monsters list. It returns null when there is none, which callers must check. The list holds
    // plain pointers and serves to tell monsters apart, not to keep them alive.
    Monster* SpawnOne() {
        EXPECT_TRUE(spawner->SpawnMonster(nullptr));
        for (const engine::Ref<Monster>& m : spawner->spawnedMonsters)
            if (m && !known(m.get())) {
                monsters.push_back(m.get());
                return m.get();
            }
        return nullptr;
    }
    bool known(const Monster* m) const { return std::find(monsters.begin(), monsters.end(), m) != monsters.end(); }

    UCE_Area_MobSpawner* spawner = nullptr;
    std::vector<Monster*> monsters;
    Player* player = nullptr;
};

TEST_F(FieldScenario, AMonsterWandersAroundWhereItWasPlaced) {
    Monster* m = SpawnOne();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->battleModeType, BattleModeType::None);  // an ordinary monster leaves the player be
    const engine::Vector2 home = m->startPosition;
    bool moved = false;
    // The largest distance over the whole walk is kept, because a monster that strayed and came
    // back would look fine at the end.
    float farthest = 0;
    // 3600 steps, one minute at sixty steps a second, which leaves time for several walks with
    // rests between them.
    for (int i = 0; i < 60 * 60; ++i) {
        world->Step();
        moved = moved || m->state() == EntityState::MOVING;
        farthest = std::max(farthest, engine::Vector2::Distance(At(m), home));
    }
    EXPECT_TRUE(moved);
    EXPECT_GT(farthest, 0.1f);
    EXPECT_LE(farthest, m->moveDistance + 0.01f);
    EXPECT_FALSE(m->target());
}

TEST_F(FieldScenario, AMonsterInBattleTakesThePlayerChasesAndCastsItsSkills) {
    Monster* m = SpawnOne();
    ASSERT_NE(m, nullptr);
    // Puts the monster at x = 11, nine units from the player, so it has to walk before it can hit.
    Place(m, {Left() + 6, At(player).y});
    // Home moves along with the monster, since wandering is measured from startPosition.
    m->startPosition = At(m);
    m->SetBattleMode(BattleModeType::AllSkill, true);
    const double full = player->Health;
    bool chased = false;
    // Stops at the first loss of health, or after eight seconds. The chase is noted on the way
    // because the monster may already be standing still when its skill lands.
    for (int i = 0; i < 60 * 8 && player->Health == full; ++i) {
        world->Step();
        if (m->target() == player && m->state() == EntityState::MOVING) chased = true;
    }
    EXPECT_EQ(m->target(), player);
    EXPECT_TRUE(chased);
    EXPECT_LT(player->Health, full);  // a skill landed
    EXPECT_LT(engine::Vector2::Distance(At(m), At(player)), 2.5f);
}

TEST_F(FieldScenario, AKillGivesItsRewardsOnceAndTheMonsterComesBackOnItsTimer) {
    // Each kill now yields 2 of resource 5, a fixed amount that makes a double reward easy to see.
    ScriptableCustomMonster::Instance().dict.at(slimeCustomKey).dropInfos =
        std::make_shared<const std::vector<MonsterDropInfo>>(std::vector<MonsterDropInfo>{{5, 2, 1.5f}});
    // Must exist before the blows, as it collects just the messages sent while it is alive.
    combat_test::Recorder<DropItemMessage> gotItems;
    Monster* m = SpawnOne();
    ASSERT_NE(m, nullptr);
    world->Step();
    const int64_t woodBefore = player->GetContentResourceAmount(5);
    // Two killing blows in one frame: one reward.
    player->DealDamageAt(m, player, 0, m->Health * 3, 1, 0);
    // If the first blow leaves Health at 0, three times that is 0 too, and the added 10 still
    // makes this a blow with damage.
    player->DealDamageAt(m, player, 0, m->Health * 3 + 10, 1, 0);
    int woodLines = 0;
    for (const DropItemMessage& g : gotItems.received) woodLines += g.itemKind == ItemType::content && g.itemKey == 5;
    EXPECT_EQ(woodLines, 1);
    // A second reward would show as 4 more instead of 2. The reward is already there before any
    // step, while the DEAD state is checked one step later.
    EXPECT_EQ(player->GetContentResourceAmount(5), woodBefore + 2);
    world->Step();
    EXPECT_EQ(m->state(), EntityState::DEAD);
    world->Step();
    EXPECT_FALSE(m->collider->enabled());
    // Time is counted from when the collider is seen off, not from the blow itself, and the wait
    // below gives up after 10 seconds.
    const double diedAt = GameUtil::GetElapsedSeconds();
    while (m->state() == EntityState::DEAD && GameUtil::GetElapsedSeconds() - diedAt < 10) world->Step();
    const double back = GameUtil::GetElapsedSeconds() - diedAt;
    EXPECT_EQ(m->state(), EntityState::IDLE);
    // The small allowances on both bounds cover the few steps between the death and the start of
    // the count.
    EXPECT_GE(back, 2.0 - 0.05);  // half to all of the spawner's 4 s
    EXPECT_LE(back, 4.0 + 0.1);
    EXPECT_EQ(m->Health, m->HealthMax());
    // It came back as itself through its spawner, which made no other monster.
    EXPECT_EQ(spawner->spawnedMonsters.size(), 1u);
    // The body is solid again one step after the monster turns idle, so it is checked after a
    // further step.
    world->Step();
    EXPECT_TRUE(m->collider->enabled());
    EXPECT_EQ(woodLines, 1);
}

// Offsets of i % 5 and i / 5 hundredths put all 24 within 0.04 units on each axis, six units from
// the player. They differ slightly, so no two start on the same point.
TEST_F(FieldScenario, TwentyFourMonstersCrowdingThePlayerDoNotStack) {
    std::vector<Monster*> crowd;
    for (int i = 0; i < 24; ++i) {
        Monster* m = SpawnOne();
        ASSERT_NE(m, nullptr);
        // All start bunched together a few units away and go for the player at once.
        Place(m,
              {At(player).x + 6 + 0.01f * static_cast<float>(i % 5), At(player).y + 0.01f * static_cast<float>(i / 5)});
        m->startPosition = At(m);
        m->SetBattleMode(BattleModeType::AllSkill, true);
        // Names the target outright, so the result does not depend on when each monster would
        // notice the player.
        m->CmdSetTarget(player);
        crowd.push_back(m);
    }
    world->StepSeconds(6);
    // The smallest distance over all 276 pairs, so one overlapping pair is enough to fail.
    float closest = 1e9f;
    for (size_t i = 0; i < crowd.size(); ++i)
        for (size_t j = i + 1; j < crowd.size(); ++j)
            closest = std::min(closest, engine::Vector2::Distance(At(crowd[i]), At(crowd[j])));
    EXPECT_GT(closest, 0.5f);
    // Guards the spacing check: a crowd that simply scattered would be well spaced too, but would
    // not have 20 of its 24 within five units of the player.
    int near = 0;
    for (Monster* m : crowd) near += engine::Vector2::Distance(At(m), At(player)) < 5.0f;
    EXPECT_GE(near, 20);
}

// Left behind, a monster finishes its walk and then rests: its agent sleeps out of the steps and its object's
// agent leaves the frame lists. When the player comes back it wanders again.
TEST_F(FieldScenario, AMonsterThePlayerLeavesBehindRestsAndWandersAgainWhenThePlayerReturns) {
    Monster* m = SpawnOne();
    ASSERT_NE(m, nullptr);
    world->StepSeconds(3);
    ASSERT_TRUE(m->isPlayerInside);
    const engine::Vector2 back = At(player);
    // About 43 units from the spawner's centre, far enough for the monster to count the player as
    // gone.
    Place(player, {-35, back.y});
    // Long enough for a walk already begun to end, since the monster goes to rest only after it.
    world->StepSeconds(12);
    ASSERT_FALSE(m->isPlayerInside);
    ASSERT_TRUE(m->agent && m->agent->proxyAgent);
    EXPECT_TRUE(m->agent->proxyAgent->isAsleep());
    EXPECT_TRUE(m->agent->isResting());
    const engine::Vector2 rested = At(m);
    world->StepSeconds(5);
    // Exact equality is meant: a resting monster must not drift at all.
    EXPECT_EQ(At(m), rested);

    Place(player, back);
    bool moved = false;
    // Waits up to 30 seconds, as the next walk begins after a pause of unknown length, and stops
    // at the first movement.
    for (int i = 0; i < 60 * 30 && !moved; ++i) {
        world->Step();
        moved = At(m) != rested;
    }
    EXPECT_TRUE(m->isPlayerInside);
    EXPECT_TRUE(moved);
    EXPECT_LE(engine::Vector2::Distance(At(m), m->startPosition), m->moveDistance + 0.01f);
}

// Slot 0 holds first and slot 1 holds second, and spawnSummons uses the same indices, which the
// tests rely on. The summons are not out yet when the constructor ends; a test has to step the
// world for that.
class SummonScenario : public FieldScenario {
protected:
    SummonScenario() {
        const ScriptableMonster& table = ScriptableMonster::Instance();
        first = table.GetMonsterInfo(1);
        second = table.GetMonsterInfo(4);
        player->AddSummonItem(*first, 1, true, 0, false);
        player->AddSummonItem(*second, 1, true, 0, false);
        player->SetAttachSummonSlot(0, first->intKey);
        player->SetAttachSummonSlotItemSetting(1, second->intKey);
        // The idle screen's automatic pass brings the attached summons out.
        world->Create("CameraOff")->AddComponent<UICameraOff>();
    }
    const MonsterInfo* first = nullptr;
    const MonsterInfo* second = nullptr;
};

TEST_F(SummonScenario, AttachedSummonsComeOutOnePerPassAndFollowTheirOwner) {
    // A quarter second is time for one pass, so only slot 0 is filled; the next quarter fills slot
    // 1. The other summon tests step half a second first for this reason.
    world->StepSeconds(0.25);
    EXPECT_TRUE(player->spawnSummons[0]);
    EXPECT_FALSE(player->spawnSummons[1]);
    world->StepSeconds(0.25);
    ASSERT_TRUE(player->spawnSummons[0] && player->spawnSummons[1]);
    EXPECT_EQ(player->spawnSummons[1]->GetIntKey(), second->intKey);
    const engine::Vector2 from = At(player);
    // Moves the player nine units in one go, so the summons have to catch up instead of walking
    // beside it.
    player->transform()->SetPosition({from.x - 9, from.y, 0});
    world->StepSeconds(6);
    for (auto& s : player->spawnSummons) {
        ASSERT_TRUE(s);
        EXPECT_LE(engine::Vector2::Distance(At(s.get()), At(player)), Summon::followDistance + 1.0f);
    }
}

TEST_F(SummonScenario, SummonsEngageTheOwnersTargetDieCoolDownAndComeBack) {
    world->StepSeconds(0.5);
    Monster* m = SpawnOne();
    ASSERT_NE(m, nullptr);
    Place(m, {At(player).x + 3, At(player).y});
    // The monster must outlive four seconds of attacks from both summons and still show the
    // damage.
    m->baseHealthMax = 1e6;
    m->ResetHealth();
    player->CmdSetTarget(m);
    ForcedSummonTargetSkill order;
    // The order takes the player's current target, so that is set first. It reaches both summons
    // within the call, and no step is needed before checking.
    order.ApplySkill(player, 1, nullptr);
    for (auto& s : player->spawnSummons) {
        EXPECT_EQ(s->target(), m);
        EXPECT_EQ(s->battleModeType, BattleModeType::AllSkill);
    }
    const double full = m->Health;
    world->StepSeconds(4);
    EXPECT_LT(m->Health, full);

    Summon* dying = player->spawnSummons[0].get();
    // Health is set without a dealer, and the next step carries out the death. The plain pointer
    // must not be used after that step, as the slot has let go of the summon.
    dying->Health = 0;
    world->Step();
    EXPECT_FALSE(player->spawnSummons[0]);
    EXPECT_GT(player->GetAttachSummonSlot_SlotIndex(0)->CooldownRemaining(), 9.0f);
    // The return is pinned from both sides: after 8 seconds the slot is still empty, and after
    // 10.5 it is filled again with the same monster.
    world->StepSeconds(8);
    EXPECT_FALSE(player->spawnSummons[0]);
    world->StepSeconds(2.5);
    ASSERT_TRUE(player->spawnSummons[0]);
    EXPECT_EQ(player->spawnSummons[0]->GetIntKey(), first->intKey);
}

TEST_F(SummonScenario, CommandsSteerTheSummons) {
    world->StepSeconds(0.5);
    Monster* m = SpawnOne();
    ASSERT_NE(m, nullptr);
    Place(m, {At(player).x + 3, At(player).y});
    player->CmdSetTarget(m);
    ForcedSummonTargetSkill().ApplySkill(player, 1, nullptr);
    world->Step();
    ForcedSummonDefence().ApplySkill(player, 1, nullptr);
    // Some steps pass before the check, with the monster still close by, so summons that picked it
    // up again by themselves would be caught.
    world->StepSeconds(0.1);
    for (auto& s : player->spawnSummons) {
        EXPECT_FALSE(s->target());
        EXPECT_EQ(s->battleModeType, BattleModeType::None);
    }
    SummonForcedSkillOnly().ApplySkill(player, 1, nullptr);
    for (auto& s : player->spawnSummons) EXPECT_EQ(s->battleModeType, BattleModeType::ForcedSkillOnly);
    // None of the commands so far may have sent a message; the single one expected below comes
    // from giving an order with no summons out.
    EXPECT_TRUE(messages().empty());
    player->ClearSummon();
    SummonForcedSkillOnly().ApplySkill(player, 1, nullptr);
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(FieldScenario, ASummonStoneCapturesAWeakenedMonster) {
    auto guide = mission_test::Make<GuideMissionItemInfo>(1, 900);
    guide.guideType = 6;  // the guide step that catches the slime
    mission_test::Add(mission_test::Items().guideMissionItemInfos, guide);
    player->MissionAccept(900, player->GetMainMissionSlot());
    Monster* m = SpawnOne();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->GetIntKey(), ScriptableMonster::slimeIntKey);
    Place(m, {At(player).x + 1, At(player).y});
    // Five percent of full health, weak enough for the stone to take it.
    m->Health = m->HealthMax() * 0.05;
    // Two stones, so that after the capture one is left and the cost of exactly one can be read
    // off.
    player->AddContentResource(34, 2, true, false, false);
    player->selectMonsterItemStoneIndex = 34;
    player->CmdSetTarget(m);
    SummonStoneSkill stone;
    // This skill is made here and not loaded from the skill files, so it needs a range; the
    // monster stands one unit away.
    stone.castRange = 3;
    // The checks go self, target, distance, and ApplySkill is called once all three have passed.
    ASSERT_TRUE(stone.CheckSelf(player, 1));
    ASSERT_TRUE(stone.CheckTarget(player));
    engine::Vector2 destination;
    ASSERT_TRUE(stone.CheckDistance(player, 1, destination));
    stone.ApplySkill(player, 1, nullptr);
    EXPECT_LE(m->Health, 0);
    EXPECT_NE(player->FindSummonSlot(ScriptableMonster::slimeIntKey), nullptr);
    EXPECT_EQ(player->GetContentResourceAmount(34), 1);
    // Health, summon slot and stone count change inside the call, but the result message is queued
    // and shown about a second later, hence the wait of 1.1 seconds.
    ASSERT_EQ(player->pendingSummonStoneResults.size(), 1u);
    world->StepSeconds(1.1);
    EXPECT_TRUE(player->pendingSummonStoneResults.empty());
    EXPECT_EQ(messages().back(),
              engine::Format(GameUtil::GetLocalizedText("SummonStone_System_Success"), m->GetName()));
}

TEST_F(FieldScenario, ASpiritLivesOutItsTimeAndLeavesWithItsOwner) {
    // Comes from the skill files loaded by the fixture; the cast gives null if 1301 is missing or
    // of another kind.
    const auto* call = dynamic_cast<const SpawnSpiritSkill*>(ScriptableSkill::Find(1301));
    ASSERT_NE(call, nullptr);
    Monster* m = SpawnOne();
    ASSERT_NE(m, nullptr);
    Place(m, {At(player).x + 3, At(player).y});
    m->baseHealthMax = 1e6;
    m->ResetHealth();
    // The spirit's health is its time left: a monster hitting back must not cut that short here.
    m->baseAttack = 0;
    call->ApplySkill(player, 1, nullptr);
    auto* spirit = dynamic_cast<Spirit*>(player->spawnSpirit.get());
    ASSERT_NE(spirit, nullptr);
    const double full = m->Health;
    // Checked one second before the spirit's time is up and again half a second after it.
    world->StepSeconds(call->spawnSeconds - 1.0);
    EXPECT_TRUE(player->spawnSpirit);
    EXPECT_LT(m->Health, full);  // it fought the monster beside its anchor
    world->StepSeconds(1.5);
    EXPECT_FALSE(player->spawnSpirit);

    call->ApplySkill(player, 1, nullptr);
    ASSERT_TRUE(player->spawnSpirit);
    // A separate reference is kept because the player's own field cannot be read once the player
    // is destroyed. It turns empty when the spirit goes.
    engine::Ref<Entity> second = player->spawnSpirit;
    engine::Object::Destroy(player->gameObject());
    world->Step();
    EXPECT_FALSE(second);
}

}  // namespace
