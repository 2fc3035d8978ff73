/*
 * Fills the popup from one skill item each time it is opened and keeps no copy of the item. Open
 * sizes three lists to fit the data (ingredients, description lines and skill tooltip lines),
 * reusing the rows already there and clearing the lists that have no data. The figures are read
 * from the local player at that moment, so a change in the player's holdings shows only after
 * another Open.
 */
#include "game/crafting/ui/ui_skill_item_detail_popup.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/crafting/ui/ui_craft_popup.hpp"
#include "game/data/content_info.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/ui/text_controls.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

namespace {

// Brings the content to one row per line, then writes the texts in order. The loop stops at the
// smaller of the row and line counts, so a missing template or content does not lead to an access
// out of range. The template row is kept inactive, hence the SetActive on each row used.
void FillLines(const std::vector<std::string>& lines, UITextSlot* row, engine::Transform* content) {
    UIUtility::SetChildCount(row ? row->gameObject() : nullptr, static_cast<int>(lines.size()), content);
    for (int i = 0; content && i < content->childCount() && i < static_cast<int>(lines.size()); ++i) {
        engine::GameObject* child = content->GetChild(i)->gameObject();
        child->SetActive(true);
        if (auto* slot = child->GetComponent<UITextSlot>())
            if (slot->txt_message) slot->txt_message->SetText(lines[static_cast<size_t>(i)]);
    }
}

}  // namespace

void UISkillItemDetailPopup::Open(const SkillItemContentData& skillItem) {
    const Player* player = Player::localPlayer.get();
    // Without a local player there is nothing to count against, so the popup stays exactly as it
    // was, open or closed.
    if (!player) return;
    if (panel) panel->SetActive(true);
    widgets::ShowSprite(img_icon, skillItem.image);
    if (txt_name) txt_name->SetText(skillItem.GetName());
    const RecipeContentInfo& recipe = skillItem.recipeInfo;
    const engine::GameObject* sourceTemplate = originalSourceSlot ? originalSourceSlot->gameObject() : nullptr;
    if (!recipe.infos.empty()) {
        UIUtility::SetChildCount(sourceTemplate, static_cast<int>(recipe.infos.size()), contentSourceSlot.get());
        for (size_t i = 0; contentSourceSlot && i < recipe.infos.size(); ++i) {
            // The rows can be fewer than the ingredients, for instance when there is no template
            // to make them from.
            if (static_cast<int>(i) >= contentSourceSlot->childCount()) break;
            if (auto* slot = contentSourceSlot->GetChild(static_cast<int>(i))
                                 ->gameObject()
                                 ->GetComponent<UICraftPopup_sourceSlot>())
                slot->SetSlot(*player, recipe.infos[i], 1);
        }
        const int32_t crafts = player->GetMaxCraftRecipeAmount(recipe);
        // The bar only tells whether one can be made, while the text gives the full count: 7
        // possible crafts show a full bar and "7 / 1", none an empty bar and "0 / 1".
        if (slider_amount) slider_amount->SetValueWithoutNotify(static_cast<float>(std::min(crafts, 1)));
        if (txt_amount) txt_amount->SetText(engine::Format("{0} / 1", crafts));
    } else {
        // Removes the ingredient rows an earlier item may have left.
        UIUtility::SetChildCount(sourceTemplate, 0, contentSourceSlot.get());
        if (slider_amount) slider_amount->SetValueWithoutNotify(0);
        if (txt_amount) txt_amount->SetText("0 / 0");
    }
    UITextSlot* textRow = originalTextSlot.get();
    FillLines(UIUtility::SplitLines(skillItem.GetDescription()), textRow, contentItemInfo.get());
    if (!skillItem.skillData) {
        // The same for the tooltip: an item without a skill must not keep the lines of the one
        // before it.
        UIUtility::SetChildCount(textRow ? textRow->gameObject() : nullptr, 0, contentSkillTooltip.get());
        return;
    }
    FillLines(UIUtility::SplitLines(skillItem.skillData->BuildTooltip(skillItem.skillLevel, 0, false)), textRow,
              contentSkillTooltip.get());
}

void UISkillItemDetailPopup::Close() {
    if (panel) panel->SetActive(false);
}

bool UISkillItemDetailPopup::IsShow() const { return panel && panel->activeSelf(); }

}  // namespace game
