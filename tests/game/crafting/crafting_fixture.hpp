#pragma once

#include <algorithm>
#include <string>

#include "engine/app/player_prefs.hpp"
#include "engine/ui/text.hpp"
#include "game/crafting/ui/crafting_ui.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/ui/system_message.hpp"
#include "tests/game/panel/panel_fixture.hpp"

namespace crafting_test {

// The character panel and the crafting popups built as the game builds them, with the system messages shown.
class CraftingTest : public panel_test::PanelTest {
protected:
    CraftingTest() {
        game::UIOption::ResetForTests();
        game::UISystemMessage::Create(uiRoot);
        game::AttachCraftingUi(*manager, uiRoot);
    }
    ~CraftingTest() override {
        // Choices stored by a test must not reach the next one.
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::Save();
        game::UIOption::ResetForTests();
    }

    static std::string Text(const engine::Ref<engine::ui::Text>& text) { return text ? text->text() : std::string(); }
    static std::string Term(const char* term) { return game::GameUtil::GetLocalizedText(term); }
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
    // Whether the term's text was shown; messages follow one another on screen, so the queue is let run first.
    bool Said(const char* term) {
        world.StepSeconds(10);
        const std::string text = Term(term);
        const auto& all = Messages();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    // Holds a press button down for `ticks` repeats of 0.1 s, then lets go.
    // Holds the button for that many repeats; none is no press at all (a press and release is a tap, one repeat).
    void Hold(engine::GameObject* button, int ticks) {
        if (ticks <= 0) return;
        events().PointerDown(CentreOf(button));
        world.SetFrameDelta(0.1);
        world.Step(ticks);
        events().PointerUp(CentreOf(button));
    }
};

}  // namespace crafting_test
