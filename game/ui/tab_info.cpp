/*
 * Switches a tab's parts between two looks, with exactly one of obj_on and obj_off asked to show
 * at each call.
 */
#include "game/ui/tab_info.hpp"

#include "game/ui/widget_kit.hpp"

namespace game {
void TabInfo::SetSelected(bool selected) {
    widgets::Show(obj_on, selected);
    widgets::Show(obj_off, !selected);
}

void TabInfo_panel::SetSelected(bool selected) {
    widgets::Show(obj_on, selected);
    widgets::Show(obj_off, !selected);
    widgets::Show(tabPanel, selected);
}

void TabInfo_newAlarm::SetSelected(bool selected) {
    widgets::Show(obj_on, selected);
    widgets::Show(obj_off, !selected);
    // A badge that is not showing in the hierarchy is left as it is.
    if (selected && obj_newAlarm && obj_newAlarm->activeInHierarchy()) obj_newAlarm->SetActive(false);
}

}  // namespace game
