#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

namespace game {

// A tab button of a popup: the looks of the selected and unselected button.
class TabInfo {
public:
    engine::Ref<engine::GameObject> obj_on;
    engine::Ref<engine::GameObject> obj_off;

    void SetSelected(bool selected);
};

// A tab that also shows its own panel.
class TabInfo_panel {
public:
    engine::Ref<engine::GameObject> obj_on;
    engine::Ref<engine::GameObject> obj_off;
    engine::Ref<engine::GameObject> tabPanel;

    void SetSelected(bool selected);
};

// A tab with a new-content badge that selecting the tab clears.
class TabInfo_newAlarm {
public:
    engine::Ref<engine::GameObject> obj_on;
    engine::Ref<engine::GameObject> obj_off;
    engine::Ref<engine::GameObject> obj_newAlarm;

    void SetSelected(bool selected);
};

}  // namespace game
