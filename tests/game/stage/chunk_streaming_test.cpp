#include <algorithm>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/lighting.hpp"
#include "game/props/prop.hpp"
#include "game/props/prop_box.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/spawners/uce_area_prop_spawner.hpp"
#include "game/town/npc.hpp"
#include "tests/game/stage/stage_fixture.hpp"

namespace {

using namespace game;

// The town is the open world's chunk 45; the wilds north of it are the chunks 54 to 56 and 64 to 66.
class ChunkStreamingTest : public stage_test::StageTest {
protected:
    MapCustomColliderController& Maps() const { return *world_maps.maps; }
    MapInfo& Chunk(int m) const { return Maps().MapInfos[static_cast<size_t>(m)]; }
    bool On(int m) const {
        MapInfo& info = Chunk(m);
        return info.EnableMap && info.MapCustomObject && info.MapCustomObject->activeSelf();
    }
    bool Pending(int m) const {
        const auto& p = Maps().pendingMapChunks;
        return std::find(p.begin(), p.end(), m) != p.end();
    }
    // Where the lamps shine now.
    std::vector<engine::Vector2> LitLamps() const {
        std::vector<engine::Vector2> out;
        for (engine::Light2D* light : Maps().trans_lightParent->GetComponentsInChildren<engine::Light2D>(false))
            out.emplace_back(light->transform()->position());
        return out;
    }
    static bool Has(const std::vector<engine::Vector2>& points, engine::Vector2 p) {
        return std::any_of(points.begin(), points.end(),
                           [&](engine::Vector2 q) { return engine::Vector2::Distance(p, q) < 0.01f; });
    }
    // Moves the player as walking does: no full refresh, the chunk steps find it there.
    void Step(engine::Vector2 at) { player->Entity::WarpPosition(at); }
    bool WalkTo(engine::Vector2 target, double seconds) {
        player->agent->SetDestination(target);
        for (double t = 0; t < seconds; t += world->frameDelta()) {
            world->Step();
            if (engine::Vector2::Distance(PlayerAt(), target) < 1.0f) return true;
            if (!player->agent->hasPath()) player->agent->SetDestination(target);
        }
        return false;
    }
};

TEST_F(ChunkStreamingTest, WalkingNorthFromTheTownTakesTheWildsOnAndLeavesTheTownBehind) {
    world->SetFrameDelta(0.1);
    // In the town's middle: the town is the main chunk, the neighbours on the nearer sides came on with the warp.
    EXPECT_EQ(Maps().currentMapChunks, (std::vector<int32_t>{45, 46, 55, 56}));
    EXPECT_TRUE(On(45) && Chunk(45).isMain);
    EXPECT_TRUE(On(55));
    EXPECT_TRUE(On(56));
    EXPECT_FALSE(On(65));
    EXPECT_FALSE(Chunk(65).MapCustomObject->activeSelf());
    EXPECT_TRUE(player->IsInsidePlayerChunk(55));
    const engine::Vector2 townLamp{-214, 214}, lakeLamp{-225, 404};
    EXPECT_TRUE(Has(LitLamps(), townLamp));
    EXPECT_FALSE(Has(LitLamps(), lakeLamp));

    // Through the north gate and up the road to the lake: one navigation mesh carries the walk.
    const engine::Vector2 lake{-200, 420};
    ASSERT_TRUE(WalkTo(lake, 150)) << "stopped at " << PlayerAt().x << ", " << PlayerAt().y;
    world->StepSeconds(0.4);
    ASSERT_FALSE(Maps().currentMapChunks.empty());
    EXPECT_EQ(Maps().currentMapChunks.front(), 65);
    EXPECT_TRUE(On(65) && Chunk(65).isMain);
    EXPECT_FALSE(On(45)) << "the town is far behind";
    EXPECT_TRUE(Chunk(45).isDespawnDelay);
    EXPECT_FALSE(Chunk(45).MapCustomObject->activeSelf());
    EXPECT_TRUE(Has(LitLamps(), lakeLamp));
    EXPECT_FALSE(Has(LitLamps(), townLamp)) << "the town's lamps went back to the pool";
    EXPECT_EQ(static_cast<int>(Chunk(65).mapEvent->weatherType), static_cast<int>(WeatherType::rain_1));
}

TEST_F(ChunkStreamingTest, ANeighbourComesOnFiveSecondsLateAndOneLeftBeforeItsTimeNeverDoes) {
    world->SetFrameDelta(0.1);
    // The upper-right quarter of chunk 54: chunk 54 at once, 55, 64 and 65 after five seconds.
    Step({-260, 320});
    world->StepSeconds(0.4);
    EXPECT_EQ(Maps().currentMapChunks, (std::vector<int32_t>{54, 55, 64, 65}));
    EXPECT_TRUE(On(54) && Chunk(54).isMain);
    EXPECT_FALSE(On(45)) << "the town left the list";
    EXPECT_TRUE(On(55)) << "already on, it stays on";
    EXPECT_FALSE(On(64));
    EXPECT_TRUE(Pending(64) && Pending(65));
    world->StepSeconds(4.5);
    EXPECT_FALSE(On(64)) << "not yet";
    world->StepSeconds(0.6);
    EXPECT_TRUE(On(64));
    EXPECT_TRUE(On(65));
    EXPECT_FALSE(Chunk(65).isMain);
    EXPECT_TRUE(Maps().pendingMapChunks.empty());

    // Into the right half of the lake chunk, then back to its left half before chunk 66 is due: 66 never comes on.
    Step({-160, 420});
    world->StepSeconds(0.4);
    EXPECT_EQ(Maps().currentMapChunks.front(), 65);
    EXPECT_TRUE(Pending(66));
    world->StepSeconds(1);
    Step({-240, 420});
    world->StepSeconds(0.4);
    EXPECT_FALSE(Pending(66));
    world->StepSeconds(6);
    EXPECT_FALSE(On(66));
    EXPECT_TRUE(On(64));
    EXPECT_FALSE(On(74)) << "a chunk without a map stays an empty entry";
}

TEST_F(ChunkStreamingTest, APlacedGuardAndBoxStayThroughAShortAbsenceAndAreMadeAgainAfterALongOne) {
    world->SetFrameDelta(0.25);
    const int guardChunk = Maps().GetLightChunkIndexToPosition({-195, 288, 0});
    const int boxChunk = Maps().GetLightChunkIndexToPosition({-210, 306, 0});
    ASSERT_LT(static_cast<size_t>(guardChunk), Maps().mapNpcInfos.size());
    ASSERT_LT(static_cast<size_t>(boxChunk), Maps().mapPropBoxInfos.size());
    MapNpcInfos& npcs = Maps().mapNpcInfos[static_cast<size_t>(guardChunk)];
    MapPropBoxInfos& boxes = Maps().mapPropBoxInfos[static_cast<size_t>(boxChunk)];
    EXPECT_FALSE(npcs.isSpawn) << "the guard's light chunk is not near the town's middle";

    player->WarpPosition({-195, 292});
    world->Step();
    ASSERT_TRUE(npcs.isSpawn);
    auto* guard = dynamic_cast<Npc*>(npcs.GetSpawnedNpc(6));
    ASSERT_TRUE(guard);
    EXPECT_EQ(guard->GetIntKey(), 6);
    ASSERT_TRUE(boxes.isSpawn);
    ASSERT_FALSE(boxes.spawnObjects.empty());
    engine::GameObject* box = boxes.spawnObjects[0].get();
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->GetComponent<PropBox>());
    EXPECT_EQ(box->GetComponent<PropBox>()->PropIntKey, 2);
    // Each hangs under the group of its light chunk: the guard's is the lower right, the box's the upper left.
    const auto& groups = Chunk(55).mapEvent->mapPropItemInfos;
    EXPECT_TRUE(guard->transform()->IsChildOf(groups[1].parent->transform()));
    EXPECT_TRUE(box->transform()->IsChildOf(groups[2].parent->transform()));

    // To the town's south edge for a minute: chunk 55 is off, and its guard and box wait.
    player->WarpPosition({-200, 165});
    world->StepSeconds(60);
    EXPECT_FALSE(On(55));
    EXPECT_TRUE(Chunk(55).isDespawnDelay);
    player->WarpPosition({-195, 292});
    world->Step();
    EXPECT_EQ(npcs.GetSpawnedNpc(6), guard) << "the same guard";
    EXPECT_EQ(boxes.spawnObjects[0].get(), box) << "the same box";

    // Away for longer than two minutes: both are destroyed, and new ones come on return.
    player->WarpPosition({-200, 165});
    world->StepSeconds(125);
    EXPECT_FALSE(npcs.isSpawn);
    EXPECT_FALSE(boxes.isSpawn);
    world->Step();
    EXPECT_FALSE(boxes.spawnObjects[0]);
    player->WarpPosition({-195, 292});
    world->Step();
    ASSERT_TRUE(npcs.GetSpawnedNpc(6));
    ASSERT_TRUE(boxes.spawnObjects[0]);
}

TEST_F(ChunkStreamingTest, TheGatherablesOfALightChunkComeAndGoWithIt) {
    world->SetFrameDelta(0.25);
    // The lake chunk's first gatherable square lies in its upper-right light chunk (group 3).
    MapPropItemInfo& group = Chunk(65).mapEvent->mapPropItemInfos[3];
    ASSERT_EQ(group.spanwers.size(), 1u);
    UCE_Area_PropSpawner* spawner = group.spanwers[0].get();
    EXPECT_FALSE(group.parent->activeSelf());
    player->WarpPosition({-190, 405});
    world->StepSeconds(1);
    EXPECT_TRUE(group.parent->activeSelf());
    EXPECT_TRUE(spawner->gameObject()->activeInHierarchy());
    EXPECT_TRUE(spawner->isSpawning);
    player->WarpPosition({-200, 200});
    world->StepSeconds(1);
    EXPECT_FALSE(group.parent->activeInHierarchy());
    EXPECT_FALSE(spawner->playerInside) << "the spawner was told the player left";
}

TEST_F(ChunkStreamingTest, EnteringAFieldSwitchesTheWholeOpenWorldOff) {
    world->SetFrameDelta(0.25);
    ASSERT_TRUE(On(45));
    StageManager::Instance().EnterDefaultField(1, true, false);
    world->StepSeconds(1);
    for (int m = 0; m < 100; ++m) EXPECT_FALSE(Chunk(m).EnableMap) << "chunk " << m;
    EXPECT_TRUE(Maps().currentMapChunks.empty());
    EXPECT_TRUE(Maps().pendingMapChunks.empty());
    EXPECT_TRUE(Maps().currentLightChunks.empty());
    EXPECT_FALSE(Has(LitLamps(), {-214, 214}));
}

}  // namespace
