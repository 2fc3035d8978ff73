#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/data/sprite_ref.hpp"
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

class ItemInfo;

// One reward slot of the common reward popup, revealed a little after the one before it.
class UICommonRewardPopup_Slot : public engine::Component {
public:
    static constexpr float showDelayStep = 0.2f;

    engine::Ref<TweenGroupController> tweenController;
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> txt_amount;
    engine::Ref<engine::GameObject> targetObject;
    float showDelay = 0;
    float elapsedTime = 0;
    bool isShown = false;

    void SetSlot(int32_t index, const SpriteRef& icon, const std::string& amountText);
    void Update() override;
};

// The small panel that tells the player what was just received: up to six rewards, or the level-up page. It hides
// by itself two seconds after it was last shown.
class UICommonRewardPopup : public engine::Component {
public:
    static constexpr size_t maxRewardInfoCount = 6;
    static constexpr float showDuration = 2.0f;

    struct CommonRewardInfo {
        SpriteRef icon;
        std::string amountText;
    };

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> txt_desc;
    engine::Ref<engine::Transform> contents;
    engine::Ref<engine::GameObject> originalSlot;
    engine::Ref<TweenGroupController> tweenController;

    std::vector<std::shared_ptr<CommonRewardInfo>> rewardInfos;
    bool isLevelUpShown = false;
    bool isShowing = false;
    float showTime = 0;

    void AddCommonRewardInfo(std::shared_ptr<CommonRewardInfo> info);
    void AddCommonRewardInfo(const ItemInfo* itemInfo, int32_t amount);
    void AddLevelUpInfo(int32_t level, int32_t levelCount);
    // The gems of the mailbox's unclaimed level rewards whose level lies above fromLevel and up to toLevel.
    static int64_t MailboxGemsReached(int32_t fromLevel, int32_t toLevel);
    void ShowRewardInfos();
    void Update() override;
    // Over a window whose frame reaches its place, the popup shows beside the frame instead, made as small as the
    // room there asks, so that it hides nothing the window shows.
    void LateUpdate() override;

    // The game's popup, when the UI has one; grants reach it through this.
    static UICommonRewardPopup* Get();
    static UICommonRewardPopup* Create(engine::Transform* parent);

private:
    void FillSlots(const std::vector<std::pair<SpriteRef, std::string>>& lines);
    void StartShowing();
};

}  // namespace game
