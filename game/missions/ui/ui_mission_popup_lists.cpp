/*
 * Fills the mission window's two scrolled lists: the missions in progress and the sub missions
 * that can be taken. Both work alike: the list makes rows from a hidden template, writes the data
 * into each row and gives it callbacks, and a tap travels from the row to its list with a position
 * or a key. The progress list passes selection on to its owner, which redraws it, while the
 * waiting list keeps its own selection and detail view. Cancelling and moving go through the local
 * player.
 */
#include "game/missions/ui/ui_mission_popup_lists.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/term_message.hpp"
#include "game/data/game_util.hpp"
#include "game/missions/tables/scriptable_mission.hpp"
#include "game/missions/tables/scriptable_mission_item.hpp"
#include "game/missions/ui/ui_mission_popup_detail.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;
using engine::ui::TextAnchor;

namespace {

std::string T(const char* term) { return GameUtil::GetLocalizedText(term); }

}  // namespace

// Progress mission rows.

void UIMissionPopup_listSlot::SetSlot(const BaseMissionItemInfo& info, int32_t progress, int32_t index, bool isSelect) {
    // Rows made from the template start inactive, and the first row may have been hidden by an
    // earlier refresh, so it is switched on each time.
    gameObject()->SetActive(true);
    // The row keeps both ways of naming its mission: the position serves selection, the item key
    // serves cancelling and moving.
    missionItemIntKey = info.intKey;
    slotIndex = index;
    // The cast gives null for a main mission and for a key that is not in the table; both take the
    // icon of the step and a fixed text in place of the chapter.
    const auto* sub = dynamic_cast<const SubMissionInfo*>(ScriptableMission::Instance().Find(info.missionIntKey));
    if (sub) {
        if (txt_chapter) txt_chapter->SetText(ScriptableMission::GetChapterText(sub->chapterIndex));
        widgets::ShowSprite(img_icon, sub->GetChapterIcon());
    } else {
        widgets::ShowSprite(img_icon, ScriptableMissionItem::Instance().GetMissionIcon(&info));
        if (txt_chapter) txt_chapter->SetText(T("UIConst_MissionPopup_44"));
    }
    if (txt_name) txt_name->SetText(info.GetName());
    // Uses the same shown values as the detail view, so 3 of 12 reads "3 / 12" here as well.
    if (txt_amount)
        txt_amount->SetText(engine::Format("{0} / {1}", info.GetShownProgress(progress), info.GetShownGoal()));
    SetSelectSlotObject(isSelect);
}

void UIMissionPopup_listSlot::SetSelectSlotObject(bool on) {
    if (obj_select) obj_select->SetActive(on);
}

void UIMissionPopup_listSlot::OnClickSlot() {
    // A row without a callback ignores the tap. The position is the one stored by the last
    // SetSlot.
    if (onClickSlotDelegate) onClickSlotDelegate(slotIndex);
}

void UIMissionPopup_listSlot::OnClickCancelMission() {
    // Sends the item key and not the position, so the request does not depend on where the row
    // stands in the list.
    if (onClickCancel) onClickCancel(missionItemIntKey);
}

void UIMissionPopup_listSlot::OnClickMoveMission() {
    if (onClickMove) onClickMove(missionItemIntKey);
}

void UIMissionPopup_listSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("img_icon", img_icon);
    v.Field("txt_chapter", txt_chapter);
    v.Field("txt_name", txt_name);
    v.Field("txt_amount", txt_amount);
    v.Field("obj_select", obj_select);
    v.Field("obj_disableCancelMissionButton", obj_disableCancelMissionButton);
    v.Field("obj_disableMoveMissionButton", obj_disableMoveMissionButton);
}

// The size of 624 by 76 must match the cell size that RowList gives the grid. From the right edge
// the move button takes 8 to 96, the cancel button 104 to 192 and the amount 200 to 290.
UIMissionPopup_listSlot* UIMissionPopup_listSlot::CreateTemplate(engine::Transform* parent) {
    engine::GameObject* root = widgets::Area(parent, "UIMissionPopup_listSlot", {0, 1}, {0, 1}, {0, 1}, {624, 76});
    auto* slot = root->AddComponent<UIMissionPopup_listSlot>();
    PanelLayout::CellButton(root, slot);
    slot->obj_select = PanelLayout::SelectMark(root);
    engine::Transform* r = root->transform();
    slot->img_icon = Controls::CreateImage(r, "img_icon", engine::Color(1, 1, 1, 1));
    Controls::Place(slot->img_icon->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {48, 48}, {10, 0});
    slot->img_icon->preserveAspect = true;
    slot->img_icon->raycastTarget = false;
    slot->txt_chapter = PanelLayout::Label(r, "txt_chapter", "", 16, TextAnchor::MiddleLeft, PanelLayout::Accent);
    Controls::Place(slot->txt_chapter->gameObject(), {0, 1}, {0, 1}, {0, 1}, {280, 26}, {68, -6});
    slot->txt_name = PanelLayout::Label(r, "txt_name", "", 20);
    Controls::Place(slot->txt_name->gameObject(), {0, 0}, {0, 0}, {0, 0}, {300, 36}, {68, 6});
    slot->txt_amount = PanelLayout::Label(r, "txt_amount", "", 18, TextAnchor::MiddleRight, PanelLayout::SubText);
    Controls::Place(slot->txt_amount->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {90, 30}, {-200, 0});
    engine::ui::Button* cancel =
        PanelLayout::Button(r, "btn_cancel", T("UIConst_MissionPopup_06"), slot, "OnClickCancelMission", 18);
    Controls::Place(cancel->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {88, 52}, {-104, 0});
    engine::ui::Button* move =
        PanelLayout::Button(r, "btn_move", T("UIConst_MissionPopup_07"), slot, "OnClickMoveMission", 18);
    Controls::Place(move->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {88, 52}, {-8, 0});
    // The template itself is never a visible row; SetSlot switches on the rows made from it.
    root->SetActive(false);
    return slot;
}

// Progress mission list.

void UIMissionPopup_list::SetDelegate(std::function<void(int32_t)> onRefresh, std::function<void()> onClose) {
    // The first callback receives the position of the tapped row, the second is called once a move
    // has started. The popup supplies its RefreshMission and Close for them.
    OnRefreshDelegate = std::move(onRefresh);
    OnCloseDelegate = std::move(onClose);
}

// Redraws the whole list and marks the row at selectIndex; an index that matches no row, such as
// -1, leaves all unmarked.
void UIMissionPopup_list::SetSelectSlot(Player& player, int32_t selectIndex) {
    const bool mainEnabled = player.CheckEnabledMainMission();
    const size_t count = player.progressMissions.size();
    // Entry 0 belongs to the main mission and counts only while that is enabled. A single entry
    // with the main mission disabled is therefore an empty list, while three entries then show two
    // rows.
    const bool filled = count > 0 && (mainEnabled || count >= 2);
    if (filled && listContent && originalListSlot) {
        // One row is made for each progress entry, hidden ones included, so child i stands for
        // progressMissions[i] and a tapped position can be used as an index without conversion.
        UIUtility::SetChildCount(originalListSlot->gameObject(), static_cast<int>(count), listContent.get());
        engine::Ref<UIMissionPopup_list> self(this);
        for (size_t i = 0; i < count && static_cast<int>(i) < listContent->childCount(); ++i) {
            auto* row =
                listContent->GetChild(static_cast<int>(i))->gameObject()->GetComponent<UIMissionPopup_listSlot>();
            if (!row) continue;
            // The disabled main mission's row is hidden and not left out, which would move every
            // later row away from its index.
            if (i == 0 && !mainEnabled) {
                row->gameObject()->SetActive(false);
                continue;
            }
            const ProgressMissionSlot& slot = player.progressMissions[i];
            const BaseMissionItemInfo* item = ScriptableMissionItem::Instance().Find(slot.IntKey);
            if (!item) continue;
            row->SetSlot(*item, slot.Progress, static_cast<int32_t>(i), static_cast<int32_t>(i) == selectIndex);
            // Rows may have just been created, so the callbacks are set on every refresh. They
            // take the position or key from the row at the moment of the tap and capture nothing
            // but the list.
            row->SetClickSlotDelegate([self](int32_t index) {
                if (self) self->OnSelectSlot(index);
            });
            row->SetClickCancelMission([self](int32_t key) {
                if (self) self->OnCancelMission(key);
            });
            row->SetClickMoveMission([self](int32_t key) {
                if (self) self->OnMoveMission(key);
            });
        }
    }
    // When nothing is to be shown the rows are left untouched, since hiding this area hides them
    // as well.
    if (obj_hasListReward) obj_hasListReward->SetActive(filled);
    if (obj_emptyListReward) obj_emptyListReward->SetActive(!filled);
}

void UIMissionPopup_list::OnSelectSlot(int32_t slotIndex) {
    // The mark is not moved here. The popup's RefreshMission draws the detail and then calls
    // SetSelectSlot, which marks the new row.
    if (OnRefreshDelegate) OnRefreshDelegate(slotIndex);
}

void UIMissionPopup_list::OnCancelMission(int32_t missionItemIntKey) {
    // The player is held as a Ref because the answer comes later, after this method has returned;
    // the callback tests it again before cancelling.
    engine::Ref<Player> player = Player::localPlayer;
    GameUIManager* ui = GameUIManager::Instance();
    // Without a way to ask the player, nothing is cancelled.
    if (!player || !ui || !HudScreens::Of(*ui).alarmPopup) return;
    // The cancel happens in the callback alone. The list is not redrawn here; the popup does that
    // when a MissionCancelMessage arrives.
    HudScreens::Of(*ui).alarmPopup->Open(T("UIConst_MissionPopup_17"), true, [player, missionItemIntKey] {
        if (player) player->MissionCancel(missionItemIntKey);
    });
}

void UIMissionPopup_list::OnMoveMission(int32_t missionItemIntKey) {
    Player* player = Player::localPlayer.get();
    // The conditions run from left to right: the window closes only if MissionAutoMove returned
    // true, so a move that could not start leaves the list open.
    if (player && player->MissionAutoMove(missionItemIntKey) && OnCloseDelegate) OnCloseDelegate();
}

void UIMissionPopup_list::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("obj_hasListReward", obj_hasListReward);
    v.Field("obj_emptyListReward", obj_emptyListReward);
    v.Field("originalListSlot", originalListSlot);
    v.Field("listContent", listContent);
}

namespace {

// A scrolled column of rows under `parent`, with the text shown when it is empty.
engine::Transform* RowList(engine::Transform* parent, engine::Ref<engine::GameObject>& has,
                           engine::Ref<engine::GameObject>& empty, const char* emptyTerm) {
    // The two reference parameters are the caller's own fields and are filled here; the returned
    // transform is the column that receives the rows. Both lists use this, so a change of size or
    // spacing affects both.
    engine::GameObject* box = PanelLayout::Fill(parent, "obj_hasListReward");
    has = box;
    engine::Transform* content = PanelLayout::GridList(box->transform(), "list", {624, 76}, 0, 6);
    engine::ui::Text* none = PanelLayout::Label(parent, "obj_emptyListReward", T(emptyTerm), 20,
                                                TextAnchor::MiddleCenter, PanelLayout::SubText);
    // The text covers the same space as the list, so the owner must show one and hide the other.
    Controls::Place(none->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    empty = none->gameObject();
    return content;
}

}  // namespace

UIMissionPopup_list* UIMissionPopup_list::Create(engine::Transform* parent) {
    // The row's buttons find their handlers by these names, so the registration has to come before
    // the first tap and match the strings used in CreateTemplate.
    engine::MethodRegistry::Register<UIMissionPopup_listSlot>("OnClickSlot", &UIMissionPopup_listSlot::OnClickSlot);
    engine::MethodRegistry::Register<UIMissionPopup_listSlot>("OnClickCancelMission",
                                                              &UIMissionPopup_listSlot::OnClickCancelMission);
    engine::MethodRegistry::Register<UIMissionPopup_listSlot>("OnClickMoveMission",
                                                              &UIMissionPopup_listSlot::OnClickMoveMission);
    engine::GameObject* root = PanelLayout::Fill(parent, "UIMissionPopup_list");
    auto* list = root->AddComponent<UIMissionPopup_list>();
    list->listContent =
        RowList(root->transform(), list->obj_hasListReward, list->obj_emptyListReward, "UIConst_MissionPopup_01");
    // The template is placed under the root and not in listContent, where it would become child 0
    // and break the match between rows and progress entries.
    list->originalListSlot = UIMissionPopup_listSlot::CreateTemplate(root->transform());
    return list;
}

// Waiting mission rows.

void UIMissionPopup_waitListSlot::SetSlot(const SubMissionInfo& mission) {
    gameObject()->SetActive(true);
    Player* player = Player::localPlayer.get();
    // The level and the distance below need the player. Refresh has already made the same check
    // before it fills any row.
    if (!player) return;
    missionIntKey = mission.intKey;
    if (txt_name) txt_name->SetText(mission.GetName());
    // A mission above the player's level is still listed, with its level in red, another button
    // text and a shade over the button. At exactly minLevel the mission is open.
    if (player->level < mission.minLevel) {
        if (txt_level) txt_level->SetText(engine::Format("<color=#F15F5F>Lv. {0}</color>", mission.minLevel));
        if (txt_moveButton) txt_moveButton->SetText(T("UIConst_MissionPopup_25"));
        if (moveDisable) moveDisable->SetActive(true);
    } else {
        if (txt_level) txt_level->SetText(engine::Format("Lv. {0}", mission.minLevel));
        std::string dist = "???";
        engine::Vector3 at;
        if (MapCustomColliderController::Instance().TryGetNpcPosition(mission.startNpc, at)) {
            const engine::Vector3 from = player->transform()->position();
            // The distance is measured in a straight line over x and y and rounded down. An NPC 3
            // across and 4 up gives "5M"; 3 across and 3 up gives 4.24 and reads "4M".
            const double d = std::hypot(static_cast<double>(at.x - from.x), static_cast<double>(at.y - from.y));
            dist = std::to_string(engine::SaturateToInt64(std::floor(d)));
        }
        if (txt_moveButton) txt_moveButton->SetText(T("UIConst_MissionPopup_07"));
        if (txt_dist) txt_dist->SetText(dist + "M");
        if (moveDisable) moveDisable->SetActive(false);
    }
    if (txt_chapter) txt_chapter->SetText(ScriptableMission::GetChapterText(mission.chapterIndex));
    widgets::ShowSprite(img_chapter_icon, mission.GetChapterIcon());
    // Grades 0 and 1 have their own texts, and every other value shares the third.
    const char* grade = mission.grade == 0   ? "UIConst_MissionPopup_30"
                        : mission.grade == 1 ? "UIConst_MissionPopup_31"
                                             : "UIConst_MissionPopup_32";
    if (txt_grade) txt_grade->SetText(T(grade));
}

void UIMissionPopup_waitListSlot::OnClickMove() {
    // The key is that of the mission itself, unlike the progress rows, which send the key of a
    // mission step.
    if (onClickMove) onClickMove(missionIntKey);
}

void UIMissionPopup_waitListSlot::OnClickSlot() {
    if (onClickSlot) onClickSlot(missionIntKey);
}

void UIMissionPopup_waitListSlot::SetSelectSlotObject(bool on) {
    if (obj_select) obj_select->SetActive(on);
}

void UIMissionPopup_waitListSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("txt_name", txt_name);
    v.Field("txt_level", txt_level);
    v.Field("txt_grade", txt_grade);
    v.Field("txt_chapter", txt_chapter);
    v.Field("img_chapter_icon", img_chapter_icon);
    v.Field("moveDisable", moveDisable);
    v.Field("txt_dist", txt_dist);
    v.Field("txt_moveButton", txt_moveButton);
    v.Field("obj_select", obj_select);
}

// The labels on the upper line follow each other with gaps of 4: chapter 62 to 172, grade 176 to
// 256, level 260 to 340. Widening one means moving those to its right.
UIMissionPopup_waitListSlot* UIMissionPopup_waitListSlot::CreateTemplate(engine::Transform* parent) {
    engine::ui::Image* back = Controls::CreateImage(parent, "UIMissionPopup_waitListSlot", PanelLayout::Row);
    Controls::Place(back->gameObject(), {0, 1}, {0, 1}, {0, 1}, {624, 76});
    back->raycastTarget = false;
    auto* slot = back->gameObject()->AddComponent<UIMissionPopup_waitListSlot>();
    PanelLayout::CellButton(back->gameObject(), slot);
    slot->obj_select = PanelLayout::SelectMark(back->gameObject());
    slot->obj_select->SetActive(false);
    engine::Transform* r = back->transform();
    slot->img_chapter_icon = Controls::CreateImage(r, "img_chapter_icon", engine::Color(1, 1, 1, 1));
    Controls::Place(slot->img_chapter_icon->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {44, 44}, {10, 0});
    slot->img_chapter_icon->preserveAspect = true;
    slot->img_chapter_icon->raycastTarget = false;
    slot->txt_chapter = PanelLayout::Label(r, "txt_chapter", "", 16, TextAnchor::MiddleLeft, PanelLayout::Accent);
    Controls::Place(slot->txt_chapter->gameObject(), {0, 1}, {0, 1}, {0, 1}, {110, 26}, {62, -6});
    slot->txt_grade = PanelLayout::Label(r, "txt_grade", "", 16, TextAnchor::MiddleLeft, PanelLayout::SubText);
    Controls::Place(slot->txt_grade->gameObject(), {0, 1}, {0, 1}, {0, 1}, {80, 26}, {176, -6});
    slot->txt_level = PanelLayout::Label(r, "txt_level", "", 16, TextAnchor::MiddleLeft);
    Controls::Place(slot->txt_level->gameObject(), {0, 1}, {0, 1}, {0, 1}, {80, 26}, {260, -6});
    slot->txt_name = PanelLayout::Label(r, "txt_name", "", 20);
    Controls::Place(slot->txt_name->gameObject(), {0, 0}, {0, 0}, {0, 0}, {300, 36}, {62, 6});
    slot->txt_dist = PanelLayout::Label(r, "txt_dist", "", 18, TextAnchor::MiddleRight, PanelLayout::SubText);
    Controls::Place(slot->txt_dist->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {110, 30}, {-130, 0});
    engine::ui::Button* move =
        PanelLayout::Button(r, "btn_move", T("UIConst_MissionPopup_07"), slot, "OnClickMove", 18);
    Controls::Place(move->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {110, 52}, {-8, 0});
    // The button's own label is found by the child name "Text" so that SetSlot can change its
    // words. If there is no such child the field stays empty, and SetSlot tests for that.
    if (engine::Transform* label = move->transform()->Find("Text"))
        slot->txt_moveButton = label->gameObject()->GetComponent<engine::ui::Text>();
    // The shade is a child of the button stretched over its whole face, so it follows the button's
    // size.
    engine::ui::Image* cover = Controls::CreateImage(move->transform(), "moveDisable", engine::Color(0, 0, 0, 0.55f));
    Controls::Place(cover->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    // The barred button still takes the tap, which says why it is barred.
    cover->raycastTarget = false;
    cover->gameObject()->SetActive(false);
    slot->moveDisable = cover->gameObject();
    back->gameObject()->SetActive(false);
    return slot;
}

// Waiting mission list.

void UIMissionPopup_waitList::Refresh() {
    // Rebuilds the list from the mission table at each call, so missions that have become
    // available or been taken since the last one are reflected.
    Player* player = Player::localPlayer.get();
    if (!player) return;
    const ScriptableMission& table = ScriptableMission::Instance();
    // Holds pointers to the table's own entries, not copies; they are used within this call and
    // not kept.
    std::vector<const SubMissionInfo*> open;
    for (const SubMissionInfo& sub : table.subInfos)
        if (table.CanAccept(*player, sub, false)) open.push_back(&sub);
    // The early return also guards the later use of open.front(), which needs at least one entry.
    // The detail is hidden because no mission is left for it to describe.
    if (open.empty()) {
        if (obj_hasListReward) obj_hasListReward->SetActive(false);
        if (obj_emptyListReward) obj_emptyListReward->SetActive(true);
        if (missionPopup_detail) missionPopup_detail->gameObject()->SetActive(false);
        return;
    }
    // Lower levels come first, and missions of equal level keep their order in the table: levels
    // 5, 3, 5 become 3, then the two fives as they stood.
    std::stable_sort(open.begin(), open.end(),
                     [](const SubMissionInfo* a, const SubMissionInfo* b) { return a->minLevel < b->minLevel; });
    // The list is cut after sorting, so when there are too many it is the missions with the
    // highest minimum level that drop out.
    const int n = std::min(MaxListCount, static_cast<int>(open.size()));
    if (listContent && originalListSlot) {
        UIUtility::SetChildCount(originalListSlot->gameObject(), n, listContent.get());
        engine::Ref<UIMissionPopup_waitList> self(this);
        // The loop is bounded by the children as well as by n, so a content with fewer rows than
        // asked for is not read past its end.
        for (int i = 0; i < n && i < listContent->childCount(); ++i) {
            auto* row = listContent->GetChild(i)->gameObject()->GetComponent<UIMissionPopup_waitListSlot>();
            if (!row) continue;
            row->SetSlot(*open[static_cast<size_t>(i)]);
            row->SetClickMoveMission([self](int32_t key) {
                if (self) self->OnClickMoveMission(key);
            });
            row->SetClickSlot([self](int32_t key) {
                if (self) self->OnSelectSlot(key);
            });
        }
    }
    if (obj_hasListReward) obj_hasListReward->SetActive(true);
    if (obj_emptyListReward) obj_emptyListReward->SetActive(false);
    // Searches only the n missions that have a row. A mission selected earlier that was cut off or
    // is no longer available does not count as listed.
    const bool listed = std::any_of(open.begin(), open.begin() + n,
                                    [this](const SubMissionInfo* m) { return m->intKey == selectMissionIntKey; });
    // Keeps the player's selection over a refresh if its row is still there, otherwise takes the
    // first row. This must follow the loop above, since the marks are set by comparing the keys
    // that SetSlot stored in the rows.
    OnSelectSlot(listed ? selectMissionIntKey : open.front()->intKey);
}

void UIMissionPopup_waitList::OnSelectSlot(int32_t missionIntKey) {
    // The key is remembered for the next Refresh. A position would not do, because sorting and
    // newly available missions can move the rows.
    selectMissionIntKey = missionIntKey;
    if (listContent)
        for (int i = 0; i < listContent->childCount(); ++i)
            if (auto* row = listContent->GetChild(i)->gameObject()->GetComponent<UIMissionPopup_waitListSlot>())
                row->SetSelectSlotObject(row->gameObject()->activeSelf() && row->missionIntKey == missionIntKey);
    if (!missionPopup_detail) return;
    // A waiting mission has no progress yet, so its first step is shown at progress 0 with its
    // first result. A mission that is unknown, has no steps or has a first step missing from the
    // table hides the detail.
    const BaseMissionInfo* mission = ScriptableMission::Instance().Find(missionIntKey);
    const BaseMissionItemInfo* first = mission && !mission->missionIntKeys.empty()
                                           ? ScriptableMissionItem::Instance().Find(mission->missionIntKeys[0])
                                           : nullptr;
    missionPopup_detail->gameObject()->SetActive(first != nullptr);
    if (first) missionPopup_detail->RefreshDetail(*first, 0, 0, false);
}

void UIMissionPopup_waitList::OnClickMoveMission(int32_t missionIntKey) {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    const auto* sub = dynamic_cast<const SubMissionInfo*>(ScriptableMission::Instance().Find(missionIntKey));
    if (!sub) return;
    // The same level rule as in SetSlot. The shaded button still reaches this method, and the
    // message tells the player why no move starts: at level 9 a mission for level 10 ends here.
    if (player->level < sub->minLevel) {
        ShowTermMessage("UIConst_MissionPopup_33");
        return;
    }
    engine::Vector3 at;
    // Without a position for the start NPC there is nowhere to go, so the window stays open.
    if (!MapCustomColliderController::Instance().TryGetNpcPosition(sub->startNpc, at)) return;
    player->AutoMove(at, false);
    // Called after AutoMove has been given its target; the popup closes itself through this
    // callback, and without one the window stays as it is.
    if (onMoveStarted) onMoveStarted();
}

void UIMissionPopup_waitList::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("obj_hasListReward", obj_hasListReward);
    v.Field("obj_emptyListReward", obj_emptyListReward);
    v.Field("originalListSlot", originalListSlot);
    v.Field("listContent", listContent);
    v.Field("missionPopup_detail", missionPopup_detail);
}

UIMissionPopup_waitList* UIMissionPopup_waitList::Create(engine::Transform* parent) {
    // Registers the waiting row's handlers under its own type, so the name OnClickSlot can also
    // exist for the progress row.
    engine::MethodRegistry::Register<UIMissionPopup_waitListSlot>("OnClickMove",
                                                                  &UIMissionPopup_waitListSlot::OnClickMove);
    engine::MethodRegistry::Register<UIMissionPopup_waitListSlot>("OnClickSlot",
                                                                  &UIMissionPopup_waitListSlot::OnClickSlot);
    engine::GameObject* root = PanelLayout::Fill(parent, "UIMissionPopup_waitList");
    auto* list = root->AddComponent<UIMissionPopup_waitList>();
    // Laid out as the mission tab: the rows above, the detail of the chosen one below.
    engine::GameObject* listArea = widgets::Area(root->transform(), "listArea", {0, 1}, {1, 1}, {0.5f, 1}, {0, 470});
    list->listContent =
        RowList(listArea->transform(), list->obj_hasListReward, list->obj_emptyListReward, "UIConst_MissionPopup_02");
    // The height less 482 leaves room for the list's 470 and a gap of 12, the same split as in
    // UIMissionPopup::Create; keep the two in step.
    engine::GameObject* detailArea =
        widgets::Area(root->transform(), "detailArea", {0, 0}, {1, 1}, {0.5f, 0}, {0, -482});
    list->missionPopup_detail = UIMissionPopup_detail::Create(detailArea->transform());
    // The detail stays hidden until OnSelectSlot has a first step to show in it.
    list->missionPopup_detail->gameObject()->SetActive(false);
    // As in the progress list, the template stays outside listContent so that Refresh can pair
    // child i with the i-th sorted mission.
    list->originalListSlot = UIMissionPopup_waitListSlot::CreateTemplate(root->transform());
    return list;
}

}  // namespace game
