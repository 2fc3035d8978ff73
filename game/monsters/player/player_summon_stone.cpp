/*
 * Carries a summon stone from use to announcement. UseSummonStoneSkill checks the stone, the field
 * and the target, lets TryCaptureWithSummonStone decide the capture, spends the stone and queues a
 * report in pendingSummonStoneResults. The capture is settled at once but told later:
 * UpdateSummonStoneResults has to be called repeatedly so that queued reports come up once their
 * announceTime has passed. Refusals skip the queue and are shown immediately.
 */
#include "engine/core/random.hpp"
#include "engine/text/format.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/map/stage_link.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/system_messages.hpp"
#include "game/data/game_util.hpp"
#include "game/data/mission_item_kinds.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/scriptable_monster.hpp"

namespace game {
namespace {

constexpr int32_t kGuideGetSlime = 6;

// Success and unlisted values give null, which ShowSummonStoneResultMessage takes as nothing to
// show.
const char* FailureTerm(SummonStoneResultType result) {
    switch (result) {
        case SummonStoneResultType::fail_probZero:
            return "SummonStone_System_Fail_3";
        case SummonStoneResultType::fail_probLow_5:
            return "SummonStone_System_Fail_7";
        case SummonStoneResultType::fail_probLow_20:
            return "SummonStone_System_Fail_4";
        case SummonStoneResultType::fail_probLow_40:
            return "SummonStone_System_Fail_5";
        case SummonStoneResultType::fail_prob:
            return "SummonStone_System_Fail_6";
        case SummonStoneResultType::disableSummon:
            return "SummonStone_System_Fail_2";
        case SummonStoneResultType::disableField:
            return "SummonStone_System_Fail_1";
        default:
            return nullptr;
    }
}

}  // namespace

void Player::ShowSummonStoneResultMessage(SummonStoneResultType result) {
    if (const char* term = FailureTerm(result)) ShowSystemMessage(GameUtil::GetLocalizedText(term));
}

void Player::UseSummonStoneSkill() {
    const int32_t stone = selectMonsterItemStoneIndex;
    if (stone <= 0 || GetContentResourceAmount(stone) <= 0) {
        ShowSystemMessage(GameUtil::GetLocalizedText("UIConst_PlayerController_29"));
        return;
    }
    if (!StageLink::Current().DropSummonStoneField()) {
        ShowSummonStoneResultMessage(SummonStoneResultType::disableField);
        return;
    }
    auto* monster = dynamic_cast<Monster*>(target());
    if (!monster) {
        ShowSummonStoneResultMessage(SummonStoneResultType::disableSummon);
        return;
    }
    const auto* item = dynamic_cast<const StoneContentItem*>(ScriptableContents::GetContentInfo(stone));
    if (!item) {
        ShowSystemMessage(GameUtil::GetLocalizedText("UIConst_PlayerController_29"));
        return;
    }
    const SummonStoneResultType result = TryCaptureWithSummonStone(*item, *monster);
    // The three failures named here return before the stone is spent; the remaining ones fall to
    // default and cost a stone, just as a success does.
    switch (result) {
        case SummonStoneResultType::success:
            monster->Health = 0;
            if (monster->animationController) monster->animationController->ChangeEndDeathSprite();
            break;
        case SummonStoneResultType::fail_probZero:
        case SummonStoneResultType::disableSummon:
        case SummonStoneResultType::disableField:
            ShowSummonStoneResultMessage(result);
            return;
        default:
            break;
    }
    AddContentResource(stone, -1, true, false, false);
    ShowSystemMessage(engine::Format(GameUtil::GetLocalizedText("UIConst_PlayerController_28"), item->GetName()));
    SummonStoneResult report;
    report.monsterName = monster->GetName();
    report.announceTime = GameUtil::GetElapsedSeconds() + useSummonStoneTargetDelay;
    report.result = result;
    // Chooses the speech for a failed try: a health rate of 0.05 leads to
    // Speech_SummonStone_Fail_20, one of 0.5 to Speech_SummonStone_Fail_100. After a success
    // Health is already 0 here, but the flag is then not read.
    report.smallFailure = monster->GetHealthRate() < 0.1f;
    pendingSummonStoneResults.push_back(report);
    monster->PlaySummonStoneEffect();
    PlayerLocalSave(SaveTiming::Second_1);
}

// Adds the monster to the owned summons itself when the roll wins; ending the target and spending
// the stone are left to UseSummonStoneSkill. A lost roll or a zero chance puts the monster into
// AllSkill battle mode, while one that cannot be summoned is left as it was.
SummonStoneResultType Player::TryCaptureWithSummonStone(const StoneContentItem& stone, Monster& monster) {
    const MonsterInfo* def = monster.GetMonsterInfo();
    if (!def || !def->enableSummon) return SummonStoneResultType::disableSummon;
    float chance = 0;
    SummonStoneResultType band = SummonStoneResultType::success;
    const ProgressMissionSlot* main = progressMissions.empty() ? nullptr : &progressMissions.front();
    const auto* guide = main ? dynamic_cast<const GuideMissionItemInfo*>(main->MissionItemInfo()) : nullptr;
    // While the front mission is this guide mission, a slime gets chance 1 and GetSummonRate is
    // not consulted, so level and health do not count.
    if (def->intKey == ScriptableMonster::slimeIntKey && guide && guide->guideType == kGuideGetSlime) {
        chance = 1.0f;
    } else {
        int32_t grade = 1;
        chance = stone.GetSummonRate(level, AddSummonStone(), monster.level, def->grade, monster.GetCustomGrade(),
                                     monster.GetHealthRate(), grade);
        // The value left in grade after the call becomes the failure reported if the roll loses.
        band = static_cast<SummonStoneResultType>(grade);
        if (chance <= 0) {
            monster.SetBattleMode(BattleModeType::AllSkill, true);
            return band;
        }
    }
    // The add changes the player's data, so it runs only after a won roll: with chance 0.3, a roll
    // of 0.25 adds the monster and 0.31 does not. A refused add returns disableSummon, which keeps
    // the stone.
    if (engine::Random::value() <= chance)
        return AddSummonItem(*def, 1, true, 1.0f, true) ? SummonStoneResultType::success
                                                        : SummonStoneResultType::disableSummon;
    monster.SetBattleMode(BattleModeType::AllSkill, true);
    return band;
}

// Handles at most one report per call, oldest first; a front report that is not yet due holds back
// those behind it.
void Player::UpdateSummonStoneResults() {
    if (pendingSummonStoneResults.empty()) return;
    const SummonStoneResult& next = pendingSummonStoneResults.front();
    if (next.announceTime > GameUtil::GetElapsedSeconds()) return;
    if (next.result == SummonStoneResultType::success) {
        ShowSystemMessage(engine::Format(GameUtil::GetLocalizedText("SummonStone_System_Success"), next.monsterName));
        ShowSpeechBubble(GameUtil::GetLocalizedText("Speech_SummonStone_Success"), true, 2.5f);
    } else {
        ShowSummonStoneResultMessage(next.result);
        ShowSpeechBubble(GameUtil::GetLocalizedText(next.smallFailure ? "Speech_SummonStone_Fail_20"
                                                                      : "Speech_SummonStone_Fail_100"),
                         true, 2.5f);
    }
    // next refers to the element erased here, so this has to stay after its last use.
    pendingSummonStoneResults.erase(pendingSummonStoneResults.begin());
}

}  // namespace game
