#include "game/guide/ui/guide_ui.hpp"

#include "game/guide/ui/ui_guide_dialogue.hpp"
#include "game/guide/ui/ui_guide_manager.hpp"
#include "game/guide/ui/ui_guide_message.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace game {

void AttachGuideUi(GameUIManager& manager, engine::Transform* uiRoot) {
    manager.guideDialogue = UIGuideDialogue::Create(uiRoot);
    manager.guideManager = UIGuideManager::Create(uiRoot);
    manager.guideMessage = manager.guideManager->guideMessage;
    manager.guideManager->InitializeObserver();
}

}  // namespace game
