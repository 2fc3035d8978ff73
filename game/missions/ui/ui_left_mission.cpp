/*
 * Lists the player's running missions as rows with a shortened objective, progress and target
 * place, and keeps the list current. Refresh orders the missions, matches the number of rows to
 * them and refills each row, then ApplyRowFloor hides rows that would reach too low. A row knows
 * only its mission index and passes taps back through the delegates set at each refresh. Observer
 * messages refresh the list only while isShow is set. InitializeObserver has to be called
 * separately, as Create does not subscribe.
 */
#include "game/missions/ui/ui_left_mission.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/text/utf.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/mission_target.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/term_message.hpp"
#include "game/data/game_util.hpp"
#include "game/missions/ui/mission_screens.hpp"
#include "game/missions/ui/ui_mission_popup.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/place_name.hpp"
#include "game/startup/ui/startup_screens.hpp"
#include "game/startup/ui/top_menu_ui.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

void UILeftMissionSlot::SetDelegate(int32_t index, std::function<void(int32_t)> onClickSlot,
                                    std::function<void(int32_t)> onClickMove) {
    missionIndex = index;
    onClickSlotDelegate = std::move(onClickSlot);
    onClickMoveDelegate = std::move(onClickMove);
}

void UILeftMissionSlot::OnClickSlot() {
    if (onClickSlotDelegate) onClickSlotDelegate(missionIndex);
}

void UILeftMissionSlot::OnClickMove() {
    if (onClickMoveDelegate) onClickMoveDelegate(missionIndex);
}

void UILeftMissionSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("txt_missionName", txt_missionName);
    v.Field("txt_missionInfo", txt_missionInfo);
    v.Field("slider_progress", slider_progress);
    v.Field("obj_complete", obj_complete);
    v.Field("btn_move", btn_move);
}

void UILeftMission::Open() {
    if (auto* topMenu = StartupScreens::Get().topMenu.get()) topMenu->SetMissionAlarm(false);
    // The panel and isShow are set before Refresh because Refresh calls Close when there is
    // nothing to list; set afterwards, they would undo that.
    if (panel) panel->SetActive(true);
    isShow = true;
    Refresh();
}

void UILeftMission::Close() {
    if (panel) panel->SetActive(false);
    isShow = false;
}

void UILeftMission::Refresh() {
    if (Player* player = Player::localPlayer.get()) Refresh(*player);
}

namespace {

// Share of the shown goal reached, not capped: 12 of 10 gives 1.2. A missing item or a goal below
// 1 gives 0, which avoids a division by zero.
float ProgressRate(const ProgressMissionSlot& slot) {
    const BaseMissionItemInfo* item = slot.MissionItemInfo();
    if (!item || item->GetShownGoal() < 1) return 0;
    return static_cast<float>(item->GetShownProgress(slot.Progress)) / static_cast<float>(item->GetShownGoal());
}

}  // namespace

// Length is counted in UTF-16 units, not bytes, and a line of exactly NameMaxUnits passes
// unchanged.
std::string UILeftMission::ShortLine(const std::string& line) {
    if (engine::Utf16Length(line) <= NameMaxUnits) return line;
    return engine::TruncateUtf16(line, NameMaxUnits - 1) + "..";
}

// Gives the count, such as 3 / 10, followed by the target's place name when there is a target and
// its place has one. The count stops at the goal, so 12 of 10 reads 10 / 10. A bad index or a
// missing item gives an empty line.
std::string UILeftMission::InfoLine(const Player& player, int32_t missionIndex) {
    if (missionIndex < 0 || static_cast<size_t>(missionIndex) >= player.progressMissions.size()) return {};
    const ProgressMissionSlot& slot = player.progressMissions[static_cast<size_t>(missionIndex)];
    const BaseMissionItemInfo* item = slot.MissionItemInfo();
    if (!item) return {};
    std::string line = engine::Format(
        "{0} / {1}", std::min(item->GetShownProgress(slot.Progress), item->GetShownGoal()), item->GetShownGoal());
    engine::Vector3 target;
    bool compassOnly = false;
    if (TryGetMissionTarget(player, slot, target, compassOnly)) {
        const std::string place = PlaceNameAt(MapCustomColliderController::Instance(), target);
        if (!place.empty()) line += " · " + place;
    }
    return line;
}

void UILeftMission::Refresh(Player& player) {
    const bool mainEnabled = player.CheckEnabledMainMission();
    const std::vector<ProgressMissionSlot>& missions = player.progressMissions;
    // Slot 0 belongs to the main mission, so fewer than two slots means there is no sub-mission
    // either. Past this check there is at least one mission to show.
    if (!mainEnabled && missions.size() < 2) {
        ShowTermMessage("UIConst_LeftWindow_20");
        Close();
        return;
    }
    std::vector<MissionProgressInfo> subs;
    for (size_t i = 1; i < missions.size(); ++i) subs.push_back({static_cast<int32_t>(i), ProgressRate(missions[i])});
    // Nearest to completion first; the stable sort keeps slot order among equals. Rates of 0.2, 1
    // and 0.2 in slots 1, 2 and 3 give the order 2, 1, 3.
    std::stable_sort(subs.begin(), subs.end(), [](const MissionProgressInfo& a, const MissionProgressInfo& b) {
        return a.progressRate > b.progressRate;
    });
    std::vector<MissionProgressInfo> shown;
    // The main mission leads whatever its progress, since it is added outside the sort.
    if (mainEnabled) shown.push_back({Player::mainMissionSlotIndex, ProgressRate(missions[0])});
    shown.insert(shown.end(), subs.begin(), subs.end());

    if (!content || !originalSlot) return;
    UIUtility::SetChildCount(originalSlot->gameObject(), static_cast<int>(shown.size()), content.get());
    // The callbacks outlive this call, so they hold a Ref and test it rather than capture a bare
    // this.
    engine::Ref<UILeftMission> self(this);
    for (size_t k = 0; k < shown.size(); ++k) {
        auto* row = content->GetChild(static_cast<int>(k))->gameObject()->GetComponent<UILeftMissionSlot>();
        if (!row) continue;
        // The template is inactive and ApplyRowFloor may have hidden this row earlier, so it is
        // switched on again.
        row->gameObject()->SetActive(true);
        const MissionProgressInfo& info = shown[k];
        const BaseMissionItemInfo* item = missions[static_cast<size_t>(info.missionIndex)].MissionItemInfo();
        // The uncapped rate may exceed 1, hence the comparison here and the cap on the slider
        // value below.
        const bool complete = info.progressRate >= 1;
        const std::string line = item ? (complete ? item->GetReportText() : item->GetDescription()) : "-";
        if (row->txt_missionName) row->txt_missionName->SetText(ShortLine(line));
        if (row->txt_missionInfo) row->txt_missionInfo->SetText(InfoLine(player, info.missionIndex));
        if (row->slider_progress) row->slider_progress->SetValue(std::min(info.progressRate, 1.0f));
        if (row->obj_complete) row->obj_complete->SetActive(complete);
        row->SetDelegate(
            info.missionIndex,
            [self](int32_t index) {
                if (self) self->OnClickSlot(index);
            },
            [self](int32_t index) {
                if (self) self->OnClickMove(index);
            });
    }
    shownRows = static_cast<int>(shown.size());
    ApplyRowFloor();
}

void UILeftMission::KeepRowsAbove(std::optional<float> screenY) {
    // Kept so that later refreshes apply the same limit; an empty value lifts it.
    rowFloor = screenY;
    ApplyRowFloor();
}

// Whole rows only: a row cut by what lies below would leave half a line of text.
void UILeftMission::ApplyRowFloor() {
    // Row bottoms are computed from the template's height and the column's spacing, so they do not
    // depend on the layout having run. With a top of 0, height 80 and spacing 4, the bottoms are
    // -80, -164 and -248; a floor that falls at -200 keeps two rows. Each bottom is lower than the
    // one before, so the hidden rows are at the end and those above stay in place.
    if (!content || !originalSlot) return;
    const auto* list = engine::ui::RectTransform::Of(content->gameObject());
    const auto* row = engine::ui::RectTransform::Of(originalSlot->gameObject());
    const auto* column = content->gameObject()->GetComponent<engine::ui::VerticalLayoutGroup>();
    if (!list || !row) return;
    const float spacing = column ? column->spacing : 0.0f;
    const float top = list->rect().yMax();
    for (int k = 0; k < std::min(shownRows, content->childCount()); ++k) {
        const float bottom = top - static_cast<float>(k + 1) * row->rect().height - static_cast<float>(k) * spacing;
        // The bottom is in the list's local space and has to be converted before it can be
        // compared with the floor.
        const bool fits = !rowFloor || content->TransformPoint(engine::Vector3(0, bottom, 0)).y >= *rowFloor;
        content->GetChild(k)->gameObject()->SetActive(fits);
    }
}

void UILeftMission::InitializeObserver() {
    // A second call would register the callbacks again and refresh the list twice per message.
    if (observing) return;
    observing = true;
    ObserverManager& hub = ObserverManager::Instance();
    hub.AddObserver<MissionAcceptMessage>(ObserverCallback(this, &UILeftMission::RefreshObserver));
    hub.AddObserver<MissionClearMessage>(ObserverCallback(this, &UILeftMission::RefreshObserver));
    hub.AddObserver<MissionExecuteMessage>(ObserverCallback(this, &UILeftMission::RefreshObserver));
    hub.AddObserver<MissionCancelMessage>(ObserverCallback(this, &UILeftMission::RefreshObserver));
    hub.AddObserver<LanguageChangedMessage>(ObserverCallback(this, &UILeftMission::RefreshObserver));
}

void UILeftMission::RefreshObserver(const ObserverMessage&) {
    // Changes ignored while closed are not lost: Open refreshes from the player's current
    // missions.
    if (isShow) Refresh();
}

void UILeftMission::OnClickSlot(int32_t missionIndex) {
    if (auto* missionPopup = MissionScreens::Get().missionPopup.get()) missionPopup->Open(missionIndex);
}

void UILeftMission::OnClickMove(int32_t missionIndex) {
    Player* player = Player::localPlayer.get();
    // The index dates from the last refresh and the mission list may have shrunk since, so it is
    // checked again before use.
    if (!player || missionIndex < 0 || static_cast<size_t>(missionIndex) >= player->progressMissions.size()) return;
    player->MissionAutoMove(player->progressMissions[static_cast<size_t>(missionIndex)].IntKey);
}

// Gives the move button of the top row: the main mission if enabled, otherwise the sub-mission
// furthest along. Null while the list is closed or has no rows.
engine::ui::Button* UILeftMission::GetFirstMissionButton() const {
    if (!isShow || !content || content->childCount() == 0) return nullptr;
    auto* row = content->GetChild(0)->gameObject()->GetComponent<UILeftMissionSlot>();
    return row ? row->btn_move.get() : nullptr;
}

void UILeftMission::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("originalSlot", originalSlot);
    v.Field("content", content);
    v.Field("isShow", isShow);
}

namespace {

constexpr float RowHeight = 80;

// Builds the row that Refresh copies. Later children lie over earlier ones: the tap button is made
// first and fills the row, the move button last, so a tap on it starts the walk instead of opening
// the mission.
UILeftMissionSlot* CreateRowTemplate(engine::Transform* parent, float width) {
    engine::GameObject* root = Controls::CreateUIObject("UILeftMissionSlot", parent);
    Controls::Place(root, {0, 1}, {0, 1}, {0, 1}, {width, RowHeight});
    auto* row = root->AddComponent<UILeftMissionSlot>();
    engine::ui::Button* tap = PanelLayout::Button(root->transform(), "btn_slot", "", row, "OnClickSlot");
    Controls::Place(tap->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    // Nearly opaque: names and bubbles of the field pass beneath the rows and must not read through their lines.
    if (auto* image = tap->gameObject()->GetComponent<engine::ui::Image>()) image->color = Color(0, 0, 0, 0.88f);
    // The objective as the row shortens it; wide letters may still take a second line, or smaller letters.
    engine::ui::Text* name =
        PanelLayout::Label(root->transform(), "txt_missionName", "", 20, engine::ui::TextAnchor::MiddleLeft);
    Controls::Place(name->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-80, 42}, {10, -2});
    name->horizontalOverflow = engine::ui::HorizontalWrapMode::Wrap;
    name->resizeTextForBestFit = true;
    name->resizeTextMinSize = 12;
    name->resizeTextMaxSize = 20;
    name->lineSpacing = 0.9f;
    row->txt_missionName = name;
    engine::ui::Text* where = PanelLayout::Label(root->transform(), "txt_missionInfo", "", 16,
                                                 engine::ui::TextAnchor::MiddleLeft, PanelLayout::SubText);
    Controls::Place(where->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-80, 17}, {10, -44});
    // A long place name shrinks to fit beside the move button rather than wrap out of its line.
    where->resizeTextForBestFit = true;
    where->resizeTextMinSize = 11;
    where->resizeTextMaxSize = 16;
    row->txt_missionInfo = where;
    engine::ui::Slider* bar = PanelLayout::Bar(root->transform(), "slider_progress", PanelLayout::Accent);
    Controls::Place(bar->gameObject(), {0, 0}, {1, 0}, {0, 0}, {-110, 8}, {10, 7});
    // The bar only shows progress: taps on it go to the row's button beneath.
    for (auto* image : bar->gameObject()->GetComponentsInChildren<engine::ui::Image>(true))
        image->raycastTarget = false;
    row->slider_progress = bar;
    engine::ui::Text* done =
        PanelLayout::Label(root->transform(), "obj_complete", "✔", 18, engine::ui::TextAnchor::MiddleCenter,
                           Color::FromRGBA32(0x47, 0xC8, 0x3E));
    // At the bar's end, clear of the two lines above.
    Controls::Place(done->gameObject(), {1, 0}, {1, 0}, {1, 0}, {24, 18}, {-70, 2});
    done->gameObject()->SetActive(false);
    row->obj_complete = done->gameObject();
    engine::ui::Button* move = PanelLayout::Button(
        root->transform(), "btn_move", GameUtil::GetLocalizedText("UIConst_LeftWindow_Move"), row, "OnClickMove", 18);
    Controls::Place(move->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {56, 48}, {-6, 0});
    row->btn_move = move;
    root->SetActive(false);
    return row;
}

}  // namespace

UILeftMission* UILeftMission::Create(engine::Transform* parent, float rowWidth) {
    engine::MethodRegistry::Register<UILeftMissionSlot>("OnClickSlot", &UILeftMissionSlot::OnClickSlot);
    engine::MethodRegistry::Register<UILeftMissionSlot>("OnClickMove", &UILeftMissionSlot::OnClickMove);
    engine::GameObject* root = PanelLayout::Fill(parent, "UILeftMission");
    auto* tracker = root->AddComponent<UILeftMission>();
    engine::GameObject* panel = PanelLayout::Fill(root->transform(), "panel");
    tracker->panel = panel;
    engine::GameObject* list = PanelLayout::Fill(panel->transform(), "content");
    auto* column = list->AddComponent<engine::ui::VerticalLayoutGroup>();
    column->spacing = 4;
    // The rows keep the template's size, which ApplyRowFloor counts on.
    column->childControlWidth = column->childControlHeight = false;
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    tracker->content = list->transform();
    // Kept under the root instead of content, so that it is not counted or laid out as a row.
    tracker->originalSlot = CreateRowTemplate(root->transform(), rowWidth);
    panel->SetActive(false);
    return tracker;
}

}  // namespace game
