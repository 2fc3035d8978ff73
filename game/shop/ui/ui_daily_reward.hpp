#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/shop/rewards/scriptable_rewards.hpp"
#include "game/ui/tween/tween_animation_group.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

// One day cell of the daily reward: its number, item, amount and the mark of a claimed day.
class UIDailyReward_Slot : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txt_day;
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> txt_amount;
    engine::Ref<engine::GameObject> obj_check;
    void VisitFields(engine::FieldVisitor& v) override;
};

// The daily reward popup: every day of the cycle and the claim button. It offers itself at start-up and when the
// character reaches level 10 (after the start popups that came before it); the options open it at any time.
class UIDailyReward : public engine::Component {
public:
    static constexpr int32_t RewardMinLevel = 10;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> originalSlot;
    engine::Ref<engine::Transform> content;
    std::vector<DailyRewardInfo> dailyRewardInfos;
    engine::Ref<engine::ui::Text> txt_receiveButton;
    engine::Ref<TweenGroupController> shakeTween;
    engine::Ref<engine::GameObject> obj_disableButton;
    engine::Ref<engine::GameObject> obj_disableBG;

    std::chrono::system_clock::time_point lastRewardClickTime{};
    bool canReceive = false;
    // Offered at start-up while an earlier start popup shows: it opens once that one is closed.
    bool waitingTurn = false;

    static void TryOpen();
    void Update() override;
    void Open();
    void RefreshDailyReward(int32_t claimed);
    void OnClickReward();
    void OnClickClose();
    bool IsShow() const;

    static UIDailyReward* Create(engine::Transform* parent);
};

}  // namespace game
