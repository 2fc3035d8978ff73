/*
 * Passes a press on a bar button to the skill bar, which holds the pressed state and does the
 * firing, and lists the slots' fields for the field visitor. A press button without a bar ignores
 * pointer events.
 */
#include "game/skills/ui/ui_skillbar_slot.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/skills/ui/ui_skillbar.hpp"

namespace game {

void UISkillbarSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("image", image);
    v.Field("button", button);
    v.Field("pressSkilSlot", pressSkilSlot);
    v.Field("cooldownOverlay", cooldownOverlay);
    v.Field("cooldownText", cooldownText);
    v.Field("cooldownCircle", cooldownCircle);
}

void UISkillbarItemSlot::VisitFields(engine::FieldVisitor& v) {
    UISkillbarSlot::VisitFields(v);
    v.Field("monsterItemType", monsterItemType);
    v.Field("txt_amount", txt_amount);
}

// The index counts within one of the bar's two lists, and skill picks the list: index 0 is the
// first skill button when skill is true, and the first quick-item button when it is false.
void UISkillSlotPressButton::SetUISkillbar(UISkillbar* bar, int32_t index, bool skill) {
    skillbar = bar;
    slotIndex = index;
    isSkill = skill;
}

void UISkillSlotPressButton::OnPointerDown(engine::ui::PointerEventData&) {
    if (skillbar) skillbar->OnPointerDownSlot(slotIndex, isSkill);
}

void UISkillSlotPressButton::OnPointerUp(engine::ui::PointerEventData&) {
    if (skillbar && skillbar->pressedSlotIndex == slotIndex) skillbar->pressedSlotIndex = -1;
}

void UISkillSlotPressButton::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("skillbar", skillbar);
    v.Field("slotIndex", slotIndex);
    v.Field("isSkill", isSkill);
}

}  // namespace game
