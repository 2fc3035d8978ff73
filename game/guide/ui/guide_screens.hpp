#pragma once

#include "engine/core/ref.hpp"
#include "game/ui/screen_set.hpp"

namespace game {

class UIGuideDialogue;
class UIGuideManager;
class UIGuideMessage;

// The guide's screens on the play screen, built by `AttachGuideUi`: the guide's talk, and the guide manager with
// its message box.
class GuideScreens final : public ScreenSetOf<GuideScreens> {
public:
    engine::Ref<UIGuideDialogue> guideDialogue;
    engine::Ref<UIGuideManager> guideManager;
    engine::Ref<UIGuideMessage> guideMessage;
};

}  // namespace game
