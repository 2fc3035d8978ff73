/*
 * Builds and drives the panel that reports the time away and what it brought. Create lays out the
 * whole tree in code, keeps the references the other methods use and leaves the panel hidden. Open
 * then writes the time and shows either the reward rows or the empty notice, and Close hides the
 * panel again. The component sits on the root object while the switching is done on its panel
 * child.
 */
#include "game/shop/ui/ui_offline_reward_popup.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/dungeons/ui/ui_dungeon_result_popup.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/shop/ui/shop_ui_build.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;

// Zero and negative gains both count as nothing: such a gain gets no row, and when neither is
// above zero the empty notice replaces the list.
void UIOfflineRewardPopup::Open(int32_t minutes, int64_t experience, int32_t enchantStones) {
    widgets::Show(panel.get(), true);
    // Hours do not wrap at a day: 1505 minutes give 25 hours and 1505 % 60 = 5, shown as "25 :
    // 05".
    const auto hours = static_cast<int32_t>(std::floor(static_cast<float>(minutes) / 60.0f));
    const std::string time = engine::Format("{0:D2} : {1:D2}", hours, minutes % 60);
    if (txt_offlineTime)
        txt_offlineTime->SetText(engine::Format(GameUtil::GetLocalizedText("UIConst_OfflineReward_02"), time));
    if (experience <= 0 && enchantStones <= 0) {
        widgets::Show(obj_reward.get(), false);
        widgets::Show(obj_empty.get(), true);
        return;
    }
    widgets::Show(obj_reward.get(), true);
    widgets::Show(obj_empty.get(), false);
    const int rows = (experience > 0 ? 1 : 0) + (enchantStones > 0 ? 1 : 0);
    // The list is fitted to this opening's rows: 500 experience with 0 stones asks for 1 row, both
    // gains ask for 2.
    UIUtility::SetChildCount(originalSlot.get(), rows, content.get());
    if (!content) return;
    int next = 0;
    // Hands out the children of content in order, so the stones take the first row when there is
    // no experience. Once the children run out it gives null and the caller skips its row. The
    // template is inactive, hence the switch to active here.
    auto row = [&]() -> UIDungeonResultPopupSlot* {
        if (next >= content->childCount()) return nullptr;
        engine::GameObject* child = content->GetChild(next++)->gameObject();
        child->SetActive(true);
        return child->GetComponent<UIDungeonResultPopupSlot>();
    };
    // The experience row names the gain without its amount, as the reward lists it.
    if (experience >= 1)
        if (UIDungeonResultPopupSlot* slot = row())
            slot->SetSlot(ScriptableStage::Instance().experienceIcon,
                          GameUtil::GetLocalizedText("UIConst_OfflineReward_13"), 0, true);
    if (enchantStones >= 1)
        if (UIDungeonResultPopupSlot* slot = row()) {
            // Without an entry for the stones the row is still filled, with an empty sprite and
            // name, and the count is passed as usual.
            const ContentInfo* stone = ScriptableContents::GetContentInfo(ScriptableContents::EnchantStoneIndex);
            slot->SetSlot(stone ? stone->image : SpriteRef{}, stone ? stone->GetName() : std::string(), enchantStones,
                          true);
        }
}

void UIOfflineRewardPopup::Close() { widgets::Show(panel.get(), false); }

bool UIOfflineRewardPopup::IsShow() const { return panel && panel->activeSelf(); }

UIOfflineRewardPopup* UIOfflineRewardPopup::Create(engine::Transform* parent) {
    engine::GameObject* root = Controls::CreateUIObject("UIOfflineRewardPopup", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* popup = root->AddComponent<UIOfflineRewardPopup>();
    engine::GameObject* panel = shop_ui::Fill(root->transform(), "panel", shop_ui::kDimColor);
    popup->panel = panel;
    engine::GameObject* frame =
        shop_ui::Box(panel->transform(), "frame", {0.5f, 0.5f}, {600, 560}, {0, 40}, shop_ui::kPanelColor);
    engine::Transform* f = frame->transform();
    shop_ui::Label(f, "txt_title", GameUtil::GetLocalizedText("UIConst_OfflineReward_01"), 32, {0.5f, 1}, {540, 56},
                   {0, -18}, shop_ui::kOnColor);
    popup->txt_offlineTime = shop_ui::Label(f, "txt_offlineTime", "", 26, {0.5f, 1}, {540, 48}, {0, -86});
    engine::GameObject* reward = Controls::CreateUIObject("obj_reward", f);
    Controls::Place(reward, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {540, 200}, {0, -150});
    popup->obj_reward = reward;
    engine::GameObject* list = Controls::CreateUIObject("content", reward->transform());
    Controls::Place(list, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* grid = list->AddComponent<engine::ui::GridLayoutGroup>();
    // Two rows take 80 + 10 + 80 = 170, which fits the reward area's height of 200.
    grid->cellSize = {540, 80};
    grid->spacing = {0, 10};
    popup->content = list->transform();
    // The template hangs on the frame and not on content, so row() cannot hand it out as a reward
    // row.
    engine::GameObject* slotObject =
        shop_ui::Box(f, "originalSlot", {0.5f, 0.5f}, {540, 80}, {0, 0}, shop_ui::kSlotColor);
    auto* slot = slotObject->AddComponent<UIDungeonResultPopupSlot>();
    slot->img_icon = widgets::Icon(slotObject->transform(), "img_icon", {0, 0.5f}, {64, 64}, {10, 0});
    // One label for name and amount: the experience row is handed no amount, and reads as the gain alone rather than
    // as "x 0"; the stones read with their count after their name.
    slot->txt_name = shop_ui::Label(slotObject->transform(), "txt_name", "", 24, {0, 0.5f}, {430, 60}, {90, 0});
    slot->txt_name->alignment = engine::ui::TextAnchor::MiddleLeft;
    slotObject->SetActive(false);
    popup->originalSlot = slotObject;
    // A sibling of obj_reward, not its child, because Open hides one while it shows the other.
    popup->obj_empty = shop_ui::Label(f, "obj_empty", GameUtil::GetLocalizedText("UIConst_OfflineReward_Empty"), 24,
                                      {0.5f, 1}, {540, 60}, {0, -220})
                           ->gameObject();
    shop_ui::Press(f, "btn_close", GameUtil::GetLocalizedText("UIConst_Button_Close"), {0.5f, 0}, {240, 72}, {0, 28},
                   [popup] { popup->Close(); });
    panel->SetActive(false);
    return popup;
}

}  // namespace game
