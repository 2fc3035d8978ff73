/*
 * Plays the race and PvP dungeons from entry to stored result, with several accounts signed in to
 * one backend service. All accounts share a single server link: Join signs one up, and As swaps
 * its client, nickname and kept ranking data into the link, so the account switched to last is the
 * one playing. Tests seed the rankings through Score, PvpScore and SaveCharacter, bring the local
 * account to the front, then enter through the screens or straight through the player. They check
 * the outcome in the player's rubies and play counts and in the rows stored for the account.
 */
#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/backend/server_table_util.hpp"
#include "game/core/animation/sprite_fields.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/dungeons/race/race_ranking.hpp"
#include "game/dungeons/ui/dungeon_screens.hpp"
#include "game/dungeons/ui/ui_bottom_dungeon.hpp"
#include "game/dungeons/ui/ui_matching_popups.hpp"
#include "game/dungeons/ui/ui_race_pvp_popups.hpp"
#include "game/stage/other_player.hpp"
#include "game/startup/ui/ui_season_reset_popup.hpp"
#include "platform/backend/backend_client.hpp"
#include "protocol/typed_value.hpp"
#include "tests/game/dungeons/dungeon_fixture.hpp"
#include "tests/support/backend_service_fixture.hpp"
#include "tests/support/pvp_score.hpp"

using namespace game;
using nlohmann::json;

namespace {

// The dungeon world signed in to the real service, with other players whose scores and characters the race and
// PvP match against. The local player plays as "Me".
class RaceAndPvpEntryTest : public dungeon_test::DungeonTest {
protected:
    RaceAndPvpEntryTest() {
        // The PvP opponent is made from the other-player template.
        RegisterCoreComponents();
        link = MakeBackendLink();
        link->SetEnabled(false);
        // This copy is taken before a test edits the link's ranking table. Join gives it to each
        // new account, so a changed key, as in the failed-read test, stays with the account that
        // was in front.
        shipped = link->RaceTableInfos;
        page = UIBottomDungeon::Create(canvas->transform());
        // The page lies under the popups it opens, as the bottom panel does in play.
        page->transform()->SetAsFirstSibling();
        page->InitializeObserver();
        season = UISeasonResetPopup::Create(canvas->transform());
        // Level 30 clears both entry gates, 10 for the race and 20 for PvP, so only tests that
        // lower it are refused for level.
        player->level = 30;
        player->ruby = 10;
    }
    // The body runs before the members are destroyed, so both resets happen while the client that
    // link->client points at still exists.
    ~RaceAndPvpEntryTest() override {
        BackEndServerManager::ResetForTests();
        ServerTableUtil::ResetForTests();
    }

    // What the link holds for one player while another is in front. The client is the player's own
    // session; the other three are copies that As moves out of the link and back into it.
    struct Account {
        std::unique_ptr<platform::BackendClient> client;
        std::map<std::string, RankRowKey> rankRows;
        std::vector<RaceTableKeyInfo> rankings;
        std::vector<PvpRankScore> pvpScores;
    };

    // Signs up a new account and leaves it in front. The ASSERT macros return from this helper
    // alone, so after a failed sign-up the test goes on and the next As with that nickname throws
    // from accounts.at().
    void Join(const std::string& nickname) {
        auto a = std::make_unique<Account>();
        a->client = backend.Client();
        ASSERT_TRUE(a->client->CustomSignUp("id_" + nickname, "password1").IsSuccess());
        ASSERT_TRUE(a->client->UpdateNickname(nickname).IsSuccess());
        a->rankings = shipped;
        accounts[nickname] = std::move(a);
        As(nickname);
    }
    // Puts the account's session and what the link keeps of it in the link's place.
    void As(const std::string& nickname) {
        // The outgoing account's state is saved before the incoming one's overwrites it. On the
        // first Join front is empty and nothing is saved. Switching to the account already in
        // front writes its state out and reads the same values back, so Score can follow Join.
        if (Account* now = current()) {
            now->rankRows = link->indate_RaceRanking;
            now->rankings = link->RaceTableInfos;
            now->pvpScores = link->pvpRankDatas;
        }
        Account& a = *accounts.at(nickname);
        // This raw pointer stays valid as more accounts join, because each Account sits on the
        // heap behind its own unique_ptr.
        link->client = a.client.get();
        link->MyNickName = nickname;
        link->indate_RaceRanking = a.rankRows;
        link->RaceTableInfos = a.rankings;
        link->pvpRankDatas = a.pvpScores;
        // Unlike the three saved fields, this one starts empty after each switch, so what it held
        // for one account is not used for another.
        link->IndateDatas = CharacterIndateData{};
        front = nickname;
    }
    Account* current() { return front.empty() ? nullptr : accounts.at(front).get(); }
    // UpdateRankingScore takes no account, so the switch has to come first. The account stays in
    // front afterwards: a loop that ends with "Me" leaves Me as the one who plays.
    void Score(const std::string& nickname, const char* ranking, int64_t score) {
        As(nickname);
        ServerTableUtil::UpdateRankingScore(ranking, score, false);
    }
    void PvpScore(const std::string& nickname, int64_t score) {
        As(nickname);
        test_support::ReachPvpScore(score);
    }
    // The character rows another player's game reads for a match.
    void SaveCharacter(const std::string& nickname, const BackEndPlayerStatus& status = {}) {
        platform::BackendClient& c = *accounts.at(nickname)->client;
        auto stat =
            c.InsertRow("character_status_data", json{{"NickName", nickname}, {"StatusData", status.ToJsonText()}});
        ASSERT_TRUE(stat.IsSuccess()) << stat.ToString();
        auto chr = c.InsertRow("characters", json{{"NickName", nickname}, {"Level", 12}});
        ASSERT_TRUE(chr.IsSuccess()) << chr.ToString();
        // The index row points at the other two by the inDate the service gave them, so it has to
        // be written last.
        auto idx = c.InsertRow("character_indate_info",
                               json{{"NickName", nickname},
                                    {"characters", chr.json.value("inDate", std::string())},
                                    {"character_status_data", stat.json.value("inDate", std::string())}});
        ASSERT_TRUE(idx.IsSuccess()) << idx.ToString();
    }
    // Counts the front account's rows, up to 10. A failed read counts as 0, so a test that expects
    // exactly 1 catches it as well as an unwanted second row.
    size_t StoredRows(const char* table) {
        auto rows = accounts.at(front)->client->GetMyRows(table, 10);
        return rows.IsSuccess() ? rows.json["rows"].size() : 0;
    }
    // Reads the score in the front account's first row. -1 means no row, no readable score or a
    // failed read, and the last also fails the test. Tables and rankings have different names: a
    // score sent to account_damage_race is read back from ranking_damage_race.
    int64_t StoredScore(const char* table) {
        auto rows = accounts.at(front)->client->GetMyRows(table, 1);
        EXPECT_TRUE(rows.IsSuccess());
        if (!rows.IsSuccess() || rows.json["rows"].empty()) return -1;
        return protocol::ReadInt64(rows.json["rows"][0], "Overall").value_or(-1);
    }

    // Opens the dungeon page on the tab of the dungeons played against others and taps the entry.
    void TapEntry(int32_t key) {
        // Slots without a dungeon are passed over. If none carries the key nothing is tapped, and
        // EnterThrough notices that when the popup's panel is not active.
        page->Open();
        Tap(page->transform()->Find("btn_tab_1")->gameObject());
        for (auto& s : page->dungeonSlots)
            if (s && s->dungeonInfo && s->dungeonInfo->_intKey == key)
                Tap(s->transform()->Find("btn_slot")->gameObject());
    }
    engine::Component* EntryPopup(int32_t key) {
        if (key == Player::pvpDungeonIndex) return DungeonScreens::Get().pvpDungeonPopup.get();
        return DungeonScreens::Get().damageRaceDungeonPopup.get();
    }
    // Taps the entry on the dungeon page, then the popup's enter button, and waits out the matching screen.
    void EnterThrough(int32_t key) {
        TapEntry(key);
        engine::Component* popup = EntryPopup(key);
        // A failure here returns to the test, which still has to check the stage itself. The same
        // goes for a refused entry: no matching screen opens and FinishMatching returns at once.
        ASSERT_TRUE(popup->transform()->Find("panel")->gameObject()->activeSelf()) << "the entry popup opens first";
        Tap(popup->transform()->Find("panel/frame/btn_enter")->gameObject());
        FinishMatching();
    }
    // Steps until neither matching screen shows, for at most 300 x 0.05 = 15 seconds of game time,
    // then gives up without failing. With so small a step, a race or match has hardly begun when
    // this returns, so later steps can be reckoned from its start.
    void FinishMatching() {
        for (int i = 0; i < 300 && (DungeonScreens::Get().dungeonMatchingPopup->IsShow() ||
                                    DungeonScreens::Get().pvpMatchingPopup->IsShow());
             ++i)
            world->StepSeconds(0.05);
    }
    // Races and matches start as soon as the entry is accepted: the screen shown while matching is left out.
    void WithoutMatchingScreens() {
        // FinishMatching calls IsShow on both popups, so a test that empties these references
        // enters with DamageRaceDungeonPlay and not with EnterThrough.
        DungeonScreens::Of(*GameUIManager::Instance()).dungeonMatchingPopup = engine::Ref<UIDungeonMatchingPopup>();
        DungeonScreens::Of(*GameUIManager::Instance()).pvpMatchingPopup = engine::Ref<UIPvpMatchingPopup>();
    }
    // The season notice while it is shown, else empty.
    std::string SeasonNotice() const {
        return season && season->Panel->activeSelf() ? season->SeasonText->text() : std::string();
    }
    static std::string LastMessage() {
        const std::vector<std::string> shown = messages();
        return shown.empty() ? std::string() : shown.back();
    }
    int32_t Plays(int32_t key) const { return player->DungeonPlayCount(key); }
    // Enters PvP through the screens until a match starts. A match drawn against a player whose character cannot be
    // read is refused before anything is spent; it is tried again after the request wait.
    OtherPlayer* DuelThrough() {
        // Each try first steps 15.5 seconds, past the fifteen-second hold between PvP requests,
        // which a refused try starts as well. Were the draw even between one playable opponent and
        // one without a character, sixteen misses in a row would come once in 65,536 runs.
        for (int attempt = 0; attempt < 16; ++attempt) {
            world->StepSeconds(15.5);
            EnterThrough(Player::pvpDungeonIndex);
            if (stage().IsPvpMode() && !stage().otherPlayers.empty())
                return dynamic_cast<OtherPlayer*>(stage().otherPlayers.front().get());
            EXPECT_EQ(LastMessage(), Text("UIConst_Dungeon_6"));
        }
        return nullptr;
    }
    // Tests tell real racers from fill-ins by these names, so a joined account must not carry one
    // of them.
    static std::set<std::string> FillInNames() {
        std::set<std::string> out;
        for (const RaceOpponentInfo& f : UIStageStatus_damageRaceRank::GetTempUserInfos()) out.insert(f.nickName);
        return out;
    }

    // Members are destroyed in reverse order of declaration, so standing above accounts lets the
    // service outlive the clients held there.
    test_support::BackendService backend;
    BackEndServerManager* link = nullptr;
    std::vector<RaceTableKeyInfo> shipped;
    std::map<std::string, std::unique_ptr<Account>> accounts;
    // Nickname of the account whose data is in the link now; empty until the first Join.
    // StoredRows and StoredScore look the account up by it, so both need a joined account.
    std::string front;
    UIBottomDungeon* page = nullptr;
    UISeasonResetPopup* season = nullptr;
};

// Three real opponents leave six of the nine places to fill-ins. Me comes last in the list so that
// it is in front when the race is entered.
TEST_F(RaceAndPvpEntryTest, ARaceAgainstThreePlayersIsFilledToNineRankedByScoreAndItsScoreIsSaved) {
    for (const auto& [name, score] :
         std::vector<std::pair<std::string, int64_t>>{{"R1", 1200}, {"R2", 4300}, {"R3", 9000}, {"Me", 2000}}) {
        Join(name);
        Score(name, "account_damage_race", score);
    }
    EnterThrough(Player::damageRaceDungeonIndex);
    ASSERT_EQ(stage().currentStageType, StageType::damage_race) << LastMessage();
    EXPECT_EQ(Plays(Player::damageRaceDungeonIndex), 1) << "the play is counted when the matching opens";
    ASSERT_TRUE(raceBar()->IsOpen());
    ASSERT_TRUE(stage().damageRaceRankers);
    const std::vector<RaceOpponentInfo>& racers = *stage().damageRaceRankers;
    ASSERT_EQ(racers.size(), 9u);
    std::set<std::string> real;
    const std::set<std::string> fills = FillInNames();
    // Places must run from 1 to 9 without a gap, and scores must not rise from one place to the
    // next; equal scores are allowed. A name that is no fill-in is collected as a real racer.
    for (size_t i = 0; i < racers.size(); ++i) {
        EXPECT_EQ(racers[i].rank, static_cast<int32_t>(i) + 1);
        if (i > 0) {
            EXPECT_GE(racers[i - 1].score, racers[i].score);
        }
        if (fills.count(racers[i].nickName) == 0) real.insert(racers[i].nickName);
        EXPECT_NE(racers[i].nickName, "Me");
    }
    EXPECT_EQ(real, (std::set<std::string>{"R1", "R2", "R3"}));
    EXPECT_EQ(racers.front().nickName, "R3");

    // The first floors take 5, 25 and 125 damage. 154 clears two of them (30) and stands 124 into
    // the third; 124 / 125 = 0.992, so the score is 2 x 1000 + 992 = 2992.
    stage().AddDamageRaceMonsterDamage(154);
    // The place and the rubies are taken while the race runs, because the result is checked after
    // the stage has gone back and paid out.
    const int32_t place = stage().GetDamageRaceIngameRankIndex(2992);
    const int64_t rubies = player->ruby;
    world->StepSeconds(64);
    EXPECT_EQ(stage().currentStageType, StageType::stage);
    EXPECT_EQ(StoredScore("ranking_damage_race"), 2992);
    ASSERT_TRUE(result()->IsOpen());
    EXPECT_EQ(ResultText(), ScriptableDungeonDamageRace::GetResultText());
    ASSERT_EQ(ResultLines(), 2);
    auto line = [&](int i) {
        return result()->content->GetChild(i)->gameObject()->GetComponent<UIDungeonResultPopupSlot>();
    };
    EXPECT_EQ(line(1)->txt_name->text(), ScriptableDungeonDamageRace::GetIngameRankText(place));
    // The ranking line above this one can pay as well, so the rubies gained are at least the
    // reward for the place in the race.
    EXPECT_GE(player->ruby - rubies, ScriptableDungeonDamageRace::GetIngameReward(place));
}

// The wrong key goes into the link after both scores are stored and while Me is in front, so the
// scores exist and only Me's reading of the ranking fails.
TEST_F(RaceAndPvpEntryTest, AFailedRankingReadRacesNineFillInsAndOverwritesNoScore) {
    Join("R1");
    Score("R1", "account_damage_race", 5000);
    Join("Me");
    Score("Me", "account_damage_race", 777);
    for (RaceTableKeyInfo& r : link->RaceTableInfos)
        if (r.RankName == "account_damage_race") r.IndateKey = "no_such_ranking";
    EnterThrough(Player::damageRaceDungeonIndex);
    ASSERT_EQ(stage().currentStageType, StageType::damage_race);
    const std::set<std::string> fills = FillInNames();
    ASSERT_TRUE(stage().damageRaceRankers);
    ASSERT_EQ(stage().damageRaceRankers->size(), 9u);
    for (const RaceOpponentInfo& r : *stage().damageRaceRankers) EXPECT_EQ(fills.count(r.nickName), 1u);
    EXPECT_EQ(StoredScore("ranking_damage_race"), 777);
}

// The cases run in order and each keeps what the earlier ones arranged. Newcomer is still in front
// without a score in the third case, which therefore also shows that the level is checked before
// the ranking: the level message comes and no season notice.
TEST_F(RaceAndPvpEntryTest, ARaceThatCannotBeMatchedSpendsNothing) {
    Join("Me");
    Score("Me", "account_damage_race", 100);
    const std::string seasonText = Text("UIConst_SeasonMsg_02");
    struct Case {
        const char* why;
        std::function<void()> arrange;
        std::string message;
    } cases[] = {
        {"alone in the ranking", [] {}, Text("UIConst_Dungeon_8")},
        {"a new ranking week", [this] { Join("Newcomer"); }, seasonText},
        {"below the level", [this] { player->level = 5; }, engine::Format(Text("UIConst_Dungeon_2"), 10)},
    };
    for (const Case& c : cases) {
        c.arrange();
        const int64_t rubies = player->ruby;
        // A notice left open by the case before would be read in place of this case's message,
        // since the check below prefers the notice.
        season->CloseSeasonPopup();
        EXPECT_FALSE(player->DamageRaceDungeonPlay()) << c.why;
        EXPECT_EQ(SeasonNotice().empty() ? LastMessage() : SeasonNotice(), c.message) << c.why;
        EXPECT_EQ(Plays(Player::damageRaceDungeonIndex), 0) << c.why;
        EXPECT_EQ(player->ruby, rubies) << c.why;
        EXPECT_EQ(stage().currentStageType, StageType::stage) << c.why;
    }
}

TEST_F(RaceAndPvpEntryTest, BoughtRaceEntriesCostTheirPriceWhenTheMatchingOpens) {
    for (const char* name : {"R1", "Me"}) {
        Join(name);
        Score(name, "account_damage_race", 1000);
    }
    // With no screens to wait for, the race starts inside DamageRaceDungeonPlay, so the count and
    // the rubies can be read right after the call.
    WithoutMatchingScreens();
    // Two free plays a day; the third costs 0 rubies and the fourth 1.
    player->DungeonPlayCountAdd(Player::damageRaceDungeonIndex, 0);
    player->DungeonPlayCountAdd(Player::damageRaceDungeonIndex, 0);
    player->DungeonPlayCountAdd(Player::damageRaceDungeonIndex, 0);
    // Three plays are on the count, so the next entry is the fourth. Holding exactly its price of
    // 1 shows that just enough is accepted and leaves 0.
    player->ruby = 1;
    ASSERT_TRUE(player->DamageRaceDungeonPlay());
    EXPECT_EQ(player->ruby, 0);
    EXPECT_EQ(Plays(Player::damageRaceDungeonIndex), 4);
    stage().EndDamageRaceDungeon();
    result()->Close();
    player->ruby = 1;
    EXPECT_FALSE(player->DamageRaceDungeonPlay()) << "the fifth costs 2";
    EXPECT_EQ(LastMessage(), Text("UIConst_Common_1"));
}

// No world time passes between the two races, which puts the second end inside the service's
// hold-off.
TEST_F(RaceAndPvpEntryTest, ARaceEndWithoutARankingAnswerPaysAsUnranked) {
    for (const char* name : {"R1", "Me"}) {
        Join(name);
        Score(name, "account_damage_race", 1000);
    }
    WithoutMatchingScreens();
    ASSERT_TRUE(player->DamageRaceDungeonPlay());
    stage().EndDamageRaceDungeon();
    result()->Close();
    // A second end within the service's ten-second hold-off gets no place at all.
    ASSERT_TRUE(player->DamageRaceDungeonPlay());
    const int32_t place = stage().GetDamageRaceIngameRankIndex(0);
    const int64_t rubies = player->ruby;
    stage().EndDamageRaceDungeon();
    ASSERT_TRUE(result()->IsOpen());
    ASSERT_EQ(ResultLines(), 2);
    auto* rankLine = result()->content->GetChild(0)->gameObject()->GetComponent<UIDungeonResultPopupSlot>();
    EXPECT_EQ(rankLine->txt_name->text(), ScriptableDungeonDamageRace::GetRankText(nullptr));
    // Both parts are known here, so the sum is exact: the reward for having no rank, which null
    // stands for, plus the reward for the place in the race.
    EXPECT_EQ(player->ruby - rubies, ScriptableDungeonDamageRace::Instance()->GetRankReward(nullptr) +
                                         ScriptableDungeonDamageRace::GetIngameReward(place));
}

// Scores are 110, 120, 130 and 140 in joining order, which makes Me first of four. All four have a
// character saved, so whichever opponent is drawn can be read and one entry is enough, without the
// retries of DuelThrough.
TEST_F(RaceAndPvpEntryTest, APvpMatchFightsAnotherPlayersCharacterAndPaysTheOutcome) {
    int64_t score = 100;
    for (const char* name : {"P1", "P2", "P3", "Me"}) {
        Join(name);
        PvpScore(name, score += 10);
        SaveCharacter(name);
    }
    EnterThrough(Player::pvpDungeonIndex);
    ASSERT_EQ(stage().currentStageType, StageType::pvp) << LastMessage();
    EXPECT_EQ(Plays(Player::pvpDungeonIndex), 1);
    ASSERT_EQ(stage().otherPlayers.size(), 1u);
    auto* opponent = dynamic_cast<OtherPlayer*>(stage().otherPlayers.front().get());
    ASSERT_NE(opponent, nullptr);
    EXPECT_TRUE(opponent->playerName == "P1" || opponent->playerName == "P2" || opponent->playerName == "P3");
    EXPECT_TRUE(pvpBar()->IsOpen());
    EXPECT_EQ(DungeonScreens::Get().pvpMatchingPopup->txt_playerNames[0]->text(),
              "<color=#FFBB00>" + engine::Format(Text("UIConst_PvpMatching_01"), 1) + "</color>. Me")
        << "the highest score of four";

    // Time runs out with both sides unhurt: a tie goes to the local player.
    const int64_t rubies = player->ruby;
    // 26 seconds outlast the match clock. The win pays winReward and adds 3 to the stored score,
    // from 140 to 143.
    world->StepSeconds(26);
    EXPECT_EQ(stage().currentStageType, StageType::stage);
    EXPECT_TRUE(stage().otherPlayers.empty());
    EXPECT_FALSE(pvpBar()->IsOpen());
    EXPECT_EQ(player->ruby, rubies + ScriptableDungeonPvp::winReward);
    ASSERT_TRUE(result()->IsOpen());
    EXPECT_EQ(ResultLines(), 1);
    EXPECT_EQ(StoredScore("ranking_pvp"), 140 + 3);
    EXPECT_EQ(Plays(Player::pvpDungeonIndex), 1) << "the end counts no second play";
}

// The wait runs from the first request, and a refusal inside it does not restart it. Refused at 0
// s, the player is told 1 second at 14 s and gets past at 15.5 s; had the try at 14 s restarted
// the wait, 13.5 seconds would still be left.
TEST_F(RaceAndPvpEntryTest, PvpRequestsWaitFifteenSecondsEvenAfterARefusal) {
    Join("Me");
    player->level = 5;
    EXPECT_FALSE(player->PVPDungeonPlay());
    EXPECT_EQ(LastMessage(), engine::Format(Text("UIConst_Dungeon_2"), 20));
    world->StepSeconds(14);
    EXPECT_FALSE(player->PVPDungeonPlay());
    EXPECT_EQ(LastMessage(), engine::Format(Text("UIConst_Dungeon_WaitSeconds"), 1)) << "the wait says how long";
    world->StepSeconds(1.5);
    player->level = 30;
    EXPECT_FALSE(player->PVPDungeonPlay());
    // Me has no PvP score yet, which is what brings up the season notice.
    EXPECT_EQ(SeasonNotice(), Text("UIConst_SeasonMsg_01")) << "past the wait: matched, and the week is new";
    Tap(season->transform()->Find("Panel/box/btn_close")->gameObject());
    EXPECT_EQ(SeasonNotice(), "") << "closed by its button";
    EXPECT_EQ(Plays(Player::pvpDungeonIndex), 0);
    // The notice asks to enter again, and entering at once is not held back by the wait.
    const std::string wait = engine::Format(Text("UIConst_Dungeon_WaitSeconds"), 15);
    player->PVPDungeonPlay();
    EXPECT_NE(LastMessage(), wait);
}

// Two ranked players are not enough for a draw. The refusal text is also the one DuelThrough
// expects when an opponent's character cannot be read.
TEST_F(RaceAndPvpEntryTest, APvpMatchWithTooFewPlayersIsRefused) {
    for (const char* name : {"P1", "Me"}) {
        Join(name);
        PvpScore(name, 100);
    }
    EXPECT_FALSE(player->PVPDungeonPlay());
    EXPECT_EQ(LastMessage(), Text("UIConst_Dungeon_6"));
    EXPECT_EQ(Plays(Player::pvpDungeonIndex), 0);
}

TEST_F(RaceAndPvpEntryTest, TheHighestRaceScoresTheGameMakesAreTakenByTheService) {
    int32_t floor = 0;
    double rest = 0, health = 0;
    // The most damage a race can sum, and the ladder's top: past its last floor the score stops.
    const int64_t fromMostDamage =
        StageManager::GetDamageRaceScore(std::numeric_limits<double>::max(), floor, rest, health);
    const int64_t pastTheTop = StageManager::GetDamageRaceScore(StageManager::damageRaceMaxFloor + 1, 0, 5);
    Join("Me");
    // Each score replaces the one before, even a higher one: the 0 at the end must read back as 0.
    // The stored row and the ranking are checked apart because they are read by different calls.
    for (int64_t score : {fromMostDamage, pastTheTop, int64_t{0}}) {
        Score("Me", "account_damage_race", score);
        EXPECT_EQ(StoredScore("ranking_damage_race"), score);
        const platform::BackendResult mine = link->client->GetMyRank("account_damage_race");
        ASSERT_TRUE(mine.IsSuccess()) << mine.ToString();
        EXPECT_EQ(protocol::ReadInt64(mine.json["rows"][0], "score"), score);
    }
}

TEST_F(RaceAndPvpEntryTest, TheRaceParticipantCountComesFromTheRanking) {
    // Before the first Join the link has no account's client. The answer is -1 and not 0, so an
    // unknown count cannot be taken for an empty ranking.
    EXPECT_EQ(player->GetRaceDamageJoinPlayerCount(), -1) << "no session: the service cannot tell";
    for (const char* name : {"R1", "R2", "Me"}) {
        Join(name);
        Score(name, "account_damage_race", 100);
    }
    EXPECT_EQ(player->GetRaceDamageJoinPlayerCount(), 3);
}

// The taps fall at 0, 30 and 121 seconds. The failure at 0 is kept, so at 30 no count is shown
// although three accounts have joined by then; 121 is past the 120 and the count is fetched.
TEST_F(RaceAndPvpEntryTest, TheParticipantCountIsFetchedOnceEveryTwoMinutesEvenWhenItFails) {
    UIDamageRaceDungeonPopup* popup = DungeonScreens::Get().damageRaceDungeonPopup.get();
    TapEntry(Player::damageRaceDungeonIndex);
    engine::GameObject* button = popup->transform()->Find("panel/frame/btn_rank")->gameObject();
    Tap(button);
    EXPECT_EQ(LastMessage(), Text("UIConst_Network_12")) << "no session: the count cannot be had";
    EXPECT_FALSE(popup->rankInfoPanel->activeSelf());
    for (const char* name : {"R1", "R2", "Me"}) {
        Join(name);
        Score(name, "account_damage_race", 100);
    }
    world->StepSeconds(30);
    Tap(button);
    EXPECT_EQ(LastMessage(), Text("UIConst_Network_11")) << "the failure is kept for two minutes";
    world->StepSeconds(91);
    Tap(button);
    ASSERT_TRUE(popup->rankInfoPanel->activeSelf());
    // The text says that three players take part and that with so few no ranking reward is paid.
    EXPECT_EQ(popup->txt_rankInfo->text(),
              "현재 보스 경쟁 던전에 참여 중인 테이머님은\n총 3명 입니다.\n참여 중인 테이머님의 수가 적어 순위 보상은 "
              "지급 받으실 수 없습니다.");
    Tap(popup->transform()->Find("panel/frame/rankInfoPanel/btn_close")->gameObject());
    EXPECT_FALSE(popup->rankInfoPanel->activeSelf());
    popup->Close();
    popup->Open();
    EXPECT_FALSE(popup->rankInfoPanel->activeSelf()) << "hidden again at every opening";
}

TEST_F(RaceAndPvpEntryTest, TwoPlayersRaceAndDuelEachOtherThroughTheScreens) {
    // Bystander is ranked in PvP but has no character to fight with.
    Join("Bystander");
    PvpScore("Bystander", 120);
    BackEndPlayerStatus rivalStatus;
    // Uncommon numbers, so that finding them on the opponent later shows they came from Rival's
    // saved row.
    rivalStatus.damage = 7;
    rivalStatus.healthMax = 4321;
    Join("Rival");
    Score("Rival", "account_damage_race", 3550);
    PvpScore("Rival", 130);
    SaveCharacter("Rival", rivalStatus);
    Join("Me");
    Score("Me", "account_damage_race", 100);
    PvpScore("Me", 110);
    SaveCharacter("Me");

    // The race: Rival's ranked score is replayed in the live ranking, just below the player's 3600.
    EnterThrough(Player::damageRaceDungeonIndex);
    ASSERT_EQ(stage().currentStageType, StageType::damage_race) << LastMessage();
    // Three cleared floors take 5 + 25 + 125 = 155 damage, and 0.6 of the fourth floor's 625 is
    // 375, so a score of 3600 stands for 530.
    stage().AddDamageRaceMonsterDamage(RaceRankEntry::ScoreToDamage(3600));
    UIStageStatus_damageRaceRank* ranking = raceBar()->damageRaceRank.get();
    while (ranking->playTime < 62 && stage().IsDamageRaceMode()) world->Step();
    // The loop above also stops when the race ends, so a race that is too short fails here instead
    // of looping forever.
    ASSERT_TRUE(stage().IsDamageRaceMode()) << "the ranking holds the final scores before the race ends";
    EXPECT_EQ(ranking->slots[1]->txt_name->text(), "Me");
    EXPECT_EQ(ranking->slots[1]->txt_score->text(), NumberText::Format(3600));
    EXPECT_EQ(ranking->slots[2]->txt_name->text(), "Rival");
    EXPECT_EQ(ranking->slots[2]->txt_score->text(), NumberText::Format(3550));
    world->StepSeconds(1.5);
    ASSERT_EQ(stage().currentStageType, StageType::stage);
    EXPECT_TRUE(result()->IsOpen());
    result()->Close();
    EXPECT_EQ(StoredScore("ranking_damage_race"), 3600);
    // One row after both the seeding and the race means that the end updated the seeded row and
    // did not insert another.
    EXPECT_EQ(StoredRows("ranking_damage_race"), 1u);
    world->StepSeconds(5);
    EXPECT_FALSE(result()->IsOpen()) << "the race ends once";

    // The duel: the opponent is Rival's character as the service keeps it, beaten before the clock runs out.
    OtherPlayer* opponent = DuelThrough();
    ASSERT_NE(opponent, nullptr) << LastMessage();
    EXPECT_EQ(opponent->playerName, "Rival");
    EXPECT_EQ(opponent->otherPlayerDamage, 7);
    EXPECT_EQ(opponent->otherPlayerHealthMax, 4321);
    EXPECT_EQ(Plays(Player::pvpDungeonIndex), 1) << "refused draws spend nothing";
    ASSERT_TRUE(pvpBar()->IsOpen());
    EXPECT_EQ(pvpBar()->pvpPlayerInfos[0].txt_playerName->text(), "Me");
    EXPECT_EQ(pvpBar()->pvpPlayerInfos[1].txt_playerName->text(), "Rival");
    const int64_t rubies = player->ruby;
    // Ten times the current health fells the opponent in one blow. The bar is read before the next
    // step, so it has to follow the hit itself; side 0 is the local player, side 1 the opponent.
    player->DealDamageAt(opponent, player, 0, opponent->Health * 10, 1, 0);
    EXPECT_FLOAT_EQ(pvpBar()->pvpPlayerInfos[1].slider_hp->value(), 0);
    EXPECT_FLOAT_EQ(pvpBar()->pvpPlayerInfos[0].slider_hp->value(), 1);
    world->StepSeconds(1);
    ASSERT_EQ(stage().currentStageType, StageType::stage) << "the fallen opponent ends the match";
    EXPECT_FALSE(pvpBar()->IsOpen());
    EXPECT_TRUE(result()->IsOpen());
    result()->Close();
    EXPECT_EQ(player->ruby, rubies + ScriptableDungeonPvp::winReward);
    EXPECT_EQ(StoredScore("ranking_pvp"), 110 + 3);
    EXPECT_EQ(StoredRows("ranking_pvp"), 1u);

    // Rival's game duels back and holds out to the end of the clock.
    As("Rival");
    // Only the account has changed: the local player object is the one that fought as Me. Rival
    // now stands on the local side and Me's saved character is the opponent.
    OtherPlayer* back = DuelThrough();
    ASSERT_NE(back, nullptr) << LastMessage();
    EXPECT_EQ(back->playerName, "Me");
    // The clock decides and the local side wins, now Rival: 130 becomes 133. Me's row must still
    // hold the 113 from its own duel.
    world->StepSeconds(26);
    EXPECT_EQ(stage().currentStageType, StageType::stage);
    EXPECT_EQ(StoredScore("ranking_pvp"), 130 + 3);
    EXPECT_EQ(StoredRows("ranking_pvp"), 1u);
    As("Me");
    EXPECT_EQ(StoredScore("ranking_pvp"), 110 + 3) << "each side records only its own result";
}

}  // namespace
