#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/animation/sprite_fields.hpp"
#include "game/core/player/other_player.hpp"
#include "game/core/stand_ins/dungeon_stand_ins.hpp"
#include "game/dungeons/ui/ui_bottom_dungeon.hpp"
#include "game/startup/server_table_util.hpp"
#include "game/startup/ui_season_reset_popup.hpp"
#include "platform/backend/backend_client.hpp"
#include "protocol/typed_value.hpp"
#include "tests/game/dungeons/dungeon_fixture.hpp"
#include "tests/support/backend_service_fixture.hpp"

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
        shipped = link->RaceTableInfos;
        page = UIBottomDungeon::Create(canvas->transform());
        page->InitializeObserver();
        season = UISeasonResetPopup::Create(canvas->transform());
        player->level = 30;
        player->ruby = 10;
    }
    ~RaceAndPvpEntryTest() override {
        BackEndServerManager::ResetForTests();
        ServerTableUtil::ResetForTests();
    }

    struct Account {
        std::unique_ptr<platform::BackendClient> client;
        std::map<std::string, RankRowKey> rankRows;
        std::vector<RaceTableKeyInfo> rankings;
        std::vector<PvpRankScore> pvpScores;
    };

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
        if (Account* now = current()) {
            now->rankRows = link->indate_RaceRanking;
            now->rankings = link->RaceTableInfos;
            now->pvpScores = link->pvpRankDatas;
        }
        Account& a = *accounts.at(nickname);
        link->client = a.client.get();
        link->MyNickName = nickname;
        link->indate_RaceRanking = a.rankRows;
        link->RaceTableInfos = a.rankings;
        link->pvpRankDatas = a.pvpScores;
        link->IndateDatas = CharacterIndateData{};
        front = nickname;
    }
    Account* current() { return front.empty() ? nullptr : accounts.at(front).get(); }
    void Score(const std::string& nickname, const char* ranking, int64_t score) {
        As(nickname);
        ServerTableUtil::UpdateRankingScore(ranking, score, false);
    }
    // The character rows another player's game reads for a match.
    void SaveCharacter(const std::string& nickname) {
        platform::BackendClient& c = *accounts.at(nickname)->client;
        auto stat = c.InsertRow("character_status_data",
                                json{{"NickName", nickname}, {"StatusData", BackEndPlayerStatus{}.ToJsonText()}});
        ASSERT_TRUE(stat.IsSuccess()) << stat.ToString();
        auto chr = c.InsertRow("characters", json{{"NickName", nickname}, {"Level", 12}});
        ASSERT_TRUE(chr.IsSuccess()) << chr.ToString();
        auto idx = c.InsertRow("character_indate_info",
                               json{{"NickName", nickname},
                                    {"characters", chr.json.value("inDate", std::string())},
                                    {"character_status_data", stat.json.value("inDate", std::string())}});
        ASSERT_TRUE(idx.IsSuccess()) << idx.ToString();
    }
    int64_t StoredScore(const char* table) {
        auto rows = accounts.at(front)->client->GetMyRows(table, 1);
        EXPECT_TRUE(rows.IsSuccess());
        if (!rows.IsSuccess() || rows.json["rows"].empty()) return -1;
        return protocol::ReadInt64(rows.json["rows"][0], "Overall").value_or(-1);
    }

    // Opens the dungeon page on the tab of the dungeons played against others and taps the entry.
    void TapEntry(int32_t key) {
        page->Open();
        Tap(page->transform()->Find("btn_tab_1")->gameObject());
        for (auto& s : page->dungeonSlots)
            if (s && s->dungeonInfo && s->dungeonInfo->_intKey == key)
                Tap(s->transform()->Find("btn_slot")->gameObject());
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
    static std::set<std::string> FillInNames() {
        std::set<std::string> out;
        for (const RaceOpponentInfo& f : UIStageStatus_damageRaceRank::GetTempUserInfos()) out.insert(f.nickName);
        return out;
    }

    test_support::BackendService backend;
    BackEndServerManager* link = nullptr;
    std::vector<RaceTableKeyInfo> shipped;
    std::map<std::string, std::unique_ptr<Account>> accounts;
    std::string front;
    UIBottomDungeon* page = nullptr;
    UISeasonResetPopup* season = nullptr;
};

TEST_F(RaceAndPvpEntryTest, ARaceAgainstThreePlayersIsFilledToNineRankedByScoreAndItsScoreIsSaved) {
    for (const auto& [name, score] :
         std::vector<std::pair<std::string, int64_t>>{{"R1", 1200}, {"R2", 4300}, {"R3", 9000}, {"Me", 2000}}) {
        Join(name);
        Score(name, "account_damage_race", score);
    }
    TapEntry(Player::damageRaceDungeonIndex);
    ASSERT_EQ(stage().currentStageType, StageType::damage_race) << LastMessage();
    EXPECT_EQ(Plays(Player::damageRaceDungeonIndex), 1) << "the play is counted when the matching opens";
    ASSERT_TRUE(UIStageStatus_damageRace::open);
    const std::vector<RaceOpponentInfo>& racers = UIStageStatus_damageRace::users;
    ASSERT_EQ(racers.size(), 9u);
    std::set<std::string> real;
    const std::set<std::string> fills = FillInNames();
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

    stage().AddDamageRaceMonsterDamage(154);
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
    EXPECT_GE(player->ruby - rubies, ScriptableDungeonDamageRace::GetIngameReward(place));
}

TEST_F(RaceAndPvpEntryTest, AFailedRankingReadRacesNineFillInsAndOverwritesNoScore) {
    Join("R1");
    Score("R1", "account_damage_race", 5000);
    Join("Me");
    Score("Me", "account_damage_race", 777);
    for (RaceTableKeyInfo& r : link->RaceTableInfos)
        if (r.RankName == "account_damage_race") r.IndateKey = "no_such_ranking";
    TapEntry(Player::damageRaceDungeonIndex);
    ASSERT_EQ(stage().currentStageType, StageType::damage_race);
    const std::set<std::string> fills = FillInNames();
    ASSERT_EQ(UIStageStatus_damageRace::users.size(), 9u);
    for (const RaceOpponentInfo& r : UIStageStatus_damageRace::users) EXPECT_EQ(fills.count(r.nickName), 1u);
    EXPECT_EQ(StoredScore("ranking_damage_race"), 777);
}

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
    // Two free plays a day; the third costs 0 rubies and the fourth 1.
    player->DungeonPlayCountAdd(Player::damageRaceDungeonIndex, 0);
    player->DungeonPlayCountAdd(Player::damageRaceDungeonIndex, 0);
    player->DungeonPlayCountAdd(Player::damageRaceDungeonIndex, 0);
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

TEST_F(RaceAndPvpEntryTest, ARaceEndWithoutARankingAnswerPaysAsUnranked) {
    for (const char* name : {"R1", "Me"}) {
        Join(name);
        Score(name, "account_damage_race", 1000);
    }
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
    EXPECT_EQ(player->ruby - rubies, ScriptableDungeonDamageRace::Instance()->GetRankReward(nullptr) +
                                         ScriptableDungeonDamageRace::GetIngameReward(place));
}

TEST_F(RaceAndPvpEntryTest, APvpMatchFightsAnotherPlayersCharacterAndPaysTheOutcome) {
    int64_t score = 100;
    for (const char* name : {"P1", "P2", "P3", "Me"}) {
        Join(name);
        Score(name, "account_pvp_ranking", score += 10);
        SaveCharacter(name);
    }
    TapEntry(Player::pvpDungeonIndex);
    ASSERT_EQ(stage().currentStageType, StageType::pvp) << LastMessage();
    EXPECT_EQ(Plays(Player::pvpDungeonIndex), 1);
    ASSERT_EQ(stage().otherPlayers.size(), 1u);
    auto* opponent = dynamic_cast<OtherPlayer*>(stage().otherPlayers.front().get());
    ASSERT_NE(opponent, nullptr);
    EXPECT_TRUE(opponent->playerName == "P1" || opponent->playerName == "P2" || opponent->playerName == "P3");
    EXPECT_TRUE(UIStageStatus_pvp::open);
    EXPECT_EQ(manager->pvpMatchingPopup->shownRank, 1) << "the highest score of four";

    // Time runs out with both sides unhurt: a tie goes to the local player.
    const int64_t rubies = player->ruby;
    world->StepSeconds(26);
    EXPECT_EQ(stage().currentStageType, StageType::stage);
    EXPECT_TRUE(stage().otherPlayers.empty());
    EXPECT_FALSE(UIStageStatus_pvp::open);
    EXPECT_EQ(player->ruby, rubies + ScriptableDungeonPvp::winReward);
    ASSERT_TRUE(result()->IsOpen());
    EXPECT_EQ(ResultLines(), 1);
    EXPECT_EQ(StoredScore("ranking_pvp"), 140 + 3);
    EXPECT_EQ(Plays(Player::pvpDungeonIndex), 1) << "the end counts no second play";
}

TEST_F(RaceAndPvpEntryTest, PvpRequestsWaitFifteenSecondsEvenAfterARefusal) {
    Join("Me");
    player->level = 5;
    EXPECT_FALSE(player->PVPDungeonPlay());
    EXPECT_EQ(LastMessage(), engine::Format(Text("UIConst_Dungeon_2"), 20));
    world->StepSeconds(14);
    EXPECT_FALSE(player->PVPDungeonPlay());
    EXPECT_EQ(LastMessage(), Text("UIConst_Dungeon_20"));
    world->StepSeconds(1.5);
    player->level = 30;
    EXPECT_FALSE(player->PVPDungeonPlay());
    EXPECT_EQ(SeasonNotice(), Text("UIConst_SeasonMsg_01")) << "past the wait: matched, and the week is new";
    Tap(season->transform()->Find("Panel/box/btn_close")->gameObject());
    EXPECT_EQ(SeasonNotice(), "") << "closed by its button";
    EXPECT_EQ(Plays(Player::pvpDungeonIndex), 0);
}

TEST_F(RaceAndPvpEntryTest, APvpMatchWithTooFewPlayersIsRefused) {
    for (const char* name : {"P1", "Me"}) {
        Join(name);
        Score(name, "account_pvp_ranking", 100);
    }
    EXPECT_FALSE(player->PVPDungeonPlay());
    EXPECT_EQ(LastMessage(), Text("UIConst_Dungeon_6"));
    EXPECT_EQ(Plays(Player::pvpDungeonIndex), 0);
}

TEST_F(RaceAndPvpEntryTest, TheRaceParticipantCountComesFromTheRanking) {
    EXPECT_EQ(player->GetRaceDamageJoinPlayerCount(), -1) << "no session: the service cannot tell";
    for (const char* name : {"R1", "R2", "Me"}) {
        Join(name);
        Score(name, "account_damage_race", 100);
    }
    EXPECT_EQ(player->GetRaceDamageJoinPlayerCount(), 3);
}

}  // namespace
