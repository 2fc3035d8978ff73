/*
 * Declares the three components of the relic list, nested as popup, group row and icon. Data is
 * handed down through RefreshList, SetSlot and CreateItemSlots, and clicks come back up through
 * the std::function members. Each level holds a template of the level below, from which its
 * children are made. Open and Close control visibility, and Refresh has an effect only between the
 * two.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Transform;
}
namespace engine::ui {
class Image;
class RectTransform;
class Slider;
class Text;
class VerticalLayoutGroup;
}  // namespace engine::ui

namespace game {

class BlackWhiteImage;
struct MissionRelicGroupInfo;

// One relic icon of a group row: in colour when owned, grey when not.
class UIBottomEquip_missionRelicSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Image> img_icon;
    // Passed to SetOwnedImage along with the icon; it is not among the visited fields.
    engine::Ref<BlackWhiteImage> blackWhiteIcon;
    int32_t chapter = 0;
    int32_t relicIndex = 0;
    // Receives chapter and relicIndex as stored by SetClickDelegate.
    std::function<void(int32_t, int32_t)> relicClickAction;

    void SetClickDelegate(int32_t chapterIndex, int32_t index, std::function<void(int32_t, int32_t)> action);
    void SetDisableIcon(bool disable);
    void OnClickSlot();

    void VisitFields(engine::FieldVisitor& v) override;
    static UIBottomEquip_missionRelicSlot* CreateTemplate(engine::Transform* parent);
};

// One chapter's relics: the chapter name, the progress to its next relic and the icons, folded open or shut.
class UIBottomEquip_missionRelicGroupSlot : public engine::Component {
public:
    // Heights and gaps here feed both the template's layout and the height sum in OpenDetail, so
    // the two agree as long as both use these constants.
    static constexpr float ClosedHeight = 60;
    static constexpr float IconRowHeight = 240;
    static constexpr float InnerMargin = 16;
    static constexpr float RowSpacing = 5;
    static constexpr int IconsPerRow = 4;

    engine::Ref<UIBottomEquip_missionRelicSlot> originalListSlot;
    engine::Ref<engine::Transform> contentParent;
    engine::Ref<engine::ui::Text> txt_title;
    engine::Ref<engine::ui::Slider> slider_progress;
    engine::Ref<engine::Transform> openIconTransform;
    engine::Ref<engine::GameObject> obj_items;
    // Looked up in Awake from the row's own object, so it is not a visited field.
    engine::Ref<engine::ui::RectTransform> rectTransform;
    int32_t groupIndex = 0;
    // Not owned: points into the relic table and is null until SetSlot has run.
    const MissionRelicGroupInfo* relicGroup = nullptr;
    int32_t completedCount = 0;
    // Called with the row's index and the state wanted, true meaning open.
    std::function<void(int32_t, bool)> clickAction;
    std::function<void(int32_t, int32_t)> relicClickAction;

    bool isOpen() const { return open_; }
    void SetSlot(int32_t index, const MissionRelicGroupInfo& group, int32_t completed,
                 std::function<void(int32_t, bool)> click, std::function<void(int32_t, int32_t)> relicClick);
    void CreateItemSlots(int32_t index, const MissionRelicGroupInfo& group, int32_t completed,
                         const std::function<void(int32_t, int32_t)>& relicClick);
    void OpenDetail();
    void CloseDetail();
    void OnClickSlot();

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;
    static UIBottomEquip_missionRelicGroupSlot* CreateTemplate(engine::Transform* parent, float width);

private:
    // Changed by Awake, OpenDetail and CloseDetail; a click only requests a change.
    bool open_ = false;
};

// The relic groups of every chapter, over the equipment page.
class UIEquipRelicListPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<UIBottomEquip_missionRelicGroupSlot> originalSlot;
    engine::Ref<engine::Transform> content;
    engine::Ref<engine::ui::VerticalLayoutGroup> listLayoutGroup;
    // Entry i is the row at child i of content. RefreshList clears and refills it on each pass.
    std::vector<engine::Ref<UIBottomEquip_missionRelicGroupSlot>> groupSlots;
    bool isShow = false;
    // The caller's own test of whether the list should be updated, replaced on each Open.
    std::function<bool()> isShowFunc;
    // Becomes true after the first fill, so the default folding is not applied again.
    bool isInitialized = false;

    void Open(std::function<bool()> shown);
    void Close();
    bool IsShow() const { return isShow; }
    void Refresh();
    void RefreshList();
    void OnClickListGroup(int32_t groupIndex, bool open);
    void OnClickRelic(int32_t chapter, int32_t relicIndex);

    void VisitFields(engine::FieldVisitor& v) override;
    static UIEquipRelicListPopup* Create(engine::Transform* parent);
};

}  // namespace game
