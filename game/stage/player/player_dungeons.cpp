/*
 * Runs each dungeon from entry check to payout. The play methods refuse first and start the stage
 * last; for the race and PvP, the opponents are fetched in between, and the price and the play
 * count are taken only once a match is in hand. The matching screen then calls back into the
 * End...Matching method, or the method is called directly when no screen opens. The ending methods
 * record the outcome, build the result lines and pay the reward. A summon dungeon play is counted
 * when the floor is cleared, not on entry.
 */
#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

#include "engine/core/clock.hpp"
#include "engine/core/random.hpp"
#include "engine/text/format.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/core/screens/start_screens.hpp"
#include "game/core/screens/system_messages.hpp"
#include "game/core/screens/term_message.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/data/text_utility.hpp"
#include "game/dungeons/dungeon_result_line.hpp"
#include "game/dungeons/race/race_ranking.hpp"
#include "game/dungeons/tables/scriptable_dungeon_kinds.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/stage/stage_manager.hpp"

// The player's dungeon records, the daily entry rule with its paid entries, and what starting and ending each
// dungeon kind checks, records and pays.

namespace game {

namespace {

// Failed runs pass null lines. Without a table or installed screens nothing opens, and since the
// callers pay on their own, rewards do not depend on it.
void OpenResult(const ScriptableDungeonBase* table, const std::vector<DungeonResultLine>* lines,
                const std::string& text) {
    GameScreens* screens = GameScreens::Installed();
    if (table && screens) screens->OpenDungeonResult(*table, lines, text);
}

}  // namespace

// The pointer leads into the dungeons vector, so adding a record makes it invalid. Null means that
// the dungeon has no record yet.
DungeonSlot* Player::GetDungeonSlot(int32_t index) {
    for (DungeonSlot& s : dungeons)
        if (s.Index == index) return &s;
    return nullptr;
}

const DungeonSlot* Player::GetDungeonSlot(int32_t index) const {
    for (const DungeonSlot& s : dungeons)
        if (s.Index == index) return &s;
    return nullptr;
}

// Today's plays. A record of an earlier day counts as 0 without being changed; DungeonPlayCountAdd
// does the actual reset on the next play.
int32_t Player::DungeonPlayCount(int32_t index) const {
    const DungeonSlot* slot = GetDungeonSlot(index);
    if (!slot) return 0;
    // A record of a later day (kept on a clock since moved back) still holds today's plays.
    const int32_t today = BackEndServerManager::ServerRewardDay();
    return GameUtil::ReadStoredDay(slot->DayNo, today) >= today ? slot->PlayCount : 0;
}

int32_t Player::GetDungeonEventEnterAddCount(int32_t index) const {
    const BackEndServerManager* link = BackEndServerManager::instance();
    return link ? link->GetDungeonAddCount(index) : 0;
}

// The daily entries with the event's extra ones: an enterCount of 3 with 2 added gives 5. A result
// of -1 means there is no limit or no such dungeon, so it must not be compared with a play count.
int32_t Player::GetDungeonTotalEnterCount(const ScriptableDungeonBase* dungeon) const {
    if (!dungeon || dungeon->enterCount <= 0) return -1;
    return dungeon->enterCount + GetDungeonEventEnterAddCount(dungeon->_intKey);
}

// Shows its message when locked, so callers should ask only when nothing else has refused the
// entry; IsDungeonEnter therefore asks last on each of its paths.
bool Player::IsDungeonEventLock(int32_t index) const {
    const BackEndServerManager* link = BackEndServerManager::instance();
    if (!link || !link->GetDungeonLock(index)) return false;
    ShowTermMessage("UIConst_DungeonPopup_15");
    return true;
}

// Decides on an entry without taking anything. rubyPrice is written only when the entry has to be
// bought, so callers set it to 0 beforehand and read 0 as free. Each refusal shows its own
// message.
bool Player::IsDungeonEnter(int32_t index, int64_t& rubyPrice) const {
    const ScriptableDungeonBase* dungeon = ScriptableDungeonBase::Find(index);
    if (!dungeon) {
        ShowTermMessage("UIConst_Dungeon_9");
        return false;
    }
    if (level < dungeon->minLevel) {
        ShowSystemMessage(engine::Format(GameUtil::GetLocalizedText("UIConst_Dungeon_2"), dungeon->minLevel));
        return false;
    }
    // An enterCount below 1 means unlimited entry, which leaves only the event lock to check.
    // Going on would compare the plays with a total of -1.
    if (dungeon->enterCount < 1) return !IsDungeonEventLock(index);
    const int32_t total = GetDungeonTotalEnterCount(dungeon);
    const int32_t played = DungeonPlayCount(index);
    if (played < total) return !IsDungeonEventLock(index);
    if (!dungeon->enableRubyEnter) {
        ShowTermMessage("UIConst_Dungeon_5");
        return false;
    }
    // The price depends on the entries already made beyond the total. With a total of 3, a player
    // with 3 plays asks for the price at 0, and one with 4 plays for the price at 1.
    rubyPrice = ScriptableDungeonBase::GetRubyEnterPrice(played - total);
    if (ruby < rubyPrice) {
        ShowTermMessage("UIConst_Common_1");
        return false;
    }
    return !IsDungeonEventLock(index);
}

// Refuses entry from 03:50 up to 05:00 Korean time. Korea keeps no summer time, so a fixed nine
// hours on UTC is enough, and the device's own time zone plays no part.
bool Player::CheckDungeonTime() const {
    const auto korea = engine::Clock::UtcNow() + std::chrono::hours(9);
    const auto sinceMidnight = korea - std::chrono::floor<std::chrono::days>(korea);
    const auto hour = std::chrono::duration_cast<std::chrono::hours>(sinceMidnight).count();
    const auto minute = std::chrono::duration_cast<std::chrono::minutes>(sinceMidnight).count() % 60;
    // 18:55 UTC is 03:55 in Korea: hour 3 with minute 55 is refused. 20:00 UTC is 05:00 and is let
    // in.
    if (hour == 4 || (hour == 3 && minute > 49)) {
        // The message's window is given in minutes after midnight, 230 to 300. It has to be
        // changed together with the condition above.
        ShowSystemMessage(GameUtil::GetLocalizedText("UIConst_Dungeon_4") +
                          TextUtility::ServiceWindowOnDevice(3 * 60 + 50, 5 * 60));
        return false;
    }
    return true;
}

// Books one play and adds to the score. Only PlayCount starts again on a new day; Score keeps
// adding up across days.
void Player::DungeonPlayCountAdd(int32_t index, int32_t score) {
    const int32_t today = BackEndServerManager::ServerRewardDay();
    DungeonSlot* slot = GetDungeonSlot(index);
    if (!slot) {
        // A new record starts on today with no plays, so the increment below makes it 1. The
        // pointer is taken after push_back, which may move the whole vector.
        dungeons.push_back({index, today, 0, 0});
        slot = &dungeons.back();
    }
    // The count starts again on a later day only; the record's day never goes back.
    const int32_t recorded = GameUtil::ReadStoredDay(slot->DayNo, today);
    if (recorded < today) {
        slot->PlayCount = 0;
        slot->DayNo = today;
    } else {
        slot->DayNo = recorded;
    }
    ++slot->PlayCount;
    if (score != 0) slot->Score += score;
    // For a player who is not the local one the record changes in memory only, with no message and
    // no save.
    if (!isLocalPlayer()) return;
    ObserverManager::Instance().Notify(DungeonPlayCountMessage());
    PlayerLocalSave(SaveTiming::Force);
}

namespace {

// Matchmaking, saving and reading must use the same ranking name, so it is kept here once for each
// ranking.
constexpr const char* raceRanking = "account_damage_race";
constexpr const char* pvpRanking = "account_pvp_ranking";
constexpr int raceMatchGap = 5;
constexpr int pvpMatchGap = 5;
constexpr size_t raceFieldSize = 9;
constexpr auto pvpRequestGap = std::chrono::seconds(15);

// The race's nine: the matched opponents as the service sent them when there are nine; otherwise filled up from
// the shuffled fill-ins, ordered by score (equal scores keep their order) and ranked by position.
std::vector<RaceOpponentInfo> RaceField(std::vector<RaceOpponentInfo> opponents) {
    if (opponents.size() >= raceFieldSize) {
        opponents.resize(raceFieldSize);
        return opponents;
    }
    // Shuffles by giving each fill-in a random key and sorting by it. The sort is stable, so equal
    // keys stay in table order and the same random draws give the same field.
    std::vector<std::pair<uint32_t, RaceOpponentInfo>> keyed;
    for (const RaceOpponentInfo& fill : DamageRaceFillIns())
        keyed.emplace_back(engine::Random::source().NextU32(), fill);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The index goes on from the matched count: with 4 opponents it takes shuffled entries 4 to 8,
    // five fill-ins. If the table has fewer than nine entries, the field can stay short.
    for (size_t i = opponents.size(); i < raceFieldSize && i < keyed.size(); ++i) opponents.push_back(keyed[i].second);
    std::stable_sort(opponents.begin(), opponents.end(),
                     [](const RaceOpponentInfo& a, const RaceOpponentInfo& b) { return a.score > b.score; });
    // Ranks the service sent are overwritten here, because the fill-ins now stand between the
    // matched opponents.
    for (size_t i = 0; i < opponents.size(); ++i) opponents[i].rank = static_cast<int32_t>(i) + 1;
    return opponents;
}

// Takes the ruby price of a bought entry; false, with its message, when the player cannot pay it.
bool PayEntryPrice(Player& player, int64_t price) {
    // Free entries arrive with price 0. For a bought one the balance is checked again, since
    // IsDungeonEnter looked at it before the matchmaking request.
    if (price <= 0) return true;
    if (player.ruby < price) {
        ShowTermMessage("UIConst_Common_1");
        return false;
    }
    player.AddRuby(-price, false);
    return true;
}

}  // namespace

// Starts a race and returns whether the entry went through. Every refusal comes before
// PayEntryPrice, so a refused attempt costs neither rubies nor a play.
bool Player::DamageRaceDungeonPlay() {
    int64_t price = 0;
    if (!IsDungeonEnter(damageRaceDungeonIndex, price) || !CheckDungeonTime()) return false;
    BackEndServerManager* link = BackEndServerManager::instance();
    GapMatchResult match = link ? link->GapPVPMatchMaking(raceRanking, raceMatchGap) : GapMatchResult{};
    if (match.resultType == MatchMakingResultType::NotEnoughPlayer) {
        ShowTermMessage("UIConst_Dungeon_8");
        return false;
    }
    // A WeekFirstPlay answer ends the attempt even when no season screen is installed to show the
    // notice.
    if (match.resultType == MatchMakingResultType::WeekFirstPlay) {
        if (SeasonResetScreen* notice = SeasonResetScreen::Installed())
            notice->ShowSeasonReset(GameUtil::GetLocalizedText("UIConst_SeasonMsg_02"));
        return false;
    }
    const std::vector<RaceOpponentInfo> racers = RaceField(std::move(match.opponents));
    if (!StageManager::Instance().IsStageMode()) {
        ShowTermMessage("UIConst_Dungeon_7");
        return false;
    }
    if (!PayEntryPrice(*this, price)) return false;
    DungeonPlayCountAdd(damageRaceDungeonIndex, 0);
    // The local player is looked up when matching ends instead of capturing this, so the callback
    // does nothing if that player is gone by then.
    const auto onMatchingEnd = [](const std::vector<RaceOpponentInfo>* users) {
        if (Player* player = Player::localPlayer.get()) player->EndDamageRaceDungeonMatching(users);
    };
    GameScreens* screens = GameScreens::Installed();
    // When no matching screen opens, the race starts at once; otherwise the entry just paid would
    // lead nowhere.
    if (!screens || !screens->OpenDungeonMatching(&racers, onMatchingEnd)) onMatchingEnd(&racers);
    return true;
}

void Player::EndDamageRaceDungeonMatching(const std::vector<RaceOpponentInfo>* users) {
    StageManager::Instance().StartDamageRaceDungeon(users);
}

int32_t Player::GetRaceDamageJoinPlayerCount() const {
    BackEndServerManager* link = BackEndServerManager::instance();
    return link ? link->GetMyRaceRankingTotalUserCount(raceRanking) : 0;
}

// Starts a PvP match. Unlike the race it limits how often a request may be sent, and the wait is
// checked before the entry rules and the matchmaking.
bool Player::PVPDungeonPlay() {
    if (!CheckDungeonTime()) return false;
    const auto now = engine::Clock::UtcNow();
    if (now < lastPvpPlayTime + pvpRequestGap) {
        // The wait is named, so "try again" says when.
        const auto left = std::chrono::ceil<std::chrono::seconds>(lastPvpPlayTime + pvpRequestGap - now).count();
        ShowSystemMessage(engine::Format(GameUtil::GetLocalizedText("UIConst_Dungeon_WaitSeconds"),
                                         static_cast<int64_t>(std::max<int64_t>(left, 1))));
        return false;
    }
    // Set before the entry check and the request, so an attempt refused further down starts the
    // wait as well. WeekFirstPlay is the exception and resets it.
    lastPvpPlayTime = now;
    int64_t price = 0;
    if (!IsDungeonEnter(pvpDungeonIndex, price)) return false;
    BackEndServerManager* link = BackEndServerManager::instance();
    const PvpMatchResult match = link ? link->PVPMatchMaking(pvpRanking, pvpMatchGap) : PvpMatchResult{};
    switch (match.resultType) {
        case MatchMakingResultType::ServerError:
            ShowTermMessage("UIConst_DungeonPopup_16");
            return false;
        case MatchMakingResultType::NotEnoughPlayer:
            ShowTermMessage("UIConst_Dungeon_6");
            return false;
        case MatchMakingResultType::WeekFirstPlay:
            if (SeasonResetScreen* notice = SeasonResetScreen::Installed())
                notice->ShowSeasonReset(GameUtil::GetLocalizedText("UIConst_SeasonMsg_01"));
            // The notice asks to enter again: the next press is not held back by the wait between requests.
            lastPvpPlayTime = {};
            return false;
        case MatchMakingResultType::Success:
            break;
    }
    // Success alone is not enough: the opponent is optional and is dereferenced below. The stage
    // is checked here, after the request and just before payment.
    if (!match.opponent || !StageManager::Instance().IsStageMode()) {
        ShowTermMessage("UIConst_Dungeon_7");
        return false;
    }
    if (!PayEntryPrice(*this, price)) return false;
    DungeonPlayCountAdd(pvpDungeonIndex, 0);
    const auto onMatchingEnd = [](const PvpOpponentInfo& opponent) {
        if (Player* player = Player::localPlayer.get()) player->EndPvpDungeonMatching(opponent);
    };
    GameScreens* screens = GameScreens::Installed();
    if (!screens || !screens->OpenPvpMatching(*match.opponent, match.myRank, onMatchingEnd))
        onMatchingEnd(*match.opponent);
    return true;
}

void Player::EndPvpDungeonMatching(const PvpOpponentInfo& opponent) {
    // The status travels as JSON text. The string is a local, so the pointer handed to StartPvp is
    // valid only during that call.
    const std::string status = opponent.status.ToJsonText();
    StageManager::Instance().StartPvp(opponent.nickName, &status);
}

bool Player::SummonDungeonPlay(int32_t floor) {
    // The highest floor accepted is maxFloor - 1: with a maxFloor of 10, floor 9 passes and 10 is
    // refused without a message.
    if (floor > ScriptableDungeonSummon::maxFloor - 1) return false;
    int64_t price = 0;
    if (!IsDungeonEnter(summonDungeonIndex, price)) return false;
    StageManager& stage = StageManager::Instance();
    if (stage.currentStageType != StageType::stage) {
        ShowTermMessage("UIConst_Dungeon_7");
        return false;
    }
    stage.StartSummonDungeon(floor);
    return true;
}

bool Player::TrainerDungeonPlay(int32_t grade) {
    if (!IsEnableTrainerDungeonEnter(grade)) return false;
    StageManager& stage = StageManager::Instance();
    if (stage.currentStageType != StageType::stage) {
        ShowTermMessage("UIConst_Dungeon_7");
        return false;
    }
    const ScriptableDungeonTrainer* trainer = ScriptableDungeonTrainer::Instance();
    if (!trainer || !trainer->GetTrainerInfo(TamerGrade)) {
        ShowTermMessage("UIConst_Dungeon_10");
        return false;
    }
    stage.StartTrainerDungeon(grade);
    return true;
}

void Player::EndSummonDungeon(int32_t floor, bool cleared) {
    const ScriptableDungeonSummon* table = ScriptableDungeonSummon::Instance();
    // A failed floor ends here: no play is counted, no points are added and no items are given.
    if (!cleared) {
        OpenResult(table, nullptr, ScriptableDungeonSummon::GetResultText(floor, false));
        return;
    }
    const int32_t points = ScriptableDungeonSummon::GetFloorDungeonItemCount(floor);
    // Counts the play and adds the floor's points to the dungeon's Score in one step, which also
    // saves for the local player.
    DungeonPlayCountAdd(summonDungeonIndex, points);
    std::vector<DungeonResultLine> lines;
    for (const ScriptableItemAndAmount& reward : ScriptableDungeonSummon::GetFloorRewards(floor)) {
        ItemInfoPtr item = reward.itemInfo();
        // A reward whose item cannot be found is neither given nor listed, so the result shows
        // just what was added.
        if (!item) continue;
        AddItem(item.get(), reward.amount, false, false);
        lines.emplace_back(item.get(), reward.amount, item->GetName(), false);
    }
    lines.emplace_back(table ? table->summonDungeonItemIcon : SpriteRef{}, engine::Format("x {0}", points),
                       ScriptableDungeonSummon::GetDungeonItemName());
    lines.emplace_back(ScriptableStage::Instance().experienceIcon, "EXP",
                       GameUtil::GetLocalizedText("UIConst_Dungeon_13"));
    OpenResult(table, &lines, ScriptableDungeonSummon::GetResultText(floor, true));
}

void Player::EndTrainerDungeon(int32_t grade, bool beaten) {
    const ScriptableDungeonTrainer* table = ScriptableDungeonTrainer::Instance();
    if (!beaten) {
        OpenResult(table, nullptr, ScriptableDungeonTrainer::GetResultText(grade, false));
        return;
    }
    // Beating grade 2 sets TamerGrade to 3. The value is assigned, not raised, so it follows the
    // grade fought and not the one held before.
    TamerGrade = grade + 1;
    AddGem(ScriptableDungeonTrainer::rewardGem, false, false);
    std::vector<DungeonResultLine> lines;
    const ContentInfo* gem = ScriptableContents::GetContentInfo(ScriptableContents::GemIndex);
    lines.emplace_back(gem, ScriptableDungeonTrainer::rewardGem, gem ? gem->GetName() : std::string(), false);
    // The trainer's item is listed only when the table has an icon for the grade. Outside that
    // range the result shows the gems alone.
    if (table && grade >= 0 && grade < static_cast<int32_t>(table->itemIcons.size()))
        lines.emplace_back(table->itemIcons[static_cast<size_t>(grade)], "x 1",
                           ScriptableDungeonTrainer::GetTrainerItemName(grade));
    OpenResult(table, &lines, ScriptableDungeonTrainer::GetResultText(grade, true));
}

// Saves the outcome, shows it and pays. A loss is paid too, with its own amount, and without the
// server link just the ranking save is skipped.
void Player::EndPvpDungeon(bool won, float share) {
    if (BackEndServerManager* link = BackEndServerManager::instance()) link->PVPRankingSave(pvpRanking, won);
    ShowTermMessage(won ? "UIConst_PVPResult_05" : "UIConst_PVPResult_06");
    const int32_t reward = won ? ScriptableDungeonPvp::winReward : ScriptableDungeonPvp::loseReward;
    const ContentInfo* rubyInfo = ScriptableContents::GetContentInfo(ScriptableContents::RubyIndex);
    std::vector<DungeonResultLine> lines;
    lines.emplace_back(rubyInfo, reward, ScriptableDungeonPvp::GetRewardText(won), false);
    // The PvP result shows the damage race's reward icon.
    OpenResult(ScriptableDungeonDamageRace::Instance(), &lines, ScriptableDungeonPvp::GetResultText(won, share));
    AddRuby(reward, true);
}

// Ends the race with two rewards, one for the ranking and one for the place in this race. Without
// the server link it returns at once, so no result opens and nothing is paid.
void Player::EndDamageRaceDungeon(int64_t score, int32_t placement) {
    BackEndServerManager* link = BackEndServerManager::instance();
    if (!link) return;
    const ScriptableDungeonDamageRace* table = ScriptableDungeonDamageRace::Instance();
    // Saved before the ranking is read, so that the percentage asked for next can take this score
    // into account.
    link->GapPVPRankingSave(raceRanking, score);
    // No answer (a failed read, or a second end within the service's hold-off) reads as unranked.
    const std::optional<RankPercentInfo> place = link->GetMyRaceRankingPercent(raceRanking);
    MyRaceRankingInfo info;
    if (place) {
        info.percent = place->percent;
        info.rank = place->rank;
        info.totalCount = place->totalCount;
    }
    // Null stands for unranked. The reward and the rank text both take this pointer, so the amount
    // and its label rest on the same answer.
    const MyRaceRankingInfo* known = place ? &info : nullptr;
    const int32_t rankingReward = table ? table->GetRankReward(known) : 0;
    const int32_t placeReward = ScriptableDungeonDamageRace::GetIngameReward(placement);
    const ContentInfo* rubyInfo = ScriptableContents::GetContentInfo(ScriptableContents::RubyIndex);
    std::vector<DungeonResultLine> lines;
    lines.emplace_back(rubyInfo, rankingReward, ScriptableDungeonDamageRace::GetRankText(known), false);
    lines.emplace_back(rubyInfo, placeReward, ScriptableDungeonDamageRace::GetIngameRankText(placement), false);
    OpenResult(table, &lines, ScriptableDungeonDamageRace::GetResultText());
    // Widened before adding, so the sum of two 32-bit rewards cannot overflow. Both are paid in
    // one call.
    AddRuby(static_cast<int64_t>(rankingReward) + placeReward, true);
}

}  // namespace game
