/*
 * Declares the season pass panel and the slot that draws one reward step. The panel owns the state
 * that decides what is drawn, such as the chosen tab and the pass behind each tab, while a slot
 * keeps just enough to act on its own press: the pass and the row it belongs to. After Create,
 * Initalize has to fill in the passes and InitializeObserver has to register the message handlers.
 */
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/shop/scriptable_shop.hpp"
#include "game/ui/tab_info.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class PlayerLevelMessage;
class SeasonPassSlotMessage;
class SeasonPassStageMessage;

// One reward step of a pass row: its goal, its reward and the one button of its state.
class UISeasonPassSlot : public engine::Component {
public:
    engine::Color bmFrameColor{0.45f, 0.33f, 0.12f, 1};
    engine::Color freeFrameColor{0.22f, 0.25f, 0.31f, 1};
    engine::Ref<engine::ui::Image> img_frame;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Image> img_reward;
    engine::Ref<engine::ui::Text> txt_reward;
    engine::Ref<engine::GameObject> btn_lock;
    engine::Ref<engine::GameObject> btn_get;
    engine::Ref<engine::GameObject> btn_disable;
    engine::Ref<engine::GameObject> btn_buyPass;
    // Null until SetSlot runs; both click handlers pass it on.
    const ShopSeasonPassInfo* seasonPassInfo = nullptr;
    bool isBMPass = false;

    void SetSlot(const ShopSeasonPassInfo* pass, const SeasonPassInfo& step, int32_t progress, bool bmPass);
    // Each of these four setters replaces the state before it by hiding the other three buttons.
    void SetBuyButton() { ShowOnly(btn_buyPass.get()); }
    void SetGetButton() { ShowOnly(btn_get.get()); }
    void SetLockButton() { ShowOnly(btn_lock.get()); }
    void SetDisableButton() { ShowOnly(btn_disable.get()); }
    void OnClickGet();
    void OnClickBuyPass();
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void ShowOnly(engine::GameObject* button);
};

// The season pass panel: a tab per pass, each with its free row and its premium row of reward steps.
class UISeasonPass : public engine::Component {
public:
    // A pass's tab button, with the pass it shows.
    struct TabInfo : game::TabInfo {
        // Selects the player's record by SeasonPassType; Create sets it to the tab's own index.
        int32_t passType = 0;
        const ShopSeasonPassInfo* passInfo = nullptr;
    };

    // Slot positions and the scroll height are worked out from these two, 160 per step.
    static constexpr float slotHeight = 150.0f;
    static constexpr float slotSpacing = 10.0f;

    std::array<TabInfo, 2> tabInfos;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<UISeasonPassSlot> slotPrefab;
    engine::Ref<engine::Transform> freePassContent;
    engine::Ref<engine::Transform> bmPassContent;
    engine::Ref<engine::ui::RectTransform> trans_content;
    bool isShow = false;
    int32_t selectedTab = 0;
    // LateUpdate calls left until the list jumps to its top; 0 means no jump is waiting.
    int32_t layoutRefreshFrames = 0;
    // Set once the player's missing records were added, so that step runs once per panel.
    bool isInitialized = false;

    void Initalize();
    void InitializeObserver();
    void OpenPanel();
    void ClosePanel();
    void TabButtonStagePass();
    void TabButtonDailyPass();
    void RefreshPanel(bool resetScroll);
    void RefreshSeasonPassSlot(const SeasonPassSlotMessage& message);
    void RefreshChangePlayerLevel(const PlayerLevelMessage& message);
    void RefreshCacheStage(const SeasonPassStageMessage& message);
    void LateUpdate() override;
    void OnDestroy() override;

    static UISeasonPass* Create(engine::Transform* parent);

private:
    bool observing_ = false;
};

}  // namespace game
