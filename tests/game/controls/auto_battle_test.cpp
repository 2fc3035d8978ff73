/*
 * Tests the automatic-play driver in UICameraOff: how often it makes a pass, which skills it may
 * cast, when it walks the player back to the centre, and when it takes control at all. Some tests
 * call a single stage of the driver directly, while others step the world and let the component's
 * own frame update reach it. The switches it reads are shared state outside the fixture, so they
 * are reset before and after each test.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/content_root.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/player/player.hpp"
#include "game/core/skills/skill_slot.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/skills/skill_fixture.hpp"
#include "tests/support/flat_nav_mesh.hpp"

namespace {

using namespace game;

class AutoBattleTest : public skills_test::SkillTest {
protected:
    void SetUp() override {
        // Options, automatic play and the stage outlive a test's world, so a value left by an
        // earlier test would change what the driver does here.
        UIOption::ResetForTests();
        UIPlayerController::ResetForTests();
        StageManager::ResetForTests();
        // Ground for the fight.
        tamer_test::AddFlatNavMesh(world->scene(), {-60, -60, 120, 120});
        std::vector<std::string> problems;
        ASSERT_TRUE(ScriptableSkill::LoadSkills(engine::ContentRoot().string() + "/skills", problems));
        strike = ScriptableSkill::FindByName("PlayerStrike");
        ASSERT_NE(strike, nullptr);
        player = MakeFighter<Player>({0, 0}, "Player", 0.5f, "Tamer");
        // The driver walks the player through this agent, and the walking tests read its path to
        // see whether a walk has begun.
        player->agent = player->gameObject()->AddComponent<NavMeshAgent2D>();
        Player::localPlayer = player;
        off = world->Create("UICameraOff")->AddComponent<UICameraOff>();
        world->Step();
        player->baseAttack = 10;
    }
    void TearDown() override {
        UIPlayerController::ResetForTests();
        UIOption::ResetForTests();
        StageManager::ResetForTests();
    }
    // The strike at every position up to `count`, so that only the driver's positions decide what is cast.
    void GiveSkills(int count) {
        // Fresh slots also drop whatever cooldown the earlier ones had running.
        player->skills.clear();
        for (int i = 0; i < count; ++i) {
            SkillSlot slot(*strike);
            slot.level = 1;
            player->skills.push_back(slot);
        }
    }

    const ScriptableSkill* strike = nullptr;
    Player* player = nullptr;
    UICameraOff* off = nullptr;
};

// At 0.016 s a frame, 13 frames add up to 0.208 s, the first sum above 0.2. The 14th frame finds
// it, makes the pass and sets the timer to zero without adding its own time, so passes fall on
// frames 14, 28 and 42.
TEST_F(AutoBattleTest, OnePassRunsOnTheFrameThatFindsMoreThanAFifthOfASecond) {
    world->SetFrameDelta(0.016);
    off->autoSkillTime = 0;
    int passes = 0;
    for (int frame = 1; frame <= 42; ++frame) {
        const float before = off->autoSkillTime;
        world->Step();
        // The timer grows until a pass clears it, so a drop marks the frame of the pass.
        if (off->autoSkillTime < before) {
            ++passes;
            EXPECT_EQ(frame % 14, 0) << frame;
        }
    }
    EXPECT_EQ(passes, 3);
    // However long the frame, one pass.
    off->autoSkillTime = 0.25f;
    // Neither the surplus of 0.05 s nor the five-second frame is carried over; a remainder would
    // bring further passes on the following frames.
    world->SetFrameDelta(5.0);
    world->Step();
    EXPECT_EQ(off->autoSkillTime, 0.0f);
}

// Positions count from zero: four skills fill 0 to 3 and leave the driver nothing to cast, while a
// fifth sits at position 4 and is cast.
TEST_F(AutoBattleTest, OnlyPositionsFromFourOnAreCastByTheDriver) {
    Monster* monster = MakeMonster({1, 0});
    UIPlayerController::IsSkillAuto = true;
    struct Case {
        int skills;
        bool casts;
    } cases[] = {{4, false}, {5, true}};
    for (const Case& c : cases) {
        GiveSkills(c.skills);
        player->currentSkill = -1;
        player->SetTarget(monster);
        EXPECT_EQ(off->TryAutoSkills(*player), c.casts) << c.skills;
        world->StepSeconds(3);
    }
}

TEST_F(AutoBattleTest, AnIdlePlayerFarFromItsCentreWalksBackOnTheThirdIdleTick) {
    GiveSkills(5);
    struct Case {
        float distance;
        bool walks;
    } cases[] = {{12, true}, {9, false}};
    for (const Case& c : cases) {
        player->transform()->SetPosition({c.distance, 0, 0});
        UIPlayerController::AutoCenter = {0, 0, 0};
        off->idleTickCount = 0;
        // Drops the path begun by the 12-unit case, which would otherwise count as a walk in the
        // 9-unit case.
        player->agent->ResetPath();
        for (int tick = 1; tick <= 3; ++tick) {
            off->AutoBattleStep(*player);
            // A path still being searched for counts as walking too, since the search need not be
            // finished within the tick that asked for it.
            EXPECT_EQ(player->agent->hasPath() || player->agent->pathPending(), c.walks && tick == 3)
                << c.distance << " tick " << tick;
        }
        // Starting the walk clears the count. Near the centre the third tick starts nothing and
        // the count rests at 2, so a player who is then moved far away need not wait again.
        EXPECT_EQ(off->idleTickCount, c.walks ? 0 : 2);
    }
}

TEST_F(AutoBattleTest, WithAutomaticPlayOnThePlayerFindsCastsWalksAndKillsForTwoMinutesWithoutInput) {
    GiveSkills(5);
    UIPlayerController::IsSkillAuto = true;
    UIPlayerController::AutoCenter = {0, 0, 0};
    std::vector<Monster*> monsters;
    // Each spot lies less than 9 units from the centre, so the fight itself gives the player
    // little reason to stray beyond the distance checked at the end.
    const engine::Vector2 spots[] = {{3, 0}, {-4, 2}, {0, 6}, {6, -5}, {-7, -3}, {2, 8}, {-5, 7}, {8, 3}};
    for (engine::Vector2 at : spots) {
        monsters.push_back(MakeMonster(at));
    }
    world->Step();
    // A few blows each: the player's strike takes one point of health.
    for (Monster* m : monsters) m->Health = 5;
    double walked = 0;
    engine::Vector2 last(player->transform()->position());
    // 7200 frames, two minutes at 60 frames a second.
    for (int frame = 0; frame < 120 * 60; ++frame) {
        world->Step();
        const engine::Vector2 here(player->transform()->position());
        // Adds up the path frame by frame, so walking out and back counts in full even if the
        // player ends where it began.
        walked += engine::Vector2::Distance(here, last);
        last = here;
    }
    int dead = 0;
    for (Monster* m : monsters) dead += m->Health <= 0 ? 1 : 0;

    EXPECT_GE(dead, 5);
    EXPECT_GT(walked, 5.0);
    EXPECT_LT(engine::Vector2::Distance(last, {0, 0}), 12.0f);
}

TEST_F(AutoBattleTest, TheDriverTakesTheLocalPlayerOnlyInAutomaticPlayOrAnAutomaticStage) {
    GiveSkills(5);
    struct Case {
        const char* why;
        bool skillAuto;
        StageType stage;
        bool driven;
    } cases[] = {{"free play, automatic play off", false, StageType::field, false},
                 {"free play, automatic play on", true, StageType::field, true},
                 {"automatic stage, automatic play off", false, StageType::trainer, true}};
    for (const Case& c : cases) {
        UIPlayerController::IsSkillAuto = c.skillAuto;
        StageManager::Instance().currentStageType = c.stage;
        off->idleTickCount = 0;
        // Already past the 0.2 s threshold, so the single call below makes a pass at once instead
        // of only adding time.
        off->autoSkillTime = 1;
        off->TickAutoBattle(*player);
        // An idle player without a target counts one idle tick when driven.
        EXPECT_EQ(off->idleTickCount, c.driven ? 1 : 0) << c.why;
    }
}

}  // namespace
