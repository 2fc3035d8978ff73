/*
 * Fills the quest tab and its rows from the local player's quest slots: two loop quests on top,
 * and below them a window of the archive quest ladder around the current step. Refresh and Update
 * turn player state into QuestUISlotInfo values, and SetSlot picks the texts and the one state
 * object a row shows. A tap travels back from the row through its stored callback to the tab,
 * which asks the player to complete that kind of quest. Nothing is redrawn at the tap itself:
 * Update reads the slots again and notices the change. The cached index, progress and completion
 * keep the ladder from being rebuilt every frame.
 */
#include "game/missions/ui/ui_mission_popup_quest.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;
using engine::ui::TextAnchor;

// Quest row.

void UIMissionPopup_questSlot::SetQuestInfo(const ScriptableQuestBase& questData, QuestKind kind, int32_t index,
                                            int32_t progress, std::function<void(QuestKind)> onClick, int32_t rounds) {
    // The row may be the hidden template or made from it, so it is switched on here. Kind and
    // callback are stored before the entry lookup; when the index has no entry, the row stays
    // visible with its earlier texts.
    gameObject()->SetActive(true);
    questKind = kind;
    onClickGet = std::move(onClick);
    const SimpleQuestDataInfo* entry = questData.GetData(index);
    if (!entry) return;
    ItemInfoPtr reward = entry->RewardItem.itemInfo();
    if (reward && RewardIconImage) widgets::ShowSprite(RewardIconImage, reward->image);
    std::string title = questData.GetTitle(index);
    // Zero progress leaves the bare title without a counter. SetSlot relies on this by passing 0
    // for ladder steps other than the current one.
    if (progress != 0) {
        const int32_t shown = std::min(progress, 9999);
        // Below the goal the count is orange, from the goal on it is green: 30 of 50 is orange, 50
        // of 50 green.
        const char* format = shown < entry->GoalAmount ? "(<color=#FF5E00>{0}</color>/<color=#FFFFFF>{1}</color>)"
                                                       : "(<color=#47C83E>{0}</color>/<color=#FFFFFF>{1}</color>)";
        title =
            UIUtility::HighlightColorTag + title + "</color>" + " " + engine::Format(format, shown, entry->GoalAmount);
    }
    if (TitleText) TitleText->SetText(title);
    // The amount is widened to 64 bits before multiplying, so many rounds cannot overflow a 32-bit
    // product. Rounds below 1 count as 1, so an unfinished loop quest still shows what one round
    // pays.
    if (reward && RewardText)
        RewardText->SetText(engine::Format("{0} x {1}", reward->GetName(),
                                           static_cast<int64_t>(entry->RewardItem.amount) * std::max(rounds, 1)));
}

// Without quest data the row is left untouched. Otherwise SetQuestInfo writes the texts first and
// exactly one state is chosen afterwards. Loop quests look just at progress against the goal;
// ladder steps look first at their place relative to the current step, then at completion, then at
// progress.
void UIMissionPopup_questSlot::SetSlot(const QuestUISlotInfo& info) {
    if (!info.questData) return;
    const SimpleQuestDataInfo* entry = info.questData->GetData(info.index);
    if (info.isLoopQuest) {
        // A loop quest pays every whole goal its progress holds at once: its reward reads what one tap pays.
        const int32_t rounds = entry && entry->GoalAmount >= 1 ? info.progress / entry->GoalAmount : 1;
        // Whole-number division drops the unfinished part: progress 120 with a goal of 50 gives 2
        // rounds, so a reward of 100 reads as 200. A goal below 1 would divide by zero or give a
        // negative count, so it falls back to 1 round.
        SetQuestInfo(*info.questData, info.questKind, info.index, info.progress, info.onClickGet, rounds);
        if (entry && info.progress < entry->GoalAmount)
            EnableProgressBtn();
        else
            EnableGetBtn(true);
        return;
    }
    // The player's progress belongs to the current step alone, so other steps get 0 and show no
    // counter. With the current step at 5, step 6 is locked and step 4 is marked as done.
    if (info.index != info.currentIndex) {
        SetQuestInfo(*info.questData, info.questKind, info.index, 0, info.onClickGet);
        if (info.index > info.currentIndex)
            EnableLockBtn();
        else
            EnableSuccessBtn();
        return;
    }
    SetQuestInfo(*info.questData, info.questKind, info.index, info.progress, info.onClickGet);
    // Completion is tested before progress, so a finished step never offers its get button again,
    // even though its progress still meets the goal.
    if (info.completed == 1)
        EnableSuccessBtn();
    else if (entry && info.progress < entry->GoalAmount)
        EnableProgressBtn();
    else
        EnableGetBtn(false);
}

// The match is by address, not by the object referred to. Callers must pass the member itself; a
// copy of the Ref would match none of the four and hide them all.
void UIMissionPopup_questSlot::ShowOnly(const engine::Ref<engine::GameObject>& shown) {
    for (const engine::Ref<engine::GameObject>* state : {&progressBtn, &GetBtn, &LockBtn, &SuccessBtn})
        if (*state) (*state)->SetActive(state == &shown);
}

void UIMissionPopup_questSlot::EnableProgressBtn() { ShowOnly(progressBtn); }

// The caption is set on each call because the same button serves both loop quests and ladder
// steps, which use different terms.
void UIMissionPopup_questSlot::EnableGetBtn(bool isLoopQuest) {
    ShowOnly(GetBtn);
    if (txt_getBtn)
        txt_getBtn->SetText(
            GameUtil::GetLocalizedText(isLoopQuest ? "UIConst_MissionPopup_42" : "UIConst_MissionPopup_43"));
}

void UIMissionPopup_questSlot::EnableLockBtn() { ShowOnly(LockBtn); }
void UIMissionPopup_questSlot::EnableSuccessBtn() { ShowOnly(SuccessBtn); }

// Only the kind is passed on, not the row's index, so the player's own quest state decides which
// step is meant.
void UIMissionPopup_questSlot::OnClickGetButton() {
    if (onClickGet) onClickGet(questKind);
}

// The callback and the quest kind are not visited here; they hold nothing useful until
// SetQuestInfo fills the row.
void UIMissionPopup_questSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("TitleText", TitleText);
    v.Field("RewardIconImage", RewardIconImage);
    v.Field("RewardText", RewardText);
    v.Field("progressBtn", progressBtn);
    v.Field("GetBtn", GetBtn);
    v.Field("LockBtn", LockBtn);
    v.Field("SuccessBtn", SuccessBtn);
    v.Field("txt_getBtn", txt_getBtn);
}

namespace {

// A state mark at the row's right end: a plain label box.
engine::GameObject* StateMark(engine::Transform* row, const char* name, const char* term, Color color) {
    engine::ui::Image* box = Controls::CreateImage(row, name, color);
    Controls::Place(box->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {110, 52}, {-8, 0});
    // The mark must not catch taps. It starts hidden, as do its siblings on the same spot, until
    // ShowOnly picks one.
    box->raycastTarget = false;
    engine::ui::Text* label =
        PanelLayout::Label(box->transform(), "Text", GameUtil::GetLocalizedText(term), 18, TextAnchor::MiddleCenter);
    Controls::Place(label->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    box->gameObject()->SetActive(false);
    return box->gameObject();
}

}  // namespace

UIMissionPopup_questSlot* UIMissionPopup_questSlot::Create(engine::Transform* parent, const char* name) {
    engine::ui::Image* back = Controls::CreateImage(parent, name, PanelLayout::Row);
    Controls::Place(back->gameObject(), {0, 1}, {0, 1}, {0, 1}, {624, 70});
    back->raycastTarget = false;
    auto* slot = back->gameObject()->AddComponent<UIMissionPopup_questSlot>();
    engine::Transform* r = back->transform();
    slot->RewardIconImage = Controls::CreateImage(r, "RewardIconImage", Color(1, 1, 1, 1));
    Controls::Place(slot->RewardIconImage->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {48, 48}, {10, 0});
    slot->RewardIconImage->preserveAspect = true;
    slot->RewardIconImage->raycastTarget = false;
    slot->TitleText = PanelLayout::Label(r, "TitleText", "", 19);
    // The text starts at 68, right of the 48 wide icon. On a 624 wide row it is 428 wide and ends
    // at 496, which leaves 10 before the state box that begins at 506.
    Controls::Place(slot->TitleText->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-196, 34}, {68, -4});
    slot->RewardText = PanelLayout::Label(r, "RewardText", "", 16, TextAnchor::MiddleLeft, PanelLayout::SubText);
    Controls::Place(slot->RewardText->gameObject(), {0, 0}, {1, 0}, {0, 0}, {-196, 28}, {68, 4});
    slot->progressBtn = StateMark(r, "progressBtn", "UIConst_MissionPopup_40", Color(0.3f, 0.32f, 0.38f, 1));
    slot->LockBtn = StateMark(r, "LockBtn", "UIConst_MissionPopup_41", Color(0.15f, 0.15f, 0.18f, 1));
    slot->SuccessBtn = StateMark(r, "SuccessBtn", "UIConst_MissionPopup_39", Color(0.18f, 0.42f, 0.22f, 1));
    // The button sits on the same rectangle as the three marks, which works because ShowOnly shows
    // one of the four at a time. Its caption stays empty until EnableGetBtn sets it.
    engine::ui::Button* get = PanelLayout::Button(r, "GetBtn", "", slot, "OnClickGetButton", 18);
    Controls::Place(get->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {110, 52}, {-8, 0});
    if (engine::Transform* label = get->transform()->Find("Text"))
        slot->txt_getBtn = label->gameObject()->GetComponent<engine::ui::Text>();
    get->gameObject()->SetActive(false);
    slot->GetBtn = get->gameObject();
    return slot;
}

// Quest tab.

std::vector<int32_t> UIMissionPopup_quest::ArchiveWindow(int32_t cur, int32_t count) {
    // Lists the ladder indexes to show, in display order: the current step and those after it come
    // first, then earlier steps going backwards. The branches handle the start, the middle and the
    // end of the ladder separately.
    const int32_t last = count - 1;
    const int32_t half = ArchiveShowCount / 2;
    std::vector<int32_t> list;
    auto up = [&](int32_t from, int32_t to) {
        for (int32_t i = from; i <= to; ++i) list.push_back(i);
    };
    auto down = [&](int32_t from, int32_t to) {
        for (int32_t i = from; i >= to; --i) list.push_back(i);
    };
    if (cur <= 0) {
        up(0, ArchiveShowCount - 1);
    } else if (cur < half) {
        up(cur, 2 * half - 1 - cur);
        down(cur - 1, 0);
    } else if (cur + half <= last) {
        // Away from both ends the window holds half the steps from the current one upward and half
        // below it. With half at 3 and the current step at 10, the order is 10, 11, 12, 9, 8, 7.
        up(cur, cur + half - 1);
        down(cur - 1, cur - half);
    } else if (cur < last) {
        up(cur, last - 1);
        down(cur - 1, last - 2 * half);
    } else {
        // At or past the last step nothing lies ahead, so the list runs backwards from the last
        // one.
        down(last, last - half);
    }
    // The ranges above may reach outside a short table, so such indexes are dropped here. A count
    // of 0 makes last -1 and leaves an empty list.
    std::erase_if(list, [last](int32_t i) { return i < 0 || i > last; });
    return list;
}

QuestUISlotInfo UIMissionPopup_quest::GetLoopQuestUISlotInfo(Player& player, QuestKind kind) {
    QuestUISlotInfo info;
    info.questData = Player::GetQuestData(kind);
    info.questKind = kind;
    info.isLoopQuest = true;
    // A quest without a slot counts as progress 0 and still gets its row.
    const QuestSlot* slot = info.questData ? player.GetQuestSlot(info.questData->_intKey) : nullptr;
    info.progress = slot ? slot->Progress : 0;
    // The row keeps the callback after this call returns, so it holds a Ref and tests it before
    // use instead of capturing the bare pointer.
    engine::Ref<UIMissionPopup_quest> self(this);
    info.onClickGet = [self](QuestKind k) {
        if (self) self->OnClickGetButtonDelegate(k);
    };
    return info;
}

void UIMissionPopup_quest::Refresh() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    // Runs before any slot is read, so the rows below reflect whatever it sets up.
    player->TryInitQuestAccept();
    if (loopQuestKill) loopQuestKill->SetSlot(GetLoopQuestUISlotInfo(*player, QuestKind::LoopQuestKill));
    if (loopQuestGacha) loopQuestGacha->SetSlot(GetLoopQuestUISlotInfo(*player, QuestKind::LoopQuestGacha));
    Refresh_Archive(*player);
}

void UIMissionPopup_quest::Refresh_Archive(Player& player) {
    const ScriptableQuestBase* table = Player::GetQuestData(QuestKind::AchieveQuest);
    const QuestSlot* slot = table ? player.GetQuestSlot(table->_intKey) : nullptr;
    if (!slot) return;
    // The cache is written before the widget check, so a tab lacking its list does not make Update
    // call this again each frame for the same state.
    cachedIndex = slot->Index;
    cachedProgress = slot->Progress;
    cachedCompleted = slot->Completed;
    const std::vector<int32_t> entries = ArchiveWindow(slot->Index, static_cast<int32_t>(table->Datas.size()));
    if (!archiveContent || !archiveOriginalSlot) return;
    // The row count has to match the window before the loop fills rows by position. The loop still
    // checks the child count and skips children without a row component.
    UIUtility::SetChildCount(archiveOriginalSlot->gameObject(), static_cast<int>(entries.size()), archiveContent.get());
    engine::Ref<UIMissionPopup_quest> self(this);
    for (size_t k = 0; k < entries.size() && static_cast<int>(k) < archiveContent->childCount(); ++k) {
        auto* row =
            archiveContent->GetChild(static_cast<int>(k))->gameObject()->GetComponent<UIMissionPopup_questSlot>();
        if (!row) continue;
        QuestUISlotInfo info;
        info.currentIndex = slot->Index;
        info.questData = table;
        info.questKind = QuestKind::AchieveQuest;
        info.index = entries[k];
        info.progress = slot->Progress;
        info.completed = slot->Completed;
        info.onClickGet = [self](QuestKind kind) {
            if (self) self->OnClickGetButtonDelegate(kind);
        };
        row->SetSlot(info);
    }
}

void UIMissionPopup_quest::OnClickGetButtonDelegate(QuestKind kind) {
    if (Player* player = Player::localPlayer.get()) player->QuestComplete(kind);
}

void UIMissionPopup_quest::Update() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    // Loop rows are filled again every frame, while the ladder is rebuilt just when one of its
    // three cached values differs from the slot.
    if (loopQuestKill) loopQuestKill->SetSlot(GetLoopQuestUISlotInfo(*player, QuestKind::LoopQuestKill));
    if (loopQuestGacha) loopQuestGacha->SetSlot(GetLoopQuestUISlotInfo(*player, QuestKind::LoopQuestGacha));
    const ScriptableArchiveQuest* table = ScriptableArchiveQuest::GetArchiveQuest();
    const QuestSlot* slot = table ? player->GetQuestSlot(table->_intKey) : nullptr;
    if (!slot) return;
    if (slot->Index != cachedIndex || slot->Completed != cachedCompleted || slot->Progress != cachedProgress)
        Refresh_Archive(*player);
}

void UIMissionPopup_quest::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("loopQuestKill", loopQuestKill);
    v.Field("loopQuestGacha", loopQuestGacha);
    v.Field("archiveOriginalSlot", archiveOriginalSlot);
    v.Field("archiveContent", archiveContent);
}

UIMissionPopup_quest* UIMissionPopup_quest::Create(engine::Transform* parent) {
    // The get button names its handler by string, so the method is registered under that same name
    // before any row is created.
    engine::MethodRegistry::Register<UIMissionPopup_questSlot>("OnClickGetButton",
                                                               &UIMissionPopup_questSlot::OnClickGetButton);
    engine::GameObject* root = PanelLayout::Fill(parent, "UIMissionPopup_quest");
    auto* tab = root->AddComponent<UIMissionPopup_quest>();
    engine::ui::Text* loops =
        PanelLayout::Label(root->transform(), "txt_loopCaption", GameUtil::GetLocalizedText("UIConst_MissionPopup_45"),
                           20, TextAnchor::MiddleLeft, PanelLayout::Accent);
    Controls::Place(loops->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-16, 30}, {8, -4});
    tab->loopQuestKill = UIMissionPopup_questSlot::Create(root->transform(), "loopQuestKill");
    // Rows are 70 high: the first spans 38 to 108 below the top, and the second starts at 114
    // after a gap of 6, the same spacing the ladder list uses.
    Controls::Place(tab->loopQuestKill->gameObject(), {0, 1}, {0, 1}, {0, 1}, {624, 70}, {8, -38});
    tab->loopQuestGacha = UIMissionPopup_questSlot::Create(root->transform(), "loopQuestGacha");
    Controls::Place(tab->loopQuestGacha->gameObject(), {0, 1}, {0, 1}, {0, 1}, {624, 70}, {8, -114});
    engine::ui::Text* ladder = PanelLayout::Label(root->transform(), "txt_archiveCaption",
                                                  GameUtil::GetLocalizedText("UIConst_MissionPopup_46"), 20,
                                                  TextAnchor::MiddleLeft, PanelLayout::Accent);
    Controls::Place(ladder->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-16, 30}, {8, -194});
    engine::GameObject* listArea =
        widgets::Area(root->transform(), "archiveArea", {0, 0}, {1, 1}, {0.5f, 1}, {0, -230}, {0, -228});
    tab->archiveContent = PanelLayout::GridList(listArea->transform(), "archiveList", {624, 70}, 0, 6);
    tab->archiveOriginalSlot = UIMissionPopup_questSlot::Create(root->transform(), "archiveOriginalSlot");
    // The template stays hidden outside the list; SetQuestInfo switches on the rows that are
    // actually filled.
    tab->archiveOriginalSlot->gameObject()->SetActive(false);
    return tab;
}

}  // namespace game
