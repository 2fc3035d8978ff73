#include "game/startup/ui/startup_screens.hpp"

#include "game/startup/ui/top_menu_ui.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/startup/ui/ui_review_popup.hpp"

namespace game {

void StartupScreens::InitializeObservers() {
    if (topMenu) topMenu->InitializeObserver();
}

void StartupScreens::CloseAll() {
    CloseInOrder(Closing{optionPopup});
    // A review question on screen counts as answered no; one that is not showing stays to be asked.
    if (reviewPopup && reviewPopup->IsOpen()) reviewPopup->OnNoButton();
}

}  // namespace game
