/*
 * Drives the ranking popup, the post box, the level rewards, the user info panel and the PvP and
 * damage race matchmaking of joined game clients against one shared service. ServerTableUtil calls
 * and the fixture's link take no client argument: they act for the client in use, which Join or
 * Use selects, so a test with several clients must switch before it uploads or reads. Results are
 * checked twice where it matters, in the UI objects and in the data behind them. Refresh limits
 * hang on stored times, so tests move the wall clock or clear lastRefreshTime when they want the
 * service asked again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "engine/core/clock.hpp"
#include "engine/text/format.hpp"
#include "game/social/account_character_index.hpp"
#include "protocol/typed_value.hpp"
#include "tests/game/social/social_fixture.hpp"
#include "tests/support/pvp_score.hpp"

namespace {

using namespace game;
using nlohmann::json;
using social_test::GameClient;
using social_test::SocialTest;

class RankingAndPostTest : public SocialTest {};

TEST_F(RankingAndPostTest, RankingPopupShowsTheTopListAndTheOwnRankAfterAScoreUpload) {
    GameClient& alpha = Join("Alpha");
    GameClient& beta = Join("Beta");
    // The switch decides whose score is written. Without it both uploads would go to one account,
    // and the list of two further down could not come about.
    Use(alpha);
    ServerTableUtil::UpdateRankingScore("account_overall_ranking", 35042, false);
    Use(beta);
    ServerTableUtil::UpdateRankingScore("account_overall_ranking", 12345, false);

    beta.ranking->OpenStageRanking();
    ASSERT_TRUE(Shown(beta.ranking->RankPanel));
    EXPECT_EQ(beta.ranking->RankingNameText->text(), "성장 랭킹 정보");
    ASSERT_EQ(beta.ranking->CacheRankList.size(), 2u);
    EXPECT_EQ(beta.ranking->CacheRankList[0].nickName, "Alpha");
    UIRankingSlot* mine = beta.ranking->MyRankingSlot.get();
    EXPECT_EQ(mine->NickNameText->text(), "Beta");
    EXPECT_EQ(mine->RankText->text(), "2");
    // 12345 is shown in thousands and cut off, not rounded: 12345 / 1000 gives 12. Being below
    // Alpha's 35042, it also puts Beta second.
    EXPECT_EQ(mine->ScoreText->text(), "12");

    ui->ForceUpdateCanvases();
    UIRankingSlot* first = nullptr;
    // The top row is found by its index and by being active rather than by its place among the
    // views, so a hidden or reused view cannot be mistaken for it.
    for (engine::GameObject* v : beta.ranking->rankScroll.rowViews())
        if (auto* s = v->GetComponent<UIRankingSlot>(); s && v->activeSelf() && s->index == 0) first = s;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->NickNameText->text(), "Alpha");
    EXPECT_EQ(first->ScoreText->text(), "35");
    EXPECT_TRUE(first->RankIcon->gameObject()->activeSelf());
    EXPECT_EQ(first->RankIcon->color, beta.ranking->iconRankColor[0]);

    // A second opening within five minutes keeps what it has.
    Use(alpha);
    // Alpha's score changes while Beta's list is still fresh. No clock is moved, so Beta's second
    // opening falls within the five minutes and must still show 35042. The next test has the
    // opposite case, where the reader is also the one who uploaded.
    ServerTableUtil::UpdateRankingScore("account_overall_ranking", 1000, false);
    Use(beta);
    beta.ranking->OpenStageRanking();
    EXPECT_EQ(beta.ranking->CacheRankList[0].score, 35042);
}

// The reader and the uploader are the same client here, and that is what makes the held list count
// as out of date. With no clock step in between, 5000 shows as 5 and then 9000 as 9.
TEST_F(RankingAndPostTest, TheTamersOwnNewScoreShowsAtTheNextOpeningRatherThanMinutesLater) {
    GameClient& alpha = Join("Alpha");
    Use(alpha);
    ServerTableUtil::UpdateRankingScore("account_overall_ranking", 5000, false);
    alpha.ranking->OpenStageRanking();
    EXPECT_EQ(alpha.ranking->MyRankingSlot->ScoreText->text(), "5");
    alpha.ranking->CloseRanking();
    // As a won duel writes the tamer's score: the next opening reads it, though five minutes have not passed.
    ServerTableUtil::UpdateRankingScore("account_overall_ranking", 9000, false);
    alpha.ranking->OpenStageRanking();
    EXPECT_EQ(alpha.ranking->MyRankingSlot->ScoreText->text(), "9");
    EXPECT_EQ(alpha.ranking->CacheRankList.at(0).score, 9000);
}

TEST_F(RankingAndPostTest, ARankingNobodyHasAScoreInYetStillOpens) {
    GameClient& alpha = Join("Alpha");
    Use(alpha);
    alpha.ranking->OpenPVPRanking();
    EXPECT_TRUE(alpha.ranking->CacheRankList.empty());
    EXPECT_TRUE(Shown(alpha.ranking->RankPanel)) << "the tap is answered by the ranking, empty";
    // Having no entry is shown as a dash, so a player without a score is not given a rank number.
    EXPECT_EQ(alpha.ranking->MyRankingSlot->RankText->text(), "-");
    ASSERT_TRUE(alpha.ranking->EmptyRankText);
    EXPECT_TRUE(alpha.ranking->EmptyRankText->gameObject()->activeInHierarchy())
        << "the list says nobody is ranked yet";
    EXPECT_EQ(alpha.ranking->EmptyRankText->text(), GameUtil::GetLocalizedText("UIConst_Party_Empty"));

    // Once somebody has a score, the list shows it in place of the words.
    alpha.ranking->CloseRanking();
    // The score goes to the overall ranking, not to the PvP one that was opened empty. The popup
    // is reused for both, so the empty text left on by the first opening has to be switched off by
    // the second.
    ServerTableUtil::UpdateRankingScore("account_overall_ranking", 5000, false);
    alpha.ranking->OpenStageRanking();
    ASSERT_EQ(alpha.ranking->CacheRankList.size(), 1u);
    EXPECT_FALSE(alpha.ranking->EmptyRankText->gameObject()->activeInHierarchy());
}

TEST_F(RankingAndPostTest, RankingsAreNotShownWhileTheyAreSettled) {
    GameClient& alpha = Join("Alpha");
    ServerTableUtil::UpdateRankingScore("account_overall_ranking", 5000, false);
    world.wallClock().Set(engine::ManualWallClock::FromEpochSeconds(1'767'209'400));  // 04:30 UTC+9
    // Guards the constant above: 19:30 UTC plus nine hours is 04:30 on the next day, so the hour
    // must read 4. If the time were changed to another hour, the test would stop here instead of
    // failing on the messages.
    ASSERT_EQ(engine::Clock::ToUtc(engine::Clock::UtcNow() + std::chrono::hours(9)).hour, 4);
    // The hours are the service's: a device on another clock is also told them on its own clock, as its top bar
    // reads the time.
    struct Case {
        int offsetHours;
        std::string deviceWindow;
    };
    // The closed hour runs from 04:00 to 05:00 at UTC+9. At UTC that is 19:00 to 20:00, and at
    // UTC-5 it is 14:00 to 15:00. An empty deviceWindow stands for a device on the service's own
    // offset, where the second sentence would only repeat the first.
    for (const Case& c : {Case{9, ""}, Case{0, "19:00"}, Case{-5, "14:00"}}) {
        world.wallClock().SetLocalOffset(std::chrono::hours(c.offsetHours));
        alpha.ranking->OpenStageRanking();
        std::string expected = GameUtil::GetLocalizedText("UIConst_Rank_06");
        if (!c.deviceWindow.empty())
            expected += " " + engine::Format(GameUtil::GetLocalizedText("UIConst_ServiceWindow_Device"), c.deviceWindow,
                                             c.offsetHours == 0 ? "20:00" : "15:00");
        EXPECT_TRUE(SaidText(TakeMessages(), expected)) << "device at UTC" << c.offsetHours;
        EXPECT_FALSE(Shown(alpha.ranking->RankPanel));
    }
}

TEST(RankingPopup, ShownScoresDivideTruncateAndStayAtLeastZero) {
    struct Case {
        int64_t score;
        int32_t gap;
        const char* shown;
    };
    // The gap is the divisor: 12'345'678 / 1000 gives 12345 and 999 / 1000 gives 0, with no
    // rounding up. A gap of 1 leaves the score as it is. A gap of 0 must give "0", because
    // dividing an integer by zero is undefined in C++.
    const Case cases[] = {{12'345'678, 1000, "12345"}, {999, 1000, "0"}, {-1, 1000, "0"},
                          {1234, 1, "1234"},           {1234, 0, "0"},   {35042, 1000, "35"}};
    for (const Case& c : cases) EXPECT_EQ(UIRankingPopup::ShownScore(c.score, c.gap), c.shown) << c.score;
}

TEST_F(RankingAndPostTest, OperatorPostIsReceivedOnceAndItsGoldGrantedOnce) {
    GameClient& alpha = Join("Alpha");
    SendPost("Welcome", "Gold", 500);
    alpha.post->OpenPanel();
    ASSERT_TRUE(Shown(alpha.post->PostPanel));
    ASSERT_EQ(alpha.post->PostInfoList.size(), 1u);
    // One post makes two children, with the post's row at index 1. Code that looks for a post row
    // has to skip child 0.
    EXPECT_EQ(alpha.post->content->childCount(), 2);
    auto* row = alpha.post->content->GetChild(1)->gameObject()->GetComponent<UIPostSlot>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->PostMsgText->text(), "Welcome");
    EXPECT_EQ(row->AmountText->text(), "500");
    // Taken by value because receiving the post removes it from the list, which would leave a
    // reference dangling. The copy also serves as the stale post that is received again below.
    const PostInfo post = alpha.post->PostInfoList[0];
    const double before = alpha.player->gold;
    Tap(row->RecvButton.get());
    EXPECT_DOUBLE_EQ(alpha.player->gold, before + 500);
    EXPECT_TRUE(Said(TakeMessages(), "UIConst_Post_05", engine::Color::white()));
    EXPECT_TRUE(alpha.post->PostInfoList.empty());

    // Received once: the post no longer comes back, and a stale receive is refused without a second grant.
    alpha.post->lastRefreshTime = {};
    // With lastRefreshTime cleared, this opening asks the service again. Otherwise the empty list
    // would prove no more than that the client had dropped its own entry.
    alpha.post->OpenPanel();
    EXPECT_TRUE(alpha.post->PostInfoList.empty());
    alpha.post->RecvPostItem(post);
    EXPECT_TRUE(Said(TakeMessages(), "UIConst_Post_03", engine::Color::white()));
    EXPECT_DOUBLE_EQ(alpha.player->gold, before + 500);
}

TEST_F(RankingAndPostTest, HandedOverRewardThatCannotBeAddedIsShownAsFailed) {
    GameClient& alpha = Join("Alpha");
    // The item name is unknown to the game but accepted by the service, so the post can be listed
    // and still not be granted.
    SendPost("Odd", "NoSuchItem", 3);
    alpha.post->OpenPanel();
    ASSERT_EQ(alpha.post->PostInfoList.size(), 1u);
    PostInfo known = alpha.post->PostInfoList[0];
    // An unknown item name is refused before anything is asked of the service; the post stays there.
    alpha.post->RecvPostItem(known);
    EXPECT_TRUE(Said(TakeMessages(), "UIConst_Post_04", UISystemMessage::kRed));

    // The list said gold, the service hands over something the game does not know.
    known.ItemName = "Gold";
    // Changing ItemName touches the local copy alone; the service still holds NoSuchItem. The
    // check before the request therefore passes, the service hands the post over, and the failure
    // comes when the reward is added. Gold must stay as it was, and the success message must not
    // appear next to the failure.
    const double before = alpha.player->gold;
    alpha.post->RecvPostItem(known);
    auto shown = TakeMessages();
    EXPECT_TRUE(Said(shown, "UIConst_Post_04", UISystemMessage::kRed));
    EXPECT_FALSE(Said(shown, "UIConst_Post_05", engine::Color::white()));
    EXPECT_DOUBLE_EQ(alpha.player->gold, before);

    // A post without reward is removed and the box redrawn without a message.
    SendPost("Hello", "", 0);
    alpha.post->lastRefreshTime = {};
    alpha.post->OpenPanel();
    // A count of 1 also tells that the odd post has left the service: handing it over used it up,
    // although nothing could be granted.
    ASSERT_EQ(alpha.post->PostInfoList.size(), 1u);
    alpha.post->RecvPostItem(alpha.post->PostInfoList[0]);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_TRUE(alpha.post->PostInfoList.empty());
}

TEST_F(RankingAndPostTest, RankRewardPostsHoldTheLastSeasonRankingsAndAreReceivedOnce) {
    GameClient& alpha = Join("Alpha");
    ServerTableUtil::UpdateRankingScore("account_overall_ranking", 35042, false);
    test_support::ReachPvpScore(1200);
    // Posts go to ranks 1 to 10 of the named ranking. Alpha is the one player with a score, and so
    // first in both rankings, which makes every post sent here reach Alpha.
    auto send = [&](const char* rank, const std::string& title, const std::string& item) {
        auto op = backend.Operator();
        json body = {{"rank", rank},    {"fromRank", 1},   {"toRank", 10},     {"title", title},
                     {"content", "gg"}, {"expireDays", 7}, {"itemName", item}, {"itemCount", 300}};
        auto r = backend.Post(protocol::op::kOperatorRankPostSend, body, op.accessToken);
        ASSERT_EQ(r.status, 200) << r.body.dump();
    };
    send("account_overall_ranking", "Growth season", "Gold");
    send("account_pvp_ranking", "PvP season", "Gold");
    send("account_pvp_ranking", "PvP oddity", "NoSuchItem");

    // Two season-reward rankings both answer: the list holds the second one's posts only.
    link->RaceTableInfos[0].isSeasonReward = true;
    ASSERT_TRUE(link->RaceTableInfos.back().isSeasonReward);
    alpha.post->RefreshRacePanel();
    std::vector<std::string> titles;
    for (const PostInfo& p : alpha.post->RacePostInfoList) titles.push_back(p.Title);
    // Sorted so that the comparison does not depend on the order in which the service lists the
    // posts.
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"PvP oddity", "PvP season"}));
    EXPECT_TRUE(alpha.post->PostInfoList.empty()) << "rank rewards are not operator posts";

    // Read at most every ten minutes.
    send("account_pvp_ranking", "Late", "Gold");
    world.wallClock().Advance(std::chrono::minutes(10));
    // Exactly ten minutes still counts as too early, so "Late" is not listed yet. The refresh one
    // minute further on, at eleven minutes, does fetch it, which also shows that this refused
    // refresh did not start the wait anew.
    alpha.post->RefreshRacePanel();
    EXPECT_EQ(alpha.post->RacePostInfoList.size(), 2u);

    // Returns a copy, so the post stays usable after a receive has taken it off the list. An
    // unknown title gives a default PostInfo, which is why the item and the amount are asserted
    // before the season post is received.
    auto find = [&](const char* title) {
        for (const PostInfo& p : alpha.post->RacePostInfoList)
            if (p.Title == title) return p;
        return PostInfo{};
    };
    const PostInfo odd = find("PvP oddity");
    alpha.post->RecvRacePostItem(odd);
    EXPECT_TRUE(Said(TakeMessages(), "UIConst_Post_04", UISystemMessage::kRed));
    // A refused post leaves the local list at once, so two entries become one even though no
    // reward was granted.
    EXPECT_EQ(alpha.post->RacePostInfoList.size(), 1u);

    const PostInfo season = find("PvP season");
    ASSERT_EQ(season.ItemName, "Gold");
    ASSERT_EQ(season.Amount, 300);
    const double before = alpha.player->gold;
    alpha.post->RecvRacePostItem(season);
    auto shown = TakeMessages();
    EXPECT_TRUE(Said(shown, "UIConst_Post_05", engine::Color::white()));
    EXPECT_TRUE(Said(shown, "UIConst_Post_02", engine::Color::white()));
    EXPECT_DOUBLE_EQ(alpha.player->gold, before + 300);
    EXPECT_TRUE(alpha.post->RacePostInfoList.empty());

    // The service hands it over once: a stale receive is refused and grants nothing more.
    alpha.post->RecvRacePostItem(season);
    EXPECT_TRUE(Said(TakeMessages(), "UIConst_Post_03", engine::Color::white()));
    EXPECT_DOUBLE_EQ(alpha.player->gold, before + 300);

    world.wallClock().Advance(std::chrono::minutes(1));
    alpha.post->RefreshRacePanel();
    titles.clear();
    for (const PostInfo& p : alpha.post->RacePostInfoList) titles.push_back(p.Title);
    std::sort(titles.begin(), titles.end());
    // "PvP oddity" is back because the service never handed it over: the client had dropped it
    // from its own list only. "PvP season" was handed over and stays away.
    EXPECT_EQ(titles, (std::vector<std::string>{"Late", "PvP oddity"}));

    // Without a local player there is nobody to grant the reward to, and the receive must answer
    // with its own message instead of using the null pointer. This comes last because the test
    // does not put the pointer back.
    game::Player::localPlayer = nullptr;
    alpha.post->RecvRacePostItem(find("Late"));
    EXPECT_TRUE(Said(TakeMessages(), "UIConst_Post_06", UISystemMessage::kRed));
}

TEST_F(RankingAndPostTest, LevelRewardsAreClaimedOneAfterTheOther) {
    GameClient& alpha = Join("Alpha");
    UIPostLevelRewardSlot* slot = alpha.post->levelRewardSlot.get();
    alpha.post->OpenPanel();
    EXPECT_EQ(slot->LevelText->text(), "Lv.5");
    EXPECT_EQ(slot->AmountText->text(), "10");
    EXPECT_TRUE(slot->obj_disableButton->activeSelf());
    // The slot is called directly, past the disabled button, so the level check inside the handler
    // is tested too: a message and no gems.
    slot->OnClickSlot();
    EXPECT_TRUE(Said(TakeMessages(), "UIConst_Common_7", engine::Color::white()));
    EXPECT_EQ(alpha.player->gem(), 0);

    alpha.player->level = 33;
    int64_t expected = 0;
    // Level 33 allows six claims, paying 10, 20, 35, 50, 70 and 90, so the running total goes 10,
    // 30, 65, 115, 185, 275. The seventh reward asks for level 35 and leaves the button disabled.
    for (int32_t gems : {10, 20, 35, 50, 70, 90}) {
        slot->OnClickSlot();
        expected += gems;
        EXPECT_EQ(alpha.player->gem(), expected);
    }
    EXPECT_EQ(alpha.player->PostRewardCount, 6);
    EXPECT_EQ(slot->LevelText->text(), "Lv.35");
    EXPECT_TRUE(slot->obj_disableButton->activeSelf());

    // All twelve claimed: the row is hidden and an empty box says so.
    alpha.player->level = 60;
    // Six more claims on top of the six above make twelve. Level 60 is high enough for the rest,
    // so none of these clicks is turned down.
    for (int i = 0; i < 6; ++i) slot->OnClickSlot();
    EXPECT_FALSE(slot->gameObject()->activeSelf());
    // Throws away the messages of the six claims, so that the next check sees just the answer to
    // the click on the finished row.
    TakeMessages();
    slot->OnClickSlot();
    EXPECT_TRUE(Said(TakeMessages(), "UIConst_CommonError_1", engine::Color::white()));
    alpha.post->OpenPanel();
    EXPECT_TRUE(Shown(alpha.post->EmptyPostPanel));
}

TEST_F(RankingAndPostTest, UserLookedUpByNicknameShowsCharactersAndStatus) {
    GameClient& alpha = Join("Alpha");
    GameClient& beta = Join("Beta");
    BackEndPlayerStatus status;
    status.damage = 5;
    status.healthMax = 1234567;
    status.healthRecovery = 40;
    status.criticalProb = 0.125f;
    status.cooldownPercent = 0.9f;
    status.moveSpeed = 3.5f;
    SaveCharacterRows(beta, status);

    Use(alpha);
    auto index = ServerTableUtil::GetUserCharacterList(beta.accountKey);
    ASSERT_TRUE(index);
    ASSERT_EQ(index->Characters->size(), 1u);
    EXPECT_EQ(index->MainCharacterName, "Beta");
    EXPECT_EQ(index->Characters->front().serverInfo.level, 12);

    alpha.info->OpenPanel("Beta", -1, "");
    ASSERT_TRUE(Shown(alpha.info->Panel));
    EXPECT_FALSE(alpha.info->isMe);
    EXPECT_EQ(alpha.info->NameText->text(), "Beta");
    EXPECT_EQ(alpha.info->userIndex.UserInDate, beta.accountKey);
    ASSERT_EQ(alpha.info->content->childCount(), 6);
    // Reads a status row by its position, so the checks below also fix the order of the rows: a
    // swapped pair fails even when both values are formatted correctly.
    auto value = [&](int i) {
        return alpha.info->content->GetChild(i)
            ->gameObject()
            ->GetComponent<UIUserInfoStatusSlot>()
            ->statusValueText->text();
    };
    // Damage 5 is padded to two digits. A criticalProb of 0.125 is shown as 12.50%, while
    // cooldownPercent is the share that remains: 0.9 is shown as the reduction, (1 - 0.9) * 100 =
    // 10.00%.
    EXPECT_EQ(value(0), "05");
    EXPECT_EQ(value(1), "1,234,567");
    EXPECT_EQ(value(3), "12.50%");
    EXPECT_EQ(value(4), "10.00%");
    EXPECT_EQ(value(5), "3.50");

    // A nickname nobody has changes nothing.
    alpha.info->ClosePanel();
    alpha.info->OpenPanel("Nobody", -1, "");
    EXPECT_FALSE(Shown(alpha.info->Panel));
    EXPECT_EQ(alpha.info->nickname, "Beta");
}

TEST_F(RankingAndPostTest, PvpMatchFindsAnOpponentWithinTheRankGap) {
    std::vector<GameClient*> players;
    for (const char* name : {"P1", "P2", "P3", "P4", "P5"}) players.push_back(&Join(name));
    // The scores run 100, 110, 120, 130, 140 from P1 to P5. P3 is therefore third from the top,
    // and a rank gap of 1 reaches P4 at rank 2 and P2 at rank 4. Either may be picked, so the test
    // accepts both.
    int64_t score = 100;
    for (GameClient* p : players) {
        Use(*p);
        test_support::ReachPvpScore(score);
        SaveCharacterRows(*p, BackEndPlayerStatus{});
        score += 10;
    }
    Use(*players[2]);
    PvpMatchResult match = link->PVPMatchMaking("account_pvp_ranking", 1);
    ASSERT_EQ(match.resultType, MatchMakingResultType::Success);
    ASSERT_TRUE(match.opponent);
    EXPECT_TRUE(match.opponent->nickName == "P2" || match.opponent->nickName == "P4") << match.opponent->nickName;
    EXPECT_EQ(match.myScore, 120);
    EXPECT_EQ(match.myRank, 3);

    // A win adds three to the score matchmaking saw.
    link->PVPRankingSave("account_pvp_ranking", true);
    // 120 + 3 = 123. The save is given no score, so it relies on the match made just before on the
    // same link.
    EXPECT_EQ(link->GetMyRaceRanking("account_pvp_ranking").second, 123);
}

TEST_F(RankingAndPostTest, APvpNeighbourhoodOfTwoIsNotEnoughPlayersWhetherThePlayerIsInItOrNot) {
    GameClient& solo = Join("Solo");
    test_support::ReachPvpScore(150);
    // Joining puts the new client in use, so the 140 below belongs to Duo and Solo keeps 150.
    Join("Duo");
    test_support::ReachPvpScore(140);
    struct Case {
        const char* what;
        // The name the game knows the player by; the ranking lists the player as "Solo".
        const char* nickname;
        // The player's score afterwards; -1: not checked.
        int64_t scoreAfter;
    };
    const Case cases[] = {
        {"the player among the two", "Solo", 150},
        {"the player not among them", "Renamed", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Use(solo);
        link->MyNickName = c.nickname;
        // A gap of 1 does reach the other player, yet a neighbourhood of two entries is still
        // refused. With the name "Renamed" the player's own entry is not recognised in the list,
        // and the answer must be the same.
        PvpMatchResult match = link->PVPMatchMaking("account_pvp_ranking", 1);
        EXPECT_EQ(match.resultType, MatchMakingResultType::NotEnoughPlayer);
        EXPECT_FALSE(match.opponent);
        if (c.scoreAfter >= 0) {
            EXPECT_EQ(link->GetMyRaceRanking("account_pvp_ranking").second, c.scoreAfter);
        }
    }
}

TEST_F(RankingAndPostTest, DamageRaceReadThatFailsWritesNoScore) {
    Join("Racer");
    ServerTableUtil::UpdateRankingScore("account_damage_race", 777, false);
    // The ranking exists for the game but not on the service: the read fails.
    RaceTableKeyInfo broken;
    broken.CountryCode = "KR";
    broken.RankName = "race_broken";
    // The same table that holds the 777, so a score written by mistake after the failed read would
    // show up in the row checked below.
    broken.TableName = "ranking_damage_race";
    broken.IndateKey = "no_such_ranking";
    link->RaceTableInfos.push_back(broken);
    GapMatchResult failed = link->GapPVPMatchMaking("race_broken", 5);
    // A failed read must stay distinct from a read that finds no entry. The second counts as a
    // first play and registers 0, which here would overwrite the 777.
    EXPECT_EQ(failed.resultType, MatchMakingResultType::ServerError);
    auto rows = front->client->GetMyRows("ranking_damage_race", 1);
    ASSERT_TRUE(rows.IsSuccess());
    ASSERT_EQ(rows.json["rows"].size(), 1u);
    EXPECT_EQ(protocol::ReadInt64(rows.json["rows"][0], "Overall"), 777);

    // A first play registers a score of 0.
    GameClient& fresh = Join("Fresh");
    // A new account is needed, since Racer already has a score and would not count as a first
    // play.
    Use(fresh);
    GapMatchResult first = link->GapPVPMatchMaking("account_damage_race", 5);
    EXPECT_EQ(first.resultType, MatchMakingResultType::WeekFirstPlay);
    auto mine = link->GetMyRankingList("account_damage_race", 0);
    ASSERT_TRUE(mine);
    ASSERT_EQ(mine->resultType, RankListResultType::Success);
    bool zero = false;
    // && binds tighter than |=, so the flag turns true once an entry has both the name and the
    // score 0, and later entries cannot clear it.
    for (const auto& e : mine->entries) zero |= e.nickName == "Fresh" && e.score == 0;
    EXPECT_TRUE(zero);
}

TEST(AccountCharacterIndex, PickFallsBackToTheMainCharacterThenTheFirst) {
    auto entry = [](const char* name, const char* status) {
        CharacterIndateData d;
        d.nickName = name;
        d.statusDataIndate = status;
        return d;
    };
    AccountCharacterIndex index;
    EXPECT_EQ(index.PickCharacter(""), nullptr);
    index.Characters = std::vector<CharacterIndateData>{};
    EXPECT_EQ(index.PickCharacter("A"), nullptr);
    // Two entries share the name "B" and differ in their status key, which shows that the first
    // match wins: "2", not "3". "Z" matches nobody and falls back to the main character, again
    // "2". Once the main name matches nobody either, the first entry "1" is taken. A list that is
    // unset or empty gives null.
    index.Characters = {entry("A", "1"), entry("B", "2"), entry("B", "3")};
    index.MainCharacterName = "B";
    EXPECT_EQ(index.PickCharacter("A")->statusDataIndate, "1");
    EXPECT_EQ(index.PickCharacter("")->statusDataIndate, "2");
    EXPECT_EQ(index.PickCharacter("Z")->statusDataIndate, "2");
    index.MainCharacterName = "gone";
    EXPECT_EQ(index.PickCharacter("")->statusDataIndate, "1");
}

}  // namespace
