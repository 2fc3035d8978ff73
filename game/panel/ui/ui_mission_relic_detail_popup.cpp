/*
 * Shows one relic at a time and lets the player step through the other relics of its group. Open
 * does all the work: it checks its input, remembers the group and position, and fills every
 * widget. The arrow handlers call Open again with a neighbouring position, so ownership, texts and
 * arrows are worked out afresh at each step. Create builds the widgets once and leaves the panel
 * hidden until the first successful Open.
 */
#include "game/panel/ui/ui_mission_relic_detail_popup.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/camera/ui/black_white_image.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/missions/tables/scriptable_mission.hpp"
#include "game/missions/tables/scriptable_mission_relic.hpp"
#include "game/panel/ui/popups/ui_equip_popup.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;
using engine::ui::TextAnchor;

void UIMissionRelicDetailPopup::Open(int32_t chapterIndex, int32_t position) {
    Player* player = Player::localPlayer.get();
    const MissionRelicGroupInfo* group = ScriptableMissionRelic::Instance().GetGroup(chapterIndex);
    // Everything is checked before any widget is touched, so a bad request leaves the popup as it
    // was, whether hidden or still showing the previous relic.
    if (!player || !group || position < 0 || static_cast<size_t>(position) >= group->relicInfos.size()) return;
    const MissionRelicInfo& relic = group->relicInfos[static_cast<size_t>(position)];
    // Uses the same threshold as the list's icons, so a relic in colour there is also shown as
    // owned here.
    const bool owned = player->GetCompletedMissionCount(relic.chapter) >= relic.requiredMissionCount;
    if (panel) panel->SetActive(true);
    // Remembered for the arrow handlers, which need the current position and the size of the
    // group.
    relicGroup = group;
    chapter = chapterIndex;
    relicIndex = position;
    if (txt_relicName) {
        txt_relicName->SetText(relic.GetName());
        txt_relicName->color = ScriptableEquip::GetGradeColor(relic.grade);
    }
    widgets::ShowSprite(img_enchantIcon, relic.icon);
    // A relic is either owned or not, so the bar is completely full or empty, matching the text
    // below it.
    if (slider_enchantAmount) slider_enchantAmount->SetValue(owned ? 1.0f : 0.0f);
    if (txt_enchantAmount) txt_enchantAmount->SetText(owned ? "1 / 1" : "0 / 1");
    if (txt_dropInfo)
        txt_dropInfo->SetText(engine::Format(GameUtil::GetLocalizedText("UIConst_MissionRelicDetail_02"),
                                             ScriptableMission::GetChapterText(relic.chapter)));
    // The stat lines are made from the hidden template and placed under trans_have, the rows area
    // of the stat box.
    UIEquipPopup_enchantStatSlot::ShowLines(UIUtility::GetStatLines(relic.stats, nullptr, 0), originalEnchantSlot.get(),
                                            trans_have.get());
    UIUtility::SetOwnedImage(owned, img_enchantIcon.get(), blackWhiteIcon);
    // Each arrow is hidden at its end of the group. With three relics, position 0 shows only the
    // right arrow, position 1 both and position 2 only the left; a single relic shows neither.
    if (obj_arrowL) obj_arrowL->SetActive(relicIndex > 0);
    if (obj_arrowR) obj_arrowR->SetActive(relicIndex < static_cast<int32_t>(group->relicInfos.size()) - 1);
}

// Only hides the panel. The remembered group and position stay until the next Open replaces them.
void UIMissionRelicDetailPopup::Close() {
    if (panel) panel->SetActive(false);
}

// Does nothing at the first relic, so the position passed to Open cannot become negative.
void UIMissionRelicDetailPopup::OnClickLeft() {
    if (relicIndex > 0) Open(chapter, relicIndex - 1);
}

void UIMissionRelicDetailPopup::OnClickRight() {
    // The size is cast to a signed type before 1 is subtracted; in unsigned arithmetic an empty
    // group would wrap round to a huge limit.
    if (relicGroup && relicIndex < static_cast<int32_t>(relicGroup->relicInfos.size()) - 1)
        Open(chapter, relicIndex + 1);
}

// Lists the widget references and the current position. relicGroup and blackWhiteIcon are not
// visited, and Open sets relicGroup anew.
void UIMissionRelicDetailPopup::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("obj_arrowL", obj_arrowL);
    v.Field("obj_arrowR", obj_arrowR);
    v.Field("txt_relicName", txt_relicName);
    v.Field("img_enchantIcon", img_enchantIcon);
    v.Field("slider_enchantAmount", slider_enchantAmount);
    v.Field("txt_enchantAmount", txt_enchantAmount);
    v.Field("txt_dropInfo", txt_dropInfo);
    v.Field("originalEnchantSlot", originalEnchantSlot);
    v.Field("trans_have", trans_have);
    v.Field("chapter", chapter);
    v.Field("relicIndex", relicIndex);
}

// Builds the popup under a root that stays active while only the child panel is hidden. The three
// handlers are registered first, under the names that the buttons below refer to.
UIMissionRelicDetailPopup* UIMissionRelicDetailPopup::Create(engine::Transform* parent) {
    engine::MethodRegistry::Register<UIMissionRelicDetailPopup>("OnClickLeft", &UIMissionRelicDetailPopup::OnClickLeft);
    engine::MethodRegistry::Register<UIMissionRelicDetailPopup>("OnClickRight",
                                                                &UIMissionRelicDetailPopup::OnClickRight);
    engine::MethodRegistry::Register<UIMissionRelicDetailPopup>("Close", &UIMissionRelicDetailPopup::Close);
    engine::GameObject* root = PanelLayout::Fill(parent, "UIMissionRelicDetailPopup");
    auto* popup = root->AddComponent<UIMissionRelicDetailPopup>();
    engine::ui::Image* shade = PanelLayout::Panel(root->transform(), "panel", engine::Color(0, 0, 0, 0.6f));
    popup->panel = shade->gameObject();
    engine::ui::Image* window = Controls::CreateImage(shade->transform(), "window", PanelLayout::Frame);
    Controls::Place(window->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {560, 640});
    engine::Transform* w = window->transform();

    engine::ui::Button* close = PanelLayout::Button(w, "btn_close", "X", popup, "Close", 26);
    Controls::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {64, 52}, {-10, -10});
    popup->txt_relicName = PanelLayout::Label(w, "txt_relicName", "", 28, TextAnchor::MiddleCenter);
    // The name is 160 narrower than the window, 80 on each side, which keeps it clear of the close
    // button that takes up 10 + 64 = 74 at the right.
    Controls::Place(popup->txt_relicName->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-160, 44}, {0, -16});
    popup->img_enchantIcon = Controls::CreateImage(w, "img_enchantIcon", engine::Color(1, 1, 1, 1));
    Controls::Place(popup->img_enchantIcon->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {150, 150}, {0, -76});
    popup->img_enchantIcon->raycastTarget = false;
    engine::ui::Button* left = PanelLayout::Button(w, "obj_arrowL", "<", popup, "OnClickLeft", 30);
    // The arrows are centred on the icon's height: 96 + 110 / 2 and 76 + 150 / 2 both give 151
    // below the window's top.
    Controls::Place(left->gameObject(), {0, 1}, {0, 1}, {0, 1}, {64, 110}, {20, -96});
    popup->obj_arrowL = left->gameObject();
    engine::ui::Button* right = PanelLayout::Button(w, "obj_arrowR", ">", popup, "OnClickRight", 30);
    Controls::Place(right->gameObject(), {1, 1}, {1, 1}, {1, 1}, {64, 110}, {-20, -96});
    popup->obj_arrowR = right->gameObject();

    popup->slider_enchantAmount = PanelLayout::Bar(w, "slider_enchantAmount", PanelLayout::Accent);
    // From here down the parts are stacked by fixed offsets: the bar covers 244 to 266, the amount
    // 270 to 300, the chapter text 310 to 366 and the stat box 380 to 600 of the window's 640.
    // Making one taller means moving those below it.
    Controls::Place(popup->slider_enchantAmount->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {300, 22}, {0, -244});
    popup->txt_enchantAmount = PanelLayout::Label(w, "txt_enchantAmount", "", 20, TextAnchor::MiddleCenter);
    Controls::Place(popup->txt_enchantAmount->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {300, 30}, {0, -270});
    popup->txt_dropInfo = PanelLayout::Label(w, "txt_dropInfo", "", 20, TextAnchor::MiddleCenter, PanelLayout::SubText);
    Controls::Place(popup->txt_dropInfo->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-40, 56}, {0, -310});

    engine::Transform* stats =
        PanelLayout::StatList(w, "statList", GameUtil::GetLocalizedText("UIConst_MissionRelicDetail_01"), -380, 220);
    // StatList returns the area for the lines and not the box around it, so the stat lines do not
    // mix with the caption.
    popup->trans_have = stats;
    // The line template hangs under the root, outside the rows area, so the layout there does not
    // make room for it.
    popup->originalEnchantSlot = UIEquipPopup_enchantStatSlot::CreateTemplate(root->transform())->gameObject();
    popup->panel->SetActive(false);
    return popup;
}

}  // namespace game
