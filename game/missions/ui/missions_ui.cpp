#include "game/missions/ui/missions_ui.hpp"

#include "game/missions/ui/ui_mission_popup.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace game {

void AttachMissionsUi(GameUIManager& manager, engine::Transform* uiRoot) {
    manager.missionPopup = UIMissionPopup::Create(uiRoot);
    manager.missionPopup->Initialize();
    manager.missionPopup->InitializeObserver();
}

}  // namespace game
