/*
 * Checks the data and geometry beneath the stage: field records, fixed box rewards, grid cells,
 * spawn counts and the 2D navigation agent. Record lookups go through the shared table instances,
 * and some field keys yield records built on request from a base record and the monster table. The
 * agent tests add a flat mesh to the world and step time, because the agent moves by following a
 * proxy that walks in navigation space.
 */
#include <gtest/gtest.h>

#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/data/content_problems.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/spawners/uce_area_mob_spawner.hpp"
#include "tests/game/core/actor_fixture.hpp"
#include "tests/support/flat_nav_mesh.hpp"

namespace {

using namespace game;

class StageDataTest : public actors_test::ActorTest {};

TEST_F(StageDataTest, MadeUpRecordsOfDungeonsFieldDungeonsAndPortals) {
    ScriptableStage& stage = ScriptableStage::Instance();
    EXPECT_FALSE(stage.GetFieldInfo(10000));
    EXPECT_FALSE(stage.GetFieldInfo(10999));
    EXPECT_EQ(stage.GetFieldInfo(10003)->stageType, StageType::summon);
    EXPECT_TRUE(stage.GetFieldInfo(10003)->portalInfos.empty());
    // Keys from 11000 up carry an offset: 11005 gives offset 5, hence custom monster 10000 + 5 and
    // minimum level 110 + 2 x 5 = 120.
    auto zero = stage.GetFieldInfo(11000), five = stage.GetFieldInfo(11005);
    EXPECT_EQ(zero->monsterInfos.front().customMonsterIntKey, 10000);
    EXPECT_EQ(zero->minLevel, 110);
    EXPECT_EQ(five->monsterInfos.front().customMonsterIntKey, 10005);
    EXPECT_EQ(five->minLevel, 120);
    // The built record borrows its map from record 3, so it must be a copy; filling in monsters on
    // the shared record would change field 3 as well.
    EXPECT_EQ(five->mapIndex, stage.GetFieldInfo(3)->mapIndex);
    EXPECT_TRUE(stage.GetFieldInfo(3)->monsterInfos.empty()) << "copies leave record 3 alone";
    EXPECT_FALSE(stage.GetFieldInfo(20042)) << "no such custom monster";
    CustomMonsterInfo portal;
    portal.intKey = 42;
    portal.level = 37;
    ScriptableCustomMonster::Instance().dict[42] = portal;
    // 20000 + 42 names custom monster 42, which now exists. Its level chooses the boss, 30000 +
    // 37, while the ordinary monsters use the key itself.
    auto p = stage.GetFieldInfo(20042);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->bossInfos.front().customMonsterIntKey, 30037);
    EXPECT_EQ(p->monsterInfos.front().customMonsterIntKey, 42);
}

TEST_F(StageDataTest, FixedBoxRewardsFollowTheOpenedCount) {
    ScriptableStage& stage = ScriptableStage::Instance();
    // The maximum is inclusive: a player with exactly that count still gets fixed rewards, and one
    // more gives an empty result that callers must test for.
    ASSERT_TRUE(stage.GetFixedPropRewards(stage.fixedPropRewardMaxCount));
    EXPECT_FALSE(stage.GetFixedPropRewards(stage.fixedPropRewardMaxCount + 1));
    EXPECT_EQ(stage.GetFixedPropRewards(0)->front().amount, 100);
}

TEST_F(StageDataTest, TheShippedStageTableIsClean) {
    ContentProblems problems;
    auto stage = ScriptableStage::Read("tables/ScriptableStage.json", problems);
    EXPECT_TRUE(problems.empty()) << problems.ToString();
    ASSERT_TRUE(stage);
    EXPECT_GE(stage->fieldInfos.size(), 4u);
}

TEST_F(StageDataTest, GridCellsAroundAPoint) {
    using C = MapCustomColliderController;
    // Cells are 100 units wide, ten to a row. The first point touches cell 0 alone; 50 units
    // further on both axes the reach also takes in the next column (1), the next row (10) and the
    // diagonal (11).
    EXPECT_EQ(C::GetNearChunkIndex({-725, -225, 0}, 100, 100, 10, 10), std::vector<int32_t>{0});
    EXPECT_EQ(C::GetNearChunkIndex({-675, -175, 0}, 100, 100, 10, 10), (std::vector<int32_t>{0, 1, 10, 11}));
    C& maps = C::Instance();
    EXPECT_EQ(maps.GetChunkIndexToPosition(C::startChunkPos), 0);
    EXPECT_EQ(maps.GetLightChunkIndexToPosition(C::startChunkPos), 0);
    // A position outside the grid gives -1, so the result must be checked before it is used as an
    // index.
    EXPECT_EQ(maps.GetChunkIndexToPosition({250, 100, 0}), -1);
    EXPECT_TRUE(maps.IsStageMap({250, 750, 0}));
    EXPECT_FALSE(maps.IsStageMap({0, 0, 1})) << "the stage area has no depth";
    int32_t mapIndex = 0, group = 0;
    C::GetPropItemChunkIndex(21, mapIndex, group);
    EXPECT_EQ(mapIndex, 0);
    EXPECT_EQ(group, 3);
}

TEST_F(StageDataTest, SpawnCountsAndTimesOfAGroup) {
    // Exact halves go to the even neighbour: 5 x 0.5 = 2.5 becomes 2, while 3.5 becomes 4.
    EXPECT_EQ(UCE_Area_MobSpawner::GetMonsterSpawnCount(5, 0.5f), 2) << "2.5 rounds to even";
    EXPECT_EQ(UCE_Area_MobSpawner::GetMonsterSpawnCount(3.5f, 1), 4);
    EXPECT_EQ(UCE_Area_MobSpawner::GetMonsterSpawnCount(1.4f, 1), 1);
    EXPECT_FLOAT_EQ(UCE_Area_MobSpawner::GetMonsterSpawnTime(0.2f), 1);
    EXPECT_FLOAT_EQ(UCE_Area_MobSpawner::GetMonsterSpawnTime(4), 10);
}

TEST_F(StageDataTest, TheAgentWalksAProxyInNavigationSpace) {
    tamer_test::AddFlatNavMesh(world->scene(), {-20, -20, 40, 40});
    engine::GameObject* go = world->Create("Walker");
    go->transform()->SetPosition({3, 4, 0});
    auto* agent = go->AddComponent<NavMeshAgent2D>();
    EXPECT_EQ(agent->truePosition(), engine::Vector2(3, 4));
    world->Step();
    agent->SetDestination({10, -2});
    // The proxy lives on the ground plane of 3D navigation, so the 2D y becomes its z and its
    // height is 0.
    EXPECT_EQ(agent->proxyAgent->destination(), engine::Vector3(10, 0, -2));
    EXPECT_EQ(agent->destination(), engine::Vector2(10, -2));
    world->StepSeconds(5);
    EXPECT_LT(engine::Vector2::Distance(engine::Vector2(go->transform()->position()), {10, -2}), 0.05f);
    // A refused warp returns false and leaves the object where it stood, which the next line
    // confirms.
    EXPECT_FALSE(agent->Warp({100, 100})) << "off the mesh";
    EXPECT_LT(engine::Vector2::Distance(engine::Vector2(go->transform()->position()), {10, -2}), 0.05f);
    EXPECT_TRUE(agent->Warp({-5, 5}));
    EXPECT_EQ(engine::Vector2(go->transform()->position()), engine::Vector2(-5, 5));
    NavHit2D hit;
    EXPECT_TRUE(NavQuery2D::FindClosestPoint({0, 0}, hit, 5, -1));
    // The mesh spans -20 to 20 on both axes, so this point is far beyond the search radius of 5.
    // The same hit struct is passed again, and its flag must end up false after the failed search.
    EXPECT_FALSE(NavQuery2D::FindClosestPoint({60, 60}, hit, 5, -1));
    EXPECT_FALSE(hit.hit);
}

// Off every mesh the proxy stands with the object, including after the object is placed elsewhere; once a mesh
// comes under it, the agent takes its place there and walks.
TEST_F(StageDataTest, AnAgentWithoutAMeshFollowsItsObjectUntilAMeshComes) {
    engine::GameObject* go = world->Create("Walker");
    go->transform()->SetPosition({3, 4, 0});
    auto* agent = go->AddComponent<NavMeshAgent2D>();
    world->Step(3);
    EXPECT_FALSE(agent->isOnNavMesh());
    go->transform()->SetPosition({6, 1, 0});
    world->Step(2);
    EXPECT_EQ(agent->truePosition(), engine::Vector2(6, 1));

    // The mesh arrives after the agent was created, so the agent has to keep looking for one
    // instead of trying once at its start.
    tamer_test::AddFlatNavMesh(world->scene(), {-20, -20, 40, 40});
    world->Step(2);
    EXPECT_TRUE(agent->isOnNavMesh());
    agent->SetDestination({0, 0});
    world->StepSeconds(5);
    EXPECT_LT(engine::Vector2::Distance(engine::Vector2(go->transform()->position()), {0, 0}), 0.05f);
}

}  // namespace
