/*
 * Feeds chosen time steps to a sprite animation and an event timer, and checks two text helpers
 * that join words and size text from percentages. The animation and the timer treat a reached
 * limit differently: a frame changes once its time is exceeded, while the timer fires as soon as
 * its delay is reached.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/ui/sprite_animation.hpp"
#include "game/ui/text_controls.hpp"
#include "tests/game/ui/uifw_fixture.hpp"

using namespace game;

namespace {

class SpriteAnimationTest : public uifw_test::UiFrameworkFixture {
protected:
    SpriteAnimationTest() {
        engine::GameObject* go = Make("anim");
        // Inactive until sprites and playTime are set, so the component wakes with them in place;
        // 0.3 over three sprites gives 0.1 a frame.
        go->SetActive(false);
        image = go->AddComponent<engine::ui::Image>();
        anim = go->AddComponent<UISpriteAnimation>();
        anim->imageComponent = image;
        anim->sprites = {&frames[0], &frames[1], &frames[2]};
        anim->playTime = 0.3f;
        go->SetActive(true);
    }
    int Shown() const {
        for (int i = 0; i < 3; ++i)
            if (image->sprite() == &frames[i]) return i;
        return -1;
    }
    engine::Sprite frames[3];
    engine::ui::Image* image = nullptr;
    UISpriteAnimation* anim = nullptr;
};

TEST_F(SpriteAnimationTest, FramesAdvanceWhenTimeExceedsTheFrameAndLoopsHoldTheLast) {
    anim->delayTime = 0.25f;
    anim->PlayAnimation();
    EXPECT_EQ(Shown(), 0);
    struct Step {
        float dt;
        int shown;
    };
    // Frame time 0.1: strictly greater advances; the last frame is held for the longer delay.
    const Step steps[] = {{0.1f, 0}, {0.05f, 1}, {0.1f, 2}, {0.2f, 2}, {0.1f, 0}};
    // Time left over carries on: 0.15 shows frame 1 and leaves 0.05, so another 0.1 is enough for
    // frame 2. The next 0.2 brings 0.25, which does not exceed the hold, and the last step wraps
    // to frame 0.
    for (const Step& s : steps) {
        anim->Step(s.dt);
        EXPECT_EQ(Shown(), s.shown);
    }
}

TEST_F(SpriteAnimationTest, WithoutLoopItReportsOnceTheStepAfterTheLastFrame) {
    int done = 0;
    anim->isLoop = false;
    anim->SetOnFinished([&] { ++done; });
    anim->PlayAnimation();
    anim->Step(0.15f);
    anim->Step(0.15f);
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(done, 0);
    // The last frame gets its time too: the step that exceeds it reports the end, and with
    // isPlaying false later steps stay silent.
    anim->Step(0.01f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(anim->isPlaying);
    EXPECT_EQ(Shown(), 2);
    anim->Step(1.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(SpriteAnimationTest, NewSpritesKeepTheOldFrameTimeUntilTheNextRewind) {
    anim->PlayAnimation();
    anim->SetSprites({&frames[0], &frames[1]});
    EXPECT_FLOAT_EQ(anim->frameTime, 0.1f);
    // Rewinding divides playTime by the new count, 0.3 / 2 = 0.15.
    anim->StopAniamtion();
    EXPECT_FLOAT_EQ(anim->frameTime, 0.15f);
    EXPECT_FALSE(anim->isPlaying);
    anim->SetSprites({});
    anim->PlayAnimation();
    anim->Step(1.0f);
}

TEST(EventTimerTest, RaisesOnEveryFrameOnceTheDelayHasPassed) {
    EventTimer timer;
    int raised = 0;
    timer.onComplete = [&] { ++raised; };
    timer.delayTime = 0.0f;
    timer.Play();
    timer.Step(0.016f);
    // Raising does not stop the timer, so a further step raises again.
    timer.Step(0.016f);
    EXPECT_EQ(raised, 2);
    timer.delayTime = 1.0f;
    timer.Play();
    timer.Step(0.5f);
    EXPECT_EQ(raised, 2);
    timer.Step(0.5f);
    EXPECT_EQ(raised, 3);
}

class TextControlsTest : public uifw_test::UiFrameworkFixture {};

TEST_F(TextControlsTest, NoWrapTextJoinsWordsWithNoBreakSpaces) {
    auto* text = Make("t")->AddComponent<CustomUIText>();
    text->m_DisableWordWrap = true;
    text->SetText("보석 부족");
    // C2 A0 is the UTF-8 form of the no-break space, where a line cannot break.
    EXPECT_EQ(text->text(), "보석\xC2\xA0부족");
    text->m_DisableWordWrap = false;
    text->SetText("보석 부족");
    EXPECT_EQ(text->text(), "보석 부족");
}

TEST_F(TextControlsTest, TextScaleTakesPercentOfTheScreen) {
    engine::GameObject* go = Make("label");
    auto* text = go->AddComponent<engine::ui::Text>();
    auto* scale = go->AddComponent<UITextScale>();
    scale->uiText = text;
    scale->uiRect = go->GetComponent<engine::ui::RectTransform>();
    scale->rect = engine::Rect(10, 20, 50, 30);
    scale->Apply(1080.0f);
    EXPECT_EQ(text->fontSize, 108);
    // A tenth of 1079 is 107.9, and the font size drops the fraction.
    scale->Apply(1079.0f);
    EXPECT_EQ(text->fontSize, 107);
    EXPECT_EQ(scale->uiRect->anchorMin(), engine::Vector2(0.1f, 0.2f));
    // The far corner is position plus size: (10 + 50) / 100 and (20 + 30) / 100.
    EXPECT_EQ(scale->uiRect->anchorMax(), engine::Vector2(0.6f, 0.5f));
}

}  // namespace
