/*
 * Drives the race and PvP screens with opponent lists made in the test and no account joined.
 * Fixture tests open a popup or start a race on the stage, step the world and read back texts,
 * scales and active flags. Plain tests between them cover what the screens are built from: floor
 * and rank colours, turning scores into damage, cutting names and choosing the ranking rows. The
 * tests at the end measure where controls lie on the screen, which needs an updated layout first,
 * and which picture the reward rows show.
 */
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/text/format.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/camera/camera_mmo2d.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/dungeons/race/race_ranking.hpp"
#include "game/dungeons/ui/dungeon_screens.hpp"
#include "game/dungeons/ui/ui_matching_popups.hpp"
#include "game/dungeons/ui/ui_race_pvp_popups.hpp"
#include "game/stage/ui/ui_minimap_controller.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/tween/property_tweens.hpp"
#include "tests/game/dungeons/dungeon_fixture.hpp"

using namespace game;

namespace {

class RaceAndPvpScreensTest : public dungeon_test::DungeonTest {
protected:
    // Above the race's gate of 10, so that a test has to lower the level to be refused for it.
    RaceAndPvpScreensTest() { player->level = 30; }
    UIDamageRaceDungeonPopup* racePopup() { return DungeonScreens::Get().damageRaceDungeonPopup.get(); }
    UIPvpDungeonPopup* pvpPopup() { return DungeonScreens::Get().pvpDungeonPopup.get(); }
    UIDungeonMatchingPopup* matching() { return DungeonScreens::Get().dungeonMatchingPopup.get(); }
    UIPvpMatchingPopup* versus() { return DungeonScreens::Get().pvpMatchingPopup.get(); }
    // Reads a text by row number and child path. Nothing is checked on the way, so both the row
    // and the path have to exist.
    static std::string RowText(engine::Transform* content, int i, const char* part) {
        return content->GetChild(i)->Find(part)->gameObject()->GetComponent<engine::ui::Text>()->text();
    }
    // Ranks are given by position, 1 for the first row, and nothing is sorted, so callers list the
    // rows from the highest score down.
    static std::vector<RaceOpponentInfo> Racers(std::vector<std::pair<std::string, int64_t>> rows) {
        std::vector<RaceOpponentInfo> out;
        for (size_t i = 0; i < rows.size(); ++i)
            out.push_back({"", rows[i].first, static_cast<int32_t>(i) + 1, rows[i].second});
        return out;
    }
};

// A rank above 0 wins over the percentage: 3 with 50 shows third place. At rank 0 the percentage
// is shown as a top band, with halves rounded to the even number, so 2.5 becomes 2 and 3.5 becomes
// 4.
TEST_F(RaceAndPvpScreensTest, RaceRewardRowsShowPlacesAndRoundedBands) {
    struct Case {
        int32_t rank;
        float percent;
        const char* shown;
    } cases[] = {{0, 10, "상위 10%"}, {3, 50, "3 등"}, {0, 2.5f, "상위 2%"}, {0, 3.5f, "상위 4%"}};
    for (const Case& c : cases) {
        DungeonDamageRaceRewardInfo info;
        info.rank = c.rank;
        info.percent = c.percent;
        info.reward = 7;
        // One slot is filled again for each case, so a text left over from the case before would
        // show as a mismatch.
        racePopup()->originalSlot->Initialize(info);
        EXPECT_EQ(racePopup()->originalSlot->txt_rank->text(), c.shown);
        EXPECT_EQ(racePopup()->originalSlot->txt_reward->text(), "X 7");
    }
}

TEST_F(RaceAndPvpScreensTest, EntryPopupsListTheTablesRewardsOnceAndTodaysEntries) {
    // The expected rows and limits are taken from the tables themselves, so changed rewards or
    // limits do not break the test.
    const ScriptableDungeonDamageRace* race = ScriptableDungeonDamageRace::Instance();
    const ScriptableDungeonPvp* pvp = ScriptableDungeonPvp::Instance();
    ASSERT_TRUE(race && pvp);
    racePopup()->Open();
    ASSERT_EQ(racePopup()->content->childCount(), static_cast<int>(race->rankRewardInfos.size()));
    EXPECT_EQ(RowText(racePopup()->content.get(), 0, "txt_reward"),
              engine::Format("X {0}", race->rankRewardInfos[0].reward));
    EXPECT_EQ(racePopup()->txt_enterCount->text(),
              engine::Format(Text("UIConst_DungeonPopup_EnterLeft"), race->enterCount, race->enterCount));
    // One play uses up one entry; the popup shows one less left at its next opening.
    player->DungeonPlayCountAdd(Player::damageRaceDungeonIndex, 0);
    engine::GameObject* firstRow = racePopup()->content->GetChild(0)->gameObject();
    racePopup()->Close();
    racePopup()->Open();
    // The object itself is compared, because rows built anew would carry the same texts.
    EXPECT_EQ(racePopup()->content->GetChild(0)->gameObject(), firstRow) << "rows are built once";
    EXPECT_EQ(racePopup()->txt_enterCount->text(),
              engine::Format(Text("UIConst_DungeonPopup_EnterLeft"), race->enterCount - 1, race->enterCount));

    pvpPopup()->Open();
    ASSERT_EQ(pvpPopup()->content->childCount(), static_cast<int>(pvp->rankRewardInfos.size()));
    EXPECT_EQ(RowText(pvpPopup()->content.get(), 1, "txt_rank"),
              engine::Format("{0} 등", pvp->rankRewardInfos[1].rank));
    EXPECT_TRUE(pvpPopup()->obj_enterButton->activeSelf());
    EXPECT_FALSE(pvpPopup()->obj_disableButton->activeSelf());
    // Closing goes through the popup's own button.
    Tap(Find(pvpPopup(), "panel/frame/btn_close"));
    EXPECT_FALSE(pvpPopup()->IsShow());
}

TEST_F(RaceAndPvpScreensTest, APvpTableWithoutADailyLimitShowsTheDisabledButton) {
    auto* pvp = const_cast<ScriptableDungeonPvp*>(ScriptableDungeonPvp::Instance());
    ASSERT_NE(pvp, nullptr);
    // The limit is changed before the popup opens. With 0 the disabled button takes the place of
    // the enter button, the opposite of what the test above sees with the table's own limit.
    pvp->enterCount = 0;
    pvpPopup()->Open();
    EXPECT_FALSE(pvpPopup()->obj_enterButton->activeSelf());
    EXPECT_TRUE(pvpPopup()->obj_disableButton->activeSelf());
}

TEST_F(RaceAndPvpScreensTest, ARefusedEntryLeavesThePopupOpenWithTheRefusal) {
    player->level = 5;
    racePopup()->Open();
    // A refusal neither closes this popup nor opens the matching one, so the player can try again
    // from the same place.
    Tap(Find(racePopup(), "panel/frame/btn_enter"));
    EXPECT_TRUE(racePopup()->IsShow());
    EXPECT_EQ(messages().back(), engine::Format(Text("UIConst_Dungeon_2"), 10));
    EXPECT_FALSE(matching()->IsShow());
}

// The popup may reveal the names in any order, so they are compared after sorting. The list handed
// on must keep the order it came in, which is the order of rank.
TEST_F(RaceAndPvpScreensTest, TheRaceMatchingRevealsEveryNameOnceThenHandsOnTheListInItsOrder) {
    const std::vector<RaceOpponentInfo> users = Racers(
        {{"a", 900}, {"b", 800}, {"c", 700}, {"d", 600}, {"e", 500}, {"f", 400}, {"g", 300}, {"h", 200}, {"i", 1}});
    std::vector<std::string> handed;
    int calls = 0;
    // The callback writes to locals of this test, so the matching has to end before the test
    // returns. An ASSERT inside it leaves the lambda, not the test.
    matching()->Open(&users, [&](const std::vector<RaceOpponentInfo>* got) {
        ++calls;
        ASSERT_NE(got, nullptr);
        for (const RaceOpponentInfo& u : *got) handed.push_back(u.nickName);
    });
    ASSERT_TRUE(matching()->IsShow());
    EXPECT_EQ(matching()->progress_txt->text(), "0 / 9");
    // A copy is sorted, which leaves the popup's own reveal order as it is.
    std::vector<std::string> revealOrder = matching()->nicknames;
    std::sort(revealOrder.begin(), revealOrder.end());
    EXPECT_EQ(revealOrder, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h", "i"}));
    double waited = 0;
    // The limit of 20 seconds stops the loop if the popup never closes.
    while (matching()->IsShow() && waited < 20) {
        world->StepSeconds(0.05);
        waited += 0.05;
    }
    EXPECT_FALSE(matching()->IsShow());
    // Nine reveals and the full count each after a random wait; the end follows on the next frame.
    EXPECT_GE(waited, 10 * UIDungeonMatchingPopup::minShowInterval - 0.05);
    // Each of the ten waits can run over by up to one step of 0.05, half a second in all, and the
    // end takes another frame; the extra second covers both.
    EXPECT_LE(waited, 10 * UIDungeonMatchingPopup::maxShowInterval + 1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(handed, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h", "i"}));
    for (int i = 0; i < matching()->content->childCount(); ++i)
        EXPECT_TRUE(matching()->content->GetChild(i)->gameObject()->activeSelf()) << i;
}

// With no opponents there is nothing to reveal, and the callback runs before Open returns.
// Whatever a callback uses must therefore be ready before the call.
TEST_F(RaceAndPvpScreensTest, AnEmptyRaceMatchingEndsWithinTheCall) {
    int calls = 0;
    matching()->Open(nullptr, [&](const std::vector<RaceOpponentInfo>* got) {
        ++calls;
        EXPECT_EQ(got, nullptr);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(matching()->IsShow());
}

// The name carries a tag: the screen must show it escaped, while the callback gets it unchanged.
TEST_F(RaceAndPvpScreensTest, TheVersusScreenHandsTheOpponentOnOnceAtItsCloseTime) {
    PvpOpponentInfo rival;
    rival.nickName = "Rival<b>";
    rival.rank = 4;
    int calls = 0;
    // With a close time of 1 second, 0.8 is still inside and 0.8 + 0.3 = 1.1 is past it. The
    // further second shows that the callback does not run again.
    versus()->popupCloseTime = 1.0f;
    versus()->Open(rival, 2, [&](const PvpOpponentInfo& got) {
        ++calls;
        EXPECT_EQ(got.nickName, "Rival<b>");
    });
    const std::string place = Text("UIConst_PvpMatching_01");
    EXPECT_EQ(versus()->txt_playerNames[1]->text(),
              "<color=#F15F5F>" + engine::Format(place, 4) + "</color>. " + engine::EscapeRichText("Rival<b>"));
    EXPECT_TRUE(versus()->obj_startLine->activeSelf());
    EXPECT_FALSE(versus()->obj_contents->activeSelf());
    world->StepSeconds(0.8);
    EXPECT_EQ(versus()->animationState, UIPvpMatchingPopup::AnimationState::startIdle);
    EXPECT_TRUE(versus()->obj_contents->activeSelf());
    EXPECT_GT(versus()->animation_bg->sizeDelta().x, 0);
    EXPECT_EQ(calls, 0);
    world->StepSeconds(0.3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(versus()->IsShow());
    world->StepSeconds(1);
    EXPECT_EQ(calls, 1);

    versus()->popupCloseTime = 0;
    versus()->Open(rival, 2, [&](const PvpOpponentInfo&) { ++calls; });
    world->Step();
    EXPECT_EQ(calls, 2) << "a close time of 0 hands over on the first frame";
}

// Six colours repeat, with the next floor's colour behind the current one: floor 5 shows colour 5
// over colour 0, and floor 13 shows 13 - 12 = 1 over 2.
TEST(DamageRaceColours, FloorsCycleAndRanksBeyondThreeAreDark) {
    using S = UIStageStatus_damageRace;
    const auto& floors = S::floorHealthColors();
    struct Case {
        int32_t floor;
        size_t front, behind;
    } cases[] = {{0, 0, 1}, {4, 4, 5}, {5, 5, 0}, {6, 0, 1}, {13, 1, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(S::GetFloorCurrentHealthColor(c.floor), floors[c.front]) << c.floor;
        EXPECT_EQ(S::GetFloorNextHealthColor(c.floor), floors[c.behind]) << c.floor;
    }
    EXPECT_EQ(floors[1], engine::Color(200 / 255.0f, 100 / 255.0f, 0, 1));
    // Ranks outside 1 to 3 share the fourth colour. 0 and negative ranks are among them, so a rank
    // must not be turned into an index unchecked.
    for (int32_t rank : {4, 10, 0, -3}) EXPECT_EQ(S::GetRankColor(rank), S::rankColors()[3]) << rank;
    EXPECT_EQ(S::GetRankColor(1), S::rankColors()[0]);
    EXPECT_EQ(S::rankColors()[2], engine::Color::FromRGBA32(118, 92, 68, 255));
}

// The thousands of a score are cleared floors and the rest is the per-mille of the next one. Each
// floor takes five times the damage of the one before, so 1500 is the 5 of the first floor plus
// half of the second's 25.
TEST(DamageRaceRanking, ScoresTurnBackIntoTheDamageTheyStandFor) {
    EXPECT_DOUBLE_EQ(RaceRankEntry::ScoreToDamage(1000), 5);
    EXPECT_DOUBLE_EQ(RaceRankEntry::ScoreToDamage(1500), 5 + 12.5);
    // The per-mille is a single-precision number, so the expected value is built from 0.992f as
    // well; it comes to about 30 + 124 = 154.
    EXPECT_DOUBLE_EQ(RaceRankEntry::ScoreToDamage(2992), 30 + static_cast<double>(0.992f) * 125);
    // Back to the score, up to the single-precision rounding of the per-mille.
    for (int64_t score : {0, 800, 1000, 1500, 2992, 3550, 5300}) {
        // GetDamageRaceScore fills these in. The floor must come out as the thousands of the
        // score, 2 for 2992.
        int32_t floor = 0;
        double rest = 0, health = 0;
        const int64_t back = StageManager::GetDamageRaceScore(RaceRankEntry::ScoreToDamage(score), floor, rest, health);
        EXPECT_NEAR(static_cast<double>(back), static_cast<double>(score), 1) << score;
        EXPECT_EQ(floor, RaceRankEntry::GetScoreFloor(score));
    }
    // 1500 stands for 17.5 damage. The replay grows evenly over 57 seconds, so at 28.5 it holds
    // half of that, 8.75; a time below 0 gives no damage.
    RaceRankEntry e({"", "opponent", 1, 1500});
    e.UpdateCurrentDamage(-1);
    EXPECT_EQ(e.CurrentDamage, 0);
    e.UpdateCurrentDamage(28.5f);
    EXPECT_DOUBLE_EQ(e.CurrentDamage, e.finalDamage * 28.5 / 57);
    // Even growth would give only 56 / 57 of the damage here. The jump makes the final score
    // exact, in keeping with the live ranking below, where opponents stand at 0 for the first six
    // seconds and hold their recorded scores by 62.
    e.UpdateCurrentDamage(56);
    EXPECT_EQ(e.CurrentDamage, e.finalDamage) << "the replay jumps to the final damage at 56 s";
}

// Six characters fit whole; from seven on, the first five are kept and two dots added. Length is
// counted in UTF-16 units, not bytes: a Korean syllable counts one and the emoji two, so a, b, the
// emoji and d make up the five.
TEST(DamageRaceRanking, NamesAreCutAtSevenCharacters) {
    EXPECT_EQ(RaceDisplayName("abcdef"), "abcdef");
    EXPECT_EQ(RaceDisplayName("abcdefg"), "abcde..");
    EXPECT_EQ(RaceDisplayName("가나다라마바사"), "가나다라마..");
    EXPECT_EQ(RaceDisplayName("ab😀defgh"), "ab😀d..") << "a pair is kept whole";
}

// The place is one more than the number of opponents whose damage is at least the player's.
// Against 50, 30 and 10, a damage of 30 finds two such opponents and gives 3; with no opponents
// the place is 1.
TEST(DamageRaceRanking, TheLocalPlayerSitsBelowEveryOpponentItDoesNotPass) {
    std::vector<RaceRankEntry> sorted;
    for (double d : {50.0, 30.0, 10.0}) {
        sorted.emplace_back(RaceOpponentInfo{"", "x", 0, 0});
        sorted.back().CurrentDamage = d;
    }
    EXPECT_EQ(RaceLocalRank(sorted, 60), 1);
    EXPECT_EQ(RaceLocalRank(sorted, 30), 3) << "a tie places the local player below";
    EXPECT_EQ(RaceLocalRank(sorted, 0), 4);
    EXPECT_EQ(RaceLocalRank({}, 0), 1);
    using K = RaceRankRow::Kind;
    // The local player's place is r, and count is the number of opponents. The player takes the
    // first row at place 1 and otherwise stands between neighbours. In last place of ten the two
    // opponents above are shown, 8 and 9, so no row is wasted; a row stays empty only when the
    // opponents run out.
    struct Case {
        int32_t r, count;
        std::array<std::pair<K, int32_t>, 3> rows;  // kind and shown rank
    } cases[] = {
        {1, 9, {{{K::local, 1}, {K::opponent, 2}, {K::opponent, 3}}}},
        {1, 1, {{{K::local, 1}, {K::opponent, 2}, {K::empty, 0}}}},
        {1, 0, {{{K::local, 1}, {K::empty, 0}, {K::empty, 0}}}},
        {5, 9, {{{K::opponent, 4}, {K::local, 5}, {K::opponent, 6}}}},
        {10, 9, {{{K::opponent, 8}, {K::opponent, 9}, {K::local, 10}}}},
        {2, 1, {{{K::opponent, 1}, {K::local, 2}, {K::empty, 0}}}},
    };
    for (const Case& c : cases) {
        const auto rows = RaceRankRows(c.r, c.count);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(rows[i].kind, c.rows[i].first) << c.r << "/" << c.count << " row " << i;
            // An empty row has no rank to show, so the 0 in the table is not compared.
            if (rows[i].kind != K::empty) {
                EXPECT_EQ(rows[i].rank, c.rows[i].second) << c.r << "/" << c.count;
            }
        }
    }
    // The entry is a zero-based position in the opponents' list: the opponent at place 8 is entry
    // 7.
    EXPECT_EQ(RaceRankRows(10, 9)[0].entry, 7);
    EXPECT_EQ(RaceRankRows(10, 9)[1].entry, 8);
}

TEST_F(RaceAndPvpScreensTest, TheRaceBarShowsFloorsTimeAndTheLiveRankingAroundThePlayer) {
    MakeBackendLink()->MyNickName = "Me";
    const std::vector<RaceOpponentInfo> field = Racers({{"Top", 1500}, {"Low", 1000}});
    ASSERT_TRUE(stage().StartDamageRaceDungeon(&field));
    UIStageStatus_damageRace* bar = raceBar();
    ASSERT_TRUE(bar->IsOpen());
    EXPECT_EQ(bar->txt_floor->text(), "");
    EXPECT_EQ(bar->img_currentHealth->color, UIStageStatus_damageRace::floorHealthColors()[0]);
    EXPECT_FLOAT_EQ(bar->trans_timeBar->localScale().x, 1) << "over 60 s left";
    // Floor 0 holds 5 damage. After 4 a fifth of the bar is left, and 1 more clears the floor.
    stage().AddDamageRaceMonsterDamage(4);
    EXPECT_FLOAT_EQ(bar->trans_healthBar->localScale().x, 0.2f);
    stage().AddDamageRaceMonsterDamage(1);
    EXPECT_EQ(bar->txt_floor->text(), "X 1");
    EXPECT_FALSE(bar->tweenFloor->IsPlaying()) << "floor 1 plays no tween";
    // These 25 clear floor 1 in one hit and bring the total to 30, which is exactly two floors and
    // a score of 2000.
    stage().AddDamageRaceMonsterDamage(25);
    EXPECT_EQ(bar->txt_floor->text(), "X 2");
    EXPECT_TRUE(bar->tweenFloor->IsPlaying());

    // In the first six seconds every opponent stands at 0: the player, who has dealt damage, is first.
    UIStageStatus_damageRaceRank* ranking = bar->damageRaceRank.get();
    world->StepSeconds(1.1);
    EXPECT_EQ(ranking->slots[0]->txt_name->text(), "Me");
    EXPECT_EQ(ranking->slots[0]->txt_rank->text(), "1");
    EXPECT_EQ(ranking->slots[0]->txt_score->text(), NumberText::Format(2000));
    EXPECT_EQ(ranking->slots[1]->txt_score->text(), NumberText::Format(0));
    // By 62 s the opponents hold their recorded scores; the player's 2000 leads 1500 and 1000.
    world->StepSeconds(61);
    EXPECT_EQ(ranking->slots[1]->txt_name->text(), "Top");
    EXPECT_EQ(ranking->slots[1]->txt_score->text(), NumberText::Format(1500));
    EXPECT_EQ(ranking->slots[2]->txt_score->text(), NumberText::Format(1000));
    EXPECT_FLOAT_EQ(ranking->slots[2]->trans_health->localScale().x, 1) << "a full bar of floor 1";
    // The bar stays full until 60 seconds are left and then shrinks, so a scale under 0.05 means
    // that less than 3 seconds remain.
    EXPECT_LT(bar->trans_timeBar->localScale().x, 0.05f);
    world->StepSeconds(1.5);
    EXPECT_FALSE(bar->IsOpen()) << "the race is over";
}

TEST_F(RaceAndPvpScreensTest, TheRaceExitWaitsFiveSecondsThenAsksAndEnds) {
    MakeBackendLink();
    // A null list starts the race without opponents, which is enough for the exit button.
    ASSERT_TRUE(stage().StartDamageRaceDungeon(nullptr));
    engine::GameObject* exit = Find(raceBar(), "frame/btn_exit");
    world->StepSeconds(2);
    // The remaining wait is read from the bar instead of being worked out from the steps. The
    // message shows it cut to whole seconds.
    const double wait = std::chrono::duration<double>(raceBar()->exitEnableTime - engine::Clock::UtcNow()).count();
    ASSERT_GT(wait, 0);
    Tap(exit);
    EXPECT_EQ(messages().back(), engine::Format(Text("UIConst_Dungeon_18"), static_cast<int>(wait)));
    EXPECT_FALSE(HudScreens::Of(*manager).alarmPopup->panel->activeSelf());
    // A tenth of a second over the wait gets past the limit. The tap then only opens the question,
    // and the race ends at the confirmation.
    world->StepSeconds(wait + 0.1);
    Tap(exit);
    ASSERT_TRUE(HudScreens::Of(*manager).alarmPopup->panel->activeSelf());
    EXPECT_EQ(stage().currentStageType, StageType::damage_race) << "only asked";
    HudScreens::Of(*manager).alarmPopup->OnClickConfirm();
    EXPECT_EQ(stage().currentStageType, StageType::stage);
    EXPECT_FALSE(raceBar()->IsOpen());
    EXPECT_TRUE(result()->IsOpen());
}

// The bar is switched on without a match and Update is called by hand, so no game time passes and
// 1 second left reads as exactly 1. Part seconds are cut off, 24.5 to 24 and 0.9 to 0, and an end
// time in the past shows 0.
TEST_F(RaceAndPvpScreensTest, ThePvpCountdownNeverGoesBelowZero) {
    UIStageStatus_pvp* bar = pvpBar();
    const auto now = engine::Clock::UtcNow();
    struct Case {
        double left;
        const char* shown;
    } cases[] = {{24.5, "24"}, {0.9, "0"}, {-3, "0"}, {1, "1"}};
    bar->gameObject()->SetActive(true);
    for (const Case& c : cases) {
        bar->endTime = now + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                 std::chrono::duration<double>(c.left));
        bar->Update();
        EXPECT_EQ(bar->txt_time->text(), c.shown) << c.left;
    }
}

// The corners of a control on the screen: lower left, then upper right.
std::pair<engine::Vector2, engine::Vector2> ScreenBox(engine::GameObject* go) {
    // The corners are up to date only after ForceUpdateCanvases, which the callers run once the
    // control is switched on. The control must have a RectTransform.
    const auto corners = go->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    return {engine::Vector2(corners[0]), engine::Vector2(corners[2])};
}

// The ranking's numbers count floors, not the damage the strip at the bottom adds up: 279 damage clears floors of 5,
// 25 and 125 and stands 124 into the 625 of the fourth, which the row reads as 3198, under a caption that says so.
TEST_F(RaceAndPvpScreensTest, TheRaceRankingSaysItsNumbersCountFloorsOverItsRows) {
    MakeBackendLink()->MyNickName = "Me";
    const std::vector<RaceOpponentInfo> field = Racers({{"Top", 1500}, {"Low", 1000}});
    ASSERT_TRUE(stage().StartDamageRaceDungeon(&field));
    UIStageStatus_damageRace* bar = raceBar();
    ASSERT_TRUE(bar->IsOpen());
    stage().AddDamageRaceMonsterDamage(279);
    UIStageStatus_damageRaceRank* ranking = bar->damageRaceRank.get();
    // The ranking is read after a step, so that it has taken in the damage. 124 / 625 = 0.1984
    // gives 198 on top of the 3000 for three cleared floors.
    world->StepSeconds(1.1);
    ASSERT_EQ(ranking->slots[0]->txt_name->text(), "Me");
    EXPECT_EQ(ranking->slots[0]->txt_score->text(), NumberText::Format(3198));

    engine::Transform* caption = ranking->transform()->Find("scoreCaption/txt_scoreCaption");
    ASSERT_TRUE(caption) << "nothing says what the ranking's numbers count";
    ASSERT_TRUE(caption->gameObject()->activeInHierarchy());
    EXPECT_EQ(caption->GetComponent<engine::ui::Text>()->text(),
              GameUtil::GetLocalizedText("UIConst_DamageRace_ScoreCaption"));
    uiSystem->ForceUpdateCanvases();
    const auto [captionLow, captionHigh] = ScreenBox(caption->gameObject());
    const auto [rowLow, rowHigh] = ScreenBox(ranking->slots[0]->gameObject());
    // Screen y grows upwards, so the caption is above the row when its lower edge is no lower than
    // the row's upper edge. Its left edge may lie at most 16 to the right of the row's.
    EXPECT_GE(captionLow.y, rowHigh.y) << "the caption lies on the first row";
    EXPECT_LE(captionLow.x, rowLow.x + 16) << "the caption starts where the rows do";
}

TEST_F(RaceAndPvpScreensTest, TheDuelBarLiesClearOfTheMinimapSoTheOpponentsSideShowsWhole) {
    UIMinimapController* minimap = UIMinimapController::Create(canvas->transform());
    UIStageStatus_pvp* bar = pvpBar();
    ASSERT_TRUE(minimap && bar);
    bar->gameObject()->SetActive(true);
    uiSystem->ForceUpdateCanvases();
    const auto map = ScreenBox(minimap->gameObject());
    const auto duel = ScreenBox(bar->gameObject());
    // Two boxes are apart as soon as one axis separates them, so one true comparison out of the
    // four is enough. Edges that just touch count as apart.
    const bool apart = duel.second.x <= map.first.x || map.second.x <= duel.first.x || duel.second.y <= map.first.y ||
                       map.second.y <= duel.first.y;
    EXPECT_TRUE(apart) << "the duel bar spans (" << duel.first.x << ", " << duel.first.y << ") to (" << duel.second.x
                       << ", " << duel.second.y << "), the minimap (" << map.first.x << ", " << map.first.y << ") to ("
                       << map.second.x << ", " << map.second.y << ")";
}

TEST_F(RaceAndPvpScreensTest, TheDuelBarLiesClearOfTheFightTheViewDrawsAboveTheBottomView) {
    UIStageStatus_pvp* bar = pvpBar();
    ASSERT_TRUE(bar);
    bar->gameObject()->SetActive(true);
    uiSystem->ForceUpdateCanvases();
    const auto screen = ScreenBox(canvas->gameObject());
    const auto duel = ScreenBox(bar->gameObject());
    // In the duel the view follows the player with the bottom view's offset: the duellists, their summons and their
    // names stand within about three units above and below that point.
    const engine::Vector2 half = CameraMMO2D::DefaultHalfExtents;
    // The view is 2 x half.y world units tall, which gives the screen units per world unit. The
    // player stands off the screen's middle by the offset turned round, so a negative offset lifts
    // the fight. With made-up numbers, a screen 1000 tall, half.y 5 and an offset of -2 give 100
    // per unit, the fight at 500 + 200 = 700 and a band from 400 to 1000.
    const float perUnit = (screen.second.y - screen.first.y) / (2 * half.y);
    const float fight = (screen.first.y + screen.second.y) / 2 - CameraMMO2D::CoveredViewOffset.y * perUnit;
    const float low = fight - 3 * perUnit, high = fight + 3 * perUnit;
    // Only heights are compared, so the bar has to lie wholly below or wholly above the band,
    // wherever it stands from left to right.
    EXPECT_TRUE(duel.second.y <= low || duel.first.y >= high)
        << "the duel bar spans " << duel.first.y << " to " << duel.second.y << ", the fight " << low << " to " << high;
}

TEST_F(RaceAndPvpScreensTest, EveryRankRewardRowShowsTheRubyItPays) {
    const ContentInfo* ruby = ScriptableContents::GetContentInfo(ScriptableContents::RubyIndex);
    ASSERT_TRUE(ruby && ruby->image);
    pvpPopup()->Open();
    // Both popups stay open during the loop, because a row counts as active in the hierarchy only
    // while everything above it is active.
    racePopup()->Open();
    for (engine::Transform* content : {pvpPopup()->content.get(), racePopup()->content.get()}) {
        // Without this check an empty list would pass, as the loop would have no row to look at.
        ASSERT_GT(content->childCount(), 0);
        for (int i = 0; i < content->childCount(); ++i) {
            engine::Transform* icon = content->GetChild(i)->Find("img_reward");
            ASSERT_TRUE(icon && icon->gameObject()->activeInHierarchy()) << "row " << i;
            const engine::Sprite* shown = icon->gameObject()->GetComponent<engine::ui::Image>()->sprite();
            // Sprites are compared by address, which relies on LoadSprite giving the same object
            // for the same reference.
            EXPECT_TRUE(shown && shown == engine::LoadSprite(ruby->image.reference)) << "row " << i;
        }
    }
}

}  // namespace
