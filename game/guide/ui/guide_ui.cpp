/*
 * Creates the guide's dialogue and manager under the UI root, stores them in the manager's
 * GuideScreens and starts the guide manager's observer.
 */
#include "game/guide/ui/guide_ui.hpp"

#include "game/guide/ui/guide_screens.hpp"
#include "game/guide/ui/ui_guide_dialogue.hpp"
#include "game/guide/ui/ui_guide_manager.hpp"
#include "game/guide/ui/ui_guide_message.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace game {

void AttachGuideUi(GameUIManager& manager, engine::Transform* uiRoot) {
    GuideScreens& guide = GuideScreens::Of(manager);
    guide.guideDialogue = UIGuideDialogue::Create(uiRoot);
    guide.guideManager = UIGuideManager::Create(uiRoot);
    // The message box belongs to the guide manager, so that must be created first.
    guide.guideMessage = guide.guideManager->guideMessage;
    guide.guideManager->InitializeObserver();
}

}  // namespace game
