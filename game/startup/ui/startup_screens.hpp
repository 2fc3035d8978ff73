#pragma once

#include "engine/core/ref.hpp"
#include "game/ui/screen_set.hpp"

namespace game {

class TopMenuUI;
class UIAccountSaveWarningPopup;
class UIOption;
class UIReviewPopup;

// The start-up's screens on the play screen: the top menu and the options (`BuildPlayHud`), the review question
// (`AttachPlayControls`) and the account-save warning that registers itself when shown.
class StartupScreens final : public ScreenSetOf<StartupScreens> {
public:
    engine::Ref<TopMenuUI> topMenu;
    engine::Ref<UIOption> optionPopup;
    engine::Ref<UIReviewPopup> reviewPopup;
    engine::Ref<UIAccountSaveWarningPopup> accountSaveWarningPopup;

    void InitializeObservers() override;
    // Shuts the options and answers a review question on screen.
    void CloseAll() override;
};

}  // namespace game
