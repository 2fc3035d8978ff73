#include "game/ui/tab_info.hpp"

namespace game {
namespace {
void SetActive(engine::Ref<engine::GameObject>& obj, bool value) {
    if (obj) obj->SetActive(value);
}
}  // namespace

void TabInfo::SetSelected(bool selected) {
    SetActive(obj_on, selected);
    SetActive(obj_off, !selected);
}

void TabInfo_panel::SetSelected(bool selected) {
    SetActive(obj_on, selected);
    SetActive(obj_off, !selected);
    SetActive(tabPanel, selected);
}

void TabInfo_newAlarm::SetSelected(bool selected) {
    SetActive(obj_on, selected);
    SetActive(obj_off, !selected);
    if (selected && obj_newAlarm && obj_newAlarm->activeInHierarchy()) obj_newAlarm->SetActive(false);
}

}  // namespace game
