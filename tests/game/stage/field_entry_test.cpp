/*
 * Sends the player into fields and back to the open world by direct calls, a warp item and
 * portals, and checks what each journey changes. Entering a field enables its map and places the
 * player; its spawners start filling only when the player comes near, so tests teleport to a
 * spawner or portal and then step the world. Leaving clears what was spawned. Refusals are read
 * from the last message together with an unchanged stage. Further tests cover the stage bar,
 * mission portals, music cells and the search for a monster's position.
 */
#include <algorithm>
#include <set>

#include "game/core/sound/sound_controller.hpp"
#include "game/data/content_info.hpp"
#include "game/data/game_util.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/dungeons/ui/dungeon_screens.hpp"
#include "game/dungeons/ui/ui_stage_status.hpp"
#include "game/props/prop_portal.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/ui/stage_screens.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/missions/mission_test_tables.hpp"
#include "tests/game/stage/stage_fixture.hpp"

namespace {

using namespace game;

class FieldEntryTest : public stage_test::StageTest {};

TEST_F(FieldEntryTest, EnteringAFieldLoadsItsMapAndPlacesThePlayerAtItsStart) {
    // The counter keeps rising over the whole session, so the test compares it with its value
    // before the entry.
    const int warps = StageScreens::Of(*manager).moveMapEffect->warpCount;
    ASSERT_TRUE(StageManager::Instance().EnterDefaultField(1, false, true));
    StageManager& stage = StageManager::Instance();
    EXPECT_EQ(stage.currentStageType, StageType::field);
    EXPECT_EQ(stage.stageIndex, 1);
    EXPECT_TRUE(stage.dropSummonStoneField);
    MapInfo* field = Field(1);
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->EnableMap);
    EXPECT_EQ(world_maps.maps->currentFieldMapInfo, field);
    EXPECT_EQ(PlayerAt(), field->mapEvent->SpawnPosition);
    EXPECT_FALSE(Field(2)->EnableMap);
    EXPECT_EQ(StageScreens::Of(*manager).moveMapEffect->warpCount, warps + 1);
}

TEST_F(FieldEntryTest, EveryShippedFieldRecordHasItsFieldMap) {
    for (const StageFieldInfo& f : ScriptableStage::Instance().fieldInfos) {
        // A record of type stage has no field map of its own: it names a position in the open
        // world, which only has to lie on a stage map.
        if (f.stageType == StageType::stage) {
            EXPECT_TRUE(world_maps.maps->IsStageMap({f.stagePos.x, f.stagePos.y, 0})) << f.intKey;
            continue;
        }
        EXPECT_TRUE(Field(f.mapIndex)) << "record " << f.intKey << " names map " << f.mapIndex;
    }
    for (int key : {10001, 10002, 10003, 10004})
        EXPECT_TRUE(Field(ScriptableStage::Instance().GetFieldInfo(key)->mapIndex));
}

TEST_F(FieldEntryTest, EachSpawnerFillsToItsCountByWeightedDrawWhenThePlayerWalksIn) {
    ASSERT_TRUE(StageManager::Instance().EnterDefaultField(1, false, true));
    const auto spawners = MobSpawners(1);
    ASSERT_EQ(spawners.size(), 5u);
    std::set<int> kinds;
    // The spawners are visited one after another, since each begins only when the player is there.
    for (UCE_Area_MobSpawner* s : spawners) {
        SCOPED_TRACE(s->gameObject()->name);
        EXPECT_FALSE(s->isSpawning) << "nothing before the player comes";
        Teleport(engine::Vector2(s->transform()->position()));
        // A short step lets the spawner notice the player; the longer one below gives it a full
        // respawn time to fill up.
        world->StepSeconds(0.2);
        ASSERT_TRUE(s->isSpawning);
        EXPECT_GE(s->spawnedMonsters.size(), 1u) << "the first one comes at once";
        world->StepSeconds(s->monsterRespawnTime + 0.5);
        // The boss entry may be held only once.
        EXPECT_EQ(static_cast<int>(s->spawnedMonsters.size()), s->isBoss ? 1 : s->monsterSpawnCount);
        // The count is not a fixed setting. It comes from the collider's radius, scaled by the
        // group's size rate, and from the group's count rate.
        EXPECT_EQ(s->monsterSpawnCount,
                  UCE_Area_MobSpawner::GetMonsterSpawnCount(s->collider->radius() * s->monsterGroupInfo->spawnSizeRate,
                                                            s->monsterGroupInfo->spawnCountRate));
        for (const auto& m : s->spawnedMonsters) {
            ASSERT_TRUE(m);
            const int key = m->customMonsterInfo->intKey;
            // Collected over all spawners, because a single one may draw the same entry each time.
            kinds.insert(key);
            if (s->isBoss)
                EXPECT_EQ(key, 9) << "bosses come from the field's boss list";
            else
                EXPECT_TRUE(key == 1 || key == 2) << key;
            // Where it was placed: it wanders from there afterwards.
            EXPECT_LE(engine::Vector2::Distance(m->startPosition, engine::Vector2(s->transform()->position())),
                      s->collider->radius() * s->monsterGroupInfo->spawnSizeRate + 0.01f);
            // The link back to the spawner is what ties a monster to the place that made it.
            EXPECT_EQ(m->parentSpawner.get(), s);
        }
        EXPECT_EQ(s->useBossTemplate, s->isBoss);
    }
    // This rests on a random draw over the ordinary spawners together, so it is checked once at
    // the end and not for each spawner.
    EXPECT_TRUE(kinds.count(1) && kinds.count(2)) << "both weighted entries are drawn";
}

TEST_F(FieldEntryTest, AKilledMonsterComesBackThroughItsSpawnerOnItsTimer) {
    ASSERT_TRUE(StageManager::Instance().EnterDefaultField(1, false, true));
    UCE_Area_MobSpawner* s = MobSpawners(1).front();
    Teleport(engine::Vector2(s->transform()->position()));
    // Long enough for the spawner to be full, so that the count at the end can be compared with
    // monsterSpawnCount.
    world->StepSeconds(s->monsterRespawnTime + 0.5);
    Monster* m = s->spawnedMonsters.front().get();
    ASSERT_TRUE(m);
    m->Health = 0;
    m->OnDeath();
    // With a respawn time T, the first look comes at T/2 - 0.05 after the death and the second at
    // T + 0.05. The revival has to fall between them.
    world->StepSeconds(0.5 * s->monsterRespawnTime - 0.05);
    EXPECT_EQ(m->state(), EntityState::DEAD) << "not before half the respawn time";
    world->StepSeconds(0.5 * s->monsterRespawnTime + 0.1);
    // The same pointer is used again: the monster is revived in place, not replaced by a new
    // object, and the spawner's count stays as it was.
    EXPECT_NE(m->state(), EntityState::DEAD);
    EXPECT_GT(m->Health, 0);
    EXPECT_EQ(static_cast<int>(s->spawnedMonsters.size()), s->monsterSpawnCount);
}

TEST_F(FieldEntryTest, AnOnlyOneEntryIsHeldOnceAndDisabledRespawnKeepsTheDead) {
    // A copy of the record is changed and handed to the overload that takes a record, so the
    // shared table keeps its values for other tests.
    StageFieldInfo field = *ScriptableStage::Instance().GetFieldInfo(1);
    field.monsterInfos = {{1, true, 10}};
    field.disableRespawn = true;
    ASSERT_TRUE(StageManager::Instance().EnterDefaultField(field, false, false));
    UCE_Area_MobSpawner* s = MobSpawners(1)[1];
    Teleport(engine::Vector2(s->transform()->position()));
    world->StepSeconds(s->monsterRespawnTime + 1);
    // With room for only one monster, the size of 1 checked next would say nothing about the
    // only-once rule.
    ASSERT_GE(s->monsterSpawnCount, 2);
    EXPECT_EQ(s->spawnedMonsters.size(), 1u) << "one of the only-once entry, the rest keep retrying";
    // The places that could not be filled keep their timers running.
    EXPECT_FALSE(s->spawnTimers.empty());
    Monster* m = s->spawnedMonsters.front().get();
    m->Health = 0;
    m->OnDeath();
    // More than a full respawn time, by which a monster in an ordinary field is back on its feet.
    world->StepSeconds(s->monsterRespawnTime + 1);
    EXPECT_EQ(m->state(), EntityState::DEAD);
}

TEST_F(FieldEntryTest, LeavingAFieldClearsWhatItSpawned) {
    ASSERT_TRUE(StageManager::Instance().EnterDefaultField(1, false, true));
    UCE_Area_MobSpawner* s = MobSpawners(1).front();
    Teleport(engine::Vector2(s->transform()->position()));
    world->StepSeconds(s->monsterRespawnTime + 0.5);
    // The references are copied because the spawner empties its own list on leaving. A Ref turns
    // false once its object is destroyed, so the copies show that the monsters are really gone and
    // not just forgotten.
    std::vector<engine::Ref<Monster>> spawned = s->spawnedMonsters;
    ASSERT_FALSE(spawned.empty());
    ASSERT_TRUE(StageManager::Instance().EnterStageField({-200, 200, 0}, false));
    world->Step();
    EXPECT_EQ(StageManager::Instance().currentStageType, StageType::stage);
    EXPECT_FALSE(s->isSpawning);
    EXPECT_TRUE(s->spawnedMonsters.empty());
    for (const auto& m : spawned) EXPECT_FALSE(m) << "destroyed with the field";
    EXPECT_FALSE(Field(1)->EnableMap);
}

TEST_F(FieldEntryTest, ARefusedEntrySpendsNothingAndMovesNothing) {
    auto warp = AddContent<WarpContentItem>(70);
    warp->portalInfo.targetFieldIntKey = 2;  // level 10 and up
    player->AddContentResource(70, 1, true, false, false);
    struct Case {
        const char* what;
        int level;
        const char* message;
    };
    // Level 5 may travel but is below the field's 10. Level 1 fails both rules, and the expected
    // message is the one about travelling, so that rule is reported first.
    const Case cases[] = {
        {"below the field's level", 5, "UIConst_Field_Error_02"},
        {"not yet allowed to travel", 1, "UIConst_MissionPopup_18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->level = c.level;
        const engine::Vector2 before = PlayerAt();
        player->UseContentItem_Warp(70);
        EXPECT_EQ(player->GetContentResourceAmount(70), 1);
        EXPECT_EQ(StageManager::Instance().currentStageType, StageType::stage);
        EXPECT_EQ(PlayerAt(), before);
        const auto shown = messages();
        EXPECT_EQ(shown.back(), GameUtil::GetLocalizedText(c.message));
        // Looks through all messages shown, not just the last. The comparison uses the first three
        // bytes of the text, as substr counts bytes and not characters.
        for (const std::string& m : shown)
            EXPECT_EQ(m.find(GameUtil::GetLocalizedText("UIConst_PlayerController_28").substr(0, 3)),
                      std::string::npos);
    }
    // Above the field's level 10, so the same item now works, and only now is it used up.
    player->level = 12;
    player->UseContentItem_Warp(70);
    EXPECT_EQ(player->GetContentResourceAmount(70), 0) << "spent on the journey";
    EXPECT_EQ(StageManager::Instance().stageIndex, 2);
}

TEST_F(FieldEntryTest, AStageRecordIsAPlaceInTheOpenWorld) {
    ASSERT_TRUE(StageManager::Instance().EnterDefaultField(5, false, true));
    EXPECT_EQ(StageManager::Instance().currentStageType, StageType::stage);
    // A place in the open world leaves the index at 0, not at the record's key 5.
    EXPECT_EQ(StageManager::Instance().stageIndex, 0);
    EXPECT_EQ(PlayerAt(), engine::Vector2(-200, 200));
    EXPECT_FALSE(StageManager::Instance().EnterStageField({2000, 0, 0}, true)) << "off the stage map";
}

TEST_F(FieldEntryTest, PortalsTakeTheFieldRecordsTargetsInOrder) {
    ASSERT_TRUE(StageManager::Instance().EnterDefaultField(1, false, true));
    // A reference to the map event's own list, so the loop at the end sees what SetFieldPortals
    // changed.
    const auto& portals = Field(1)->mapEvent->fieldPortals;
    ASSERT_EQ(portals.size(), 2u);
    // Portals and records are matched by position in their lists: the first leads to a point in
    // the open world, the second to field 2.
    EXPECT_TRUE(portals[0]->portalInfo->usePosition);
    EXPECT_EQ(portals[1]->portalInfo->targetFieldIntKey, 2);
    // A record without portals sends every portal home through a button.
    StageFieldInfo bare = *ScriptableStage::Instance().GetFieldInfo(1);
    // Only the copy loses its portals. It is then applied to the field directly, without entering
    // it again.
    bare.portalInfos.clear();
    Field(1)->mapEvent->SetFieldPortals(bare);
    for (const auto& p : portals) {
        EXPECT_TRUE(p->portalInfo->useButton);
        EXPECT_EQ(p->portalInfo->targetPos, player->GetHomePosition());
    }
}

TEST_F(FieldEntryTest, AWalkInPortalTravelsOnceWhenItBecomesTheTarget) {
    ASSERT_TRUE(StageManager::Instance().EnterDefaultField(1, false, true));
    PropPortal* west = Field(1)->mapEvent->fieldPortals[0].get();
    const int warps = StageScreens::Of(*manager).moveMapEffect->warpCount;
    Teleport(engine::Vector2(west->transform()->position()));
    // The player has to be near for a moment before the portal becomes the target; the teleport
    // alone does not start the journey.
    world->StepSeconds(0.2);
    EXPECT_EQ(StageManager::Instance().currentStageType, StageType::stage);
    EXPECT_EQ(PlayerAt(), engine::Vector2(-154, 200));
    // Losing the portal as target (the player is gone from it) travels no more.
    world->StepSeconds(0.5);
    // Exactly one warp. The landing point is 2.5 units from the town gate at -151.5 that leads to
    // this field, and half a second there must not send the player back.
    EXPECT_EQ(StageScreens::Of(*manager).moveMapEffect->warpCount, warps + 1);
    EXPECT_EQ(StageManager::Instance().currentStageType, StageType::stage);
}

TEST_F(FieldEntryTest, ALowLevelPlayerStaysAtAWalkInPortal) {
    ASSERT_TRUE(StageManager::Instance().EnterDefaultField(1, false, true));
    // Lowered after the entry, so that the refusal comes from the portal.
    player->level = 1;
    PropPortal* east = Field(1)->mapEvent->fieldPortals[1].get();
    Teleport(engine::Vector2(east->transform()->position()));
    world->StepSeconds(0.2);
    EXPECT_EQ(StageManager::Instance().stageIndex, 1);
    EXPECT_EQ(messages().back(), GameUtil::GetLocalizedText("UIConst_MissionPopup_18"));
}

TEST_F(FieldEntryTest, AWalkInPortalRefusedByAnEarlyMainMissionSaysSo) {
    ASSERT_TRUE(StageManager::Instance().EnterDefaultField(1, false, true));
    // Level 5 is enough to travel, as the refused warp above shows, so only the mission can stop
    // the player here.
    player->level = 5;
    // The meadow round of the third main mission: travel is not open yet.
    mission_test::Add(mission_test::Items().movePositionMissionItemInfos,
                      mission_test::Make<MovePositionMissionItemInfo>(3, 4, 3));
    // Makes mission 4 the only one running, with no progress. The 4 is the key given to Make
    // above.
    player->progressMissions.assign(1, {4, 0});
    PropPortal* west = Field(1)->mapEvent->fieldPortals[0].get();
    // The same text could have been shown earlier, so the test also asks for a new message.
    const size_t before = messages().size();
    Teleport(engine::Vector2(west->transform()->position()));
    world->StepSeconds(0.2);
    EXPECT_EQ(StageManager::Instance().stageIndex, 1);
    ASSERT_GT(messages().size(), before);
    EXPECT_EQ(messages().back(), GameUtil::GetLocalizedText("UIConst_MissionPopup_18"));
}

TEST_F(FieldEntryTest, ATownPortalLeadsIntoTheFieldAndAButtonPortalBack) {
    // The town's east gate leads to the meadow.
    Teleport({-151.5f, 200});
    world->StepSeconds(0.2);
    EXPECT_EQ(StageManager::Instance().stageIndex, 1);
    ASSERT_TRUE(StageManager::Instance().EnterDefaultField(2, false, true));
    PropPortal* back = Field(2)->mapEvent->fieldPortals[1].get();
    // Makes sure this is a button portal; on a walk-in portal the wait checked below would fail
    // for another reason.
    ASSERT_TRUE(back->IsUseTalk());
    Teleport(engine::Vector2(back->transform()->position()));
    world->StepSeconds(0.2);
    EXPECT_EQ(StageManager::Instance().stageIndex, 2) << "a button portal waits for its button";
    // The press travels at once: the new stage and position are checked with no step in between.
    HudScreens::Of(*manager).playerController->OnClickTalk();
    EXPECT_EQ(StageManager::Instance().currentStageType, StageType::stage);
    EXPECT_EQ(PlayerAt(), engine::Vector2(-154, 200));
}

TEST_F(FieldEntryTest, TheStageBarNamesTheTownThenTheFieldThroughThePortalAndTheTownAgainOnTheWayBack) {
    // The bar is created and registered here, before the first move, so that it is there to take
    // the name of the town.
    DungeonScreens::Of(*GameUIManager::Instance()).stageStatus = UIStageStatus::Create(manager->transform());
    const std::string town = GameUtil::GetLocalizedText("MapName_45");
    const std::string meadow = GameUtil::GetLocalizedText("Map_FieldName_1");
    // If both names were equal, the later checks would pass without the bar ever changing.
    ASSERT_NE(town, meadow);
    Teleport({-196, 199});
    world->StepSeconds(0.2);
    EXPECT_EQ(DungeonScreens::Get().stageStatus->mapName(), town);
    // Walking about the town keeps its name.
    Teleport({-190, 195});
    world->StepSeconds(0.2);
    EXPECT_EQ(DungeonScreens::Get().stageStatus->mapName(), town);

    Teleport({-151.5f, 200});
    world->StepSeconds(0.2);
    // An ASSERT, because the name of the field means nothing if the portal did not work.
    ASSERT_EQ(StageManager::Instance().stageIndex, 1);
    EXPECT_EQ(DungeonScreens::Get().stageStatus->mapName(), meadow);

    PropPortal* west = Field(1)->mapEvent->fieldPortals[0].get();
    Teleport(engine::Vector2(west->transform()->position()));
    world->StepSeconds(0.2);
    ASSERT_EQ(StageManager::Instance().currentStageType, StageType::stage);
    EXPECT_EQ(DungeonScreens::Get().stageStatus->mapName(), town);
}

TEST_F(FieldEntryTest, AMissionFieldPortalShowsOnlyWhileItsMissionRuns) {
    StageFieldInfo gated = *ScriptableStage::Instance().GetFieldInfo(2);
    // A new key keeps the copy apart from record 2, and missionKey ties it to mission 500.
    gated.intKey = 7;
    gated.missionKey = 500;
    // The table in use is copied, extended and put in its place. This comes before SetPortalInfo,
    // which refers to the new record only by its key 7.
    auto table = std::make_unique<ScriptableStage>(ScriptableStage::Instance());
    table->fieldInfos.push_back(gated);
    ScriptableStage::SetInstanceForTests(std::move(table));
    mission_test::Add(mission_test::Items().killMonsterMissionItemInfos,
                      mission_test::Make<KillMonsterMissionItemInfo>(9, 500, 3));
    PropPortal* portal = Field(1)->mapEvent->fieldPortals[1].get();
    PortalInfo info;
    info.targetFieldIntKey = 7;
    // The test never enters field 1, so the map's object is switched on by hand.
    Field(1)->MapCustomObject->SetActive(true);
    portal->SetPortalInfo(info);
    EXPECT_FALSE(portal->obj_render->activeSelf());
    // The progress entry is added before the message goes out, so whoever answers the message
    // finds the mission already running.
    player->progressMissions.push_back({500, 0});
    ObserverManager::Instance().Notify(MissionAcceptMessage(500));
    EXPECT_TRUE(portal->obj_render->activeSelf());
    // 3 is the goal given to Make above. As with the start, the state changes first and the
    // message follows.
    player->progressMissions.back().Progress = 3;
    ObserverManager::Instance().Notify(MissionClearMessage(500));
    EXPECT_FALSE(portal->obj_render->activeSelf());
}

}  // namespace

namespace {

TEST_F(FieldEntryTest, TheMusicFollowsTheOpenWorldCellUnderThePlayer) {
    auto* sound = world->Create("Sound")->AddComponent<SoundController>();
    // instance() returns a reference to the global pointer. It is set back to null at the end so
    // that it does not outlive the controller of this test's world.
    SoundController::instance() = sound;
    sound->bgmGroupInfos.resize(6);  // one silent group per music type
    MapCustomColliderController& maps = *world_maps.maps;
    // Column 4 of the first light chunk column.
    maps.SetBGMCells(engine::Rect(-710, -250, 10, 10), MapBGMType::field_fun);
    struct Case {
        const char* name;
        engine::Vector3 at;
        MapBGMType type;
    };
    // The cell set above covers x from -710 up to but not including -700: -700.1 still has its
    // music, while -700 belongs to the next column. A cell without music and a point off the grid
    // both give field_classic.
    const Case cases[] = {
        {"the town's own music", {-200, 200, 0}, MapBGMType::town},
        {"a field map outside the grid", {320, 50, 0}, MapBGMType::field_classic},
        {"a cell of the grid without music", {0, 0, 0}, MapBGMType::field_classic},
        {"the last column of a light chunk", {-700.1f, -245, 0}, MapBGMType::field_fun},
        {"the first column of the next one", {-700, -245, 0}, MapBGMType::field_classic},
    };
    for (const Case& c : cases) EXPECT_EQ(maps.BGMTypeAt(c.at), c.type) << c.name;
    Teleport({-200, 200});
    // No step comes after the teleport, so the warp itself has to change the music.
    EXPECT_EQ(sound->currentBGMType, MapBGMType::town) << "a warp picks the music of where it lands";
    SoundController::instance() = nullptr;
}

}  // namespace

namespace {

TEST_F(FieldEntryTest, AFieldMonsterCanBeFoundAtTheNearestSpawnerOfItsField) {
    const std::optional<StageFieldInfo> meadow = ScriptableStage::Instance().GetFieldInfo(1);
    ASSERT_TRUE(meadow && !meadow->monsterInfos.empty());
    // Taken from the record and not written out, so the test holds when the field's monsters
    // change.
    const int32_t key = meadow->monsterInfos.front().customMonsterIntKey;
    const MapInfo* field = Field(1);
    ASSERT_TRUE(field);
    engine::Vector3 at;
    // The field is not entered first: the search has to work from the open world while the field's
    // map is off.
    ASSERT_TRUE(world_maps.maps->TryGetNearMonsterPosition({-200, 200, 0}, key, at)) << "asked from the town";
    // The result must lie within the field's own bounds, not near the point the search was asked
    // from.
    EXPECT_TRUE(field->mapEvent->mapBounds.Contains(engine::Vector2(at)));
    EXPECT_FALSE(world_maps.maps->TryGetNearMonsterPosition({-200, 200, 0}, -7, at)) << "a monster no field has";
}

}  // namespace
