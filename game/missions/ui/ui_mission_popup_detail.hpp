#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "game/data/item_info.hpp"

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

// One entry of the detail view's reward area: an item, the experience, the choice among several rewards or the
// link to a following mission.
class UIMissionPopup_rewardSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Text> txt_amount;
    std::string selectRewardIcon = "sprites/mission_marks#job";
    std::string linkMissionIcon = "sprites/mission_marks#move_point";

    void SetSlot(const ScriptableItemAndAmount& reward);
    void SetSlot_GetExp();
    void SetSlot_SelectReward();
    void SetSlot_LinkMission();

    void VisitFields(engine::FieldVisitor& v) override;
    static UIMissionPopup_rewardSlot* CreateTemplate(engine::Transform* parent);

private:
    void Show(const SpriteRef* icon, const std::string& name, const std::string& amount);
};

// One mission item shown whole: its name, kind icon, description, progress against the goal and what finishing
// it gives. It reads the tables and the player and changes nothing.
class UIMissionPopup_detail : public engine::Component {
public:
    static constexpr const char* EmptyText = "-";

    engine::Ref<engine::ui::Text> txt_detailMissionName;
    engine::Ref<engine::ui::Image> img_detailMissionIcon;
    engine::Ref<engine::ui::Text> txt_detailMissionDesc;
    engine::Ref<engine::GameObject> obj_hasDetailReward;
    engine::Ref<engine::GameObject> obj_emptyDetailReward;
    engine::Ref<UIMissionPopup_rewardSlot> originalRewardSlot;
    engine::Ref<engine::Transform> rewardContent;
    engine::Ref<engine::ui::Text> txt_missionProgress;
    engine::Ref<engine::Transform> trans_missionProgress;

    void RefreshDetail(Player& player, int32_t index);
    void RefreshDetail(const BaseMissionItemInfo& item, int32_t progress, int32_t resultIndex, bool showResultReward);
    static bool IsFinalResult(const BaseMissionItemInfo* item, int32_t resultIndex);

    void VisitFields(engine::FieldVisitor& v) override;
    // Builds the view filling the parent.
    static UIMissionPopup_detail* Create(engine::Transform* parent);

private:
    UIMissionPopup_rewardSlot* RewardEntry(int index) const;
};

}  // namespace game
