/*
 * Provides the UI test fixture that isolates tests from the game's global state, along with probes
 * that record calls instead of acting on them. A probe takes effect once a test puts it in place
 * of the real object, as with UIChatting::instance().
 */
#pragma once

#include <string>
#include <vector>

#include "game/camera/ui/ui_camera_off.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/chat/ui/ui_detail_chatting.hpp"
#include "game/core/resource_cache.hpp"
#include "game/core/sound/sound_controller.hpp"
#include "game/data/game_util.hpp"
#include "game/social/ui/ui_event_popup.hpp"
#include "game/startup/ui/ui_server_info.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/system_message.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace uifw_test {

// Records the texts that the system messages hand to the chat strip.
class ChatProbe : public game::UIChatting {
public:
    std::vector<std::string> texts;
    void SetUISystemMessage(const std::string& text) override { texts.push_back(text); }
};

class SoundProbe : public game::SoundController {
public:
    int buttonSounds = 0;
    void PlayButtonSound() override { ++buttonSounds; }
};

// The UI fixture with the game's singletons reset before and after.
class UiFrameworkFixture : public ui_test::UiFixture {
protected:
    UiFrameworkFixture() { ResetGameSingletons(); }
    // Runs after a derived test's own destructor but before the base fixture's, so the singletons
    // are dropped while the base fixture still exists.
    ~UiFrameworkFixture() override { ResetGameSingletons(); }

    static void ResetGameSingletons() {
        game::GameUIManager::ResetForTests();
        game::UISystemMessage::ResetForTests();
        game::UICameraOff::ResetForTests();
        // instance() hands out the stored pointer itself. Clearing it forgets the object without
        // deleting it, so no pointer to a finished test's object is left behind.
        game::UIChatting::instance() = nullptr;
        game::UIServerInfo::instance() = nullptr;
        game::UIEventPopup::instance() = nullptr;
        game::ResourceCache::ResetForTests();
        game::GameUtil::ResetForTests();
    }
};

}  // namespace uifw_test
