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

// The save reward: every 20 seconds it looks whether enough hours have passed since the last server backup; when
// they have it grants its currencies, backs the characters up to the server and shows what it gave. Players who
// paid more wait fewer hours.
class BackEndSaveReward : public engine::Component {
public:
    static constexpr float checkInterval = 20.0f;
    static constexpr int32_t minLevel = 14;

    engine::Ref<engine::GameObject> Panel;
    std::vector<ScriptableItemAndAmount> items;
    engine::Ref<engine::GameObject> rewardSlotTemplate;
    engine::Ref<engine::Transform> rewardListcontent;
    float checkTimer = 0;
    // Granted while an earlier start popup shows: the panel shows once that one is closed.
    bool waitingTurn = false;

    // Hours between two rewards for a total paid value.
    static int32_t GetRewardHours(int64_t totalPayValue);

    void Update() override;
    void IsRewardCheck();
    void RewardPanelOpen();
    void GetRewardButton();
    bool IsShow() const;

    static BackEndSaveReward* Create(engine::Transform* parent);
};

}  // namespace game
