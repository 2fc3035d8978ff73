/*
 * Builds and runs a scrolling list of chapter relics in which each group row folds open to show
 * its icons. Create assembles the widgets and keeps a hidden row template, which in turn holds a
 * hidden icon template. RefreshList gets its rows from that template and fills them from the relic
 * table and the local player's completed mission counts, and each row then fills its own icons.
 * Clicks travel back up through stored callbacks: a row asks the popup to fold or unfold it, and
 * an icon has the popup open the relic detail popup. Rows are addressed by position, so groupSlots
 * and the children of content must stay in the same order.
 */
#include "game/panel/ui/ui_equip_relic_list_popup.hpp"

#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/camera/ui/black_white_image.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/missions/tables/scriptable_mission.hpp"
#include "game/missions/tables/scriptable_mission_relic.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/ui_mission_relic_detail_popup.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;
using engine::ui::TextAnchor;

// Relic icon.

void UIBottomEquip_missionRelicSlot::SetClickDelegate(int32_t chapterIndex, int32_t index,
                                                      std::function<void(int32_t, int32_t)> action) {
    chapter = chapterIndex;
    relicIndex = index;
    relicClickAction = std::move(action);
}

// SetOwnedImage takes the opposite flag, so disable is negated: a disabled icon is one whose relic
// the player has not earned yet.
void UIBottomEquip_missionRelicSlot::SetDisableIcon(bool disable) {
    UIUtility::SetOwnedImage(!disable, img_icon.get(), blackWhiteIcon);
}

// The cell's button reaches this by its registered name. Until SetClickDelegate has stored a
// callback, a click does nothing.
void UIBottomEquip_missionRelicSlot::OnClickSlot() {
    if (relicClickAction) relicClickAction(chapter, relicIndex);
}

void UIBottomEquip_missionRelicSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("img_icon", img_icon);
}

// Builds the pattern for one icon cell, as tall as one grid row. It stays inactive, and
// CreateItemSlots switches on the cells it fills.
UIBottomEquip_missionRelicSlot* UIBottomEquip_missionRelicSlot::CreateTemplate(engine::Transform* parent) {
    engine::GameObject* root = widgets::Area(parent, "UIBottomEquip_missionRelicSlot", {0, 1}, {0, 1}, {0, 1},
                                             {140, UIBottomEquip_missionRelicGroupSlot::IconRowHeight});
    auto* slot = root->AddComponent<UIBottomEquip_missionRelicSlot>();
    PanelLayout::CellButton(root, slot);
    slot->img_icon = Controls::CreateImage(root->transform(), "img_icon", engine::Color(1, 1, 1, 1));
    Controls::Place(slot->img_icon->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {120, 120});
    slot->img_icon->preserveAspect = true;
    // The icon lies over the cell's button, so it must not catch taps or the button would miss
    // them in the middle of the cell.
    slot->img_icon->raycastTarget = false;
    root->SetActive(false);
    return slot;
}

// Group row.

void UIBottomEquip_missionRelicGroupSlot::Awake() {
    open_ = false;
    // OpenDetail and CloseDetail resize the row through this reference and skip the resize while
    // it is null.
    rectTransform = gameObject()->GetComponent<engine::ui::RectTransform>();
}

void UIBottomEquip_missionRelicGroupSlot::SetSlot(int32_t index, const MissionRelicGroupInfo& group, int32_t completed,
                                                  std::function<void(int32_t, bool)> click,
                                                  std::function<void(int32_t, int32_t)> relicClick) {
    groupIndex = index;
    // Only the address is kept, because OpenDetail reads the relic count from it later. The group
    // must outlive that use, so callers have to pass the table's own entry, as RefreshList does,
    // and not a temporary copy.
    relicGroup = &group;
    completedCount = completed;
    clickAction = std::move(click);
    relicClickAction = std::move(relicClick);
    if (txt_title) txt_title->SetText(ScriptableMission::GetChapterText(group.chapter));
    // The bar shows the remainder within a step of five missions: 7 completed gives 7 % 5 = 2 and
    // a value of 0.4, while 10 gives 0, so a step just finished shows an empty bar.
    if (slider_progress) slider_progress->SetValue(static_cast<float>(completed % 5) / 5.0f);
    CreateItemSlots(index, group, completed, relicClickAction);
}

void UIBottomEquip_missionRelicGroupSlot::CreateItemSlots(int32_t index, const MissionRelicGroupInfo& group,
                                                          int32_t completed,
                                                          const std::function<void(int32_t, int32_t)>& relicClick) {
    if (!contentParent || !originalListSlot) return;
    UIUtility::SetChildCount(originalListSlot->gameObject(), static_cast<int>(group.relicInfos.size()),
                             contentParent.get());
    // The second bound keeps GetChild within range should the parent hold fewer cells than the
    // group has relics.
    for (size_t r = 0; r < group.relicInfos.size() && static_cast<int>(r) < contentParent->childCount(); ++r) {
        auto* icon =
            contentParent->GetChild(static_cast<int>(r))->gameObject()->GetComponent<UIBottomEquip_missionRelicSlot>();
        if (!icon) continue;
        const MissionRelicInfo& relic = group.relicInfos[r];
        icon->gameObject()->SetActive(true);
        widgets::ShowSprite(icon->img_icon, relic.icon);
        // Ownership is a threshold that includes its limit: if a relic requires 10 missions, 9
        // completed leave it grey and 10 show it in colour.
        icon->SetDisableIcon(completed < relic.requiredMissionCount);
        icon->SetClickDelegate(index, static_cast<int32_t>(r), relicClick);
    }
}

// Unfolds the row to a height worked out from its relic count. The popup must lay out the list
// afterwards, since this changes only the row itself.
void UIBottomEquip_missionRelicGroupSlot::OpenDetail() {
    open_ = true;
    const size_t relics = relicGroup ? relicGroup->relicInfos.size() : 0;
    // The factor 0.25 stands for four icons to a grid row, so it has to change together with
    // IconsPerRow. Six relics give ceil(1.5) = 2 rows and a height of 2 * 240 + 16 + 1 * 5 + 60 =
    // 561.
    const int rows = static_cast<int>(std::ceil(static_cast<double>(relics) * 0.25));
    // A group without relics, or a row that has no group yet, keeps the header height, which also
    // keeps the row spacing term from going negative.
    const float height =
        rows < 1 ? ClosedHeight : rows * IconRowHeight + InnerMargin + (rows - 1) * RowSpacing + ClosedHeight;
    if (rectTransform) rectTransform->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical, height);
    // Half a turn about the x axis flips the downward arrow so that it points up while the row is
    // open.
    if (openIconTransform) openIconTransform->SetLocalEulerAngles({180, 0, 0});
    if (obj_items) obj_items->SetActive(true);
}

void UIBottomEquip_missionRelicGroupSlot::CloseDetail() {
    open_ = false;
    if (rectTransform)
        rectTransform->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical, ClosedHeight);
    if (openIconTransform) openIconTransform->SetLocalEulerAngles({0, 0, 0});
    if (obj_items) obj_items->SetActive(false);
}

// Asks for the opposite state without changing open_ here. The popup answers through
// OnClickListGroup, which calls OpenDetail or CloseDetail and then refreshes the list layout.
void UIBottomEquip_missionRelicGroupSlot::OnClickSlot() {
    if (clickAction) clickAction(groupIndex, !open_);
}

// Lists the references that CreateTemplate wires up. The group data, the callbacks and
// rectTransform are left out, as SetSlot and Awake supply them.
void UIBottomEquip_missionRelicGroupSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("originalListSlot", originalListSlot);
    v.Field("contentParent", contentParent);
    v.Field("txt_title", txt_title);
    v.Field("slider_progress", slider_progress);
    v.Field("openIconTransform", openIconTransform);
    v.Field("obj_items", obj_items);
}

// Builds the row pattern: a header of fixed height pinned to the top edge, with the icon grid
// below it. Because the header is anchored to the top, it stays in place when OpenDetail makes the
// row taller.
UIBottomEquip_missionRelicGroupSlot* UIBottomEquip_missionRelicGroupSlot::CreateTemplate(engine::Transform* parent,
                                                                                         float width) {
    engine::ui::Image* root = Controls::CreateImage(parent, "UIBottomEquip_missionRelicGroupSlot", PanelLayout::Frame);
    Controls::Place(root->gameObject(), {0, 1}, {0, 1}, {0, 1}, {width, ClosedHeight});
    root->raycastTarget = false;
    auto* row = root->gameObject()->AddComponent<UIBottomEquip_missionRelicGroupSlot>();
    engine::GameObject* header =
        widgets::Area(root->transform(), "header", {0, 1}, {1, 1}, {0.5f, 1}, {0, ClosedHeight});
    // The button fills the whole header and is created first, so the title, bar and arrow lie over
    // it. None of them may catch taps, or parts of the header would not fold the row.
    engine::ui::Button* tap = PanelLayout::Button(header->transform(), "btn_header", "", row, "OnClickSlot");
    Controls::Place(tap->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    if (auto* image = tap->gameObject()->GetComponent<engine::ui::Image>()) image->color = PanelLayout::Row;
    row->txt_title = PanelLayout::Label(header->transform(), "txt_title", "", 22);
    Controls::Place(row->txt_title->gameObject(), {0, 0}, {0, 1}, {0, 0.5f}, {200, 0}, {16, 0});
    row->slider_progress = PanelLayout::Bar(header->transform(), "slider_progress", PanelLayout::Accent);
    Controls::Place(row->slider_progress->gameObject(), {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {-300, 14}, {220, 0});
    // The bar only shows progress: taps on it go to the row's button beneath.
    for (auto* image : row->slider_progress->gameObject()->GetComponentsInChildren<engine::ui::Image>(true))
        image->raycastTarget = false;
    engine::ui::Text* arrow = PanelLayout::Label(header->transform(), "openIcon", "▼", 22, TextAnchor::MiddleCenter);
    Controls::Place(arrow->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {40, 40}, {-16, 0});
    row->openIconTransform = arrow->transform();
    // The grid starts half an inner margin below the header, at 60 + 8 = 68, and is inset by a
    // full margin on both sides.
    engine::GameObject* items = widgets::Area(root->transform(), "obj_items", {0, 1}, {1, 1}, {0.5f, 1},
                                              {-2 * InnerMargin, IconRowHeight}, {0, -ClosedHeight - InnerMargin / 2});
    auto* grid = items->AddComponent<engine::ui::GridLayoutGroup>();
    grid->cellSize = {140, IconRowHeight};
    // The width left after four icons is split over the three gaps. At a width of 632 that is (632
    // - 32 - 560) / 3, about 13.3, so four icons and their gaps fill the 600 available exactly.
    grid->spacing = {(width - 2 * InnerMargin - IconsPerRow * 140) / (IconsPerRow - 1), RowSpacing};
    row->obj_items = items;
    row->contentParent = items->transform();
    // The icon template hangs under the row and not under the grid, so it is not counted among the
    // children of contentParent.
    row->originalListSlot = UIBottomEquip_missionRelicSlot::CreateTemplate(root->transform());
    items->SetActive(false);
    root->gameObject()->SetActive(false);
    return row;
}

// List panel.

void UIEquipRelicListPopup::Open(std::function<bool()> shown) {
    isShowFunc = std::move(shown);
    if (panel) panel->SetActive(true);
    // Must be set before Refresh, which does nothing while isShow is false.
    isShow = true;
    Refresh();
}

void UIEquipRelicListPopup::Close() {
    if (panel) panel->SetActive(false);
    isShow = false;
}

// Rebuilds the list only while the popup is open and the caller's check agrees. The check is
// tested for being empty first, since calling an empty std::function throws.
void UIEquipRelicListPopup::Refresh() {
    if (isShowFunc && isShowFunc() && isShow) RefreshList();
}

// Fills the rows again from current data. Without a local player, or before the widgets are wired,
// it returns and leaves the existing rows untouched.
void UIEquipRelicListPopup::RefreshList() {
    Player* player = Player::localPlayer.get();
    if (!player || !content || !originalSlot) return;
    // Taken by reference because each row stores the address of its group; a local copy would
    // leave those pointers dangling after the return.
    const auto& groups = ScriptableMissionRelic::Instance().cachedRelicInfos;
    groupSlots.clear();
    UIUtility::SetChildCount(originalSlot->gameObject(), static_cast<int>(groups.size()), content.get());
    // The row callbacks hold this reference and test it before use, so a click does nothing once
    // it no longer points to the popup.
    engine::Ref<UIEquipRelicListPopup> self(this);
    int i = 0;
    for (const auto& [chapter, group] : groups) {
        if (i >= content->childCount()) break;
        const int32_t completed = player->GetCompletedMissionCount(group.chapter);
        auto* row = content->GetChild(i)->gameObject()->GetComponent<UIBottomEquip_missionRelicGroupSlot>();
        row->gameObject()->SetActive(true);
        // The position i doubles as the row's index into groupSlots, which is how OnClickListGroup
        // finds the row again.
        row->SetSlot(
            i, group, completed,
            [self](int32_t index, bool open) {
                if (self) self->OnClickListGroup(index, open);
            },
            [self](int32_t c, int32_t r) {
                if (self) self->OnClickRelic(c, r);
            });
        groupSlots.emplace_back(row);
        ++i;
    }
    // The default folding is applied on the first fill only: the first two rows open and the rest
    // shut. Later refreshes skip it, so rows keep the state the player left them in.
    if (!isInitialized) {
        isInitialized = true;
        for (size_t k = 0; k < groupSlots.size(); ++k) {
            if (!groupSlots[k]) continue;
            if (k < 2)
                groupSlots[k]->OpenDetail();
            else
                groupSlots[k]->CloseDetail();
        }
    }
}

// Carries out a row's request to fold or unfold. An index outside the current rows, or a row that
// is gone, is ignored.
void UIEquipRelicListPopup::OnClickListGroup(int32_t groupIndex, bool open) {
    if (groupIndex < 0 || static_cast<size_t>(groupIndex) >= groupSlots.size() || !groupSlots[groupIndex]) return;
    if (open)
        groupSlots[groupIndex]->OpenDetail();
    else
        groupSlots[groupIndex]->CloseDetail();
    // The row has just changed height, so the layout group is switched off and on to make it
    // position the rows again.
    if (listLayoutGroup) {
        listLayoutGroup->SetEnabled(false);
        listLayoutGroup->SetEnabled(true);
    }
}

// Passes the click on to the shared detail popup, which checks both indices itself. Nothing
// happens when there is no UI manager or no such popup.
void UIEquipRelicListPopup::OnClickRelic(int32_t chapter, int32_t relicIndex) {
    GameUIManager* ui = GameUIManager::Instance();
    if (ui && PanelScreens::Of(*ui).missionRelicDetailPopup)
        PanelScreens::Of(*ui).missionRelicDetailPopup->Open(chapter, relicIndex);
}

void UIEquipRelicListPopup::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("originalSlot", originalSlot);
    v.Field("content", content);
    v.Field("listLayoutGroup", listLayoutGroup);
}

// Builds the popup hidden. The component sits on the root and only the child panel is switched on
// and off, so the popup's own object is not deactivated by Close.
UIEquipRelicListPopup* UIEquipRelicListPopup::Create(engine::Transform* parent) {
    // Buttons name their handlers as strings, so every method used that way has to be registered
    // under exactly the same name.
    engine::MethodRegistry::Register<UIBottomEquip_missionRelicSlot>("OnClickSlot",
                                                                     &UIBottomEquip_missionRelicSlot::OnClickSlot);
    engine::MethodRegistry::Register<UIBottomEquip_missionRelicGroupSlot>(
        "OnClickSlot", &UIBottomEquip_missionRelicGroupSlot::OnClickSlot);
    engine::MethodRegistry::Register<UIEquipRelicListPopup>("Close", &UIEquipRelicListPopup::Close);
    engine::GameObject* root = PanelLayout::Fill(parent, "UIEquipRelicListPopup");
    auto* popup = root->AddComponent<UIEquipRelicListPopup>();
    engine::ui::Image* shade = PanelLayout::Panel(root->transform(), "panel", engine::Color(0, 0, 0, 0.6f));
    popup->panel = shade->gameObject();
    engine::ui::Image* window = Controls::CreateImage(shade->transform(), "window", PanelLayout::Backdrop);
    Controls::Place(window->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {680, 1000}, {0, 20});
    engine::Transform* w = window->transform();
    engine::ui::Text* title = PanelLayout::Label(
        w, "txt_title", GameUtil::GetLocalizedText("UIConst_BottomEquip_TabRelic"), 28, TextAnchor::MiddleCenter);
    Controls::Place(title->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 44}, {0, -14});
    engine::ui::Button* close = PanelLayout::Button(w, "btn_close", "X", popup, "Close", 26);
    Controls::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {64, 52}, {-10, -10});
    // The list starts 74 below the window's top, clear of the title, and is 90 shorter than the
    // window: 1000 - 90 = 910, which leaves 16 free at the bottom.
    engine::GameObject* area = widgets::Area(w, "listArea", {0, 0}, {1, 1}, {0.5f, 1}, {-24, -90}, {0, -74});
    engine::ui::ScrollRect* scroll = Controls::CreateScrollView(area->transform(), "list");
    Controls::Place(scroll->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    engine::GameObject* list = scroll->content->gameObject();
    auto* column = list->AddComponent<engine::ui::VerticalLayoutGroup>();
    column->spacing = 8;
    // Rows set their own height when they fold, so the layout must only position them. If it
    // controlled or stretched their size, it would override OpenDetail and CloseDetail.
    column->childControlWidth = column->childControlHeight = false;
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    auto* fitter = list->AddComponent<engine::ui::ContentSizeFitter>();
    // The content grows with the total height of the rows, which gives the scroll view its
    // scrolling range.
    fitter->verticalFit = engine::ui::ContentSizeFitter::FitMode::PreferredSize;
    popup->listLayoutGroup = column;
    popup->content = list->transform();
    // Kept under the root and outside the list content, so the template is not taken for one of
    // the rows. Its width of 632 fits the list area, which is 680 - 24 = 656 wide.
    popup->originalSlot = UIBottomEquip_missionRelicGroupSlot::CreateTemplate(root->transform(), 632);
    popup->panel->SetActive(false);
    return popup;
}

}  // namespace game
