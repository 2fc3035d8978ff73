/*
 * Checks the timing, callbacks and scale of the popup animation, the repeat-on-hold button, the
 * press feedback of buttons and the alpha fade. The popup and press fixtures count callbacks in
 * their own members. Time comes either from direct steps of a chosen length, which give exact
 * results, or from frames of the world, where a test may accept a range.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/ui/button_click_event.hpp"
#include "game/ui/popup_open.hpp"
#include "game/ui/press_button.hpp"
#include "game/ui/tween/tween_alpha.hpp"
#include "tests/game/ui/tween_probe.hpp"
#include "tests/game/ui/uifw_fixture.hpp"

using namespace game;
using engine::Vector3;

namespace {

class PopupOpenTest : public uifw_test::UiFrameworkFixture {
protected:
    PopupOpenTest() {
        popup = Make("popup")->AddComponent<UIPopupOpen>();
        // Left enabled, a popup runs a closing by itself, which would mix with the run under test.
        popup->SetEnabled(false);
        popup->onOpenFinished = [this] { ++opened; };
        popup->onCloseFinished = [this] { ++closed; };
    }
    Vector3 Scale() const { return popup->transform()->localScale(); }

    UIPopupOpen* popup = nullptr;
    uifw_test::TweenDriver driver;
    int opened = 0;
    int closed = 0;
};

TEST_F(PopupOpenTest, OpeningAndClosingRunsThroughTheirStates) {
    struct Case {
        const char* name;
        bool open;
        float at;  // seconds into the run
        Vector3 scale;
        bool playing;
        int opened;
        int closed;
    };
    const Case cases[] = {
        {"an opening starts from nothing", true, 0.0f, {0, 0, 0}, true, 0, 0},
        {"it overshoots at 80 %", true, 0.8f, {1.05f, 1.05f, 0}, true, 0, 0},
        {"it settles at full size and reports", true, 1.1f, {1, 1, 0}, false, 1, 0},
        {"a closing starts from full size", false, 0.0f, {1, 1, 0}, true, 0, 0},
        {"halfway down", false, 0.5f, {0.5f, 0.5f, 0}, true, 0, 0},
        {"a closing ends at nothing and reports", false, 1.1f, {0, 0, 0}, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened = closed = 0;
        driver.time = 0.0f;
        // A scale that no case expects, so the Play call itself has to write the starting scale; z
        // goes from 1 to 0 as well.
        popup->transform()->SetLocalScale({0.3f, 0.3f, 1.0f});
        if (c.open)
            popup->PlayOpenAnimation();
        else
            popup->PlayCloseAnimation();
        if (c.at > 0.0f) driver.Step(*popup, c.at);
        EXPECT_NEAR(Scale().x, c.scale.x, 1e-3f);
        EXPECT_NEAR(Scale().y, c.scale.y, 1e-3f);
        EXPECT_FLOAT_EQ(Scale().z, c.scale.z);
        EXPECT_EQ(popup->IsPlaying(), c.playing);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(closed, c.closed);
        popup->Stop();
    }
}

TEST_F(PopupOpenTest, ZeroDurationJumpsToTheEndAndReportsAtOnce) {
    // No driver step follows: the Play call itself reaches the end scale and calls onOpenFinished.
    popup->duration = 0.0f;
    popup->PlayOpenAnimation();
    EXPECT_EQ(Scale(), Vector3(1, 1, 0));
    EXPECT_FALSE(popup->IsPlaying());
    EXPECT_EQ(opened, 1);
}

TEST_F(PopupOpenTest, AnEnabledPopupNeverToldToPlayRunsAClosing) {
    auto* fresh = Make("fresh")->AddComponent<UIPopupOpen>();
    fresh->duration = 0.1f;
    // Nothing calls Play here; being enabled starts the run, and its end at zero scale shows that
    // it was a closing.
    world.Step(20);
    EXPECT_FALSE(fresh->IsPlaying());
    EXPECT_EQ(fresh->transform()->localScale(), Vector3(0, 0, 0));
}

TEST_F(PopupOpenTest, RestartingDuringARunBeginsTheNewMotion) {
    popup->PlayOpenAnimation();
    driver.Step(*popup, 0.5f);
    popup->PlayCloseAnimation();
    // The closing starts from its own full size, not from the size the opening had reached, and
    // the factor begins again at 0.
    EXPECT_EQ(Scale(), Vector3(1, 1, 0));
    EXPECT_NEAR(popup->tweenFactor(), 0.0f, 1e-6f);
}

class PressButtonTest : public uifw_test::UiFrameworkFixture {
protected:
    PressButtonTest() {
        button = engine::ui::Controls::CreateButton(root(), "plus", "+");
        press = button->gameObject()->AddComponent<UIPressButton>();
    }
    // Limit 0 gives an action that refuses from its first call; returning false is how an action
    // tells the button to end the hold.
    void Init(int limit) {
        // limit is captured by value because the button keeps the action after Init has returned.
        press->Initialize([this, limit] {
            if (count >= limit) return false;
            ++count;
            return true;
        });
        press->SetButtonSoundEvent([this] { ++sounds; });
        press->SetButtonUpEvent([this] { ++ups; });
    }
    engine::ui::Button* button = nullptr;
    UIPressButton* press = nullptr;
    int count = 0;
    int sounds = 0;
    int ups = 0;
};

TEST_F(PressButtonTest, HoldingRepeatsEveryTenthOfASecond) {
    struct Case {
        const char* name;
        double frame;
        int frames;
        int repeats;
    };
    // The first repeat does not wait out the tenth of a second. Four frames of 0.25 give four
    // repeats, since a frame repeats at most once. With 0.06 frames the repeats fall on frames 1,
    // 2 and 4, because time beyond each tenth counts towards the next.
    const Case cases[] = {
        {"first repeat on the next step", 1.0 / 60.0, 1, 1},
        {"one second at 60 fps", 1.0 / 60.0, 60, 10},
        {"slow frames repeat once each", 0.25, 4, 4},
        {"the remainder carries over", 0.06, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        count = sounds = ups = 0;
        Init(1000);
        engine::ui::PointerEventData data;
        press->OnPointerDown(data);
        for (int i = 0; i < c.frames; ++i) press->Step(static_cast<float>(c.frame));
        press->OnPointerUp(data);
        EXPECT_EQ(count, c.repeats);
        EXPECT_EQ(sounds, c.repeats);
        EXPECT_EQ(ups, 1);
        press->Step(1.0f);
        EXPECT_EQ(count, c.repeats);
    }
}

TEST_F(PressButtonTest, ATapWhosePressAndReleaseComeInOneFrameActsOnce) {
    Init(1000);
    engine::Vector2 at = CentreOf(button->gameObject());
    // As the window delivers a quick click: both before the frame's step.
    events().Click(at);
    // The count is 1 before the world has stepped, so the release carried out the action that no
    // step had reached.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(ups, 1);
    world.StepSeconds(0.5);
    EXPECT_EQ(count, 1);
    // A tap the action refuses ends as a refused hold does: one call, one up event.
    count = sounds = ups = 0;
    Init(0);
    events().Click(at);
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(press->isPressed);
}

TEST_F(PressButtonTest, HoldingThroughTheEventSystemSteppedByFrames) {
    Init(1000);
    engine::Vector2 at = CentreOf(button->gameObject());
    events().PointerDown(at);
    world.StepSeconds(0.5);
    events().PointerUp(at);
    // Half a second holds about five repeats; the range allows one either way for where the frames
    // fall.
    EXPECT_GE(count, 4);
    EXPECT_LE(count, 6);
    EXPECT_EQ(ups, 1);
}

TEST_F(PressButtonTest, AnActionThatCannotActEndsTheHoldOnce) {
    Init(0);
    engine::ui::PointerEventData data;
    press->OnPointerDown(data);
    press->OnBeginDrag(data);
    // A step of zero length is enough, since the first repeat is due at once. The refusal clears
    // the press and the drag together, so the later release and end of drag raise no second up
    // event.
    press->Step(0.0f);
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(press->isPressed);
    EXPECT_FALSE(press->isDragging);
    press->Step(0.5f);
    press->OnPointerUp(data);
    press->OnEndDrag(data);
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(ups, 1);
}

TEST_F(PressButtonTest, ADragKeepsRepeatingUntilItEndsAndTheUpEventComesLast) {
    Init(1000);
    engine::ui::PointerEventData data;
    press->OnPointerDown(data);
    press->OnBeginDrag(data);
    // While a drag is on, the release does not end the hold; OnEndDrag does, and raises the up
    // event.
    press->OnPointerUp(data);
    EXPECT_EQ(ups, 0);
    press->Step(0.1f);
    press->Step(0.1f);
    EXPECT_EQ(count, 2);
    press->OnEndDrag(data);
    EXPECT_EQ(ups, 1);
}

TEST_F(PressButtonTest, WithoutInitializeHoldsAreIgnored) {
    engine::ui::PointerEventData data;
    int calls = 0;
    // The action is assigned directly and is still not called: setting it does not replace
    // Initialize.
    press->pressAction = [&] { return ++calls > 0; };
    press->OnPointerDown(data);
    press->Step(1.0f);
    EXPECT_EQ(calls, 0);
}

class ButtonFeelTest : public uifw_test::UiFrameworkFixture {};

TEST_F(ButtonFeelTest, PressGrowsReleaseRestoresAndSwitchedOffButtonsDoNotGrow) {
    engine::ui::Button* button = engine::ui::Controls::CreateButton(root(), "btn", "OK");
    auto* feel = button->gameObject()->AddComponent<ButtonClickEvent>();
    feel->button = button;
    engine::Vector2 at = CentreOf(button->gameObject());
    events().PointerDown(at);
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 1.1f);
    events().PointerUp(at);
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 1.0f);
    feel->SetButtonComponentInteractable(false);
    events().PointerDown(at);
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 1.0f);
    events().PointerUp(at);
}

TEST_F(ButtonFeelTest, AnOffCentrePivotIsRecentredInPlace) {
    engine::GameObject* go = Make("btn");
    // Moving the pivot from (0, 1) to the centre shifts it by half of 200 to the right and half of
    // 80 down, so the position goes from (10, 20) to (110, -20) and the rectangle stays put.
    auto* rect = engine::ui::Controls::Place(go, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 1.0f}, {200, 80}, {10, 20});
    go->AddComponent<ButtonClickEvent>();
    EXPECT_EQ(rect->pivot(), engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(110, -20));
}

TEST_F(ButtonFeelTest, TheGreyCoverIsMadeOnceAndKept) {
    engine::ui::Button* button = engine::ui::Controls::CreateButton(root(), "btn", "OK");
    auto* feel = button->gameObject()->AddComponent<ButtonClickEvent>();
    feel->button = button;
    size_t children = button->transform()->childCount();
    feel->SetButtonComponentInteractable(false);
    ASSERT_TRUE(feel->obj_disable);
    engine::GameObject* cover = feel->obj_disable.get();
    EXPECT_TRUE(cover->activeSelf());
    EXPECT_EQ(cover->transform()->GetSiblingIndex(), 0);
    feel->SetButtonComponentInteractable(false);
    // Switching on hides the cover instead of destroying it, so the pointer held above stays valid
    // and the next switch-off shows the same object.
    feel->SetButtonComponentInteractable(true);
    EXPECT_FALSE(cover->activeSelf());
    feel->SetButtonComponentInteractable(false);
    EXPECT_EQ(feel->obj_disable.get(), cover);
    EXPECT_EQ(button->transform()->childCount(), children + 1);
}

class TweenAlphaTest : public uifw_test::UiFrameworkFixture {};

TEST_F(TweenAlphaTest, FadesEveryGraphicOfItsObject) {
    engine::ui::Image* image = engine::ui::Controls::CreateImage(root(), "img", engine::Color(1, 0, 0, 1));
    auto* fade = image->gameObject()->AddComponent<TweenAlpha>();
    fade->SetEnabled(false);
    fade->from = 1.0f;
    fade->to = 0.0f;
    fade->Sample(0.25f, false);
    EXPECT_FLOAT_EQ(image->color.a, 0.75f);
    EXPECT_FLOAT_EQ(image->color.r, 1.0f);
    EXPECT_FLOAT_EQ(fade->value(), 0.75f);
    // A curve past the range is clamped again when interpolating.
    fade->animationCurve = engine::AnimationCurve::Linear(0, 0, 1, 2);
    // The curve gives 2 at the end; 1 + (0 - 1) * 2 would be -1, and the alpha stops at 0.
    fade->Sample(1.0f, true);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
}

TEST_F(TweenAlphaTest, AnObjectWithoutTargetsReadsZero) {
    auto* fade = Make("empty")->AddComponent<TweenAlpha>();
    fade->SetEnabled(false);
    EXPECT_FLOAT_EQ(fade->value(), 0.0f);
    // With no graphic to write to, the value is dropped and reads 0 again.
    fade->SetValue(0.5f);
    EXPECT_FLOAT_EQ(fade->value(), 0.0f);
}

TEST_F(TweenAlphaTest, EnableIgnoringDelayRestartsForwardAtOnce) {
    engine::ui::Image* image = engine::ui::Controls::CreateImage(root(), "img", engine::Color(1, 1, 1, 1));
    auto* fade = image->gameObject()->AddComponent<TweenAlpha>();
    fade->SetEnabled(false);
    fade->from = 0.0f;
    fade->to = 1.0f;
    fade->delay = 5.0f;
    fade->isEnableIgnoreDelay = true;
    fade->SetTweenFactor(0.8f);
    // With isEnableIgnoreDelay set, this call restarts the tween: it runs forward from 0 although
    // reverse was asked for at 0.8, and the delay of 5 seconds is skipped.
    fade->PlayReverse();
    EXPECT_EQ(fade->direction(), 1);
    EXPECT_FLOAT_EQ(fade->tweenFactor(), 0.0f);
    world.StepSeconds(0.5);
    EXPECT_GT(image->color.a, 0.3f);
}

}  // namespace
