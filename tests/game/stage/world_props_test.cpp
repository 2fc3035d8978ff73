/*
 * Exercises the props a player strikes, reads or walks under: boxes, signs, gatherable items,
 * skill item stands and house roofs. Props are built into the StageTest world or found on its
 * maps, then struck or touched while time is stepped, and the results are read from the player's
 * resources, the shown drops and the last message. Random rolls are seeded once per test, and the
 * checks accept ranges where an outcome is rolled. The prop and stage tables are shared, so the
 * fixture resets or restores what a test changes.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/core/entity/speech_bubble_controller.hpp"
#include "game/data/content_info.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/props/item_drop.hpp"
#include "game/props/prop_box.hpp"
#include "game/props/prop_item.hpp"
#include "game/props/prop_looks.hpp"
#include "game/props/prop_sign.hpp"
#include "game/props/prop_skill_item.hpp"
#include "game/props/scriptable_prop.hpp"
#include "game/stage/map_roof_collider.hpp"
#include "game/stage/spawners/uce_area_prop_spawner.hpp"
#include "tests/game/stage/stage_fixture.hpp"
#include "tests/support/flat_nav_mesh.hpp"

namespace {

using namespace game;

template <typename T>
std::vector<T*> AllOf(const engine::Scene& scene) {
    std::vector<T*> out;
    for (engine::GameObject* root : scene.GetRootGameObjects())
        for (T* c : root->GetComponentsInChildren<T>(true)) out.push_back(c);
    return out;
}

class WorldPropsTest : public stage_test::StageTest {
protected:
    WorldPropsTest() {
        // A fixed seed makes the rolls for health, drops and spawn kinds the same on each run.
        engine::Random::InitState(36);
        ScriptableProp::ResetForTests();
    }
    ~WorldPropsTest() override {
        ScriptableProp::ResetForTests();
        // The optional is set only by a test that replaced the fixed rewards. Without this check
        // the others would overwrite the shared table with an empty list.
        if (savedFixedMax) {
            ScriptableStage::Instance().fixedPropRewards = savedFixedRewards;
            ScriptableStage::Instance().fixedPropRewardMaxCount = *savedFixedMax;
        }
    }
    std::vector<FixedPropReward> savedFixedRewards;
    std::optional<int32_t> savedFixedMax;

    // Steps one frame before returning, so the new box has been through its start-up by the time a
    // test uses it.
    PropBox* NewBox(engine::Vector2 at) {
        engine::GameObject* go = BuildPropBoxObject(world->scene(), nullptr, at, 2);
        world->Step();
        return go->GetComponent<PropBox>();
    }
    // Strikes the prop until it has done something other than wobble, letting the player's swing end between hits.
    template <typename P>
    void StrikeUntil(P* prop, const std::function<bool()>& done, int most = 8) {
        // The condition is tested before each strike, so a prop that is already done is not hit
        // again. Reaching the limit is not reported here; callers check the outcome afterwards.
        for (int i = 0; i < most && !done(); ++i) {
            prop->OnClickAttack();
            world->StepSeconds(0.6);
        }
    }
    // The amounts of the drops now flying or resting, in the order they were made.
    std::vector<double> ShownDropAmounts() {
        std::vector<double> out;
        // Pooled drops are still in the scene, hence the check for active ones. The cast leaves
        // out drops that are not content and so have no amount to compare.
        for (ItemDrop* d : AllOf<ItemDrop>(world->scene()))
            if (d->gameObject()->activeSelf())
                if (auto* c = dynamic_cast<ContentDropData*>(d->dropData.get())) out.push_back(c->amount);
        return out;
    }
};

TEST_F(WorldPropsTest, TheBoxLimitOfAPractisedPlayer) {
    struct Case {
        const char* why;
        int32_t propCount;
        double lockLeft;  // seconds of the start lock still to run
        int cooling;      // other boxes cooling down
        bool thisBoxCooling;
        bool allowed;
    };
    // From 20 opened boxes on, the start lock and the limit of four cooling boxes apply; below
    // that, only the box's own cooldown refuses. The rows at 19 and 20 sit on either side of that
    // edge.
    const Case cases[] = {
        {"a new player has no start lock", 5, 200, 0, false, true},
        {"a new player may have many boxes cooling", 19, 0, 7, false, true},
        {"but the same box stays shut", 19, 0, 0, true, false},
        {"a practised player waits for the start lock", 20, 1, 0, false, false},
        {"after the lock three cooling boxes still allow one more", 20, -1, 3, false, true},
        {"four cooling boxes are the limit", 25, -1, 4, false, false},
    };
    for (const Case& c : cases) {
        player->PropCount = c.propCount;
        // The lock is stored as an absolute time, so 200 means it is still running and -1 that it
        // ended a second ago.
        player->propBoxBlockedUntil = GameUtil::GetElapsedSeconds() + c.lockLeft;
        player->recentPropBoxes.clear();
        for (int i = 0; i < c.cooling; ++i) {
            PropBox* other = NewBox({-230.0f + i, 160});
            other->SetCooldown();
            player->recentPropBoxes.emplace_back(other);
        }
        PropBox* box = NewBox({-200, 170});
        if (c.thisBoxCooling) {
            // Registers this very box as cooling before asking again, which should succeed because
            // nothing else holds it back.
            ASSERT_TRUE(player->AddPropBoxOpenDelay(box)) << c.why;
        }
        // This call only asks and records nothing: with three boxes cooling, the separate box
        // below is still accepted, which it would not be if this one had been added as the fourth.
        EXPECT_EQ(player->EnablePropBoxOpenDelay(box, true), c.allowed) << c.why;
        // A second box is also accepted when the first was refused merely for its own cooldown. In
        // the third case allowed is false, but 19 < 20, so true is expected.
        EXPECT_EQ(player->AddPropBoxOpenDelay(NewBox({-190, 170})), c.allowed || (c.thisBoxCooling && c.propCount < 20))
            << "another box: " << c.why;
    }
}

TEST_F(WorldPropsTest, CooledBoxesLeaveThePlayersListAndTheBoxClosesAgain) {
    // Well past 20 opened boxes and with the lock long over, so the limit of four cooling boxes is
    // the one rule in play.
    player->PropCount = 30;
    player->propBoxBlockedUntil = 0;
    std::vector<PropBox*> boxes;
    for (int i = 0; i < 4; ++i) {
        boxes.push_back(NewBox({-230.0f + 3 * i, 160}));
        ASSERT_TRUE(player->AddPropBoxOpenDelay(boxes.back()));
    }
    PropBox* fifth = NewBox({-200, 170});
    // Boxes refresh whether they can be opened as time passes, so the fifth needs a moment to
    // notice that the limit is reached.
    world->StepSeconds(1);
    EXPECT_FALSE(fifth->isOpenable) << "four boxes cool: every other box shows its opened look";
    EXPECT_FALSE(player->AddPropBoxOpenDelay(fifth));
    // Together with the second already passed, this takes all four boxes beyond their delay.
    world->StepSeconds(ScriptablePropBox::openDelaySeconds);
    EXPECT_TRUE(player->recentPropBoxes.empty()) << "the player prunes every half second";
    EXPECT_TRUE(fifth->isOpenable);
    EXPECT_TRUE(boxes[0]->isOpenable);
    // A box that closes again comes back with at least one hit left but always below full health.
    EXPECT_GE(boxes[0]->currentHealth, 1);
    EXPECT_LE(boxes[0]->currentHealth, boxes[0]->maxHealth - 1);
}

TEST_F(WorldPropsTest, OpeningABoxPaysTheFixedRewardsFirstThenItsOwnRollsAndCoolsDown) {
    ScriptableStage& stage = ScriptableStage::Instance();
    // The originals are kept before the shared table is changed; the fixture's destructor puts
    // them back.
    savedFixedRewards = stage.fixedPropRewards;
    savedFixedMax = stage.fixedPropRewardMaxCount;
    // A maximum of 0 leaves a single fixed reward, for the player whose count is still 0. Opening
    // the first box raises the count to 1, so the second box falls through to its own rolls.
    stage.fixedPropRewardMaxCount = 0;
    stage.fixedPropRewards = {{0, 0, 0, {ScriptableItemAndAmount(ItemType::content, 1, 500)}}};
    player->PropCount = 0;
    player->propBoxBlockedUntil = 0;
    const int64_t gold = player->GetContentResourceAmount(1);
    PropBox* box = NewBox({-200, 170});
    StrikeUntil(box, [&] { return player->PropCount > 0; });
    EXPECT_EQ(player->PropCount, 1);
    EXPECT_EQ(player->GetContentResourceAmount(1), gold + 500) << "the fixed reward of the first box only";
    // The fixed reward appears as one drop of 500, not split into several as a gathered prop's
    // amount is.
    EXPECT_EQ(ShownDropAmounts(), std::vector<double>{500});
    EXPECT_TRUE(box->isCooldown());
    ASSERT_EQ(player->recentPropBoxes.size(), 1u);
    // The next box is past the fixed range: its definition's first roll always pays 50 to 150 gold.
    world->StepSeconds(4);
    PropBox* second = NewBox({-195, 170});
    // Waits on the cooldown here, because the count no longer moves past the fixed range and could
    // not signal that the box opened.
    StrikeUntil(second, [&] { return second->isCooldown(); });
    EXPECT_EQ(player->PropCount, 1) << "the count stops past the fixed range";
    // Takes away the starting gold and the first box's 500, leaving just what the second box paid.
    const int64_t got = player->GetContentResourceAmount(1) - gold - 500;
    EXPECT_GE(got, 50);
    EXPECT_LE(got, 150);
    // The cooling box refuses a new attempt.
    box->currentHealth = 1;
    // With one health left, the next strike would open the box, so what stops it must be the
    // cooldown. The loop ends as soon as the refusal message appears.
    StrikeUntil(box,
                [&] { return !messages().empty() && messages().back() == GameUtil::GetLocalizedText("PropBox_01"); });
    EXPECT_EQ(messages().back(), GameUtil::GetLocalizedText("PropBox_01"));
}

TEST_F(WorldPropsTest, ASignShowsItsMessageOnlyWhileWholeAndBreaksAfterItsHits) {
    engine::GameObject* go = BuildPropSignObject(world->scene(), nullptr, {-200, 170}, "Sign_Town_01");
    world->Step();
    auto* sign = go->GetComponent<PropSign>();
    ASSERT_TRUE(sign->speechBubble);
    // The number of hits a sign bears is rolled from 1 to 4, so several rounds are played to meet
    // different values.
    for (int round = 0; round < 6; ++round) {
        // Switching the object off and on makes the sign whole again and rolls its health anew.
        go->SetActive(false);
        go->SetActive(true);
        const int health = sign->currentHealth;
        ASSERT_GE(health, 1);
        ASSERT_LE(health, 4);
        sign->ActiveCollision(true);
        EXPECT_TRUE(sign->speechBubble->IsShowSpeechBubble());
        // Strikes one time fewer than the health: with 3, two hits leave the sign whole and the
        // third below breaks it. With 1 the loop does nothing.
        for (int hit = 1; hit < health; ++hit) {
            sign->OnClickAttack();
            world->StepSeconds(0.6);
        }
        EXPECT_TRUE(sign->obj_enableBox->activeSelf()) << "still whole one hit before its end";
        sign->OnClickAttack();
        world->StepSeconds(1);
        EXPECT_FALSE(sign->speechBubble->IsShowSpeechBubble());
        EXPECT_TRUE(sign->obj_disableBox->activeSelf()) << "broken after " << health << " hits";
        sign->ActiveCollision(true);
        EXPECT_FALSE(sign->speechBubble->IsShowSpeechBubble()) << "a broken sign says nothing";
    }
}

TEST_F(WorldPropsTest, AGatheredPropSplitsItsAmountIntoDropsAndComesBackThroughItsSpawner) {
    // Covers x from -300 to -260 and y from 100 to 140, which takes in the spawner's area; the
    // spawner places its props on the mesh.
    tamer_test::AddFlatNavMesh(world->scene(), {-300, 100, 40, 40});
    auto herb = AddContent<ContentInfo>(31);
    engine::GameObject* area = world->Create("Herbs");
    area->transform()->SetPosition({-290, 110, 0});
    auto* spawner = area->AddComponent<UCE_Area_PropSpawner>();
    spawner->SetMapPropType(MapPropType::onlyHerb_1);
    spawner->propItemGroupInfo.respawnTime = 0;
    spawner->propItemGroupInfo.spawnCount = 1;
    spawner->Initialize(0);
    // The spawner is filled by entering it, after its group settings and Initialize; nothing is
    // expected in the scene before that.
    spawner->OnEnter();
    world->Step();
    auto items = AllOf<PropItem>(world->scene());
    ASSERT_EQ(items.size(), 1u);
    PropItem* item = items[0];
    const engine::Vector2 at(item->transform()->position());
    EXPECT_GE(at.x, -290);
    EXPECT_LE(at.x, -280);
    struct Case {
        int amount;
        std::vector<double> drops;
    };
    // The amount is shared over at most five drops, and the first takes the remainder: 7 gives 1
    // each with 2 left over, so 3, 1, 1, 1, 1. An amount of 4 makes four drops of 1, and 0 makes
    // none yet still counts as a success.
    for (const Case& c : {Case{7, {3, 1, 1, 1, 1}}, Case{4, {1, 1, 1, 1}}, Case{0, {}}, Case{10, {2, 2, 2, 2, 2}}}) {
        // Long enough for the previous case's drops to be collected and pooled, so that only this
        // case's drops are counted.
        world->StepSeconds(4);
        const int64_t before = player->GetContentResourceAmount(31);
        EXPECT_TRUE(item->RollDrop(*player, {31, 1.0f, c.amount, c.amount}));
        // The player is paid in full at the roll itself; the drops only show it.
        EXPECT_EQ(player->GetContentResourceAmount(31), before + c.amount);
        EXPECT_EQ(ShownDropAmounts(), c.drops) << c.amount;
    }
    EXPECT_FALSE(item->RollDrop(*player, {31, 0.0f, 1, 1})) << "a chance of 0 never drops";
    EXPECT_FALSE(item->RollDrop(*player, {999, 1.0f, 1, 1})) << "no such content";
    // Used up: hidden and untouchable until the respawn time, then placed afresh by its spawner.
    item->respawnDelay = 2;
    StrikeUntil(
        item, [&] { return item->isDepleted; }, 12);
    ASSERT_TRUE(item->isDepleted);
    EXPECT_FALSE(item->collider2D->enabled());
    // Just over the respawn delay of 2 s set above.
    world->StepSeconds(2.5);
    EXPECT_FALSE(item->isDepleted);
    EXPECT_TRUE(item->collider2D->enabled());
    EXPECT_EQ(AllOf<PropItem>(world->scene()).size(), 1u) << "the same object comes back";
    (void)herb;
}

TEST_F(WorldPropsTest, APropSpawnerOffersItsKindsByWeight) {
    engine::GameObject* area = world->Create("Props");
    auto* spawner = area->AddComponent<UCE_Area_PropSpawner>();
    spawner->SetMapPropType(MapPropType::all_4);
    EXPECT_EQ(spawner->propItemGroupInfo.totalSpawnProb, 8000);
    EXPECT_EQ(spawner->propItemGroupInfo.spawnCount, 2);
    // Indexed directly by item key, with room for keys 0 to 11, the highest one this map type
    // offers.
    std::vector<int> seen(12, 0);
    for (int i = 0; i < 4000; ++i)
        ++seen[static_cast<size_t>(spawner->GetRandomSpawnPropItemInfo()->monsterItemIntKey)];
    // Eight kinds of equal weight share 4000 draws, so about 500 each; the margin of 100 allows
    // for chance.
    for (int key = 4; key <= 11; ++key) EXPECT_NEAR(seen[static_cast<size_t>(key)], 500, 100) << key;
    spawner->SetMapPropType(static_cast<MapPropType>(40));
    // A map type without any kinds gives null instead of a default item, so callers have to check.
    EXPECT_EQ(spawner->GetRandomSpawnPropItemInfo(), nullptr);
}

TEST_F(WorldPropsTest, ASkillItemStandIsEmptyForTenSecondsAfterItsItemIsTaken) {
    ASSERT_FALSE(ScriptableContents::Instance().cachedSkillItemDatas.empty());
    engine::GameObject* go = BuildPropSkillItemObject(world->scene(), nullptr, {-200, 170});
    world->Step();
    auto* stand = go->GetComponent<PropSkillItem>();
    ASSERT_TRUE(stand->isAvailable) << "the first activation offers an item at once";
    const SkillItemContentData* offered = stand->offeredItem;
    // Activation offers an item only when the stand has none; otherwise leaving and re-entering an
    // area would change what is on offer.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(stand->offeredItem, offered) << "a second activation keeps it";
    stand->OnClickTalk();
    const double taken = GameUtil::GetElapsedSeconds();
    ASSERT_FALSE(stand->isAvailable) << "its item's skill is found by key";
    EXPECT_FALSE(stand->obj_icon->activeSelf());
    // Talking to the empty stand gives a message and must not start the wait over, as the times
    // below are counted from the first talk.
    stand->OnClickTalk();
    EXPECT_EQ(messages().back(), GameUtil::GetLocalizedText("UIConst_PlayerController_32"));
    world->StepSeconds(9.9);
    EXPECT_FALSE(stand->isAvailable);
    // 10.6 s after the item was taken, past the ten-second cooldown with some room for the stand's
    // own checks.
    world->StepSeconds(0.7);
    EXPECT_TRUE(stand->isAvailable);
    EXPECT_GT(GameUtil::GetElapsedSeconds() - taken, PropSkillItem::CooldownSeconds);
    EXPECT_TRUE(stand->offeredItem);
}

TEST_F(WorldPropsTest, TheMapsPlaceTheirBoxesSignsStandsAndGatherableProps) {
    EXPECT_GE(AllOf<PropBox>(world->scene()).size(), 4u);
    EXPECT_GE(AllOf<PropSign>(world->scene()).size(), 2u);
    EXPECT_GE(AllOf<PropSkillItem>(world->scene()).size(), 1u);
    // Gatherable props appear once their field has been entered, unlike the boxes, signs and
    // stands, which are there from the start.
    StageManager::Instance().EnterDefaultField(1, true, false);
    world->StepSeconds(20);
    EXPECT_GE(AllOf<PropItem>(world->scene()).size(), 4u) << "the meadow's herb squares fill once it is entered";
}

TEST_F(WorldPropsTest, ARoofIsTakenOffWhileThePlayerIsInsideAndPutBackASecondAfter) {
    auto roofs = AllOf<MapRoofCollider>(world->scene());
    ASSERT_GE(roofs.size(), 9u) << "every house of the town has its roof";
    MapRoofCollider* roof = roofs.front();
    // The visible roof is a child object. It is switched on and off while the collider's own
    // object stays active and keeps feeling contacts.
    engine::GameObject* cover = roof->transform()->Find("Roof")->gameObject();
    world->StepSeconds(1.2);
    EXPECT_TRUE(cover->activeSelf()) << "on a second after the start";
    const engine::Vector2 inside(roof->transform()->position());
    Teleport(inside);
    world->StepSeconds(0.2);
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_EQ(roof->contactCount, 1);
    Teleport(inside + engine::Vector2{0, -30});
    world->StepSeconds(0.6);
    EXPECT_FALSE(cover->activeSelf()) << "still off within the second";
    // Returning 0.6 s after leaving must cancel the pending wait. Had it run on, 0.6 + 0.2 + 0.9 =
    // 1.7 s would have put the roof back before the next check.
    Teleport(inside);
    world->StepSeconds(0.2);
    Teleport(inside + engine::Vector2{0, -30});
    world->StepSeconds(0.9);
    EXPECT_FALSE(cover->activeSelf()) << "touching again restarted the wait";
    world->StepSeconds(0.3);
    EXPECT_TRUE(cover->activeSelf());
    // More ends than begins still puts the roof back a second after the last change.
    roof->EndDisableRoof();
    // The end before this took the count from 0 to -1, so this begin brings it to 0 and not 1. If
    // the count were held at 0 instead, it would now be 1 and the roof would stay off.
    roof->StartDisableRoof();
    EXPECT_FALSE(cover->activeSelf());
    world->StepSeconds(1.1);
    EXPECT_TRUE(cover->activeSelf()) << "the count is 0 again";
}

}  // namespace
