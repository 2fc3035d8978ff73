#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/panel/ui/bottom/ui_bottom_base.hpp"
#include "game/panel/ui/util/ui_utility.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

class LevelUpIconEvent;
class UIBottomEquip_costume;
class UIPressButton;

// One stat row of the stat page: level and name, value with the gain of the next level, progress within the block
// of 100 levels, points held against the one a level costs, and the hold-to-repeat level-up button.
class UIBottomStatSlot : public engine::Component {
public:
    static constexpr int32_t MaxHoldStep = 90;
    static constexpr int32_t HoldTicksPerStep = 10;

    StatType statType = StatType::attack;
    engine::Ref<LevelUpIconEvent> levelUpIconEvent;
    engine::Ref<engine::ui::Text> txt_title;
    engine::Ref<engine::ui::Text> txt_stat;
    engine::Ref<engine::ui::Slider> slider_exp;
    engine::Ref<engine::ui::Text> txt_needGold;
    engine::Ref<engine::GameObject> obj_disableLevelUp;
    engine::Ref<UIPressButton> pressButton;
    std::function<bool()> isParentShown;
    bool isHolding = false;
    int32_t holdTickCount = 0;
    int32_t levelUpStep = 1;

    void Initialize(std::function<bool()> parentShown);
    void InitializeObserver();
    void ChangeStatLevel(const IntValueMessage& message);
    void ChangePlayerStat(const StatPointMessage& message);
    void ChangePlayerStat(int32_t points);
    bool OnClickLevelUp();
    static std::string GetCurrentStat(StatType type);
    static int32_t GetStatLevel(StatType type);
    static std::string GetStatName(StatType type);
    static std::string GetNextLevelIncrease(StatType type);
    void ResetLevelUpHold();

    static UIBottomStatSlot* Create(engine::Transform* parent, StatType type);
};

// The character sheet: nickname, level, experience, balances, the worn costume's portrait, unspent stat points
// and one row per stat; a second sub-tab holds the costume list. Opening it publishes the current values so that
// its handlers draw them.
class UIBottomStat : public UIBottomBase {
public:
    static constexpr int32_t statResetNpcKey = 8;

    engine::Ref<engine::ui::Text> txt_nickName;
    engine::Ref<engine::ui::Text> txt_level;
    engine::Ref<engine::Transform> trans_expBar;
    engine::Ref<engine::ui::Text> txt_gold;
    engine::Ref<engine::ui::Text> txt_ruby;
    engine::Ref<engine::ui::Text> txt_gem;
    engine::Ref<engine::ui::Image> img_portrait;
    std::vector<engine::Ref<engine::GameObject>> tabOns;
    std::vector<engine::Ref<engine::GameObject>> tabOffs;
    engine::Ref<engine::GameObject> obj_statPanel;
    engine::Ref<engine::ui::Text> txt_statName;
    engine::Ref<engine::ui::Text> txt_statDesc;
    engine::Ref<engine::GameObject> obj_disableStatButton;
    std::vector<engine::Ref<UIBottomStatSlot>> slots;
    engine::Ref<UIBottomEquip_costume> costume;
    engine::Ref<engine::ui::Button> btn_costumeTab;
    int32_t currentTabIndex = 0;

    void Initialize() override;
    void InitializeObserver() override;
    void Open() override;
    void OnClickTab(int index);
    int32_t GetCurrentTabIndex() const { return currentTabIndex; }
    void OnClickStatReset();
    void MoveToStatResetNpc();
    void OpenLocalUserStatusInfo();
    void ChangePlayerLevel(const PlayerLevelMessage& message);
    void ChangePlayerExp(const PlayerExpMessage& message);
    void ChangeAttachCostume(const AttachCostumeMessage& message);
    void ChangePlayerGold(const GoldMessage& message);
    void ChangePlayerRuby(const RubyMessage& message);
    void ChangePlayerGem(const GemMessage& message);
    void ChangePlayerStatPoint(const StatPointMessage& message);

    static UIBottomStat* Create(engine::Transform* parent);
    static void RegisterMethods();

private:
    void SelectTab(int32_t index, bool forced);
    void RefreshTabButtons(int32_t index);
};

}  // namespace game
