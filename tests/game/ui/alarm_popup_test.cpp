/*
 * Checks the alarm popup's texts, its confirm and cancel buttons, and how the closable flag limits
 * what may shut it. Each test gets its own popup under the fixture's root, opens it with a
 * callback or null, then presses a button, calls the handler directly or goes through the UI
 * manager. The popup holds one callback at a time, which a later Open replaces.
 */
#include "game/ui/alarm_popup.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/ui/button_click_event.hpp"
#include "game/ui/hud_screens.hpp"
#include "tests/game/ui/uifw_fixture.hpp"

using namespace game;

namespace {

class AlarmPopupTest : public uifw_test::UiFrameworkFixture {
protected:
    AlarmPopupTest() { popup = UIAlarmPopup::Create(root()); }

    // The popup is a parameter because one test works with the original and a copy side by side.
    engine::GameObject* Confirm(UIAlarmPopup* p) const { return p->btn_confirm->gameObject(); }
    engine::GameObject* Cancel(UIAlarmPopup* p) const { return p->btn_cancel->gameObject(); }

    UIAlarmPopup* popup = nullptr;
    std::vector<std::string> calls;
};

TEST_F(AlarmPopupTest, StartsClosedAndOpensWithTextsAndTheDefaultTitle) {
    EXPECT_FALSE(popup->IsOpen());
    popup->Open("스탯을 초기화할까요?", true, nullptr);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->txt_desc->text(), "스탯을 초기화할까요?");
    EXPECT_EQ(popup->txt_title->text(), GameUtil::GetLocalizedText("UIConst_Common_3"));
    // The overload with two strings takes the title first, and works on a popup that is already
    // open.
    popup->Open("제목", "내용", true, nullptr);
    EXPECT_EQ(popup->txt_title->text(), "제목");
}

// The flag governs cancelling and closing through the manager, while confirming ignores it. With
// closable false, cancel leaves called at 0 and the popup open, but confirm gives 1 and closes it.
TEST_F(AlarmPopupTest, ButtonsAndCloseAllFollowTheClosableFlag) {
    struct Case {
        const char* name;
        bool closable;
        bool confirm;  // press confirm, else cancel
        bool viaManager;
        bool calledBack;
        bool openAfter;
    };
    const Case cases[] = {
        {"confirm runs the callback and closes", true, true, false, true, false},
        {"cancel closes without the callback", true, false, false, false, false},
        {"closing all closes a closable popup", true, false, true, false, false},
        {"cancel does nothing when not closable", false, false, false, false, true},
        {"closing all leaves a popup that is not closable", false, false, true, false, true},
        {"confirm closes a popup that is not closable", false, true, false, true, false},
    };
    GameUIManager* manager = Make("GameUIManager")->AddComponent<GameUIManager>();
    // CloseAllUI finds the popup through this manager's screen set, so it must be registered
    // there.
    HudScreens::Of(*manager).alarmPopup = popup;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int called = 0;
        popup->Open("desc", c.closable, [&] { ++called; });
        EXPECT_EQ(popup->btn_cancel->button->interactable(), c.closable);
        if (c.viaManager)
            manager->CloseAllUI();
        else
            Click(c.confirm ? Confirm(popup) : Cancel(popup));
        EXPECT_EQ(called, c.calledBack ? 1 : 0);
        EXPECT_EQ(popup->IsOpen(), c.openAfter);
        // A direct Close ignores the flag, so the cases that leave the popup open do not carry
        // over into the next one.
        popup->Close();
    }
}

TEST_F(AlarmPopupTest, ConfirmWithoutCallbackOnlyCloses) {
    popup->Open("사망했습니다", false, nullptr);
    Click(Confirm(popup));
    EXPECT_FALSE(popup->IsOpen());
}

// Confirming calls the callback first and closes afterwards. A callback that reopens the same
// popup therefore has its new window shut at once: "second" is opened inside the callback, closed
// by the first confirm, and its own callback does not run.
TEST_F(AlarmPopupTest, TheCallbackRunsBeforeTheClose) {
    bool openDuringCallback = false;
    popup->Open("first", true, [&] {
        openDuringCallback = popup->IsOpen();
        popup->Open("second", true, [&] { calls.push_back("second"); });
    });
    popup->OnClickConfirm();
    EXPECT_TRUE(openDuringCallback);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_TRUE(calls.empty());
}

TEST_F(AlarmPopupTest, OpeningTwiceRunsOnlyTheSecondCallback) {
    popup->Open("a", true, [&] { calls.push_back("a"); });
    popup->Open("b", true, [&] { calls.push_back("b"); });
    popup->OnClickConfirm();
    EXPECT_EQ(calls, std::vector<std::string>{"b"});
}

TEST_F(AlarmPopupTest, ACopyOfThePopupKeepsItsButtonBindings) {
    engine::GameObject* copyRoot = engine::Instantiate(popup->gameObject(), root());
    auto* copy = copyRoot->GetComponent<UIAlarmPopup>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, popup);
    EXPECT_EQ(copy->btn_confirm->onClick.GetPersistentEventCount(), 1);
    // Both are opened so that a click bound to the wrong instance would show, by closing the
    // original and leaving the copy.
    popup->Open("original", true, nullptr);
    copy->Open("copy", true, nullptr);
    // The copy's confirm closes the copy, not the original.
    Click(Confirm(copy));
    EXPECT_FALSE(copy->IsOpen());
    EXPECT_TRUE(popup->IsOpen());
}

}  // namespace
