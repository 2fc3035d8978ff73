/*
 * Pays the save reward on a timer and shows what was paid. Update runs the due check, which leads
 * to RewardPanelOpen; that fills the rows, pays the player and then either shows the panel or sets
 * waitingTurn. While that flag is set, Update watches for the earlier start popups to end and
 * shows the panel then. Payment does not depend on the panel being seen, so the button merely
 * closes it.
 */
#include "game/shop/ui/back_end_save_reward.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/shop/rewards/scriptable_rewards.hpp"
#include "game/shop/ui/shop_ui_build.hpp"
#include "game/startup/save_reward.hpp"
#include "game/ui/start_popups.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;

void BackEndSaveRewardSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("ItemIcon", ItemIcon);
    v.Field("ItemText", ItemText);
}

void BackEndSaveReward::Update() {
    if (waitingTurn && !StartPopups::EarlierPending(StartPopups::Kind::saveReward)) {
        waitingTurn = false;
        widgets::Show(Panel.get(), true);
    }
    // The test comes before this frame's time is added, so a check runs on the frame after the sum
    // passes 20 seconds. Restarting from 0 drops the excess: a sum of 20.3 does not shorten the
    // next wait.
    if (checkTimer > checkInterval) {
        IsRewardCheck();
        checkTimer = 0;
    }
    checkTimer += engine::Time::deltaTime();
}

void BackEndSaveReward::IsRewardCheck() {
    Player* player = Player::localPlayer.get();
    if (player && SaveReward::IsDue(*player)) RewardPanelOpen();
}

// Pays on each call with a local player; whether the reward is due is tested in IsRewardCheck, so
// another caller has to ask first.
void BackEndSaveReward::RewardPanelOpen() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    UIUtility::SetChildCount(rewardSlotTemplate.get(), static_cast<int>(items.size()), rewardListcontent.get());
    // Bounded by both counts: a list with fewer children than items fills just the rows it has,
    // and a null list fills none.
    for (size_t i = 0; rewardListcontent && i < items.size() && static_cast<int>(i) < rewardListcontent->childCount();
         ++i) {
        engine::GameObject* row = rewardListcontent->GetChild(static_cast<int>(i))->gameObject();
        if (auto* slot = row->GetComponent<BackEndSaveRewardSlot>(); slot && items[i].itemInfo()) {
            ItemInfoPtr item = items[i].itemInfo();
            if (slot->ItemText) slot->ItemText->SetText(engine::Format("{0} x {1}", item->GetName(), items[i].amount));
            widgets::ShowSprite(slot->ItemIcon.get(), item->image);
        }
        row->SetActive(true);
    }
    SaveReward::Pay(*player, items);
    if (StartPopups::EarlierPending(StartPopups::Kind::saveReward))
        waitingTurn = true;
    else
        widgets::Show(Panel.get(), true);
}

void BackEndSaveReward::GetRewardButton() {
    // Matters when the panel is closed while still queued, as ShopScreens::CloseAll can do: with
    // the flag left set, Update would bring the panel up later.
    waitingTurn = false;
    widgets::Show(Panel.get(), false);
}

bool BackEndSaveReward::IsShow() const { return Panel && Panel->activeSelf(); }

BackEndSaveReward* BackEndSaveReward::Create(engine::Transform* parent) {
    engine::GameObject* root = Controls::CreateUIObject("BackEndSaveReward", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* reward = root->AddComponent<BackEndSaveReward>();
    // Copied at build time, so a later change to the table does not reach this panel.
    reward->items = ScriptableRewards::Instance().saveRewardItems;
    engine::GameObject* panel = shop_ui::Fill(root->transform(), "Panel", shop_ui::kDimColor);
    reward->Panel = panel;
    engine::GameObject* frame =
        shop_ui::Box(panel->transform(), "frame", {0.5f, 0.5f}, {600, 560}, {0, 40}, shop_ui::kPanelColor);
    engine::Transform* f = frame->transform();
    shop_ui::Label(f, "txt_title", GameUtil::GetLocalizedText("UIConst_SaveReward_01"), 32, {0.5f, 1}, {540, 56},
                   {0, -18}, shop_ui::kOnColor);
    shop_ui::Label(f, "txt_desc", GameUtil::GetLocalizedText("UIConst_SaveReward_02"), 22, {0.5f, 1}, {540, 40},
                   {0, -80});
    engine::GameObject* list = Controls::CreateUIObject("rewardListcontent", f);
    Controls::Place(list, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {540, 270}, {0, -136});
    auto* grid = list->AddComponent<engine::ui::GridLayoutGroup>();
    // Three rows fit the list's height of 270: 3 x 80 plus 2 gaps of 10 is 260.
    grid->cellSize = {540, 80};
    grid->spacing = {0, 10};
    reward->rewardListcontent = list->transform();
    engine::GameObject* row =
        shop_ui::Box(f, "rewardSlotTemplate", {0.5f, 0.5f}, {540, 80}, {0, 0}, shop_ui::kSlotColor);
    auto* slot = row->AddComponent<BackEndSaveRewardSlot>();
    slot->ItemIcon = widgets::Icon(row->transform(), "ItemIcon", {0, 0.5f}, {64, 64}, {10, 0});
    slot->ItemText = shop_ui::Label(row->transform(), "ItemText", "", 24, {0, 0.5f}, {440, 60}, {90, 0});
    row->SetActive(false);
    reward->rewardSlotTemplate = row;
    shop_ui::Press(f, "btn_get", GameUtil::GetLocalizedText("UIConst_SaveReward_03"), {0.5f, 0}, {240, 72}, {0, 28},
                   [reward] { reward->GetRewardButton(); });
    // Hides the child panel and not the root, which carries this component and its timer.
    panel->SetActive(false);
    return reward;
}

}  // namespace game
