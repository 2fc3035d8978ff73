/*
 * Loads one ranking at a time from the backend link and draws it as a recycled list with the
 * player's own line beside it. The two public openings choose a table, a title and a score
 * divisor. OpenRanking then reads or reuses the cached data, and RefreshRankingList pushes it to
 * the widgets. Rows find the popup through its shared instance to read the divisor and the icon
 * colours, so those must be set before a row is filled. Tapping a row hands its player to the user
 * information popup.
 */
#include "game/social/ui/ui_ranking_popup.hpp"

#include "engine/core/clock.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "engine/text/format.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/game_utils.hpp"
#include "game/data/game_util.hpp"
#include "game/data/text_utility.hpp"
#include "game/social/ui/ui_user_info_popup.hpp"
#include "game/ui/system_message.hpp"

namespace game {

using engine::Log;

engine::Ref<UIRankingPopup>& UIRankingPopup::instance() {
    static engine::Ref<UIRankingPopup> one;
    return one;
}

void UIRankingPopup::Awake() { instance() = this; }

void UIRankingPopup::OnDestroy() {
    // Only the registered popup clears the reference, so destroying an older one leaves its
    // successor registered.
    if (instance().get() == this) instance() = nullptr;
}

std::string UIRankingPopup::ShownScore(int64_t score, int32_t gap) {
    if (gap == 0) return "0";
    // Integer division truncates toward zero: with a gap of 1000 a score of 1234567 shows as 1234,
    // and a score of -1 gives 0.
    const int64_t quotient = score / gap;
    // The quotient is clamped before narrowing, so a score beyond the 32-bit range shows as
    // 2147483647 instead of wrapping.
    int32_t shown =
        quotient > INT32_MAX ? INT32_MAX : (quotient < INT32_MIN ? INT32_MIN : static_cast<int32_t>(quotient));
    // An unranked player's score of -1 with a gap of 1 would otherwise show as -1.
    if (shown < 0) shown = 0;
    return engine::Format("{0}", shown);
}

void UIRankingPopup::OpenStageRanking() {
    OpenRanking("account_overall_ranking", GameUtil::GetLocalizedText("UIConst_Ranking_StageTitle"), 1000);
}

void UIRankingPopup::OpenPVPRanking() {
    OpenRanking("account_pvp_ranking", GameUtil::GetLocalizedText("UIConst_Ranking_PvpTitle"), 1);
}

void UIRankingPopup::OpenRanking(const std::string& tableKey, const std::string& title, int32_t gap) {
    const auto now = engine::Clock::UtcNow();
    // Adding nine hours before taking the UTC hour gives the hour at UTC+9. Rankings stay closed
    // from 04:00 to 04:59 there, which is 19:00 to 19:59 UTC, and the popup gives that window
    // instead.
    if (engine::Clock::ToUtc(now + std::chrono::hours(9)).hour == 4) {
        if (UISystemMessage* m = UISystemMessage::Instance())
            m->CreateMessagePopup(GameUtil::GetLocalizedText("UIConst_Rank_06") +
                                  TextUtility::ServiceWindowOnDevice(4 * 60, 5 * 60));
        return;
    }
    if (RankingNameText) RankingNameText->SetText(title);
    const double minutes = std::chrono::duration<double, std::ratio<60>>(now - refreshTime).count();
    BackEndServerManager* m = BackEndServerManager::instance();
    const RaceTableKeyInfo* table = m ? m->FindRaceTable(tableKey) : nullptr;
    // A score the tamer wrote since (a duel won) is read at once rather than after the five minutes.
    const int32_t writes = table ? table->scoreWrites : 0;
    // The cache holds a single table, so switching rankings loads again even within five minutes.
    // A refreshTime never set lies at the clock's epoch, which makes the first opening load.
    if (tableKey != selectTableName || minutes >= 5.0 || writes != readAtScoreWrites) {
        selectTableName = tableKey;
        refreshTime = now;
        readAtScoreWrites = writes;
        const std::vector<RankEntry>* list = m ? m->GetRaceRankingList(tableKey) : nullptr;
        // A ranking the link does not know gives no list: it reads as an empty one.
        CacheRankList = list ? *list : std::vector<RankEntry>{};
        // A rank of -1 marks the player as unranked; RefreshRankingList draws it as a dash.
        const auto mine = m ? m->GetMyRaceRanking(tableKey) : std::pair<int32_t, int64_t>{-1, -1};
        CacheMyRank = mine.first;
        CacheMyRankScore = mine.second;
    } else {
        Log::Debug("시간 제한 5분안됨");
    }
    // An empty ranking still opens, saying nobody is ranked yet, with the tamer's own row, so the tap is answered.
    if (CacheRankList.empty()) Log::Debug("랭킹정보가 없음");
    // This runs for cached data too, because it also sets the divisor and the player's own line.
    RefreshRankingList(gap);
    if (RankPanel) RankPanel->SetActive(true);
}

void UIRankingPopup::RefreshRankingList(int32_t gap) {
    // Rows read divGap when they are filled, so it is set before the list is built or changed.
    divGap = gap;
    if (!isScrollInitiated) {
        if (dynamicScrollRect && RankingSlotPrefab) {
            rankScroll.spacing = 5;
            rankScroll.Initiate(dynamicScrollRect.get(), CacheRankList, 0, RankingSlotPrefab->gameObject());
            // The flag is set only once the list is really built; with a widget absent, the next
            // refresh tries again.
            isScrollInitiated = true;
        }
    } else {
        rankScroll.ChangeList(CacheRankList, 0, true);
    }
    if (EmptyRankText) EmptyRankText->gameObject()->SetActive(CacheRankList.empty());
    if (UIRankingSlot* mine = MyRankingSlot.get()) {
        BackEndServerManager* m = BackEndServerManager::instance();
        mine->NickName = m ? m->MyNickName : std::string();
        if (mine->NickNameText) mine->NickNameText->SetText(engine::EscapeRichText(mine->NickName));
        if (mine->RankText) mine->RankText->SetText(CacheMyRank == -1 ? "-" : engine::Format("{0}", CacheMyRank));
        if (mine->ScoreText) mine->ScoreText->SetText(ShownScore(CacheMyRankScore, divGap));
    }
}

void UIRankingPopup::CloseRanking() {
    if (RankPanel) RankPanel->SetActive(false);
}

engine::Color UIRankingSlot::GetRankIconColor(int32_t rank) {
    UIRankingPopup* popup = UIRankingPopup::instance().get();
    if (popup && rank >= 1 && static_cast<size_t>(rank) <= popup->iconRankColor.size())
        return popup->iconRankColor[static_cast<size_t>(rank - 1)];
    // Ranks without a colour get white with zero alpha, which is invisible.
    return engine::Color(1, 1, 1, 0);
}

void UIRankingSlot::UpdateScrollObject(const RankEntry& entry, int32_t itemIndex) {
    ScrollEntry<RankEntry>::UpdateScrollObject(entry, itemIndex);
    NickName = entry.nickName;
    if (NickNameText) NickNameText->SetText(engine::EscapeRichText(entry.nickName));
    if (RankText) RankText->SetText(engine::Format("{0}", entry.rank));
    UIRankingPopup* popup = UIRankingPopup::instance().get();
    // Without a popup the score is shown undivided.
    if (ScoreText) ScoreText->SetText(UIRankingPopup::ShownScore(entry.score, popup ? popup->divGap : 1));
    const size_t icons = popup ? popup->iconRankColor.size() : 0;
    // The number of colours decides how many ranks have an icon: with three, rank 3 shows one and
    // rank 4 hides it. The range test comes before the cast so that a rank of 0 or below cannot
    // turn into a huge index.
    const bool icon = entry.rank >= 1 && static_cast<size_t>(entry.rank) <= icons;
    if (RankIcon) {
        if (icon) RankIcon->color = GetRankIconColor(entry.rank);
        // Recycled rows keep their earlier state, so the icon is switched off as explicitly as it
        // is switched on.
        RankIcon->gameObject()->SetActive(icon);
    }
    if (SelectButton) {
        // The tap comes after this call has returned, so the listener keeps its own copy of the
        // entry. Replacing the only listener stops a reused row from also opening its former
        // player.
        const RankEntry bound = entry;
        GameUtils::SetOnlyListener(SelectButton->onClick, [bound] {
            if (UIUserInfoPopup* info = UIUserInfoPopup::instance().get())
                info->OpenPanel(bound.nickName, bound.rank, bound.gamerInDate);
        });
    }
    if (!gameObject()->activeInHierarchy()) gameObject()->SetActive(true);
}

void UIRankingSlot::VisitFields(engine::FieldVisitor& v) {
    ScrollEntry<RankEntry>::VisitFields(v);
    v.Field("RankIcon", RankIcon);
    v.Field("RankText", RankText);
    v.Field("NickNameText", NickNameText);
    v.Field("ScoreText", ScoreText);
    v.Field("SelectButton", SelectButton);
    v.Field("NickName", NickName);
}

}  // namespace game
