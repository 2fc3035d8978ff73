#include "game/shop/ui/ui_common_reward_popup.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/data/item_info.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/shop_ui_build.hpp"
#include "game/social/ui/ui_post.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;

namespace {

constexpr float kSlotRevealScale = 0.4f;
constexpr float kPanelShowScale = 0.9f;

// A paused animation of the object from the given scale, where it is left, to its full size.
engine::Ref<engine::TweenAnimation> ScaleUp(engine::GameObject* go, float from, float duration, engine::Ease ease) {
    go->transform()->SetLocalScale({from, from, 1});
    auto* animation = go->AddComponent<engine::TweenAnimation>();
    animation->animationType = engine::TweenAnimationType::Scale;
    animation->endValueV3 = {1, 1, 1};
    animation->duration = duration;
    animation->easeType = ease;
    animation->autoPlay = false;
    return engine::Ref<engine::TweenAnimation>(animation);
}

}  // namespace

void UICommonRewardPopup_Slot::SetSlot(int32_t index, const SpriteRef& icon, const std::string& amountText) {
    widgets::Show(gameObject(), true);
    widgets::ShowSprite(img_icon.get(), icon);
    if (txt_amount) txt_amount->SetText(amountText);
    isShown = false;
    showDelay = static_cast<float>(index + 1) * showDelayStep;
    elapsedTime = 0;
    widgets::Show(targetObject.get(), false);
    if (tweenController) tweenController->GoTo(0, false);
}

void UICommonRewardPopup_Slot::Update() {
    if (isShown) return;
    elapsedTime += engine::Time::deltaTime();
    if (elapsedTime < showDelay) return;
    widgets::Show(targetObject.get(), true);
    if (tweenController) tweenController->Restart();
    isShown = true;
}

UICommonRewardPopup* UICommonRewardPopup::Get() { return ShopScreens::Get().commonRewardPopup.get(); }

void UICommonRewardPopup::AddCommonRewardInfo(std::shared_ptr<CommonRewardInfo> info) {
    if (!info) return;
    if (rewardInfos.size() >= maxRewardInfoCount) rewardInfos.erase(rewardInfos.begin());
    rewardInfos.push_back(std::move(info));
    if (!isLevelUpShown) ShowRewardInfos();
}

void UICommonRewardPopup::AddCommonRewardInfo(const ItemInfo* itemInfo, int32_t amount) {
    if (amount < 1 || !itemInfo) return;
    AddCommonRewardInfo(std::make_shared<CommonRewardInfo>(CommonRewardInfo{itemInfo->image, std::to_string(amount)}));
}

void UICommonRewardPopup::FillSlots(const std::vector<std::pair<SpriteRef, std::string>>& lines) {
    auto slots =
        shop_ui::EnsureRows<UICommonRewardPopup_Slot>(contents.get(), lines.size(), [](engine::Transform* parent) {
            engine::GameObject* cell = Controls::CreateUIObject("UICommonRewardPopup_Slot", parent);
            Controls::Place(cell, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {96, 120});
            auto* slot = cell->AddComponent<UICommonRewardPopup_Slot>();
            engine::GameObject* target = Controls::CreateUIObject("targetObject", cell->transform());
            Controls::Place(target, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
            slot->targetObject = target;
            slot->img_icon = widgets::Icon(target->transform(), "img_icon", {0.5f, 1}, {80, 80}, {0, -4});
            slot->txt_amount = shop_ui::Label(target->transform(), "txt_amount", "", 22, {0.5f, 0}, {96, 32}, {0, 2});
            // The reveal: the slot's face pops up from a smaller size, a little past its own.
            slot->tweenController = cell->AddComponent<TweenGroupController>();
            slot->tweenController->tweenAnimations = {ScaleUp(target, kSlotRevealScale, 0.25f, engine::Ease::OutBack)};
            return slot;
        });
    const float width = static_cast<float>(lines.size()) * 100.0f;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (auto* rt = slots[i]->GetComponent<engine::ui::RectTransform>())
            rt->SetAnchoredPosition({(600.0f - width) / 2.0f + static_cast<float>(i) * 100.0f, 0});
        slots[i]->SetSlot(static_cast<int32_t>(i), lines[i].first, lines[i].second);
    }
}

void UICommonRewardPopup::StartShowing() {
    if (tweenController) tweenController->Restart();
    showTime = 0;
    isShowing = true;
}

void UICommonRewardPopup::ShowRewardInfos() {
    widgets::Show(panel.get(), true);
    if (txt_desc) txt_desc->SetText(GameUtil::GetLocalizedText("CommonReward_01"));
    std::vector<std::pair<SpriteRef, std::string>> lines;
    for (const auto& info : rewardInfos) lines.emplace_back(info->icon, info->amountText);
    FillSlots(lines);
    StartShowing();
}

int64_t UICommonRewardPopup::MailboxGemsReached(int32_t fromLevel, int32_t toLevel) {
    const Player* player = Player::localPlayer.get();
    const auto& rewards = UIPostLevelRewardSlot::postLevelRewardInfos();
    int64_t gems = 0;
    for (size_t i = player ? static_cast<size_t>(std::max(0, player->PostRewardCount)) : 0; i < rewards.size(); ++i)
        if (rewards[i].Level > fromLevel && rewards[i].Level <= toLevel) gems += rewards[i].Gem;
    return gems;
}

void UICommonRewardPopup::AddLevelUpInfo(int32_t level, int32_t levelCount) {
    if (rewardInfos.size() >= maxRewardInfoCount) rewardInfos.erase(rewardInfos.begin());
    isLevelUpShown = true;
    widgets::Show(panel.get(), true);
    if (txt_desc) txt_desc->SetText(GameUtil::GetLocalizedText("CommonReward_02"));
    const ScriptableContents::CollectToolInfo* tool = nullptr;
    for (const auto& t : ScriptableContents::Instance().collectToolInfos)
        if (t.minLevel == level) {
            tool = &t;
            break;
        }
    const ScriptableStage& stage = ScriptableStage::Instance();
    const ContentInfo* gem = ScriptableContents::GetContentInfo(ScriptableContents::GemIndex);
    // Each line is what the level-up gives and where it goes: the level, its stat points, the gems of the level
    // rewards it reached that wait in the mailbox, and the collecting tool it unlocks.
    std::vector<std::pair<SpriteRef, std::string>> lines = {
        {stage.levelUpIcon, engine::Format(GameUtil::GetLocalizedText("CommonReward_Level"), level)},
        {stage.statIcon, engine::Format(GameUtil::GetLocalizedText("CommonReward_StatPoint"), 3 * levelCount)}};
    if (const int64_t gems = MailboxGemsReached(level - levelCount, level); gems > 0)
        lines.emplace_back(gem ? gem->image : SpriteRef{},
                           engine::Format(GameUtil::GetLocalizedText("CommonReward_Mailbox"), gems));
    if (tool) lines.emplace_back(tool->icon, GameUtil::GetLocalizedText("CommonReward_Unlocked"));
    FillSlots(lines);
    StartShowing();
}

void UICommonRewardPopup::Update() {
    if (!isShowing) return;
    showTime += engine::Time::deltaTime();
    if (showTime < showDuration) return;
    isShowing = false;
    widgets::Show(panel.get(), false);
    if (isLevelUpShown) {
        isLevelUpShown = false;
        if (!rewardInfos.empty()) ShowRewardInfos();
        return;
    }
    rewardInfos.clear();
}

namespace {

// Low on the screen, clear of the mission banner at the top, of the system messages rising from the middle and of
// the buttons at the foot of the windows it tells about (the daily reward's among them).
constexpr engine::Vector2 kPopupSize{620, 230};
constexpr float kPopupY = -470;
// Beside a window the page keeps its rewards and leaves its title out, and is made no smaller than this; where even
// that does not fit, it keeps its own place.
constexpr float kBesideHeight = 170;
constexpr float kLeastScale = 0.6f;
// A frame that reaches no further into the popup than its title leaves its rewards in sight where they are.
constexpr float kGrazing = 60;

}  // namespace

void UICommonRewardPopup::LateUpdate() {
    auto* rect = GetComponent<engine::ui::RectTransform>();
    if (!rect || !panel || !panel->activeSelf()) return;
    float y = kPopupY, scale = 1, height = kPopupSize.y;
    engine::Transform* window = nullptr;
    float from = 0, to = 0;
    if (BandBesideOpenWindow(*transform(), window, from, to, kBesideHeight * kLeastScale) &&
        std::max(from - (kPopupY - kPopupSize.y * 0.5f), (kPopupY + kPopupSize.y * 0.5f) - to) > kGrazing) {
        height = kBesideHeight;
        scale = std::min(1.0f, (to - from) / height);
        y = (from + to) * 0.5f;
    }
    if (txt_desc) widgets::Show(txt_desc->gameObject(), height == kPopupSize.y);
    rect->SetSizeDelta({kPopupSize.x, height});
    rect->SetAnchoredPosition({0, y});
    transform()->SetLocalScale({scale, scale, 1});
}

UICommonRewardPopup* UICommonRewardPopup::Create(engine::Transform* parent) {
    engine::GameObject* root = Controls::CreateUIObject("UICommonRewardPopup", parent);
    Controls::Place(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, kPopupSize, {0, kPopupY});
    auto* popup = root->AddComponent<UICommonRewardPopup>();
    // Messages rising beside a window keep off the rewards shown there.
    root->AddComponent<UIKeepClear>()->shows = [popup] { return popup->panel && popup->panel->activeSelf(); };
    engine::GameObject* panel = shop_ui::Fill(root->transform(), "panel", {0.05f, 0.06f, 0.09f, 0.88f});
    // The popup takes no taps; what lies under it stays usable.
    panel->GetComponent<engine::ui::Image>()->raycastTarget = false;
    popup->panel = panel;
    popup->txt_desc =
        shop_ui::Label(panel->transform(), "txt_desc", "", 26, {0.5f, 1}, {600, 44}, {0, -8}, shop_ui::kOnColor);
    engine::GameObject* slots = Controls::CreateUIObject("contents", panel->transform());
    Controls::Place(slots, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {600, 150}, {0, 10});
    popup->contents = slots->transform();
    // The show animation: the panel grows to its size each time a page is shown.
    popup->tweenController = root->AddComponent<TweenGroupController>();
    popup->tweenController->tweenAnimations = {ScaleUp(panel, kPanelShowScale, 0.15f, engine::Ease::OutQuad)};
    panel->SetActive(false);
    return popup;
}

}  // namespace game
