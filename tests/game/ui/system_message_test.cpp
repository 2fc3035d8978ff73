/*
 * Drives the system message queue on a fixed clock and checks what is on screen after exact
 * numbers of frames. CreateMessagePopup either shows a message at once or queues it while the
 * newest popup is still growing; when growth ends, the next queued message appears and the older
 * popup is hurried upwards. Showing a message also hands its text to the chat probe, so
 * chat->texts is the log of what was displayed and in which order. The popup settings are put on
 * the template before any message is created.
 */
#include "game/ui/system_message.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "tests/game/ui/uifw_fixture.hpp"

using namespace game;

namespace {

class SystemMessageTest : public uifw_test::UiFrameworkFixture {
protected:
    SystemMessageTest() {
        // A frame is 1/16 s, which a float holds exactly, so heights are exact as well: 200 units
        // a second is 12.5 a frame.
        world.SetFrameDelta(0.0625);
        messages = UISystemMessage::Create(root());
        // Exact binary steps: the growing phase is two frames.
        messages->systemMessagePopup->SIZE_UP_TIME = 0.125f;
        chat = Make("chat")->AddComponent<uifw_test::ChatProbe>();
        UIChatting::instance() = chat;
    }

    std::string TextOf(const SystemMessagePopup* popup) const { return popup->text->text(); }

    UISystemMessage* messages = nullptr;
    // Receives a text when its message is shown, not when it is queued, so a message still waiting
    // or dropped is absent from its list.
    uifw_test::ChatProbe* chat = nullptr;
};

TEST_F(SystemMessageTest, TheFirstMessageShowsAtOnceInWhite) {
    messages->CreateMessagePopup("저장되었습니다");
    ASSERT_EQ(messages->popups().size(), 1u);
    ASSERT_EQ(messages->activePopups().size(), 1u);
    SystemMessagePopup* popup = messages->popups()[0].get();
    EXPECT_EQ(TextOf(popup), "저장되었습니다");
    EXPECT_EQ(popup->text->color, engine::Color::white());
    EXPECT_TRUE(messages->messageQueue().empty());
    // The popup has only begun to grow, and until it is done the next message must wait.
    EXPECT_FALSE(messages->canShowNext());
    EXPECT_EQ(chat->texts, std::vector<std::string>{"저장되었습니다"});
    EXPECT_EQ(popup->transform()->parent(), messages->transform());
}

TEST_F(SystemMessageTest, IdleScreenDropsMessages) {
    // This flag is static and outlives the messages object; the fixture resets it around each
    // test.
    UICameraOff::CameraOff = true;
    messages->CreateMessagePopup("lost", UISystemMessage::kRed);
    EXPECT_TRUE(messages->popups().empty());
    EXPECT_TRUE(messages->messageQueue().empty());
    EXPECT_TRUE(chat->texts.empty());
    UICameraOff::CameraOff = false;
    messages->CreateMessagePopup("kept", UISystemMessage::kYellow);
    // Only the second text arrives: a message sent while the flag was set is discarded, not held
    // back until the flag clears.
    EXPECT_EQ(chat->texts, std::vector<std::string>{"kept"});
    EXPECT_EQ(messages->popups()[0]->text->color, UISystemMessage::kYellow);
}

TEST_F(SystemMessageTest, ThirteenAtOnceDropTheOldestWaitingAndShowTheRestInOrder) {
    for (int i = 1; i <= 13; ++i) messages->CreateMessagePopup("m" + std::to_string(i));
    // m1 shows at once and leaves twelve to wait. The queue holds eleven, so m2 to m12 fill it and
    // m13 pushes out m2, leaving m3 in front.
    EXPECT_EQ(messages->messageQueue().size(), 11u);
    EXPECT_EQ(messages->messageQueue().front().message, "m3");
    // A message takes two frames to grow. m3 appears at frame 2 and m13 at frame 22, so 26 frames
    // empty the queue.
    world.Step(2 * 13);
    std::vector<std::string> expected{"m1"};
    for (int i = 3; i <= 13; ++i) expected.push_back("m" + std::to_string(i));
    EXPECT_EQ(chat->texts, expected);
    EXPECT_TRUE(messages->messageQueue().empty());
}

TEST_F(SystemMessageTest, AMessageWaitsUntilTheGrowingPopupIsDone) {
    messages->CreateMessagePopup("first");
    // One of the two growing frames has passed, so the popup is halfway through its growth when
    // the second message arrives.
    world.Step(1);
    messages->CreateMessagePopup("second");
    EXPECT_EQ(chat->texts.size(), 1u);
    EXPECT_EQ(messages->messageQueue().size(), 1u);
    world.Step(1);
    // The second message appears within the same step that ends the first one's growth, with no
    // idle frame between. The extra parentheses keep the comma in the braces from splitting the
    // macro's arguments.
    EXPECT_EQ(chat->texts, (std::vector<std::string>{"first", "second"}));
    // The older popup is hurried along.
    EXPECT_TRUE(messages->activePopups()[0]->isFastMove);
    EXPECT_FALSE(messages->activePopups()[1]->isFastMove);
}

TEST_F(SystemMessageTest, ThePoolOfElevenIsReusedInTurn) {
    std::vector<SystemMessagePopup*> shownBy;
    for (int i = 1; i <= 23; ++i) {
        messages->CreateMessagePopup("m" + std::to_string(i));
        // The popup just shown is the last active one, so shownBy[i] is the popup that carried
        // message i + 1.
        shownBy.push_back(messages->activePopups().back().get());
        world.Step(2);
    }
    const auto& pool = messages->popups();
    ASSERT_EQ(pool.size(), 11u);
    // Messages 1 to 11 fill the pool, so index 11, the twelfth message, comes back to pool[0].
    // Index 21 reaches pool[10] and index 22 wraps to pool[0] again, which makes pool[1] next in
    // turn.
    EXPECT_EQ(shownBy[11], pool[0].get());
    EXPECT_EQ(shownBy[12], pool[1].get());
    EXPECT_EQ(shownBy[21], pool[10].get());
    EXPECT_EQ(shownBy[22], pool[0].get());
    // A reused popup starts over at the bottom, small, in the new colour, even while still rising.
    SystemMessagePopup* reused = pool[1].get();
    // Guards the checks below: if the popup already stood at the bottom, a height of zero after
    // reuse would prove nothing.
    ASSERT_GT(reused->GetPositionY(), 0.0f);
    messages->CreateMessagePopup("again", UISystemMessage::kRed);
    EXPECT_EQ(messages->activePopups().back().get(), reused);
    EXPECT_FLOAT_EQ(reused->GetPositionY(), 0.0f);
    EXPECT_FLOAT_EQ(reused->GetScale(), 0.1f);
    EXPECT_EQ(reused->text->color, UISystemMessage::kRed);
    EXPECT_EQ(TextOf(reused), "again");
}

TEST_F(SystemMessageTest, PopupGrowsRisesFadesAndReportsOnce) {
    // The alpha of 0.5 differs from the fade's starting value of 1, which shows whether the
    // caller's alpha or the fade is in force.
    messages->CreateMessagePopup("rise", engine::Color(1.0f, 1.0f, 1.0f, 0.5f));
    SystemMessagePopup* popup = messages->popups()[0].get();
    EXPECT_FLOAT_EQ(popup->GetScale(), 0.1f);
    EXPECT_FLOAT_EQ(popup->GetPositionY(), 0.0f);
    world.Step(1);
    // Scale runs linearly from 0.1 to 1.0 over the growth time, so one frame of two gives 0.1 +
    // 0.45 = 0.55. The height climbs 6.25 in that frame, half the later pace.
    EXPECT_FLOAT_EQ(popup->GetScale(), 0.1f + 0.0625f * 0.9f / 0.125f);
    EXPECT_FLOAT_EQ(popup->GetPositionY(), 6.25f);
    world.Step(1);
    // The frame that ends growing sets exactly full size and height, and nothing else.
    EXPECT_TRUE(popup->isSizeUpEnd);
    EXPECT_FLOAT_EQ(popup->GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(popup->GetPositionY(), 12.5f);
    EXPECT_TRUE(messages->canShowNext());
    world.Step(1);
    EXPECT_FLOAT_EQ(popup->GetPositionY(), 25.0f);
    // After growth the scale shrinks from 1.0 towards 0.8 over the remaining climb from 12.5 to
    // 400. At height 25 that is 0.8 + 0.2 * 362.5 / 387.5, about 0.987.
    float base = 400.0f - 12.5f;
    EXPECT_FLOAT_EQ(popup->GetScale(), 0.8f + 0.2f * (base - 25.0f) / base);
    EXPECT_FLOAT_EQ(popup->text->color.a, 0.5f);  // below the fade height the caller's alpha stays
    // 300 is 8 frames further up: halfway through the fade.
    world.Step(22);
    EXPECT_FLOAT_EQ(popup->GetPositionY(), 300.0f);
    // The alpha follows the height before this frame's move, 287.5 rather than 300, which gives
    // 0.5625. It replaces the caller's 0.5 instead of scaling it.
    EXPECT_NEAR(popup->text->color.a, 1.0f - (287.5f - 200.0f) / 200.0f, 1e-5f);
    // Nine frames lead from 300 to 412.5. The popup is still active there, past 400, and is
    // retired by the frame after.
    world.Step(9);
    EXPECT_GT(popup->GetPositionY(), 400.0f);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    world.Step(1);
    EXPECT_TRUE(popup->isDestroyed);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_TRUE(messages->activePopups().empty());
}

TEST_F(SystemMessageTest, FastMoveBurstIsNotLengthened) {
    messages->systemMessagePopup->FAST_MOVE_SPEED = 400.0f;
    messages->CreateMessagePopup("a");
    world.Step(2);
    // The first popup has finished growing, so this message shows at once and starts the burst on
    // the first.
    messages->CreateMessagePopup("b");
    SystemMessagePopup* first = messages->popups()[0].get();
    ASSERT_TRUE(first->isFastMove);
    // The burst runs at least as fast as the template's, faster where the new message needs the room.
    const float fast = first->FAST_MOVE_SPEED;
    EXPECT_GE(fast, 400.0f);
    float y0 = first->GetPositionY();
    world.Step(1);
    // Asks for the burst again when one of its two frames is spent. A restarted timer would keep
    // isFastMove set after the next step.
    first->SetFastMove();
    world.Step(1);
    EXPECT_FALSE(first->isFastMove);
    EXPECT_FLOAT_EQ(first->GetPositionY(), y0 + 2 * fast * 0.0625f);
    world.Step(1);
    // The third frame is back at the ordinary 200 units a second, 12.5 a frame.
    EXPECT_FLOAT_EQ(first->GetPositionY(), y0 + 2 * fast * 0.0625f + 200.0f * 0.0625f);
}

// Two messages one after the other, the second shown as the first ends growing: once the second has grown, its
// band lies wholly below the first one's, as long as both rise.
TEST_F(SystemMessageTest, ANewMessageNeverLiesOverTheOneBefore) {
    // Measures the popup's "backing" child, the visible strip. Corner 0 is the bottom left and
    // corner 2 the top right, so their difference is the size.
    auto band = [](const SystemMessagePopup& p) {
        const auto c = p.transform()->Find("backing")->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        return engine::Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
    };
    messages->CreateMessagePopup("미션을 수락했습니다: 슬라임 처치");
    messages->CreateMessagePopup("미션을 수락했습니다: 박쥐 처치");
    // Steps until both popups are active and the second has grown. The limit of ten frames turns a
    // message that never shows into a failed assertion instead of an endless loop.
    for (int frame = 0; frame < 10 && !(messages->activePopups().size() == 2 && messages->canShowNext()); ++frame)
        world.Step(1);
    ASSERT_EQ(messages->activePopups().size(), 2u);
    ASSERT_TRUE(messages->canShowNext()) << "the second message has grown";
    const SystemMessagePopup& first = *messages->activePopups()[0];
    const SystemMessagePopup& second = *messages->activePopups()[1];
    for (int frame = 0; frame < 20 && first.gameObject()->activeSelf(); ++frame) {
        // The older popup is higher, so its lower edge must stay at or above the newer one's upper
        // edge; touching edges pass.
        EXPECT_GE(band(first).yMin(), band(second).yMax()) << "frame " << frame;
        world.Step(1);
    }
}

}  // namespace

TEST_F(SystemMessageTest, AWindowOpeningWithItsMessageTakesTheMessageBesideItsFrame) {
    auto box = [](engine::Transform* t) {
        const auto c = t->gameObject()->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        return engine::Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
    };
    // The word of a result comes first, its window in the same step, under the messages.
    messages->CreateMessagePopup("대전에서 패배했습니다.");
    engine::GameObject* window = Make("ResultPopup");
    // Puts the window behind its siblings, so the message is drawn over it and an overlap would
    // cover the window.
    window->transform()->SetAsFirstSibling();
    engine::ui::Image* frame =
        engine::ui::Controls::CreateImage(window->transform(), "frame", engine::Color(0.2f, 0.2f, 0.3f, 1));
    engine::ui::Controls::Place(frame->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {500, 400});
    SystemMessagePopup* popup = messages->activePopups().back().get();
    for (int frameStep = 0; frameStep < 8; ++frameStep) {
        world.Step();
        // Brings the layout up to date after the step, so the corners read below belong to this
        // frame.
        ui->ForceUpdateCanvases();
        if (!popup->gameObject()->activeSelf()) break;
        const engine::Rect shown = box(popup->transform()->Find("backing"));
        // Inside the loop this name means the frame's rectangle and hides the GameObject declared
        // above.
        const engine::Rect window = box(frame->transform());
        // Only the vertical spans are compared: the message must lie wholly above or wholly below
        // the frame, from the first frame on, while it is still growing.
        EXPECT_TRUE(shown.yMin() >= window.yMax() || shown.yMax() <= window.yMin())
            << "frame " << frameStep << ": the message spans " << shown.yMin() << " to " << shown.yMax()
            << ", the window " << window.yMin() << " to " << window.yMax();
    }
}
