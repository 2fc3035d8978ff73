/*
 * Ties the relic list popup to this page entry: the base class runs first in both directions, then
 * the popup is opened with the entry's shownCheck or closed, and a popup that is not registered in
 * PanelScreens is skipped.
 */
#include "game/panel/ui/equip/ui_bottom_equip_relic.hpp"

#include "engine/core/game_object.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/ui_equip_relic_list_popup.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace game {

void UIBottomEquip_missionRelic::Open() {
    UIBottomEquip_base::Open();
    if (auto* equipRelicListPopup = PanelScreens::Get().equipRelicListPopup.get())
        equipRelicListPopup->Open(shownCheck);
}

void UIBottomEquip_missionRelic::Close() {
    UIBottomEquip_base::Close();
    if (auto* equipRelicListPopup = PanelScreens::Get().equipRelicListPopup.get()) equipRelicListPopup->Close();
}

UIBottomEquip_missionRelic* UIBottomEquip_missionRelic::Create(engine::Transform* parent) {
    engine::GameObject* root = PanelLayout::Fill(parent, "UIBottomEquip_missionRelic");
    auto* entry = root->AddComponent<UIBottomEquip_missionRelic>();
    // The entry starts hidden and has no widgets of its own, since its content is the popup.
    root->SetActive(false);
    return entry;
}

}  // namespace game
