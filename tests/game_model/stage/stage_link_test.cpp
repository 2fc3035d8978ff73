/*
 * Checks what StageLink reports about the loaded stage and about NPCs placed on the map. StageLink
 * reads the StageManager and MapCustomColliderController instances, which outlive a single test,
 * so the fixture resets both before and after each one. The tests change those instances directly
 * and then ask StageLink::Current() again.
 */
#include "game/core/map/stage_link.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "game/core/entity/entity.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/stage_manager.hpp"
#include "tests/support/headless_world.hpp"

namespace {

using game::MapCustomColliderController;
using game::StageLink;
using game::StageManager;
using game::StageType;

// An NPC standing at a placement; it neither thinks nor moves.
class StandingNpc : public game::Entity {
public:
    game::EntityState UpdateState() override { return _state; }
    void UpdateControl() override {}
};

class StageLinkTest : public ::testing::Test {
protected:
    StageLinkTest() {
        StageManager::ResetForTests();
        MapCustomColliderController::ResetForTests();
    }
    ~StageLinkTest() override {
        StageManager::ResetForTests();
        MapCustomColliderController::ResetForTests();
    }
    tamer_test::HeadlessWorld world{0.1};
};

TEST_F(StageLinkTest, AnswersForTheStageOfTheLoadedWorldAndAFreshOneOnceItIsGone) {
    engine::GameObject* holder = world.Create("Stage");
    auto* stage = holder->AddComponent<StageManager>();
    stage->currentStageType = StageType::pvp;
    stage->stageIndex = StageManager::pvpStageIndex;
    EXPECT_TRUE(StageLink::Current().IsPvpMode());
    EXPECT_FALSE(StageLink::Current().IsDefaultMode());
    EXPECT_EQ(StageLink::Current().StageIndex(), StageManager::pvpStageIndex);

    // The holder is gone only after the next Step, so the world must advance before the fallback
    // stage can be seen.
    engine::Object::Destroy(holder);
    world.Step();
    EXPECT_TRUE(StageLink::Current().IsStageMode()) << "without a loaded stage a fresh one answers";
    StageManager::Instance().currentStageType = StageType::summon;
    EXPECT_EQ(StageLink::Current().CurrentStageType(), StageType::summon);
}

TEST_F(StageLinkTest, TheNearestPlacedNpcIsThatOfTheNearestPlacementEvenWhenItIsNotSpawned) {
    MapCustomColliderController& map = MapCustomColliderController::Instance();
    auto* near = world.Create("Near")->AddComponent<StandingNpc>();
    auto* far = world.Create("Far")->AddComponent<StandingNpc>();
    game::MapNpcInfos chunk;
    chunk.isSpawn = true;
    // Placements and spawnObjects are matched by index: near belongs to x = 10 and far to x = 30.
    // From (12, 0) the distances are 2 and 18, so the first wins. Clearing its object later
    // changes the answer to null and not to far, because the placement is chosen before its object
    // is looked up.
    chunk.infos = {{1, {10, 0, 0}}, {2, {30, 0, 0}}};
    chunk.spawnObjects = {near, far};
    map.mapNpcInfos = {chunk};

    EXPECT_EQ(StageLink::Current().NearestPlacedNpc({12, 0}), near);
    EXPECT_EQ(StageLink::Current().NearestPlacedNpc({27, 5}), far);

    map.mapNpcInfos[0].spawnObjects[0] = nullptr;
    EXPECT_EQ(StageLink::Current().NearestPlacedNpc({12, 0}), nullptr) << "the farther NPC does not stand in";
    map.mapNpcInfos.clear();
    EXPECT_EQ(StageLink::Current().NearestPlacedNpc({12, 0}), nullptr);
}

}  // namespace
