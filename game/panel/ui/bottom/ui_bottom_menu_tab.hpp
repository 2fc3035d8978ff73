#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/data/stage_type.hpp"
#include "game/panel/ui/bottom/ui_bottom_base.hpp"
#include "game/ui/tab_info.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

// The bottom panel's bar of five tab buttons with their new-item marks, the cover that locks them during a locked
// stage and the background shown while the panel is closed. It switches nothing itself: taps go to the panel
// through the callbacks the panel hands over, and the panel calls back to redraw the tabs.
class UIBottom_MenuTab : public engine::Component {
public:
    std::array<TabInfo_newAlarm, BottomTabCount> tabInfos;
    std::array<engine::Ref<engine::ui::Button>, BottomTabCount> tabButtons;
    engine::Ref<engine::GameObject> obj_lockBottom;
    engine::Ref<engine::ui::Text> txt_lockBottom;
    engine::Ref<engine::GameObject> obj_closeBG;

    std::function<bool()> isShowFunc;
    std::function<void(int)> onClickTabAction;
    std::function<BottomTabType()> getCurrentTypeFunc;
    std::function<void()> closeAction;

    void Initialize(std::function<bool()> isShow, std::function<void(int)> onClickTab,
                    std::function<BottomTabType()> getCurrentType, std::function<void()> close);
    void InitializeObserver();
    void OnClickTab(int tab);
    void OnClickClose();
    void RefreshTab(int tab);
    void OpenBottomMenu();
    void CloseBottomMenu();
    void SetLockButtons(bool lock, StageType stageType);
    void ChangePlayerLevel(const PlayerLevelMessage& message);
    void NewEquipment(const NewEquipmentMessage& message);
    void NewSummonItem(const NewSummonItemMessage& message);
    void AddItemMallPackage(const ItemMallPackageMessage& message);
    bool IsNeedNewAlarm(BottomTabType type) const;

    // Builds the bar along the foot of `parent`, `height` tall.
    static UIBottom_MenuTab* Create(engine::Transform* parent, float height);
    static void RegisterMethods();
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void ShowNewAlarm(BottomTabType type);
};

}  // namespace game
