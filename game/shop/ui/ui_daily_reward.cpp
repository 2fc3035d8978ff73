/*
 * Takes the daily reward from its offer to the claim. TryOpen only raises waitingTurn; Update then
 * waits for earlier start popups and the reward notice before it calls Open, which can also be
 * called directly. Open settles whether a claim is free and how many days are ticked, and
 * RefreshDailyReward draws the result. The receive button depends on canReceive from that opening:
 * it either claims through the player or just closes the window.
 */
#include "game/shop/ui/ui_daily_reward.hpp"

#include "engine/core/clock.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/shop_ui_build.hpp"
#include "game/shop/ui/ui_common_reward_popup.hpp"
#include "game/ui/start_popups.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;

namespace {

// Without a message display the notice is silently dropped.
void ShowYellow(const char* term) {
    if (UISystemMessage* messages = UISystemMessage::Instance())
        messages->CreateMessagePopup(GameUtil::GetLocalizedText(term), UISystemMessage::kYellow);
}

}  // namespace

// Hands the base class's fields to the visitor first, then this cell's references by name. A
// reference added to the slot has to be listed here as well, or the visitor does not see it.
void UIDailyReward_Slot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("txt_day", txt_day);
    v.Field("img_icon", img_icon);
    v.Field("txt_amount", txt_amount);
    v.Field("obj_check", obj_check);
}

// Makes an offer without opening anything. Level 9 is turned away and level 10 passes; calling it
// again while an offer waits changes nothing.
void UIDailyReward::TryOpen() {
    Player* player = Player::localPlayer.get();
    if (!player || player->level < RewardMinLevel) return;
    if (player->IsDailyRewardClaimed()) return;
    if (!ShopScreens::Get().dailyReward) return;
    // It opens on the next frame at the earliest: what comes in the same step (the level-up that brought it, its
    // notice, the offline reward) is in place by then and goes first.
    ShopScreens::Get().dailyReward->waitingTurn = true;
}

void UIDailyReward::Update() {
    if (!waitingTurn || StartPopups::EarlierPending(StartPopups::Kind::dailyReward)) return;
    // The notice of what came just before (a hand-in's rewards, the level-up that brought the daily reward) is read
    // to its end first: the window never opens with the notice beside or over it.
    if (const UICommonRewardPopup* notice = UICommonRewardPopup::Get(); notice && notice->isShowing) return;
    // Lowered before the claim is checked, so one offer leads to at most one opening. If the
    // reward turns out to be claimed, the offer is spent and only another TryOpen renews it.
    waitingTurn = false;
    // Claimed meanwhile (on another screen, or a day's turn came while it waited): nothing to offer.
    Player* player = Player::localPlayer.get();
    if (!player || player->IsDailyRewardClaimed()) return;
    Open();
}

void UIDailyReward::Open() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    // With the event switched off by the server a message takes the window's place, and the panel
    // is left untouched. Without a server manager the window opens as usual.
    if (const BackEndServerManager* link = BackEndServerManager::instance(); link && link->GetEventDailyRewardOff()) {
        if (UISystemMessage* messages = UISystemMessage::Instance())
            messages->CreateMessagePopup(GameUtil::GetLocalizedText("ServerEvent_LockMessage_02"));
        return;
    }
    // These defaults stand for a player who has no daily reward record yet: the claim is free and
    // no day is ticked.
    canReceive = true;
    int32_t claimed = 0;
    if (const DungeonSlot* record = player->GetDungeonSlot(Player::dailyRewardIndex)) {
        canReceive = !player->IsDailyRewardClaimed();
        // A count that has reached the number of days leaves claimed at 0. With 7 days, a count of
        // 3 ticks the first three cells and a count of 7 ticks none.
        if (record->PlayCount < static_cast<int32_t>(dailyRewardInfos.size())) claimed = record->PlayCount;
    }
    RefreshDailyReward(claimed);
    // OnClickReward puts these covers up after a claim, so each opening takes them down again. A
    // reward claimed before the opening shows in the button's text instead.
    widgets::Show(obj_disableButton.get(), false);
    widgets::Show(obj_disableBG.get(), false);
}

void UIDailyReward::RefreshDailyReward(int32_t claimed) {
    UIUtility::SetChildCount(originalSlot.get(), static_cast<int>(dailyRewardInfos.size()), content.get());
    // Bounded by both the day list and the cells really present, so a missing content object or
    // too few children shortens the page and reads nothing out of range.
    for (size_t i = 0; content && i < dailyRewardInfos.size() && static_cast<int>(i) < content->childCount(); ++i) {
        auto* slot = content->GetChild(static_cast<int>(i))->gameObject()->GetComponent<UIDailyReward_Slot>();
        if (!slot) continue;
        widgets::Show(slot->gameObject(), true);
        const DailyRewardInfo& day = dailyRewardInfos[i];
        if (slot->txt_day) slot->txt_day->SetText(engine::Format("DAY {0}", i + 1));
        ItemInfoPtr item = GameUtil::GetItemInfo(day.itemType, day.itemIntKey);
        widgets::ShowSprite(slot->img_icon.get(), item ? item->image : SpriteRef{});
        if (slot->txt_amount) slot->txt_amount->SetText(std::to_string(day.amount));
        // Cells count from 0 while claimed is a number of days: 3 claimed days tick cells 0, 1 and
        // 2, which read DAY 1 to DAY 3.
        widgets::Show(slot->obj_check.get(), static_cast<int32_t>(i) < claimed);
    }
    // The text follows the same flag that OnClickReward branches on, so it has to be set after
    // canReceive is settled.
    if (txt_receiveButton)
        txt_receiveButton->SetText(
            GameUtil::GetLocalizedText(canReceive ? "UIConst_DailyRewrad_02" : "UIConst_DailyRewrad_04"));
    widgets::Show(panel.get(), true);
}

// The order matters: the refusals come first, then the click time is stored, then the player is
// asked for the reward, and only a granted claim changes the cells.
void UIDailyReward::OnClickReward() {
    if (!canReceive) {
        OnClickClose();
        return;
    }
    Player* player = Player::localPlayer.get();
    if (!player) return;
    const DungeonSlot* record = player->GetDungeonSlot(Player::dailyRewardIndex);
    // canReceive dates from the opening and is not lowered by a claim, so a second press in the
    // same window passes the first test and is answered here.
    if (player->IsDailyRewardClaimed()) {
        ShowYellow("UIConst_DailyReward_03");
        return;
    }
    const auto now = engine::Clock::UtcNow();
    // Attempts are kept five minutes apart: after one at 10:00, a press at 10:04 is refused and
    // one at 10:05 goes through. The stored time starts at the clock's epoch, so the first press
    // is not held back.
    if (now - lastRewardClickTime < std::chrono::minutes(5)) {
        ShowYellow("UIConst_DailyReward_03");
        return;
    }
    if (!BackEndServerManager::CheckTime()) return;
    // Stored before the outcome is known, so a claim the player object refuses also starts the
    // five minutes.
    lastRewardClickTime = now;
    // Read before the claim, which may raise the count. With two days claimed it is 2, the index
    // of the third cell, the one to tick. No record means the first day.
    const int32_t dayIndex = record ? record->PlayCount : 0;
    if (!player->ReceiveDailyReward()) {
        OnClickClose();
        return;
    }
    if (content && dayIndex >= 0 && dayIndex < content->childCount())
        if (auto* slot = content->GetChild(dayIndex)->gameObject()->GetComponent<UIDailyReward_Slot>())
            widgets::Show(slot->obj_check.get(), true);
    // The covers do not catch taps, so the button under them still answers.
    widgets::Show(obj_disableButton.get(), true);
    widgets::Show(obj_disableBG.get(), true);
    if (shakeTween) shakeTween->Restart();
}

// Also withdraws an offer that is still waiting, which would otherwise open the window after it
// was closed.
void UIDailyReward::OnClickClose() {
    waitingTurn = false;
    widgets::Show(panel.get(), false);
}

bool UIDailyReward::IsShow() const { return panel && panel->activeSelf(); }

namespace {

// Shared by the cell, its claimed cover and the grid, so the cover spans the whole cell.
constexpr engine::Vector2 kCellSize{140, 170};

// Builds the pattern that RefreshDailyReward passes to SetChildCount for the day cells. The texts
// and icon stay blank here and are filled per day.
UIDailyReward_Slot* BuildDayCell(engine::Transform* parent) {
    engine::GameObject* cell =
        shop_ui::Box(parent, "originalSlot", {0.5f, 0.5f}, kCellSize, {0, 0}, shop_ui::kSlotColor);
    auto* slot = cell->AddComponent<UIDailyReward_Slot>();
    engine::Transform* c = cell->transform();
    slot->txt_day = shop_ui::Label(c, "txt_day", "", 22, {0.5f, 1}, {130, 32}, {0, -6}, shop_ui::kOnColor);
    slot->img_icon = widgets::Icon(c, "img_icon", {0.5f, 0.5f}, {72, 72}, {0, 4});
    slot->txt_amount = shop_ui::Label(c, "txt_amount", "", 22, {0.5f, 0}, {130, 32}, {0, 8});
    engine::GameObject* check = shop_ui::Box(c, "obj_check", {0.5f, 0.5f}, kCellSize, {0, 0}, {0, 0, 0, 0.55f});
    shop_ui::Label(check->transform(), "txt_check", "✔", 64, {0.5f, 0.5f}, {120, 90}, {0, 0}, {0.53f, 0.9f, 0.5f, 1});
    slot->obj_check = check;
    check->SetActive(false);
    // The pattern stays hidden; RefreshDailyReward switches each day's cell on itself.
    cell->SetActive(false);
    return slot;
}

}  // namespace

UIDailyReward* UIDailyReward::Create(engine::Transform* parent) {
    engine::GameObject* root = Controls::CreateUIObject("UIDailyReward", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* popup = root->AddComponent<UIDailyReward>();
    // The popup works on its own copy of the day list, taken at creation.
    popup->dailyRewardInfos = ScriptableRewards::Instance().dailyRewardInfos;
    engine::GameObject* panel = shop_ui::Fill(root->transform(), "panel", shop_ui::kDimColor);
    popup->panel = panel;
    engine::GameObject* frame =
        shop_ui::Box(panel->transform(), "frame", {0.5f, 0.5f}, {660, 760}, {0, 20}, shop_ui::kPanelColor);
    engine::Transform* f = frame->transform();
    shop_ui::Label(f, "txt_title", GameUtil::GetLocalizedText("UIConst_DailyRewrad_01"), 32, {0.5f, 1}, {560, 56},
                   {0, -18}, shop_ui::kOnColor);
    shop_ui::Press(f, "btn_close", "X", {1, 1}, {64, 56}, {-10, -10}, [popup] { popup->OnClickClose(); });
    engine::GameObject* days = Controls::CreateUIObject("content", f);
    Controls::Place(days, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {600, 540}, {0, -96});
    auto* grid = days->AddComponent<engine::ui::GridLayoutGroup>();
    // Four cells and their gaps take 4 * 140 + 3 * 12 = 596 of the 600 units of width.
    grid->cellSize = kCellSize;
    grid->spacing = {12, 16};
    popup->content = days->transform();
    // The pattern hangs on the frame and not on content, so it is not counted among the days.
    popup->originalSlot = BuildDayCell(f)->gameObject();
    engine::ui::Button* receive =
        shop_ui::Press(f, "btn_receive", "", {0.5f, 0}, {320, 84}, {0, 28}, [popup] { popup->OnClickReward(); });
    popup->txt_receiveButton = widgets::ButtonLabel(receive);
    // The claimed state: the button greys over and the days behind it dim.
    engine::GameObject* disabled =
        shop_ui::Box(receive->transform(), "obj_disableButton", {0.5f, 0.5f}, {320, 84}, {0, 0}, {0, 0, 0, 0.5f});
    disabled->GetComponent<engine::ui::Image>()->raycastTarget = false;
    popup->obj_disableButton = disabled;
    engine::GameObject* dimmed = shop_ui::Box(f, "obj_disableBG", {0.5f, 1}, {600, 540}, {0, -96}, {0, 0, 0, 0.25f});
    dimmed->GetComponent<engine::ui::Image>()->raycastTarget = false;
    popup->obj_disableBG = dimmed;
    popup->shakeTween = root->AddComponent<TweenGroupController>();
    // A claim makes the days pulse: out to a little larger and back.
    auto* pulse = days->AddComponent<engine::TweenAnimation>();
    pulse->animationType = engine::TweenAnimationType::Scale;
    pulse->endValueV3 = {1.06f, 1.06f, 1};
    pulse->duration = 0.12f;
    // Two Yoyo loops are one way out and one way back, 0.24 seconds together. An odd number would
    // leave the days enlarged.
    pulse->loops = 2;
    pulse->loopType = engine::LoopType::Yoyo;
    pulse->autoPlay = false;
    popup->shakeTween->tweenAnimations = {engine::Ref<engine::TweenAnimation>(pulse)};
    disabled->SetActive(false);
    dimmed->SetActive(false);
    // Only the panel is switched off. The root stays active, since the Update that waits for the
    // popup's turn runs on it.
    panel->SetActive(false);
    return popup;
}

}  // namespace game
