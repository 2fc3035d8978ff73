/*
 * Runs map gates, item drops, the pickup list and a timed object through simulated time in the
 * game world that StageTest builds. A drop spawned on the player's behalf flies out, rests, flies
 * to the player and returns to the pool, and the pickup it reports then waits in the alarm's queue
 * until a row is free. Most checks therefore step the world by chosen amounts and look at the
 * state between two phases. Gates are driven by the player's mission progress and answer through
 * messages, the respawn key and the dialogue's entries. Drop pool, tables and language are shared
 * state, so the order of steps inside a test matters.
 */
#include <functional>
#include <set>

#include "engine/core/time.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/objects/destroy_timer.hpp"
#include "game/core/objects/game_object_pool.hpp"
#include "game/data/content_info.hpp"
#include "game/data/game_util.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/missions/ui/dialogue/ui_dialogue.hpp"
#include "game/missions/ui/mission_screens.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/props/item_drop.hpp"
#include "game/props/prop_gate.hpp"
#include "game/props/scriptable_prop.hpp"
#include "game/props/ui/item_pickup_alarm.hpp"
#include "game/props/ui/prop_screens.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/tween/property_tweens.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/missions/mission_test_tables.hpp"
#include "tests/game/stage/stage_fixture.hpp"

namespace {

using namespace game;

// Walks down from each root object and passes true so that inactive objects are found too. Pooled
// drops stay in the scene switched off, so callers that want live ones must check activeSelf
// themselves.
template <typename T>
std::vector<T*> AllOf(const engine::Scene& scene) {
    std::vector<T*> out;
    for (engine::GameObject* root : scene.GetRootGameObjects())
        for (T* c : root->GetComponentsInChildren<T>(true)) out.push_back(c);
    return out;
}

class PropsAndDropsTest : public stage_test::StageTest {
protected:
    // Gives null when no gate has that index; the tests that call straight through the result rely
    // on the built maps having gates 0 and 1.
    PropGate* Gate(int index) {
        for (PropGate* g : AllOf<PropGate>(world->scene()))
            if (g->gateIndex == index) return g;
        return nullptr;
    }
};

TEST_F(PropsAndDropsTest, AGateSetsTheRespawnPointAndTravelsToAnotherOpenGate) {
    // The player's story has reached main mission 12, which opens gate 1.
    mission_test::AddMain(1, {1});
    mission_test::AddMain(12, {2});
    mission_test::Add(mission_test::Items().killMonsterMissionItemInfos,
                      mission_test::Make<KillMonsterMissionItemInfo>(12, 2, 3));
    // Each entry pairs a step key with its progress. Step 2 belongs to main mission 12, so having
    // it in progress is what places the story at mission 12.
    player->progressMissions = {{2, 1}};
    PropGate* gate = Gate(0);
    ASSERT_TRUE(gate);
    // Starts from a key that is neither 0 nor 1, so both later values can only come from the
    // gates.
    player->respawnKey = 5;
    Teleport(engine::Vector2(gate->transform()->position()));
    // Half a second lets the physics contact register the gate with the player controller and the
    // talk button finish sliding in.
    world->StepSeconds(0.5);
    ASSERT_TRUE(HudScreens::Of(*manager).playerController->EnableTalkCollision());
    EXPECT_TRUE(HudScreens::Of(*manager).playerController->IsShowTalkButton()) << "the talk button has slid in";
    EXPECT_EQ(HudScreens::Of(*manager).playerController->slots[0].txt_talk->text(),
              GameUtil::GetLocalizedText("UIConst_PlayerController_10"));
    HudScreens::Of(*manager).playerController->OnClickTalk();
    EXPECT_EQ(player->respawnKey, 0);
    EXPECT_EQ(messages().back(), GameUtil::GetLocalizedText("PropGate_10"));
    // This is a reference into the dialogue's own request, so the entries are checked before a
    // choice is run.
    const auto& options = MissionScreens::Get().dialogue->request.entries;
    ASSERT_EQ(options.size(), 2u) << "the other open gate, then closing";
    EXPECT_EQ(options[0].dialogueKey, PropGate::gateDialogueKeys[1]);
    EXPECT_EQ(options.back().dialogueKey, PropGate::closeDialogueKey);
    // Choosing the first entry runs the journey itself: the key becomes 1, the player is moved at
    // once, and the home position now resolves to the same point.
    options[0].onEvent(2);
    EXPECT_EQ(player->respawnKey, 1);
    EXPECT_EQ(PlayerAt(), engine::Vector2(-191, 185));
    EXPECT_EQ(player->GetHomePosition(), engine::Vector2(-191, 185));
}

TEST_F(PropsAndDropsTest, AClosedGateSaysSoAndKeepsTheRespawnPoint) {
    // Gate 1 opens with main mission 12, beyond the player's story.
    mission_test::AddMain(1, {1});
    mission_test::AddMain(12, {2});
    mission_test::Add(mission_test::Items().killMonsterMissionItemInfos,
                      mission_test::Make<KillMonsterMissionItemInfo>(1, 1));
    // Step 1 is part of main mission 1, so the story stands before mission 12 and gate 1 counts as
    // closed.
    player->progressMissions = {{1, 0}};
    // Key 0 differs from the index of the gate being talked to, so a wrongly stored respawn point
    // would show as 1.
    player->respawnKey = 0;
    Gate(1)->OnClickTalk();
    EXPECT_EQ(player->respawnKey, 0);
    EXPECT_EQ(messages().back(), GameUtil::GetLocalizedText("PropGate_11"));
    EXPECT_TRUE(MissionScreens::Get().dialogue->isOpen) << "the travel list still opens";
}

TEST_F(PropsAndDropsTest, ATalkToThisGateStepIsDoneByTalking) {
    // The step is matched by the gate flag together with the prop index, so talking to gate 1
    // moves step 77 from progress 0 to 1. The respawn point is still taken, but the travel list
    // stays shut.
    auto step = mission_test::Make<TalkPropMissionItemInfo>(1, 77);
    step.isGate = true;
    step.propIndex = 1;
    mission_test::Add(mission_test::Items().talkPropMissionItemInfos, step);
    player->progressMissions = {{77, 0}};
    Gate(1)->OnClickTalk();
    EXPECT_EQ(player->progressMissions[0].Progress, 1);
    EXPECT_EQ(player->respawnKey, 1);
    EXPECT_FALSE(MissionScreens::Get().dialogue->isOpen);
}

// One integer key covers several kinds of place. Key 99 falls back to the first gate, 103 gives a
// base point plus an offset, (-250 + 45, 150 + 60) = (-205, 210), and 143 matches nothing and ends
// at the player's default position.
TEST_F(PropsAndDropsTest, RespawnKeysTurnIntoPositions) {
    const ScriptablePropGate* gates = ScriptableProp::gateProp();
    ASSERT_TRUE(gates);
    EXPECT_EQ(gates->GetRespawnPosition(99), engine::Vector2(-201, 219)) << "no such gate: the first one";
    EXPECT_EQ(gates->GetRespawnPosition(103), engine::Vector2(-250 + 45, 150 + 60)) << "the shop keeper's place";
    EXPECT_EQ(gates->GetRespawnPosition(103 + 40), engine::Vector2(Player::g_DefaultPosition));
}

TEST_F(PropsAndDropsTest, ADropFliesOutWaitsFliesInAndIsAnnouncedOnce) {
    // Held until the end of the test, because the drop data points at this record and the row's
    // expected text is built from its name.
    auto gold = AddContent<ContentInfo>(1);
    const engine::Vector2 from = PlayerAt() + engine::Vector2{3, 0};
    auto data = std::make_unique<ContentDropData>();
    data->itemInfo = gold.get();
    data->amount = 25;
    player->SpawnItemDrop(std::move(data), from);
    auto drops = AllOf<ItemDrop>(world->scene());
    ASSERT_EQ(drops.size(), 1u);
    ItemDrop* drop = drops.front();
    // The landing point is already fixed when the drop is spawned. Only its distance from the
    // start is checked, so the direction may vary.
    const engine::Vector2 landing = drop->dropData->targetPosition;
    EXPECT_NEAR(engine::Vector2::Distance(landing, from), 1.5f, 1e-4);
    world->StepSeconds(0.55);
    EXPECT_TRUE(drop->IsNotMoving()) << "landed after half a second";
    EXPECT_FALSE(drop->isPickingUp);
    // Now 1.35 s after the spawn: half a second of flight and 0.85 s of rest, the earliest moment
    // a pickup could begin.
    world->StepSeconds(0.8);
    EXPECT_FALSE(drop->isPickingUp) << "rests at least 0.85 s";
    // At 1.95 s the rest is over and the flight to the player has begun; another half second
    // completes it and the object is switched off and pooled.
    world->StepSeconds(0.6);
    EXPECT_TRUE(drop->isPickingUp);
    world->StepSeconds(0.5);
    EXPECT_FALSE(drop->gameObject()->activeSelf()) << "back in the pool";
    EXPECT_EQ(GameObjectPool::Instance()->IdleCount(ItemDrop::PoolKey), 1u);
    // The pickup is queued when the drop arrives, and the alarm turns queue entries into rows in
    // its own update, so it needs frames to show one.
    world->Step(2);
    const auto rows = PropScreens::Of(*manager).itemPickupAlarm->ShownSlots();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->text, gold->GetName() + " x " + NumberText::Format(25));
    ASSERT_TRUE(rows[0]->txt_name) << "the row copy keeps its label";
    EXPECT_EQ(rows[0]->txt_name->text(), rows[0]->text);
    EXPECT_EQ(player->GetContentResourceAmount(1), 0) << "the drop itself grants nothing";
}

TEST_F(PropsAndDropsTest, EachDropKindShowsItsGroundPictureAndAPooledDropForgetsItsLastOne) {
    // The table's plain icons and its drop icons differ, so a drop showing the plain one is caught.
    ScriptableMonster& table = ScriptableMonster::Instance();
    table.monsterCardIcon = {"sprites/items#gold"};
    table.monsterCardDropIcon = {"sprites/items#cardrune_01"};
    table.monsterPortalIcon = {"sprites/items#gem"};
    table.monsterPortalDropIcon = {"sprites/items#summonstone_01"};
    struct Case {
        const char* what;
        std::function<std::unique_ptr<ItemDropData>()> make;
        const char* ground;  // null: nothing on the ground
    };
    // The order is part of the test: the unknown kind follows the card so that a sprite left on
    // the reused object would be seen.
    const std::vector<Case> cases = {
        {"card", [] { return std::make_unique<MonsterCardDropData>(); }, "sprites/items#cardrune_01"},
        {"unknown kind after a card", [] { return std::make_unique<ItemDropData>(); }, nullptr},
        {"portal", [] { return std::make_unique<MonsterPortalDropData>(); }, "sprites/items#summonstone_01"},
        {"quest item with no sprites", [] { return std::make_unique<QuestItemDropData>(); }, nullptr},
    };
    for (const Case& c : cases) {
        player->SpawnItemDrop(c.make(), PlayerAt() + engine::Vector2{3, 0});
        ItemDrop* shown = nullptr;
        // Earlier drops may still be in the scene but inactive. As each round ends with its drop
        // pooled, at most one active drop is expected here.
        for (ItemDrop* d : AllOf<ItemDrop>(world->scene()))
            if (d->gameObject()->activeSelf()) shown = d;
        ASSERT_TRUE(shown) << c.what;
        const engine::Sprite* want = c.ground ? engine::LoadSprite(c.ground) : nullptr;
        // Checking the list as well as the renderer catches old entries: a reused card drop that
        // kept its list would have 1 sprite here instead of 0.
        ASSERT_EQ(shown->dropSprites.size(), c.ground ? 1u : 0u) << c.what;
        EXPECT_EQ(shown->contentSprite->sprite, want) << c.what;
        // Back to the pool, so the next case reuses this very object.
        world->StepSeconds(4);
        // The count stays at 1 through the rounds because the same object is taken and returned;
        // building a new one each time would raise it to 2 in the second round.
        EXPECT_EQ(GameObjectPool::Instance()->IdleCount(ItemDrop::PoolKey), 1u) << c.what;
    }
}

TEST_F(PropsAndDropsTest, RepeatedPickupsWaitingInTheQueueAddUp) {
    ItemPickupAlarm* alarm = PropScreens::Of(*manager).itemPickupAlarm.get();
    for (int i = 0; i < 4; ++i) alarm->PickupItem(PickupKind::Contents, 10 + i, "Item" + std::to_string(i), {}, 1);
    // The same kind, key and name five times over becomes one waiting entry: 5 x 2 = 10. The four
    // different items before it take the rows, so this entry cannot be shown yet.
    for (int i = 0; i < 5; ++i) alarm->PickupItem(PickupKind::Contents, 99, "Gold", {}, 2);
    world->Step(4);
    EXPECT_EQ(alarm->ShownSlots().size(), 4u) << "one row per frame, four at most";
    ASSERT_EQ(alarm->pendingPickups.size(), 1u);
    EXPECT_DOUBLE_EQ(alarm->pendingPickups.front().amount, 10);
    // Longer than the two seconds a row stays open plus its fade, so the first rows have gone and
    // the gold has moved up from the queue.
    world->StepSeconds(3);
    bool shown = false;
    for (ItemPickupAlarmSlot* row : alarm->ShownSlots()) shown |= row->text == "Gold x " + NumberText::Format(10);
    EXPECT_TRUE(shown);
    // The waiting entry takes the lowest freed place, not a fifth one.
    EXPECT_EQ(alarm->ShownSlots().front()->rowIndex, 0);
}

// Monster 2 and custom monster 2 share a key: the card and the portal still come as rows of their own.
TEST_F(PropsAndDropsTest, ACardAndAPortalOfTheSameKeyAreAnnouncedApart) {
    const MonsterInfo* monster = ScriptableMonster::Instance().GetMonsterInfo(2);
    const CustomMonsterInfo* custom = ScriptableCustomMonster::Instance().GetCustomMonsterInfo(2);
    ASSERT_TRUE(monster && custom);
    auto card = std::make_unique<MonsterCardDropData>();
    card->monsterInfo = monster;
    card->amount = 1;
    auto portal = std::make_unique<MonsterPortalDropData>();
    portal->customMonsterInfo = custom;
    portal->amount = 1;
    // The two drops start on opposite sides of the player and carry the same key and amount, so
    // only their kind can keep their entries apart.
    player->SpawnItemDrop(std::move(card), PlayerAt() + engine::Vector2{3, 0});
    player->SpawnItemDrop(std::move(portal), PlayerAt() + engine::Vector2{-3, 0});
    // Every row is taken just before the tamer takes both, so the two wait in the queue together.
    ItemPickupAlarm* alarm = PropScreens::Of(*manager).itemPickupAlarm.get();
    // By now both drops have landed but are not yet collected. Filling the rows this late keeps
    // them busy when the drops arrive, as a row closes after about two seconds.
    world->StepSeconds(1.5);
    for (int i = 0; i < ItemPickupAlarm::slotCount; ++i)
        alarm->PickupItem(PickupKind::Contents, 10 + i, "Item" + std::to_string(i), {}, 1);
    world->Step(ItemPickupAlarm::slotCount + 1);
    // Polls for up to 40 x 0.05 = 2 s until both drops are back in the pool, which marks the
    // moment both pickups have been reported.
    for (int look = 0; look < 40 && GameObjectPool::Instance()->IdleCount(ItemDrop::PoolKey) < 2; ++look)
        world->StepSeconds(0.05);
    ASSERT_EQ(GameObjectPool::Instance()->IdleCount(ItemDrop::PoolKey), 2u) << "both drops were taken";
    std::set<std::string> seen;
    // The two rows need not be on screen in the same look, so their texts are gathered over as
    // much as 6 s. The filler rows have keys from 10 up and are passed over by the key check.
    for (int look = 0; look < 60 && seen.size() < 2; ++look) {
        world->StepSeconds(0.1);
        for (ItemPickupAlarmSlot* row : alarm->ShownSlots())
            if (row->key == 2) seen.insert(row->text);
    }
    EXPECT_EQ(seen, (std::set<std::string>{monster->GetCardName(), custom->GetPortalName()}));
}

// Gold picked up while the rows are taken (as under the options window where the language is switched) waits, and
// its row comes in the language of that moment.
TEST_F(PropsAndDropsTest, APickUpThatWaitsThroughALanguageSwitchShowsInTheNewLanguage) {
    // Sets a known starting language, so the later call is a real switch whatever language was
    // active before.
    ASSERT_TRUE(engine::Localization::SetLanguage("ko", false));
    auto gold = AddContent<ContentInfo>(1);
    gold->itemName = "Gold";
    ItemPickupAlarm* alarm = PropScreens::Of(*manager).itemPickupAlarm.get();
    auto data = std::make_unique<ContentDropData>();
    data->itemInfo = gold.get();
    data->amount = 25;
    player->SpawnItemDrop(std::move(data), PlayerAt() + engine::Vector2{3, 0});
    // Just before the tamer takes it, every row is taken.
    world->StepSeconds(1.5);
    for (int i = 0; i < ItemPickupAlarm::slotCount; ++i)
        alarm->PickupItem(PickupKind::Contents, 10 + i, "Item" + std::to_string(i), {}, 1);
    world->Step(ItemPickupAlarm::slotCount + 1);
    // The fillers must all have left the queue first; otherwise the loop below would stop at once
    // on one of them instead of on the gold.
    ASSERT_TRUE(alarm->pendingPickups.empty());
    // Looks in small steps and stops as soon as the gold is queued, so the language changes while
    // it is still waiting and not after its row was made.
    for (int look = 0; look < 20 && alarm->pendingPickups.empty(); ++look) world->StepSeconds(0.05);
    ASSERT_EQ(alarm->pendingPickups.size(), 1u) << "the gold waits for a free row";
    ASSERT_EQ(alarm->pendingPickups.front().key, 1);
    ASSERT_TRUE(engine::Localization::SetLanguage("en", false));
    bool shown = false;
    for (int look = 0; look < 40 && !shown; ++look) {
        world->StepSeconds(0.1);
        for (ItemPickupAlarmSlot* row : alarm->ShownSlots())
            if (row->key == 1) {
                shown = true;
                EXPECT_EQ(row->text, "Gold x " + NumberText::Format(25));
            }
    }
    EXPECT_TRUE(shown) << "the gold's row never came";
    // The language is global, so it is set back for whatever runs next.
    engine::Localization::SetLanguage("ko", false);
}

// Four things picked up at once each get a row of their own: no two names are drawn over each other, in either
// corner the list takes.
TEST_F(PropsAndDropsTest, PickUpsShownTogetherNeverDrawTheirNamesOverEachOther) {
    ItemPickupAlarm* alarm = PropScreens::Of(*manager).itemPickupAlarm.get();
    for (const bool panelOpen : {false, true}) {
        SCOPED_TRACE(panelOpen ? "top corner" : "bottom corner");
        alarm->SetBottomUIPosition(panelOpen);
        for (int i = 0; i < ItemPickupAlarm::slotCount; ++i)
            alarm->PickupItem(PickupKind::Contents, 20 + i, "Jelly" + std::to_string(i), {}, 1);
        // One row opens per frame, so this gives each pickup a frame and one to spare; the wait
        // after it lets the rows finish sliding in before they are measured.
        world->Step(ItemPickupAlarm::slotCount + 1);
        world->StepSeconds(0.4);
        const auto rows = alarm->ShownSlots();
        ASSERT_EQ(rows.size(), static_cast<size_t>(ItemPickupAlarm::slotCount));
        std::vector<engine::Rect> names;
        for (ItemPickupAlarmSlot* row : rows) {
            // Corners 0 and 2 are opposite ones, lower left and upper right, so their difference
            // gives the label's width and height in world units.
            const auto corners = row->txt_name->rectTransform()->GetWorldCorners();
            names.emplace_back(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
        }
        // Compares each pair once: with four rows that is 3 + 2 + 1 = 6 pairs.
        for (size_t a = 0; a < names.size(); ++a)
            for (size_t b = a + 1; b < names.size(); ++b)
                EXPECT_FALSE(names[a].Overlaps(names[b]))
                    << rows[a]->text << " at " << names[a].y << " and " << rows[b]->text << " at " << names[b].y;
        // Row 0 stands on the list's line and the later rows stack upwards.
        for (size_t i = 1; i < names.size(); ++i) EXPECT_GT(names[i].y, names[i - 1].y) << rows[i]->text;
        // All rows must be gone before the list is tried in the other corner, or the leftovers
        // would hold places there.
        world->StepSeconds(3);
        ASSERT_TRUE(alarm->ShownSlots().empty());
    }
}

// Follows one row along its timeline: in place after 0.4 s, closing by 2.1 s, half faded at 2.2 s
// and gone at 2.6 s.
TEST_F(PropsAndDropsTest, ARowSlidesAndFadesInAndOutAndItsPlaceIsFreeOnlyOnceItHasFaded) {
    ItemPickupAlarm* alarm = PropScreens::Of(*manager).itemPickupAlarm.get();
    alarm->PickupItem(PickupKind::Contents, 7, "Herb", {}, 1);
    world->Step(1);
    const auto rows = alarm->ShownSlots();
    ASSERT_EQ(rows.size(), 1u);
    ItemPickupAlarmSlot* row = rows[0];
    ASSERT_TRUE(row->tween_startPosition && row->tween_disablePosition);
    const auto* group = row->GetComponent<engine::ui::CanvasGroup>();
    // The slide is read from the object that carries the start tween, while the fade is read from
    // the CanvasGroup on the row itself.
    const auto* content = row->tween_startPosition->GetComponent<engine::ui::RectTransform>();
    ASSERT_TRUE(group && content);
    // Reads the position anew on each call, so the same check serves all phases.
    const auto slid = [&] { return content->anchoredPosition().x; };
    EXPECT_GT(slid(), 0.0f) << "the row starts off to the side";
    EXPECT_LT(group->alpha, 1.0f);

    world->StepSeconds(0.4);
    EXPECT_FLOAT_EQ(slid(), 0.0f) << "slid into its place";
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FALSE(row->isClosing);

    world->StepSeconds(1.7);
    ASSERT_TRUE(row->isClosing) << "two seconds on screen";
    world->StepSeconds(0.1);
    EXPECT_GT(slid(), 0.0f) << "sliding out";
    EXPECT_LT(group->alpha, 1.0f);
    // A closing row keeps its place; freeing it at the start of the fade would let a new row be
    // drawn over it.
    EXPECT_TRUE(alarm->slotInUse[0]) << "the row is still fading";

    world->StepSeconds(0.4);
    EXPECT_FALSE(alarm->slotInUse[0]);
    EXPECT_TRUE(alarm->ShownSlots().empty());
}

TEST_F(PropsAndDropsTest, ATimedObjectGoesAfterTwoSecondsOfRealTime) {
    engine::GameObject* go = world->Create("Flash");
    go->AddComponent<DestroyTimer>();
    // The Ref turns false once the object is destroyed, so it can be tested after that, which the
    // raw pointer cannot.
    engine::Ref<engine::GameObject> ref(go);
    world->StepSeconds(1.9);
    EXPECT_TRUE(ref);
    world->StepSeconds(0.2);
    EXPECT_FALSE(ref);
}

}  // namespace
