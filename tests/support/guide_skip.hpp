#pragma once

// A new character meets the guide over a locked screen. A player who knows the game taps the skip button of each
// guide dialogue until no guide runs; the tests and benchmarks that only need play do the same.

#include "engine/core/game_object.hpp"
#include "game/data/npc_info.hpp"
#include "game/guide/ui/guide_screens.hpp"
#include "game/guide/ui/ui_guide_dialogue.hpp"
#include "game/guide/ui/ui_guide_manager.hpp"

namespace test_support {

// A guide is running, or the first check for one has not been made yet.
inline bool GuideRunning() {
    return game::GuideScreens::Get().guideManager && (game::GuideScreens::Get().guideManager->isGuideActive ||
                                                      !game::GuideScreens::Get().guideManager->isFirstCheckDone);
}

// The skip button of the open guide dialogue, while it shows.
inline engine::GameObject* GuideSkipButton() {
    if (!game::GuideScreens::Get().guideDialogue || !game::GuideScreens::Get().guideDialogue->IsOpen() ||
        !game::GuideScreens::Get().guideDialogue->obj_skip)
        return nullptr;
    return game::GuideScreens::Get().guideDialogue->obj_skip->activeInHierarchy()
               ? game::GuideScreens::Get().guideDialogue->obj_skip.get()
               : nullptr;
}

// A running guide that shows nothing waits on play itself (a slime caught, a level reached): there is nothing to
// skip.
inline bool SilentGuideRunning() {
    const game::UIGuideManager* guide = game::GuideScreens::Get().guideManager.get();
    return guide && guide->isGuideActive &&
           (guide->uiControllerType == static_cast<int32_t>(game::GuideType::GetSlime) ||
            guide->uiControllerType == static_cast<int32_t>(game::GuideType::Level_120));
}

// `until(done, seconds)` plays until done() holds (false when the time runs out), `tap(button)` taps a button as a
// player does (false when the tap reaches nothing), `settle()` plays on
// a little after each tap. Stops at a guide that waits on play; false when a guide could not be skipped.
template <typename Until, typename Tap, typename Settle>
bool SkipGuides(Until until, Tap tap, Settle settle) {
    for (int guides = 0; guides < 8; ++guides) {
        if (!until([] { return GuideSkipButton() || !GuideRunning() || SilentGuideRunning(); }, 5.0)) return false;
        if (!GuideRunning() || SilentGuideRunning()) return true;
        if (!tap(GuideSkipButton())) return false;
        settle();
    }
    return !GuideRunning() || SilentGuideRunning();
}

}  // namespace test_support
