#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Transform;
}
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace game {

class UIGotItemList;
class UILeftMission;

enum class LeftWindowTab : int32_t { Close = 0, Quest = 1, dropItemList = 2, NearPlayer = 3 };

// The window at the left edge of the play screen: a column of tab buttons beside the tab panel that shows the
// chosen tab's list, and the mission alarm badge. The party tab opens the party popup instead of a list.
class UILeftWindow : public engine::Component {
public:
    static constexpr engine::Color SELECT_COLOR{1, 1, 1, 1};
    static constexpr engine::Color DESELECT_COLOR{0.5f, 0.5f, 0.5f, 1};
    static constexpr size_t TabCount = 4;
    // The tab buttons' column and the tab panel beside it, in canvas units.
    static constexpr engine::Vector2 TabButtonSize{96, 56};
    static constexpr float TabPanelWidth = 300;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> tabPanel;
    // Index 0 marks an open tab panel; index n is the icon of tab n (empty for a tab without a button).
    std::array<engine::Ref<engine::ui::Image>, TabCount> img_icons;
    engine::Ref<engine::GameObject> obj_missionAlarm;
    engine::Ref<UILeftMission> leftMission;
    engine::Ref<UIGotItemList> gotItemList;
    std::array<engine::Ref<engine::ui::Button>, TabCount> btn_tabs;
    // The column the tab buttons are laid out in, top to bottom.
    engine::Ref<engine::Transform> tabColumn;
    LeftWindowTab currentTab = LeftWindowTab::Close;

    void Initialize();
    void InitializeObserver();
    void Open();
    void Close();
    void SetMissionAlarm(bool on);
    bool IsOpenMissionTab() const { return currentTab == LeftWindowTab::Quest; }
    engine::ui::Button* GetFirstMissionButton() const;
    void OnClickTab(int tab);
    void CloseTab();

    void VisitFields(engine::FieldVisitor& v) override;

    // Builds the window at the left edge of the parent with the mission, got-item and party tabs.
    static UILeftWindow* Create(engine::Transform* parent);
    // A tab button added to the column at its tab's place, with its icon registered.
    engine::ui::Button* AddTabButton(LeftWindowTab tab, const std::string& label);

private:
    void TintIcon(size_t index, engine::Color color);
};

}  // namespace game
