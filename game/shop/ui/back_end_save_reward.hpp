#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/data/item_info.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

// One row of the save reward's list.
class BackEndSaveRewardSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Image> ItemIcon;
    engine::Ref<engine::ui::Text> ItemText;
    void VisitFields(engine::FieldVisitor& v) override;
};

// The save reward's panel: every 20 seconds it asks whether the reward is due; when it is, the reward is paid and
// the panel shows what it gave.
class BackEndSaveReward : public engine::Component {
public:
    static constexpr float checkInterval = 20.0f;

    engine::Ref<engine::GameObject> Panel;
    std::vector<ScriptableItemAndAmount> items;
    engine::Ref<engine::GameObject> rewardSlotTemplate;
    engine::Ref<engine::Transform> rewardListcontent;
    float checkTimer = 0;
    // Granted while an earlier start popup shows: the panel shows once that one is closed.
    bool waitingTurn = false;

    void Update() override;
    void IsRewardCheck();
    void RewardPanelOpen();
    void GetRewardButton();
    bool IsShow() const;

    static BackEndSaveReward* Create(engine::Transform* parent);
};

}  // namespace game
