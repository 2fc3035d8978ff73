/*
 * Runs a player actor through world steps and checks what its start-up, its timers and its save
 * calls leave behind. Most tests make the local player, set fields on it, then call world->Step():
 * the first step runs start-up, so whatever start-up should read has to be set before it. Results
 * are read from the player and from shared state such as StageManager, ObserverManager, the
 * mission tables and the local database. Because that state outlives a single player, the tests
 * that loop over cases reset it at the top of each pass and destroy the player at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/data_folder.hpp"
#include "engine/core/clock.hpp"
#include "engine/render/lighting.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/skills/buff.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/core/skills/skill_slot.hpp"
#include "game/data/game_util.hpp"
#include "game/props/scriptable_prop.hpp"
#include "game/shop/scriptable_shop.hpp"
#include "game/skills/definitions/damage_skill.hpp"
#include "tests/game/core/actor_fixture.hpp"
#include "tests/game/missions/mission_test_tables.hpp"

namespace {

using namespace game;

// Records the start-up announcements in the order they arrive.
struct Hud {
    // All five handlers append here, so one comparison checks the wording of the messages and also
    // their order across types.
    std::vector<std::string> seen;
    void Gold(const GoldMessage& m) { seen.push_back("gold " + std::to_string(static_cast<int>(m.total))); }
    void Gem(const GemMessage& m) { seen.push_back("gem " + std::to_string(m.total)); }
    void Health(const PlayerHealthMessage& m) {
        // The casts drop the fraction: a health of 157.5 is recorded as "157".
        seen.push_back("health " + std::to_string(static_cast<int>(m.health)) + "/" +
                       std::to_string(static_cast<int>(m.healthMax)));
    }
    void Level(const PlayerLevelMessage& m) { seen.push_back("level " + std::to_string(m.level)); }
    void Exp(const PlayerExpMessage& m) {
        seen.push_back("exp " + std::to_string(static_cast<int>(m.exp)) + "/" +
                       std::to_string(static_cast<int64_t>(m.needExp)));
    }
    // Only messages sent after this call are recorded, so where a test calls it decides what it
    // sees: before the step to catch start-up, after it to leave start-up out.
    void Listen() {
        auto& hub = ObserverManager::Instance();
        hub.AddObserver<GoldMessage>(ObserverCallback(this, &Hud::Gold));
        hub.AddObserver<GemMessage>(ObserverCallback(this, &Hud::Gem));
        hub.AddObserver<PlayerHealthMessage>(ObserverCallback(this, &Hud::Health));
        hub.AddObserver<PlayerLevelMessage>(ObserverCallback(this, &Hud::Level));
        hub.AddObserver<PlayerExpMessage>(ObserverCallback(this, &Hud::Exp));
    }
};

class PlayerCoreTest : public actors_test::ActorTest {};

TEST_F(PlayerCoreTest, StartUpAnnouncesTheRecordInOrder) {
    Hud hud;
    hud.Listen();
    actors_test::RewardScreensProbe rewardScreens;
    // The one probe serves as both arguments, so everything sent to either lands in the same
    // object.
    RewardScreens::Install(&rewardScreens, &rewardScreens);
    Player* p = MakeLocalPlayer();
    p->gold = 1200;
    p->_bmGem = 30;
    p->_freeGem = 12;
    p->level = 3;
    p->experience = 40;
    // Start-up runs inside this step and announces the values set above; the gem total is the sum
    // of both balances, 30 + 12 = 42.
    world->Step();
    const std::string need = std::to_string(GameUtil::GetNeedExperienceByLevel(3));
    EXPECT_EQ(hud.seen,
              (std::vector<std::string>{"gold 1200", "gem 42", "health 157/157", "level 3", "exp 40/" + need}));
    EXPECT_TRUE(p->successLocalPlayerInitialize());
    EXPECT_DOUBLE_EQ(p->Health, 157.5);
    // A lower bound, as the count need only show that start-up reset the colliders.
    EXPECT_GE(MapCustomColliderController::Instance().resetCount, 1);
    EXPECT_EQ(rewardScreens.dailyOffers, 1);
    // The probe is a local of this test, so the reset has to come before it goes out of scope.
    RewardScreens::ResetForTests();
}

TEST_F(PlayerCoreTest, AnotherPlayerObjectRunsNoLocalStartUp) {
    Hud hud;
    MakeLocalPlayer();
    auto* other = MakeActor<Player>({5, 5}, "Other");
    world->Step();
    // Listening starts after the step, when the local player's own announcements are over.
    // Anything recorded from here on could only come from the direct call below.
    hud.Listen();
    other->OnStartLocalPlayer();
    EXPECT_TRUE(hud.seen.empty());
    EXPECT_FALSE(other->successLocalPlayerInitialize());
}

TEST_F(PlayerCoreTest, EntryFieldFollowsTheMainMission) {
    struct Case {
        const char* what;
        int missionIntKey;  // of the main entry's item; 0 for no main entry
        engine::Vector2 at;
        StageType expectType;
        int expectIndex;
        engine::Vector2 expectAt;
    };
    // Home is the first gate of the shipped gate definitions.
    const engine::Vector2 home = ScriptableProp::gateProp()->GetRespawnPosition(0);
    // The main item's mission key picks the branch: 4 still enters field 1, while 5 and 7 enter
    // stage 0. On the stage, a position off the map, such as {2000, 2000}, is replaced by the
    // gate's respawn point, and one on the map is kept.
    const Case cases[] = {
        // The creation field has no map here: the stage switches and the player stays.
        {"no main mission", 0, {10, 10}, StageType::field, 1, {10, 10}},
        {"early main mission", 4, {10, 10}, StageType::field, 1, {10, 10}},
        {"later mission on the stage map", 5, {10, 10}, StageType::stage, 0, {10, 10}},
        {"later mission off the stage map", 7, {2000, 2000}, StageType::stage, 0, home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        actors_test::ResetGameState();
        // Starting from field means that a case expecting stage passes only if start-up switched
        // it.
        StageManager::Instance().currentStageType = StageType::field;
        // The item is added in every case, even for key 0; what makes it the main entry is the
        // progress slot pushed below, which that case leaves out.
        mission_test::Add(mission_test::Items().killMonsterMissionItemInfos,
                          mission_test::Make<KillMonsterMissionItemInfo>(c.missionIntKey, 900));
        Player* p = MakeLocalPlayer(c.at);
        p->level = 2;
        if (c.missionIntKey > 0) p->progressMissions.push_back({900, 0});
        world->Step();
        EXPECT_EQ(StageManager::Instance().currentStageType, c.expectType);
        EXPECT_EQ(StageManager::Instance().stageIndex, c.expectIndex);
        EXPECT_EQ(engine::Vector2(p->transform()->position()), c.expectAt);
        // Destroyed at once rather than at a later step, so the next case starts without this
        // player.
        engine::Object::DestroyImmediate(p->gameObject());
    }
}

TEST_F(PlayerCoreTest, StartUpRepairsMissionsMissingFromTheTable) {
    mission_test::Add(mission_test::Items().killMonsterMissionItemInfos,
                      mission_test::Make<KillMonsterMissionItemInfo>(6, 31));
    mission_test::Add(mission_test::Items().killMonsterMissionItemInfos,
                      mission_test::Make<KillMonsterMissionItemInfo>(2, 40));
    // Item 32 is put on the main line, but this test adds items only for 31 and 40.
    mission_test::AddMain(1, {31, 32});
    Player* p = MakeLocalPlayer();
    // Slot 0 is the main mission and is repaired rather than dropped: 777 becomes 31. Of the
    // others, 40 is in the table and stays, while 555 and 41 are not and are removed, which leaves
    // two slots.
    p->progressMissions = {{777, 3}, {40, 1}, {555, 0}, {41, 2}};
    world->Step();
    ASSERT_EQ(p->progressMissions.size(), 2u);
    EXPECT_EQ(p->progressMissions[0].IntKey, 31);  // past the line's last item: that item
    EXPECT_EQ(p->progressMissions[1].IntKey, 40);
}

// A save standing on a main-line item the tables no longer hold resumes at the item it led to, found from the keys
// still on the line; it never skips a mission and never moves a save whose item is still there.
TEST_F(PlayerCoreTest, AMainSlotOnARemovedItemResumesAtTheItemItLedTo) {
    // The main line as shipped before its item 19 (between 18 and 3) was taken out: keys rise within a mission.
    const std::vector<std::pair<int32_t, std::vector<int32_t>>> line = {
        {1, {14, 15, 1}}, {2, {16, 2}}, {3, {17, 18, 3, 4}}, {4, {5}}, {5, {25}}};
    // Builds the line afresh for each case: every item is added under its mission's key, then the
    // mission is listed with its items in order. That order matters, since 3 follows 18 in mission
    // 3 although its key is smaller.
    const auto install = [&line] {
        mission_test::Install();
        for (const auto& [mission, items] : line) {
            for (int32_t key : items)
                mission_test::Add(mission_test::Items().killMonsterMissionItemInfos,
                                  mission_test::Make<KillMonsterMissionItemInfo>(mission, key));
            mission_test::AddMain(mission, items);
        }
    };
    struct Case {
        const char* what;
        int32_t saved;
        int32_t resumed;
    };
    // The expected keys agree with finding the largest key on the line below the missing one and
    // taking the item after it. For 19 that is 18, followed by 3; for 6 it is 5, the last of
    // mission 4, followed by 25 in mission 5; for 40 it is 25, which has nothing after it and so
    // is the answer itself.
    const Case cases[] = {
        {"the removed item leads to the next of its mission", 19, 3},
        {"an item still there stays", 18, 18},
        {"a removed item after a mission's last leads to the next mission", 6, 25},
        {"past the line's end, its last item", 40, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        actors_test::ResetGameState();
        install();
        Player* p = MakeLocalPlayer();
        p->level = 30;
        p->progressMissions = {{c.saved, 1}};
        world->Step();
        ASSERT_FALSE(p->progressMissions.empty());
        EXPECT_EQ(p->progressMissions[0].IntKey, c.resumed);
        engine::Object::DestroyImmediate(p->gameObject());
    }
}

// With no main line to repair from, an unknown main item must not stop start-up: the player enters
// the default field and initialization still completes.
TEST_F(PlayerCoreTest, MissingMainMissionWithoutAMainLineEntersTheDefaultField) {
    Player* p = MakeLocalPlayer();
    p->progressMissions = {{777, 3}};
    world->Step();
    EXPECT_EQ(StageManager::Instance().stageIndex, Player::g_CreateFieldIntKey);
    EXPECT_TRUE(p->successLocalPlayerInitialize());
}

TEST_F(PlayerCoreTest, DestroyingTheLocalPlayerClearsIt) {
    Player* p = MakeLocalPlayer();
    world->Step();
    // Shows that the handle was set, so that the final check proves it was cleared and not merely
    // never filled.
    ASSERT_EQ(Player::localPlayer.get(), p);
    engine::Object::Destroy(p->gameObject());
    // Destroy takes effect during a step, so the handle is checked only after this one.
    world->Step();
    EXPECT_FALSE(Player::localPlayer);
}

TEST_F(PlayerCoreTest, NameOverlayIsSetOnceAndShortened) {
    struct Case {
        std::string nickname;
        std::string shown;
    };
    // Length is counted in UTF-16 units. Up to six are shown whole; a longer name keeps at most
    // five, followed by two dots. In "Ab", emoji, "xyz" the first five units are 2 + 2 + 1, ending
    // after x. In "Abcd", emoji, "xyz" the fifth unit would split the emoji, so it is left out and
    // only four remain.
    const Case cases[] = {
        {"Abcdef", "Abcdef"},
        {"Abcdefg", "Abcde.."},
        {"테이머의모험가", "테이머의모.."},
        {"Ab\xF0\x9F\x98\x80xyz", "Ab\xF0\x9F\x98\x80x.."},  // the emoji counts two units and stays whole
        {"Abcd\xF0\x9F\x98\x80xyz", "Abcd.."},
    };
    for (const Case& c : cases) {
        actors_test::ResetGameState();
        BackEndServerManager* link = MakeBackendLink();
        link->MyNickName = c.nickname;
        Player* p = MakeLocalPlayer();
        p->nameOverlay = p->gameObject()->AddComponent<engine::TextRenderer>();
        // Just over a second, which gives the overlay time to receive its text.
        world->StepSeconds(1.1);
        EXPECT_EQ(p->nameOverlay->text, c.shown) << c.nickname;
        EXPECT_EQ(p->nameOverlay->color, engine::Color::FromRGBA32(255, 187, 0, 255));
        // A later change of nickname must not reach an overlay that is already filled.
        link->MyNickName = "Changed";
        world->Step();
        EXPECT_EQ(p->nameOverlay->text, c.shown);
        engine::Object::DestroyImmediate(p->gameObject());
        engine::Object::DestroyImmediate(link->gameObject());
    }
}

TEST_F(PlayerCoreTest, CardSkillsApplyHalfASecondApartOldestFirst) {
    Player* p = MakeLocalPlayer();
    world->Step();
    // ApplySkill is const, so the counter has to be mutable.
    struct CountingSkill : ScriptableSkill {
        mutable int applyCount = 0;
        void ApplySkill(Entity*, int32_t, Entity*) const override { ++applyCount; }
    };
    CountingSkill a, b, c;
    p->cardSkillQueue = {&a, &b, &c};
    std::vector<int> order;
    // 90 frames are 1.5 seconds at 60 a second, enough for three casts with two half-second gaps.
    for (int frame = 0; frame < 90; ++frame) {
        world->Step();
        // The size checks record each skill once, and only after the one before it. Skills applied
        // in the same frame, or b ahead of a, would give a gap of zero and fail below.
        if (a.applyCount == 1 && order.empty()) order.push_back(frame);
        if (b.applyCount == 1 && order.size() == 1) order.push_back(frame);
        if (c.applyCount == 1 && order.size() == 2) order.push_back(frame);
    }
    ASSERT_EQ(order.size(), 3u);
    // The tolerance is slightly more than one frame (about 0.017 s), so gaps of 29 to 31 frames
    // pass.
    EXPECT_NEAR((order[1] - order[0]) / 60.0, 0.5, 0.02);
    EXPECT_NEAR((order[2] - order[1]) / 60.0, 0.5, 0.02);
    // A total of three shows that no skill was applied twice within the run.
    EXPECT_EQ(a.applyCount + b.applyCount + c.applyCount, 3);
}

TEST_F(PlayerCoreTest, KillsAreReportedEverySecondAndTheSeasonPassOnlyWithKills) {
    Player* p = MakeLocalPlayer();
    // The quest and season pass slots must exist before the lookups below; the two quest pointers
    // are then kept and read again after each wait.
    p->TryInitQuestAccept();
    p->AddSeasonPassSlot(SeasonPassType::Daily);
    const QuestSlot* loop = p->GetQuestSlot(ScriptableLoopQuest::intKey_loop_kill);
    const QuestSlot* archive = p->GetQuestSlot(ScriptableArchiveQuest::GetArchiveQuest()->_intKey);
    ASSERT_TRUE(loop && archive);
    world->Step();
    // Slightly over a second, so the once-a-second report comes due within each wait.
    world->StepSeconds(1.05);
    EXPECT_EQ(loop->Progress, 0);
    EXPECT_EQ(archive->Progress, std::min(p->level, ScriptableArchiveQuest::GetArchiveQuest()->Datas[0].GoalAmount))
        << "the level entry follows the level every second, kills or not";
    EXPECT_EQ(p->GetSeasonPassSlot(SeasonPassType::Daily)->Progress, 0);

    // The next report must add all three kills to both the loop quest and the season pass, then
    // empty the counter so they are not counted again.
    p->pendingKillCount = 3;
    world->StepSeconds(1.05);
    EXPECT_EQ(loop->Progress, 3);
    EXPECT_EQ(p->GetSeasonPassSlot(SeasonPassType::Daily)->Progress, 3);
    EXPECT_EQ(p->pendingKillCount, 0);
}

TEST_F(PlayerCoreTest, SaveRequestsGoToTheStoreOrTheIdleScreen) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    auto folder = std::filesystem::temp_directory_path() / ("tamer-actors-save-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // The override has to be in place before Open, so that the database is created in the
    // temporary folder.
    engine::DataFolder::SetOverride(folder);
    ASSERT_TRUE(LocalDatabase::Open());
    Player* p = MakeLocalPlayer();
    // A timed request only notes its level for the idle screen and writes no character. The forced
    // one further down writes at once and sets the noted level back to None.
    p->PlayerLocalSave(SaveTiming::Second_5);
    EXPECT_EQ(UICameraOff::AutoSaveLevel, SaveTiming::Second_5);
    EXPECT_FALSE(LocalDatabase::CharacterExists("Tamer"));
    p->PlayerLocalSave(SaveTiming::Force);
    EXPECT_EQ(UICameraOff::AutoSaveLevel, SaveTiming::None);
    EXPECT_TRUE(LocalDatabase::CharacterExists("Tamer"));
    p->level = 7;
    p->PlayerServerSave();
    // A server save also updates the local row. The query needs no filter, since this fresh
    // database holds a single character.
    EXPECT_EQ(LocalDatabase::ExecuteQuery("SELECT level FROM characters").at(0).at(0), SqlValue(int64_t{7}));
    // The store is reset and the override lifted before the folder beneath them is deleted.
    LocalDatabase::ResetForTests();
    engine::DataFolder::SetOverride({});
    std::filesystem::remove_all(folder);
}

TEST_F(PlayerCoreTest, LightFollowsItsAlpha) {
    Player* p = MakeLocalPlayer();
    // Without a light the getter returns transparent black.
    EXPECT_EQ(p->GetPlayerLightColor(), engine::Color(0, 0, 0, 0));
    p->SetPlayerLightColor({1, 1, 1, 1});  // no light: nothing
    auto* light = p->gameObject()->AddComponent<engine::Light2D>();
    p->playerLight = light;
    // Zero alpha switches the light off whatever its colour; any of the colour's other channels
    // may be set. With alpha 0.5 below it comes on again and the getter returns the colour that
    // was set.
    p->SetPlayerLightColor({1, 0.5f, 0, 0});
    EXPECT_FALSE(light->enabled());
    p->SetPlayerLightColor({1, 0.5f, 0, 0.5f});
    EXPECT_TRUE(light->enabled());
    EXPECT_EQ(p->GetPlayerLightColor(), engine::Color(1, 0.5f, 0, 0.5f));
}

// No step is taken, so these are the values a player holds before its start-up has run.
TEST_F(PlayerCoreTest, ConstructionDefaults) {
    Player* p = MakeLocalPlayer();
    EXPECT_EQ(p->queuedSkillIndex, -1);
    EXPECT_EQ(p->pendingSkillIndex, -1);
    EXPECT_EQ(p->KeepAliveCount, 20);
    EXPECT_TRUE(p->ItemNotiOnOff);
    EXPECT_TRUE(p->PlayerChatOn);
    EXPECT_FLOAT_EQ(p->costumeSpeedRate, 1);
    EXPECT_EQ(p->lastPvpPlayTime.time_since_epoch().count(), 0);
    EXPECT_EQ(p->battleModeType, BattleModeType::AllSkill);
    EXPECT_TRUE(p->damageEffectController);
    EXPECT_TRUE(p->autoSelectTarget);
    EXPECT_EQ(p->lookDirection, engine::Vector2::left());
    EXPECT_TRUE(p->IsLocalPlayer());
}

TEST_F(PlayerCoreTest, PropAttackPlaysTheCostumesAttackRow) {
    Player* p = MakeLocalPlayer();
    world->Step();
    // Half a second is far longer than one update, so the timer cannot simply run out between the
    // two calls below.
    p->propAttackTimer = 0.5f;
    EXPECT_TRUE(p->UpdatePropAttackAnimation());
    // The first call raises this trigger and nothing here clears it. The second call therefore
    // finds it set, returns false and drops the remaining time to zero.
    EXPECT_TRUE(p->attackAnimationTrigger);
    EXPECT_LT(p->propAttackTimer, 0.5f);
    // A cast that starts cuts the prop attack.
    EXPECT_FALSE(p->UpdatePropAttackAnimation());
    EXPECT_EQ(p->propAttackTimer, 0);
}

}  // namespace
