#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

// Shows how long the player was away and what the time away gave; the reward is granted before it opens.
class UIOfflineRewardPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> txt_offlineTime;
    engine::Ref<engine::GameObject> obj_reward;
    engine::Ref<engine::GameObject> obj_empty;
    engine::Ref<engine::Transform> content;
    engine::Ref<engine::GameObject> originalSlot;

    void Open(int32_t minutes, int64_t experience, int32_t enchantStones);
    void Close();
    bool IsShow() const;

    static UIOfflineRewardPopup* Create(engine::Transform* parent);
};

}  // namespace game
