/*
 * Fills and builds one row of a summon's skill list. CreateTemplate makes a hidden row whose
 * button calls OnClickDetail, and SetSlot turns such a row into a visible entry in one of three
 * states: not learned yet, learned with an upgrade ahead, or final. SetSlot also stores the row's
 * index and a callback, which a later click combines to tell the owner which row was chosen.
 */
#include "game/panel/ui/popups/ui_summon_info_slot.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/camera/ui/black_white_image.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/data/game_util.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;

namespace {

// A term whose text is missing shows nothing rather than its placeholder.
std::string TextOrEmpty(const std::string& term, int32_t arg) {
    // Text beginning with "M_" is taken as the placeholder of a missing term, so no real text for
    // these terms may begin that way.
    const std::string format = GameUtil::GetLocalizedText(term);
    if (format.rfind("M_", 0) == 0) return {};
    return engine::Format(format, arg);
}

std::string LevelText(int32_t level, int32_t bonusLevel) {
    if (bonusLevel < 1) return engine::Format("<color=#C0C0C0>Lv.{0}</color>", level);
    return engine::Format("<color=#C0C0C0>Lv.{0} <color=#BCE55C>(-{1})</color></color>", level, bonusLevel);
}

}  // namespace

void UISummonPopup_SummonInfoSlot::SetSlot(int32_t index, const SkillTableInfo& row, int32_t level, int32_t bonusLevel,
                                           std::function<void(int32_t)> action) {
    slotIndex = index;
    detailAction = std::move(action);
    // The pointer in the row wins, and the key lookup is the fallback. If both give null, the row
    // still appears, with no picture and an empty name.
    const ScriptableSkill* skill = row.skill ? row.skill : ScriptableSkill::Find(row.skillIntKey);
    if (img_summonPortrait) img_summonPortrait->SetSprite(skill ? engine::LoadSprite(skill->image) : nullptr);
    if (txt_summonName) txt_summonName->SetText(skill ? skill->LocalizedName() : std::string());
    // The bonus counts towards learning. With minLevel 10, level 5 and bonus 2, the sum 7 is too
    // low and the row is locked; at level 8 it is learned.
    if (level + bonusLevel < row.minLevel) {
        widgets::Show(obj_upgradeEnd, false);
        widgets::Show(obj_disable, true);
        UIUtility::SetOwnedImage(false, img_summonPortrait.get(), blackWhiteIcon);
        if (bonusLevel < 1) {
            if (txt_summonDesc) txt_summonDesc->SetText(TextOrEmpty("UISummonSkillLearnDesc_01", row.minLevel));
        } else if (txt_summonDesc) {
            // States the summon level really needed once the bonus is taken off, so minLevel 10
            // with bonus 2 asks for 8.
            txt_summonDesc->SetText(TextOrEmpty("UISummonSkillLearnDesc_02", std::max(1, row.minLevel - bonusLevel)));
        }
        if (txt_upgradeLevel) txt_upgradeLevel->SetText(LevelText(row.minLevel, bonusLevel));
    } else {
        // A maxLevel below 1 means that no later stage follows. Otherwise the next stage starts
        // one level after this one ends: maxLevel 19 announces level 20.
        if (row.maxLevel < 1) {
            widgets::Show(obj_upgradeEnd, true);
            widgets::Show(obj_disable, false);
        } else {
            widgets::Show(obj_upgradeEnd, false);
            widgets::Show(obj_disable, false);
            if (txt_upgradeLevel) txt_upgradeLevel->SetText(LevelText(row.maxLevel + 1, bonusLevel));
        }
        if (txt_summonDesc) txt_summonDesc->SetText(skill ? skill->LocalizedDescription() : std::string());
        UIUtility::SetOwnedImage(true, img_summonPortrait.get(), blackWhiteIcon);
    }
    // Rows start out hidden like their template, so they are switched on here, after their
    // contents are in place.
    gameObject()->SetActive(true);
}

// Hands back the index from the last SetSlot. Before that call the action is empty and a click
// does nothing.
void UISummonPopup_SummonInfoSlot::OnClickDetail() {
    if (detailAction) detailAction(slotIndex);
}

// The index and the callback are not visited; a row gets them from SetSlot, which therefore has to
// run on it before clicks can work.
void UISummonPopup_SummonInfoSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("img_summonPortrait", img_summonPortrait);
    v.Field("txt_summonName", txt_summonName);
    v.Field("txt_summonDesc", txt_summonDesc);
    v.Field("txt_upgradeLevel", txt_upgradeLevel);
    v.Field("obj_upgradeEnd", obj_upgradeEnd);
    v.Field("obj_disable", obj_disable);
}

// Registers the click handler itself, ahead of the button that names it, so no other setup call is
// needed first.
UISummonPopup_SummonInfoSlot* UISummonPopup_SummonInfoSlot::CreateTemplate(engine::Transform* parent) {
    engine::MethodRegistry::Register<UISummonPopup_SummonInfoSlot>("OnClickDetail",
                                                                   &UISummonPopup_SummonInfoSlot::OnClickDetail);
    engine::GameObject* row = widgets::Area(parent, "originalSummonInfoSlot", {0, 1}, {1, 1}, {0.5f, 1}, {0, 84});
    auto* slot = row->AddComponent<UISummonPopup_SummonInfoSlot>();
    engine::ui::Button* button = PanelLayout::Button(row->transform(), "btn_detail", "", slot, "OnClickDetail");
    Controls::Place(button->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    if (auto* image = button->gameObject()->GetComponent<engine::ui::Image>()) image->color = PanelLayout::Row;
    slot->img_summonPortrait = Controls::CreateImage(row->transform(), "img_summonPortrait", engine::Color(1, 1, 1, 1));
    // 68 units in a row of 84 leave 8 above and below; the picture ends at 76 and the texts start
    // at 86.
    Controls::Place(slot->img_summonPortrait->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {68, 68}, {8, 0});
    slot->img_summonPortrait->raycastTarget = false;
    slot->txt_summonName = PanelLayout::Label(row->transform(), "txt_summonName", "", 20);
    Controls::Place(slot->txt_summonName->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-200, 30}, {86, -6});
    slot->txt_summonDesc = PanelLayout::Label(row->transform(), "txt_summonDesc", "", 16,
                                              engine::ui::TextAnchor::UpperLeft, PanelLayout::SubText);
    // Starts 36 below the top, where the name ends, and is 40 shorter than the row, which gives it
    // 44 units.
    Controls::Place(slot->txt_summonDesc->gameObject(), {0, 0}, {1, 1}, {0, 1}, {-200, -40}, {86, -36});
    slot->txt_upgradeLevel =
        PanelLayout::Label(row->transform(), "txt_upgradeLevel", "", 18, engine::ui::TextAnchor::MiddleRight);
    Controls::Place(slot->txt_upgradeLevel->gameObject(), {1, 0}, {1, 1}, {1, 0.5f}, {120, 0}, {-10, 0});
    engine::ui::Text* end = PanelLayout::Label(row->transform(), "obj_upgradeEnd",
                                               GameUtil::GetLocalizedText("UIConst_SummonPopup_SkillFinal"), 16,
                                               engine::ui::TextAnchor::MiddleRight, PanelLayout::Accent);
    Controls::Place(end->gameObject(), {1, 0}, {1, 1}, {1, 0.5f}, {120, 0}, {-10, 0});
    slot->obj_upgradeEnd = end->gameObject();
    engine::ui::Image* cover = PanelLayout::Panel(row->transform(), "obj_disable", engine::Color(0, 0, 0, 0.35f));
    // The cover spans the row, so it must let clicks through; a skill not learned yet can still be
    // opened for details.
    cover->raycastTarget = false;
    slot->obj_disable = cover->gameObject();
    row->SetActive(false);
    return slot;
}

}  // namespace game
