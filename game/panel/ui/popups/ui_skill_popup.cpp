/*
 * Shows one skill out of a list with its icon, texts and info lines, and below it the skills that
 * follow from it as foldable entries. Opne copies the list and the damage basis, and Refresh fills
 * the popup for one position; the arrows call Refresh again for a neighbouring position. An effect
 * entry stores its skill and builds its lines only when it is unfolded. Rows are copies of
 * template widgets, and heights are set by hand to fit the content.
 */
#include "game/panel/ui/popups/ui_skill_popup.hpp"

#include <string>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/skills/buff.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/skills/definitions/damage_skill.hpp"
#include "game/ui/text_controls.hpp"

namespace game {

namespace {

// The info lines a skill writes for itself at a level, next-level values included.
std::vector<std::string> InfoLines(const ScriptableSkill* skill, int32_t level, double damage) {
    // A null skill gives no lines, so the main slot ends up without rows and an effect entry
    // refuses to unfold.
    if (!skill) return {};
    return UIUtility::SplitLines(skill->BuildTooltip(level, damage, true));
}

// Fills the children of `content` (copies of `row`) with one line each.
void FillLines(const std::vector<std::string>& lines, UITextSlot* row, engine::Transform* content) {
    UIUtility::SetChildCount(row ? row->gameObject() : nullptr, static_cast<int>(lines.size()), content);
    // Bounded by both the children and the lines, so neither is read past its end if the two
    // counts differ.
    for (int i = 0; content && i < content->childCount() && i < static_cast<int>(lines.size()); ++i) {
        engine::GameObject* child = content->GetChild(i)->gameObject();
        if (auto* slot = child->GetComponent<UITextSlot>())
            if (slot->txt_message) slot->txt_message->SetText(lines[static_cast<size_t>(i)]);
        child->SetActive(true);
    }
}

void SetHeight(engine::ui::RectTransform* rect, float height) {
    // Only the height changes; the current width is written back.
    if (rect) rect->SetSizeDelta({rect->sizeDelta().x, height});
}

}  // namespace

void UISkillPopup_Slot::SetSlot(double damage, const ScriptableSkill* skill, int32_t level) {
    gameObject()->SetActive(true);
    if (img_skill) img_skill->SetSprite(skill ? engine::LoadSprite(skill->image) : nullptr);
    if (txt_skillName) txt_skillName->SetText(skill ? skill->LocalizedName() : std::string());
    if (txt_skillDesc) txt_skillDesc->SetText(skill ? skill->LocalizedDescription() : std::string());
    FillLines(InfoLines(skill, level, damage), originalTextSlot.get(), content.get());
}

void UISkillPopup_Slot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("img_skill", img_skill);
    v.Field("txt_skillName", txt_skillName);
    v.Field("txt_skillDesc", txt_skillDesc);
    v.Field("originalTextSlot", originalTextSlot);
    v.Field("content", content);
}

// The arguments are kept because the lines are built later, in OpenDetail. Entries are reused
// between skills, so each one is folded again to drop the state of the previous skill.
void UISkillPopup_EffectSlot::SetSlot(double damageBasis, const ScriptableSkill* further, int32_t atLevel) {
    damage = damageBasis;
    skill = further;
    level = atLevel;
    if (txt_name) txt_name->SetText(further ? further->LocalizedName() : std::string());
    isDetailOpen = false;
    CloseDetail();
}

void UISkillPopup_EffectSlot::OpenDetail() {
    const std::vector<std::string> lines = InfoLines(skill, level, damage);
    if (lines.empty()) {
        // OnClickSlot has already set the flag. Taking it back keeps the entry counted as folded,
        // so the next click tries to open again instead of closing.
        isDetailOpen = false;
        return;
    }
    FillLines(lines, originalSlot.get(), content.get());
    const auto n = static_cast<float>(lines.size());
    // Three lines need three line heights and two gaps on top of the fixed parts. The early return
    // ensures n is at least 1, so the gap count is never negative.
    SetHeight(trans_slot.get(), n * LineHeight + FoldedHeight + OpenExtra + (n - 1) * LineSpacing);
    if (obj_detail) obj_detail->SetActive(true);
}

// Leaves isDetailOpen alone; both callers set it before calling.
void UISkillPopup_EffectSlot::CloseDetail() {
    SetHeight(trans_slot.get(), FoldedHeight);
    if (obj_detail) obj_detail->SetActive(false);
}

void UISkillPopup_EffectSlot::OnClickSlot() {
    isDetailOpen = !isDetailOpen;
    if (isDetailOpen)
        OpenDetail();
    else
        CloseDetail();
}

void UISkillPopup_EffectSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("txt_name", txt_name);
    v.Field("trans_slot", trans_slot);
    v.Field("obj_detail", obj_detail);
    v.Field("content", content);
    v.Field("originalSlot", originalSlot);
}

// The rows are copied, so the caller's vector may go away while the popup is open. The position
// must lie within rows, since Refresh changes nothing otherwise.
void UISkillPopup::Opne(const std::vector<SkillTableInfo>& rows, double damageBasis, int32_t position) {
    if (panel) panel->SetActive(true);
    skillTableInfos = rows;
    damage = damageBasis;
    Refresh(position);
}

void UISkillPopup::Refresh(int32_t position) {
    if (position < 0 || position >= static_cast<int32_t>(skillTableInfos.size())) return;
    index = position;
    const SkillTableInfo& row = skillTableInfos[static_cast<size_t>(position)];
    // The row's own pointer wins, and the key is looked up only when it is null. If that finds
    // nothing either, the texts are cleared.
    const ScriptableSkill* skill = row.skill ? row.skill : ScriptableSkill::Find(row.skillIntKey);
    if (txt_name) txt_name->SetText(skill ? skill->LocalizedName() : std::string());
    if (skillSlot) skillSlot->SetSlot(damage, skill, 1);

    // The order here is the order on screen: the self buff first, then the linked skills of a
    // damage skill.
    std::vector<const ScriptableSkill*> further;
    if (skill && skill->castAfterSelfBuff) further.push_back(skill->castAfterSelfBuff);
    if (const auto* damageSkill = dynamic_cast<const DamageSkill*>(skill))
        for (const ScriptableSkill* linked : damageSkill->linkSkills) further.push_back(linked);

    if (further.empty()) {
        SetHeight(trans_popup.get(), HeightAlone);
        if (obj_effectContent) obj_effectContent->SetActive(false);
        // Old effect entries may remain as children, hidden with obj_effectContent, until a skill
        // with effects reuses them.
        return;
    }
    SetHeight(trans_popup.get(), HeightWithEffects);
    if (obj_effectContent) obj_effectContent->SetActive(true);
    UIUtility::SetChildCount(originalEffectSlot ? originalEffectSlot->gameObject() : nullptr,
                             static_cast<int>(further.size()), effectContent.get());
    for (int i = 0; effectContent && i < effectContent->childCount() && i < static_cast<int>(further.size()); ++i) {
        engine::GameObject* child = effectContent->GetChild(i)->gameObject();
        if (auto* slot = child->GetComponent<UISkillPopup_EffectSlot>())
            slot->SetSlot(damage, further[static_cast<size_t>(i)], 1);
        child->SetActive(true);
    }
}

void UISkillPopup::OnClickLeft() {
    if (index > 0) Refresh(index - 1);
}

void UISkillPopup::OnClickRight() {
    // The size is cast to a signed type before 1 is subtracted: an empty list gives -1 and no
    // step, where unsigned arithmetic would wrap to a huge bound. Neither arrow wraps around at
    // the ends.
    if (index < static_cast<int32_t>(skillTableInfos.size()) - 1) Refresh(index + 1);
}

void UISkillPopup::OnClickClose() {
    if (panel) panel->SetActive(false);
}

// Reads the panel's own active flag, so an inactive parent does not make this false.
bool UISkillPopup::IsShow() const { return panel && panel->activeSelf(); }

void UISkillPopup::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("txt_name", txt_name);
    v.Field("trans_popup", trans_popup);
    v.Field("skillSlot", skillSlot);
    v.Field("obj_effectContent", obj_effectContent);
    v.Field("effectContent", effectContent);
    v.Field("originalEffectSlot", originalEffectSlot);
}

}  // namespace game
