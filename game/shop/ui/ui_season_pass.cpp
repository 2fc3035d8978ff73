/*
 * Shows the two season passes as a free row and a premium row of reward steps, and lets the player
 * claim steps or go on to buy the pass. RefreshPanel does the main work: from the player's record
 * and progress it picks each step's button and lets SetSlot fill in the texts and handlers.
 * Opening, switching tabs and observer messages all lead to it, the messages only while the panel
 * is open on the matching tab. Initalize must have found the passes before a tab has steps to
 * show, and InitializeObserver and OnDestroy are a pair.
 */
#include "game/shop/ui/ui_season_pass.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/shop_ui_build.hpp"
#include "game/shop/ui/ui_package_detail.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;

void UISeasonPassSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("img_frame", img_frame);
    v.Field("txt_name", txt_name);
    v.Field("img_reward", img_reward);
    v.Field("txt_reward", txt_reward);
    v.Field("btn_lock", btn_lock);
    v.Field("btn_get", btn_get);
    v.Field("btn_disable", btn_disable);
    v.Field("btn_buyPass", btn_buyPass);
}

void UISeasonPassSlot::ShowOnly(engine::GameObject* button) {
    for (engine::GameObject* b : {btn_lock.get(), btn_get.get(), btn_disable.get(), btn_buyPass.get()})
        widgets::Show(b, b == button);
}

void UISeasonPassSlot::SetSlot(const ShopSeasonPassInfo* pass, const SeasonPassInfo& step, int32_t progress,
                               bool bmPass) {
    widgets::Show(gameObject(), true);
    seasonPassInfo = pass;
    isBMPass = bmPass;
    // Each slot is a copy of the template: its buttons must call this slot.
    engine::Ref<UISeasonPassSlot> self(this);
    // Old listeners go first because a refresh binds the same slots again; without that, one press
    // would claim more than once. The lock and disable buttons need no handler.
    auto bind = [&](engine::GameObject* object, void (UISeasonPassSlot::*handler)()) {
        auto* button = object ? object->GetComponent<engine::ui::Button>() : nullptr;
        if (!button) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self, handler] {
            if (self) (self.get()->*handler)();
        });
    };
    bind(btn_get.get(), &UISeasonPassSlot::OnClickGet);
    bind(btn_buyPass.get(), &UISeasonPassSlot::OnClickBuyPass);
    if (img_frame) img_frame->color = bmPass ? bmFrameColor : freeFrameColor;
    const std::string goal = pass ? pass->GetGoalText(step.GoalValue) : std::string();
    if (txt_name) {
        // Below 1 the slot shows the goal alone. RefreshPanel passes 0 for every step but the
        // current one, so just that step can get a counter.
        if (progress < 1) {
            txt_name->SetText(goal);
        } else {
            // The first number is orange while the goal is ahead and green once it is reached:
            // with a goal of 10, progress 7 gives an orange 7 and progress 10 a green 10.
            const char* format = step.GoalValue > progress ? "(<color=#FF5E00>{0}</color>/<color=#FFFFFF>{1}</color>)"
                                                           : "(<color=#47C83E>{0}</color>/<color=#FFFFFF>{1}</color>)";
            txt_name->SetText(UIUtility::HighlightColorTag + goal + "</color>" + " " +
                              engine::Format(format, progress, step.GoalValue));
        }
    }
    if (ItemInfoPtr item = step.ItemData.itemInfo()) {
        widgets::ShowSprite(img_reward.get(), item->image);
        if (txt_reward) txt_reward->SetText(engine::Format("{0} x {1}", item->GetName(), step.ItemData.amount));
    }
    if (txt_reward) txt_reward->color = engine::Color::white();
}

void UISeasonPassSlot::OnClickGet() {
    // The step is not sent, just the pass and the row: RefreshPanel offers this button on no step
    // but the next one to claim.
    if (Player* player = Player::localPlayer.get()) player->GetSeasonPassReward(seasonPassInfo, isBMPass);
}

void UISeasonPassSlot::OnClickBuyPass() {
    if (auto* packageDetail = ShopScreens::Get().packageDetail.get()) packageDetail->Open(seasonPassInfo);
}

void UISeasonPass::Initalize() {
    // The place in tabInfos, the place in seasonPassIntKeys and the number of the SeasonPassType
    // must agree, since RefreshPanel goes from one to the other by plain index. A pass that is not
    // found leaves its tab without steps.
    tabInfos[0].passInfo = ScriptableShop::Instance().Find<ShopSeasonPassInfo>(Player::seasonPassIntKeys[0]);
    tabInfos[1].passInfo = ScriptableShop::Instance().Find<ShopSeasonPassInfo>(Player::seasonPassIntKeys[1]);
}

void UISeasonPass::InitializeObserver() {
    // A second call must not register the same callbacks again, or one message could refresh the
    // panel twice.
    if (observing_) return;
    observing_ = true;
    ObserverManager& hub = ObserverManager::Instance();
    hub.AddObserver<SeasonPassSlotMessage>(ObserverCallback(this, &UISeasonPass::RefreshSeasonPassSlot));
    hub.AddObserver<PlayerLevelMessage>(ObserverCallback(this, &UISeasonPass::RefreshChangePlayerLevel));
    hub.AddObserver<SeasonPassStageMessage>(ObserverCallback(this, &UISeasonPass::RefreshCacheStage));
}

void UISeasonPass::OnDestroy() {
    // There is nothing to undo if the panel never registered or the hub is already gone. Each
    // removal below must name the same message and method as its AddObserver.
    if (!observing_ || ObserverManager::IsInstanceNull()) return;
    ObserverManager& hub = ObserverManager::Instance();
    hub.RemoveObserver<SeasonPassSlotMessage>(ObserverCallback(this, &UISeasonPass::RefreshSeasonPassSlot));
    hub.RemoveObserver<PlayerLevelMessage>(ObserverCallback(this, &UISeasonPass::RefreshChangePlayerLevel));
    hub.RemoveObserver<SeasonPassStageMessage>(ObserverCallback(this, &UISeasonPass::RefreshCacheStage));
}

void UISeasonPass::OpenPanel() {
    widgets::Show(panel.get(), true);
    // The observer handlers check this flag, so a closed panel does no work on messages and
    // catches up with the refresh here.
    isShow = true;
    RefreshPanel(true);
}

void UISeasonPass::ClosePanel() {
    widgets::Show(panel.get(), false);
    isShow = false;
}

void UISeasonPass::TabButtonStagePass() {
    // Tab 0 carries the level pass label and follows the player's level, whatever the method's
    // name suggests.
    selectedTab = 0;
    RefreshPanel(true);
}

void UISeasonPass::TabButtonDailyPass() {
    selectedTab = 1;
    RefreshPanel(true);
}

namespace {

// The slots of a row, placed one under the other from the row's top.
std::vector<UISeasonPassSlot*> RowSlots(const UISeasonPassSlot* prefab, size_t count, engine::Transform* row) {
    std::vector<UISeasonPassSlot*> slots;
    if (!row) return slots;
    UIUtility::SetChildCount(prefab ? prefab->gameObject() : nullptr, static_cast<int>(count), row);
    for (int i = 0; i < row->childCount() && slots.size() < count; ++i) {
        engine::GameObject* child = row->GetChild(i)->gameObject();
        // With a height of 150 and a spacing of 10, slots start at 0, -160, -320 and so on.
        if (auto* rt = child->GetComponent<engine::ui::RectTransform>())
            rt->SetAnchoredPosition(
                {0, -static_cast<float>(i) * (UISeasonPass::slotHeight + UISeasonPass::slotSpacing)});
        // A child without the component adds a null, which keeps list position and step index
        // equal; RefreshPanel tests for it.
        slots.push_back(child->GetComponent<UISeasonPassSlot>());
    }
    return slots;
}

}  // namespace

void UISeasonPass::RefreshPanel(bool resetScroll) {
    if (selectedTab < 0 || selectedTab >= static_cast<int32_t>(tabInfos.size())) selectedTab = 0;
    Player* player = Player::localPlayer.get();
    if (!player) return;
    const TabInfo& tab = tabInfos[static_cast<size_t>(selectedTab)];
    for (size_t i = 0; i < tabInfos.size(); ++i) tabInfos[i].SetSelected(static_cast<int32_t>(i) == selectedTab);
    // Done on the first refresh with a player present. The pass record and the package record are
    // added only where missing, so existing ones keep their counts.
    if (!isInitialized) {
        for (size_t type = 0; type < Player::seasonPassIntKeys.size(); ++type) {
            const auto passType = static_cast<SeasonPassType>(type);
            if (!player->GetSeasonPassSlot(passType)) player->AddSeasonPassSlot(passType);
            const int32_t key = Player::seasonPassIntKeys[type];
            if (!player->GetPackageSlot(key)) player->packages.push_back({key, 0, 0});
        }
        isInitialized = true;
    }
    // Read after the records were added, so it can see a new one. A null record counts as nothing
    // claimed and not bought.
    const SeasonPassSlot* record = player->GetSeasonPassSlot(static_cast<SeasonPassType>(tab.passType));
    const int32_t freeCount = record ? record->FreePassCount : 0;
    const int32_t bmCount = record ? record->BMPassCount : 0;
    const bool bought = record && record->State == 1;
    const ShopSeasonPassInfo* pass = tab.passInfo;
    int32_t progress = 0;
    // The daily pass counts its own progress in the record; the level pass measures against the
    // player's level.
    if (pass && pass->PassType == SeasonPassType::Daily) progress = record ? record->Progress : 0;
    if (pass && pass->PassType == SeasonPassType::Level) progress = player->level;

    // Without a pass both lengths are 0, no slots come back, and the loop below never reaches the
    // code that reads pass.
    const size_t freeLength = pass ? pass->FreePass.size() : 0;
    const size_t bmLength = pass ? pass->BMPass.size() : 0;
    const std::vector<UISeasonPassSlot*> freeSlots = RowSlots(slotPrefab.get(), freeLength, freePassContent.get());
    const std::vector<UISeasonPassSlot*> bmSlots = RowSlots(slotPrefab.get(), bmLength, bmPassContent.get());
    const size_t n = std::max(freeLength, bmLength);
    for (size_t i = 0; i < n; ++i) {
        const auto index = static_cast<int32_t>(i);
        // Both rows show the counter on the first unclaimed free step, even when the premium row
        // is behind it.
        const int32_t shown = index == freeCount ? progress : 0;
        if (i < freeSlots.size() && freeSlots[i]) {
            UISeasonPassSlot* slot = freeSlots[i];
            // Free steps are claimed in order. With 2 claimed, goals 10, 20, 30, 40 and progress
            // 45, steps 0 and 1 are done, step 2 can be claimed, and step 3 stays locked although
            // its goal is met.
            if (index < freeCount)
                slot->SetDisableButton();
            else if (index == freeCount && progress >= pass->FreePass[i].GoalValue)
                slot->SetGetButton();
            else
                slot->SetLockButton();
            slot->SetSlot(pass, pass->FreePass[i], shown, false);
        }
        if (i < bmSlots.size() && bmSlots[i]) {
            UISeasonPassSlot* slot = bmSlots[i];
            // Before the purchase, the first step offers the pass and the rest are locked. After
            // it, a premium step opens only once the free step of the same index is claimed: with
            // 3 free and 1 premium claimed, step 0 is done, step 1 can be claimed and the steps
            // from 2 on are locked.
            if (!bought)
                index == 0 ? slot->SetBuyButton() : slot->SetLockButton();
            else if (index < bmCount)
                slot->SetDisableButton();
            else if (index == bmCount && bmCount < freeCount)
                slot->SetGetButton();
            else
                slot->SetLockButton();
            slot->SetSlot(pass, pass->BMPass[i], shown, true);
        }
    }
    // The longer row sets the scroll height: 20 steps give 20 x 160 = 3200.
    if (trans_content)
        trans_content->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical,
                                                 static_cast<float>(n) * (slotHeight + slotSpacing));
    if (resetScroll) layoutRefreshFrames = 2;
}

void UISeasonPass::RefreshSeasonPassSlot(const SeasonPassSlotMessage& message) {
    // Passing false keeps the scroll position, so a claim does not throw the list back to its top.
    if (isShow && selectedTab == message.passType) RefreshPanel(false);
}

void UISeasonPass::RefreshChangePlayerLevel(const PlayerLevelMessage&) {
    if (isShow && selectedTab == 0) RefreshPanel(false);
}

void UISeasonPass::RefreshCacheStage(const SeasonPassStageMessage&) {
    // This message refreshes tab 1, the daily pass, not the tab opened by TabButtonStagePass.
    if (isShow && selectedTab == 1) RefreshPanel(false);
}

void UISeasonPass::LateUpdate() {
    // A reset sets the counter to 2: the first LateUpdate lowers it to 1 and leaves, the second
    // reaches 0 and moves the list.
    if (layoutRefreshFrames < 1) return;
    if (--layoutRefreshFrames > 0) return;
    // The rows are laid out by index, so the rebuild only brings the list back to its top.
    if (trans_content) trans_content->SetAnchoredPosition({0, 0});
}

namespace {

constexpr engine::Vector2 kSlotSize{300, UISeasonPass::slotHeight};

UISeasonPassSlot* BuildSlot(engine::Transform* parent) {
    engine::GameObject* go = Controls::CreateUIObject("slotPrefab", parent);
    Controls::Place(go, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, kSlotSize, {0, 0});
    auto* slot = go->AddComponent<UISeasonPassSlot>();
    engine::Transform* s = go->transform();
    engine::GameObject* frame = shop_ui::Fill(s, "img_frame", shop_ui::kSlotColor);
    frame->GetComponent<engine::ui::Image>()->raycastTarget = false;
    slot->img_frame = frame->GetComponent<engine::ui::Image>();
    slot->txt_name = shop_ui::Label(s, "txt_name", "", 20, {0.5f, 1}, {284, 34}, {0, -6});
    slot->img_reward = widgets::Icon(s, "img_reward", {0, 0.5f}, {64, 64}, {10, -4});
    slot->txt_reward = shop_ui::Label(s, "txt_reward", "", 20, {0, 0.5f}, {206, 40}, {84, -4});
    // All four buttons share one spot, and ShowOnly decides which is seen. They start without a
    // handler; SetSlot binds those for claiming and buying.
    auto button = [&](const char* name, const char* term) {
        return shop_ui::Press(s, name, GameUtil::GetLocalizedText(term), {1, 0}, {130, 42}, {-8, 8}, {})->gameObject();
    };
    slot->btn_get = button("btn_get", "UIConst_SeasonPass_Get");
    slot->btn_buyPass = button("btn_buyPass", "UIConst_SeasonPass_Buy");
    slot->btn_lock = button("btn_lock", "UIConst_SeasonPass_Lock");
    slot->btn_disable = button("btn_disable", "UIConst_SeasonPass_Done");
    for (engine::GameObject* idle : {slot->btn_lock.get(), slot->btn_disable.get()})
        if (auto* b = idle->GetComponent<engine::ui::Button>()) b->SetInteractable(false);
    slot->btn_get->GetComponent<engine::ui::Image>()->color = shop_ui::kOnColor;
    // Needs the four references set above; without it the template would show all four buttons
    // stacked.
    slot->SetLockButton();
    go->SetActive(false);
    return slot;
}

}  // namespace

UISeasonPass* UISeasonPass::Create(engine::Transform* parent) {
    engine::GameObject* root = Controls::CreateUIObject("UISeasonPass", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* popup = root->AddComponent<UISeasonPass>();
    engine::GameObject* panel = shop_ui::Fill(root->transform(), "panel", shop_ui::kDimColor);
    popup->panel = panel;
    engine::GameObject* frame =
        shop_ui::Box(panel->transform(), "frame", {0.5f, 0.5f}, {680, 1040}, {0, 0}, shop_ui::kPanelColor);
    engine::Transform* f = frame->transform();
    shop_ui::Label(f, "txt_title", GameUtil::GetLocalizedText("UIConst_SeasonPass_Title"), 32, {0.5f, 1}, {500, 56},
                   {0, -14}, shop_ui::kOnColor);
    shop_ui::Press(f, "btn_close", "X", {1, 1}, {64, 56}, {-10, -10}, [popup] { popup->ClosePanel(); });
    const char* tabTerms[2] = {"Item_Name_SeasonPass_Level", "Item_Name_SeasonPass_Daily"};
    for (int i = 0; i < 2; ++i) {
        const std::string label = GameUtil::GetLocalizedText(tabTerms[i]);
        const engine::Vector2 at{-160.0f + 320.0f * static_cast<float>(i), -84};
        auto press = [popup, i] { i == 0 ? popup->TabButtonStagePass() : popup->TabButtonDailyPass(); };
        // The on and off buttons of a tab lie on the same spot, x -160 for tab 0 and 160 for tab
        // 1. The off button does the switching; the on button has no handler.
        engine::ui::Button* off = shop_ui::Press(f, "tab_" + std::to_string(i), label, {0.5f, 1}, {300, 60}, at, press);
        off->GetComponent<engine::ui::Image>()->color = shop_ui::kOffColor;
        engine::ui::Button* on = shop_ui::Press(f, "tabOn_" + std::to_string(i), label, {0.5f, 1}, {300, 60}, at, {});
        on->GetComponent<engine::ui::Image>()->color = shop_ui::kOnColor;
        popup->tabInfos[static_cast<size_t>(i)].passType = i;
        popup->tabInfos[static_cast<size_t>(i)].obj_on = on->gameObject();
        popup->tabInfos[static_cast<size_t>(i)].obj_off = off->gameObject();
    }
    shop_ui::Label(f, "txt_free", GameUtil::GetLocalizedText("UIConst_SeasonPass_Free"), 24, {0.5f, 1}, {300, 40},
                   {-160, -156});
    shop_ui::Label(f, "txt_premium", GameUtil::GetLocalizedText("UIConst_SeasonPass_Premium"), 24, {0.5f, 1}, {300, 40},
                   {160, -156}, shop_ui::kOnColor);
    engine::ui::ScrollRect* scroll = Controls::CreateScrollView(f, "scroll");
    Controls::Place(scroll->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {660, 830}, {0, -200});
    popup->trans_content = scroll->content;
    engine::Transform* content = scroll->content->transform();
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* row = Controls::CreateUIObject(i == 0 ? "freePassContent" : "bmPassContent", content);
        Controls::Place(row, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {300, 10}, {-160.0f + 320.0f * static_cast<float>(i), 0});
        (i == 0 ? popup->freePassContent : popup->bmPassContent) = row->transform();
    }
    // Built under the frame and not in a row, since RowSlots would count it as a step there.
    popup->slotPrefab = BuildSlot(f);
    panel->SetActive(false);
    return popup;
}

}  // namespace game
