/*
 * Shows one mission step in full and fills its reward area. RefreshDetail with a player turns a
 * position in the progress list into a step and its progress, then calls the second overload,
 * which writes the texts, scales the progress bar and chooses the reward entries. Those entries
 * are made from one hidden template and reach the screen through the slot's Show. Missing or
 * unknown missions end in placeholders, and the reward area and its empty text are switched as
 * opposites.
 */
#include "game/missions/ui/ui_mission_popup_detail.hpp"

#include <algorithm>

#include "engine/assets/resources.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/missions/tables/scriptable_mission.hpp"
#include "game/missions/tables/scriptable_mission_item.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/town/scriptable_npc.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;
using engine::ui::TextAnchor;

// The four SetSlot variants end here. The entry is switched on first because the template it is
// made from is inactive. The name and amount are plain texts, so an entry without a number can put
// words in the amount's place.
void UIMissionPopup_rewardSlot::Show(const SpriteRef* icon, const std::string& name, const std::string& amount) {
    gameObject()->SetActive(true);
    // Without a picture the entry shows its texts alone rather than a bare square.
    if (img_icon) {
        widgets::ShowSprite(img_icon, icon);
        img_icon->SetEnabled(icon && !icon->empty());
    }
    if (txt_name) txt_name->SetText(name);
    if (txt_amount) txt_amount->SetText(amount);
}

void UIMissionPopup_rewardSlot::SetSlot(const ScriptableItemAndAmount& reward) {
    // An amount of 5 reads "x 5". A null definition passes no picture, which turns the icon off,
    // and "-" as the name.
    ItemInfoPtr info = reward.itemInfo();
    // A reward without a definition comes only from faulty tables: it shows its amount and no name.
    Show(info ? &info->image : nullptr, info ? info->GetName() : "-", engine::Format("x {0}", reward.amount));
}

void UIMissionPopup_rewardSlot::SetSlot_GetExp() {
    // The experience entry shows a fixed text where an item shows its amount; the mission's rate
    // is not displayed, it just decides whether this entry appears.
    Show(&ScriptableStage::Instance().experienceIcon, GameUtil::GetLocalizedText("UIConst_MissionPopup_23"),
         GameUtil::GetLocalizedText("UIConst_MissionPopup_24"));
}

void UIMissionPopup_rewardSlot::SetSlot_SelectReward() {
    // The sprite reference is a local built from the path in the field, so the pointer handed to
    // Show is good for the length of that call.
    const SpriteRef icon{selectRewardIcon};
    Show(&icon, GameUtil::GetLocalizedText("UIConst_MissionPopup_10"),
         GameUtil::GetLocalizedText("UIConst_MissionPopup_04"));
}

void UIMissionPopup_rewardSlot::SetSlot_LinkMission() {
    const SpriteRef icon{linkMissionIcon};
    Show(&icon, GameUtil::GetLocalizedText("UIConst_MissionPopup_11"),
         GameUtil::GetLocalizedText("UIConst_MissionPopup_12"));
}

void UIMissionPopup_rewardSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("img_icon", img_icon);
    v.Field("txt_name", txt_name);
    v.Field("txt_amount", txt_amount);
}

// The entry is 196 by 64, the same as the grid's cellSize in UIMissionPopup_detail::Create, and
// the two must change together. The icon ends at 58, and the texts run from 62 to 192, leaving 4
// free at the right.
UIMissionPopup_rewardSlot* UIMissionPopup_rewardSlot::CreateTemplate(engine::Transform* parent) {
    engine::ui::Image* root = Controls::CreateImage(parent, "UIMissionPopup_rewardSlot", PanelLayout::Row);
    Controls::Place(root->gameObject(), {0, 1}, {0, 1}, {0, 1}, {196, 64});
    root->raycastTarget = false;
    auto* slot = root->gameObject()->AddComponent<UIMissionPopup_rewardSlot>();
    slot->img_icon = Controls::CreateImage(root->transform(), "img_icon", engine::Color(1, 1, 1, 1));
    Controls::Place(slot->img_icon->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {52, 52}, {6, 0});
    slot->img_icon->preserveAspect = true;
    slot->img_icon->raycastTarget = false;
    slot->txt_name = PanelLayout::Label(root->transform(), "txt_name", "", 17);
    Controls::Place(slot->txt_name->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-66, 30}, {62, -2});
    slot->txt_amount =
        PanelLayout::Label(root->transform(), "txt_amount", "", 16, TextAnchor::MiddleLeft, PanelLayout::SubText);
    // A reward's words ("Suited to your level") shrink to the entry rather than lose their end.
    for (engine::ui::Text* text : {slot->txt_name.get(), slot->txt_amount.get()}) {
        // The largest size is the label's own font size, 17 for the name and 16 for the amount, so
        // short words keep their normal look and long ones go down to 10 at the least.
        text->resizeTextForBestFit = true;
        text->resizeTextMinSize = 10;
        text->resizeTextMaxSize = text->fontSize;
    }
    Controls::Place(slot->txt_amount->gameObject(), {0, 0}, {1, 0}, {0, 0}, {-66, 28}, {62, 2});
    // The template stays hidden; Show switches on the entries made from it.
    root->gameObject()->SetActive(false);
    return slot;
}

bool UIMissionPopup_detail::IsFinalResult(const BaseMissionItemInfo* item, int32_t resultIndex) {
    // A result is final when it names no following step, that is when nextIntKey is 0 or negative.
    // A null item or an index out of range also gives false, so false alone does not prove that a
    // step follows. Check the range first, as RefreshDetail does.
    return item && resultIndex >= 0 && static_cast<size_t>(resultIndex) < item->results.size() &&
           item->results[static_cast<size_t>(resultIndex)].nextIntKey < 1;
}

void UIMissionPopup_detail::RefreshDetail(Player& player, int32_t index) {
    // The index can be -1, which the popup passes when nothing is selected. The sign is tested
    // before the cast, since -1 as size_t would be a huge number.
    if (index >= 0 && static_cast<size_t>(index) < player.progressMissions.size()) {
        const ProgressMissionSlot& slot = player.progressMissions[static_cast<size_t>(index)];
        if (const BaseMissionItemInfo* item = ScriptableMissionItem::Instance().Find(slot.IntKey)) {
            // The step is shown with its first result and without opening a choice among several
            // rewards.
            RefreshDetail(*item, slot.Progress, 0, false);
            return;
        }
    }
    // Reached for an index out of range and for a key the item table does not know. Every part is
    // reset, or the mission shown before would remain partly visible.
    if (txt_detailMissionName) txt_detailMissionName->SetText(EmptyText);
    if (txt_detailMissionDesc) txt_detailMissionDesc->SetText(EmptyText);
    if (txt_missionProgress) txt_missionProgress->SetText(EmptyText);
    if (img_detailMissionIcon) img_detailMissionIcon->gameObject()->SetActive(false);
    if (trans_missionProgress) trans_missionProgress->SetLocalScale({0, 1, 0});
    if (obj_hasDetailReward) obj_hasDetailReward->SetActive(false);
    if (obj_emptyDetailReward) obj_emptyDetailReward->SetActive(true);
}

UIMissionPopup_rewardSlot* UIMissionPopup_detail::RewardEntry(int index) const {
    // Returns null when there is no content or too few children, so callers test the entry before
    // filling it. A negative index is not checked; the callers count up from 0.
    if (!rewardContent || index >= rewardContent->childCount()) return nullptr;
    return rewardContent->GetChild(index)->gameObject()->GetComponent<UIMissionPopup_rewardSlot>();
}

void UIMissionPopup_detail::RefreshDetail(const BaseMissionItemInfo& item, int32_t progress, int32_t resultIndex,
                                          bool showResultReward) {
    const BaseMissionInfo* mission = ScriptableMission::Instance().Find(item.missionIntKey);
    // A cast of a null mission gives null, so a step whose mission is not in the table is treated
    // as not main and shows its goal text.
    const bool isMain = dynamic_cast<const MainMissionInfo*>(mission) != nullptr;
    if (txt_detailMissionName) txt_detailMissionName->SetText(item.GetName());

    std::string desc;
    // The end NPC is looked up when the goal is reached and the step has talkCompleted set; both
    // are needed. The description then names that NPC. If the lookup finds none, the usual
    // description is used instead.
    const NpcInfo* endNpc =
        progress >= item.goal && item.talkCompleted ? ScriptableNpc::Instance().FindNpcInfo(item.endNpc) : nullptr;
    if (endNpc)
        desc = engine::Format(GameUtil::GetLocalizedText("UIConst_MissionPopup_22"), endNpc->GetName());
    else
        desc = isMain ? item.GetDetailDescription() : item.GetGoalText();
    if (txt_detailMissionDesc) txt_detailMissionDesc->SetText(desc);

    // The raw progress and goal decide whether the step is done, while the shown pair is what the
    // player reads and what the bar follows. Keep the two pairs apart when changing the conditions
    // below.
    const int32_t shown = item.GetShownProgress(progress), shownGoal = item.GetShownGoal();
    // A count appears from a shown goal of 2 upwards, which also keeps the division below away
    // from zero. With 3 of 12 shown the text ends in "( 3 / 12 )" and the bar is scaled to 0.25; a
    // shown value above its goal is capped at 1.
    if (progress < item.goal && shownGoal >= 2) {
        if (txt_missionProgress)
            txt_missionProgress->SetText(engine::Format("{0} ( {1} / {2} )", item.GetDescription(), shown, shownGoal));
        const float fill = std::min(static_cast<float>(shown) / static_cast<float>(shownGoal), 1.0f);
        if (trans_missionProgress) trans_missionProgress->SetLocalScale({fill, 1, 0});
    } else if (progress < item.goal) {
        // With a shown goal below 2 a count would tell nothing, so the description stands alone
        // and the bar stays empty until the step is done.
        if (txt_missionProgress) txt_missionProgress->SetText(item.GetDescription());
        if (trans_missionProgress) trans_missionProgress->SetLocalScale({0, 1, 0});
    } else {
        // At the goal or beyond it the report text replaces the description and the bar is full.
        if (txt_missionProgress) txt_missionProgress->SetText(item.GetReportText());
        if (trans_missionProgress) trans_missionProgress->SetLocalScale({1, 1, 1});
    }

    if (img_detailMissionIcon) {
        // The placeholder path hides the icon, so it has to be switched on again here.
        img_detailMissionIcon->gameObject()->SetActive(true);
        widgets::ShowSprite(img_detailMissionIcon, ScriptableMissionItem::Instance().GetMissionIcon(&item));
    }

    const engine::GameObject* entryTemplate = originalRewardSlot ? originalRewardSlot->gameObject() : nullptr;
    bool hasReward = false;
    // The range test has to come first: IsFinalResult is false for a bad index as well, and such
    // an index would otherwise appear as a link to a following mission. Old entries are not
    // cleared, but the hidden area covers them.
    if (resultIndex < 0 || static_cast<size_t>(resultIndex) >= item.results.size()) {
        hasReward = false;
    } else if (!IsFinalResult(&item, resultIndex)) {
        UIUtility::SetChildCount(entryTemplate, 1, rewardContent.get());
        if (auto* entry = RewardEntry(0)) entry->SetSlot_LinkMission();
        hasReward = true;
    } else if (item.results.size() >= 2 && !showResultReward) {
        UIUtility::SetChildCount(entryTemplate, 1, rewardContent.get());
        if (auto* entry = RewardEntry(0)) entry->SetSlot_SelectReward();
        hasReward = true;
    } else {
        const MissionRewardInfo& reward = item.results[static_cast<size_t>(resultIndex)].reward;
        const bool hasExp = reward.expRate > 0;
        // Experience takes entry 0 and moves the items up by one. With experience and two items
        // there are three entries, the items at 1 and 2; without experience the same items sit at
        // 0 and 1.
        const int offset = hasExp ? 1 : 0;
        UIUtility::SetChildCount(entryTemplate, offset + static_cast<int>(reward.items.size()), rewardContent.get());
        if (hasExp)
            if (auto* entry = RewardEntry(0)) entry->SetSlot_GetExp();
        hasReward = hasExp;
        for (size_t i = 0; i < reward.items.size(); ++i) {
            if (auto* entry = RewardEntry(static_cast<int>(i) + offset)) entry->SetSlot(reward.items[i]);
            // One item with an amount above 0, or the experience, is enough to show the area. If
            // all amounts are 0 and there is no experience, the entries are filled but the empty
            // text is shown.
            hasReward = hasReward || reward.items[i].amount > 0;
        }
    }
    if (obj_hasDetailReward) obj_hasDetailReward->SetActive(hasReward);
    if (obj_emptyDetailReward) obj_emptyDetailReward->SetActive(!hasReward);
}

void UIMissionPopup_detail::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("txt_detailMissionName", txt_detailMissionName);
    v.Field("img_detailMissionIcon", img_detailMissionIcon);
    v.Field("txt_detailMissionDesc", txt_detailMissionDesc);
    v.Field("obj_hasDetailReward", obj_hasDetailReward);
    v.Field("obj_emptyDetailReward", obj_emptyDetailReward);
    v.Field("originalRewardSlot", originalRewardSlot);
    v.Field("rewardContent", rewardContent);
    v.Field("txt_missionProgress", txt_missionProgress);
    v.Field("trans_missionProgress", trans_missionProgress);
}

// The parts stack downwards by fixed offsets: name 12 to 56, description 64 to 148, progress text
// 152 to 182, bar 186 to 200, caption 214 to 244, rewards from 248. Making one taller means moving
// those below it.
UIMissionPopup_detail* UIMissionPopup_detail::Create(engine::Transform* parent) {
    engine::ui::Image* root = PanelLayout::Panel(parent, "UIMissionPopup_detail", PanelLayout::Row);
    root->raycastTarget = false;
    auto* view = root->gameObject()->AddComponent<UIMissionPopup_detail>();
    engine::Transform* r = root->transform();
    view->img_detailMissionIcon = Controls::CreateImage(r, "img_detailMissionIcon", engine::Color(1, 1, 1, 1));
    Controls::Place(view->img_detailMissionIcon->gameObject(), {0, 1}, {0, 1}, {0, 1}, {44, 44}, {14, -12});
    view->img_detailMissionIcon->preserveAspect = true;
    view->img_detailMissionIcon->raycastTarget = false;
    view->txt_detailMissionName =
        PanelLayout::Label(r, "txt_detailMissionName", EmptyText, 24, TextAnchor::MiddleLeft, PanelLayout::Accent);
    Controls::Place(view->txt_detailMissionName->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-80, 44}, {66, -12});
    view->txt_detailMissionDesc = PanelLayout::Label(r, "txt_detailMissionDesc", EmptyText, 19, TextAnchor::UpperLeft);
    Controls::Place(view->txt_detailMissionDesc->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-28, 84}, {14, -64});

    view->txt_missionProgress =
        PanelLayout::Label(r, "txt_missionProgress", EmptyText, 18, TextAnchor::MiddleLeft, PanelLayout::SubText);
    Controls::Place(view->txt_missionProgress->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-28, 30}, {14, -152});
    engine::ui::Image* track = Controls::CreateImage(r, "progressTrack", engine::Color(0, 0, 0, 0.4f));
    Controls::Place(track->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-28, 14}, {14, -186});
    track->raycastTarget = false;
    engine::ui::Image* fill = Controls::CreateImage(track->transform(), "trans_missionProgress", PanelLayout::Accent);
    // The fill grows from the left edge with its scale.
    Controls::Place(fill->gameObject(), {0, 0}, {1, 1}, {0, 0.5f}, {0, 0});
    fill->raycastTarget = false;
    view->trans_missionProgress = fill->transform();

    engine::ui::Text* caption =
        PanelLayout::Label(r, "txt_rewardCaption", GameUtil::GetLocalizedText("UIConst_MissionPopup_03"), 19,
                           TextAnchor::MiddleLeft, PanelLayout::Accent);
    Controls::Place(caption->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-28, 30}, {14, -214});
    engine::GameObject* has = widgets::Area(r, "obj_hasDetailReward", {0, 0}, {1, 1}, {0, 1}, {-28, -254}, {14, -248});
    auto* grid = has->AddComponent<engine::ui::GridLayoutGroup>();
    // In the mission page, 648 wide, the reward area is 620 wide. Three cells and two gaps take 3
    // * 196 + 2 * 8 = 604, so three entries fit side by side.
    grid->cellSize = {196, 64};
    grid->spacing = {8, 8};
    view->obj_hasDetailReward = has;
    // The entries live directly in the object that is switched on and off, so hiding it hides them
    // too.
    view->rewardContent = has->transform();
    engine::ui::Text* empty =
        PanelLayout::Label(r, "obj_emptyDetailReward", GameUtil::GetLocalizedText("UIConst_MissionPopup_05"), 18,
                           TextAnchor::MiddleCenter, PanelLayout::SubText);
    // This text lies over the top of the reward area, which works because RefreshDetail never
    // leaves both visible.
    Controls::Place(empty->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-28, 60}, {0, -256});
    view->obj_emptyDetailReward = empty->gameObject();
    // The template hangs beside the reward content, not in it. As a child of the content it would
    // be counted by RewardEntry and shift every index.
    view->originalRewardSlot = UIMissionPopup_rewardSlot::CreateTemplate(r);
    return view;
}

}  // namespace game
