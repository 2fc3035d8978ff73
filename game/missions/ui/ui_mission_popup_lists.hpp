#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Transform;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class BaseMissionItemInfo;
class Player;
class SubMissionInfo;
class UIMissionPopup_detail;

// One row of the progress mission list: chapter, icon, name and counter, with select, cancel and move buttons.
class UIMissionPopup_listSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> txt_chapter;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Text> txt_amount;
    engine::Ref<engine::GameObject> obj_select;
    engine::Ref<engine::GameObject> obj_disableCancelMissionButton;
    engine::Ref<engine::GameObject> obj_disableMoveMissionButton;
    int32_t missionItemIntKey = 0;
    int32_t slotIndex = 0;
    std::function<void(int32_t)> onClickSlotDelegate;
    std::function<void(int32_t)> onClickCancel;
    std::function<void(int32_t)> onClickMove;

    void SetSlot(const BaseMissionItemInfo& info, int32_t progress, int32_t index, bool isSelect);
    void SetSelectSlotObject(bool on);
    void SetClickSlotDelegate(std::function<void(int32_t)> f) { onClickSlotDelegate = std::move(f); }
    void SetClickCancelMission(std::function<void(int32_t)> f) { onClickCancel = std::move(f); }
    void SetClickMoveMission(std::function<void(int32_t)> f) { onClickMove = std::move(f); }
    void OnClickSlot();
    void OnClickCancelMission();
    void OnClickMoveMission();

    void VisitFields(engine::FieldVisitor& v) override;
    static UIMissionPopup_listSlot* CreateTemplate(engine::Transform* parent);
};

// The player's missions in progress, in the order of the progress list, beside the detail of the selected one.
class UIMissionPopup_list : public engine::Component {
public:
    engine::Ref<engine::GameObject> obj_hasListReward;
    engine::Ref<engine::GameObject> obj_emptyListReward;
    engine::Ref<UIMissionPopup_listSlot> originalListSlot;
    engine::Ref<engine::Transform> listContent;
    std::function<void(int32_t)> OnRefreshDelegate;
    std::function<void()> OnCloseDelegate;

    void SetDelegate(std::function<void(int32_t)> onRefresh, std::function<void()> onClose);
    void SetSelectSlot(Player& player, int32_t selectIndex);
    void OnSelectSlot(int32_t slotIndex);
    void OnCancelMission(int32_t missionItemIntKey);
    void OnMoveMission(int32_t missionItemIntKey);

    void VisitFields(engine::FieldVisitor& v) override;
    static UIMissionPopup_list* Create(engine::Transform* parent);
};

// One sub mission waiting to be taken: name, level, grade, chapter and the walk to the NPC that offers it. A tap on
// the row shows what the mission asks and gives.
class UIMissionPopup_waitListSlot : public engine::Component {
public:
    engine::Ref<engine::GameObject> obj_select;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Text> txt_level;
    engine::Ref<engine::ui::Text> txt_grade;
    engine::Ref<engine::ui::Text> txt_chapter;
    engine::Ref<engine::ui::Image> img_chapter_icon;
    engine::Ref<engine::GameObject> moveDisable;
    engine::Ref<engine::ui::Text> txt_dist;
    engine::Ref<engine::ui::Text> txt_moveButton;
    std::function<void(int32_t)> onClickMove;
    std::function<void(int32_t)> onClickSlot;
    int32_t missionIntKey = 0;

    void SetSlot(const SubMissionInfo& mission);
    void OnClickMove();
    void OnClickSlot();
    void SetClickMoveMission(std::function<void(int32_t)> f) { onClickMove = std::move(f); }
    void SetClickSlot(std::function<void(int32_t)> f) { onClickSlot = std::move(f); }
    void SetSelectSlotObject(bool on);

    void VisitFields(engine::FieldVisitor& v) override;
    static UIMissionPopup_waitListSlot* CreateTemplate(engine::Transform* parent);
};

// The sub missions open to the player and not taken yet, lowest level first, above the detail of the chosen one
// (the first row until another is tapped).
class UIMissionPopup_waitList : public engine::Component {
public:
    static constexpr int MaxListCount = 15;

    engine::Ref<engine::GameObject> obj_hasListReward;
    engine::Ref<engine::GameObject> obj_emptyListReward;
    engine::Ref<UIMissionPopup_waitListSlot> originalListSlot;
    engine::Ref<engine::Transform> listContent;
    engine::Ref<UIMissionPopup_detail> missionPopup_detail;
    std::function<void()> onMoveStarted;
    // The mission whose detail shows; 0 for none.
    int32_t selectMissionIntKey = 0;

    void Refresh();
    void OnClickMoveMission(int32_t missionIntKey);
    // Shows the first item of a listed mission in the detail, with nothing done yet, and marks its row.
    void OnSelectSlot(int32_t missionIntKey);
    void SetDelegate(std::function<void()> f) { onMoveStarted = std::move(f); }

    void VisitFields(engine::FieldVisitor& v) override;
    static UIMissionPopup_waitList* Create(engine::Transform* parent);
};

}  // namespace game
