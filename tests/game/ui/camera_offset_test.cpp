/*
 * Checks that the camera is shifted down while the bottom panel or the detailed chat covers the
 * screen. The fixture wires a main camera, a UI manager, a bottom panel and a chat with a bare
 * object as its panel. Tests set the panels' state directly and then call RefreshCameraOffset,
 * which reads both and writes the result to the camera.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/headless_render_backend.hpp"
#include "engine/render/render_system.hpp"
#include "game/camera/camera_mmo2d.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/chat/ui/ui_detail_chatting.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "tests/game/ui/uifw_fixture.hpp"

using namespace game;
using engine::Vector2;

namespace {

class CameraOffsetTest : public uifw_test::UiFrameworkFixture {
protected:
    CameraOffsetTest() {
        // The camera is reached through a static instance, so it is cleared before and after each
        // test.
        CameraMMO2D::ResetForTests();
        system.AttachScene(world.scene());
        engine::GameObject* cam = world.Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<engine::Camera>();
        follow = cam->AddComponent<CameraMMO2D>();

        manager = world.Create("GameUIManager")->AddComponent<GameUIManager>();
        PanelScreens::Of(*manager).bottom = world.Create("bottom")->AddComponent<UIBottom>();
        chat = world.Create("chat")->AddComponent<UIChatting>();
        UIChatting::instance() = chat;
        chat->detailChatting = world.Create("detail")->AddComponent<UIDetailChatting>();
        chatPanel = world.Create("panel");
        chatPanel->SetActive(false);
        chat->detailChatting->panel = chatPanel;
    }
    ~CameraOffsetTest() override { CameraMMO2D::ResetForTests(); }

    void Set(bool bottomShown, bool chatOpen) {
        // Writing the field skips the panel's own show and hide code, which leaves the refresh
        // under the test's control.
        PanelScreens::Of(*manager).bottom->isShow = bottomShown;
        chatPanel->SetActive(chatOpen);
    }

    // The backend is declared before the system that is constructed from it, and so also outlives
    // it.
    engine::HeadlessRenderBackend backend;
    engine::RenderSystem system{backend};
    CameraMMO2D* follow = nullptr;
    GameUIManager* manager = nullptr;
    UIChatting* chat = nullptr;
    engine::GameObject* chatPanel = nullptr;
};

// The shift does not add up: both panels together still give -8, not -16. The last case also shows
// the return to zero from a shifted camera.
TEST_F(CameraOffsetTest, EitherCoveringPanelMovesTheCameraDown) {
    struct Case {
        bool bottom;
        bool chat;
        Vector2 offset;
    };
    const Case cases[] = {
        {true, false, {0, -8}},
        {false, true, {0, -8}},
        {true, true, {0, -8}},
        {false, false, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bottom) + std::to_string(c.chat));
        Set(c.bottom, c.chat);
        manager->RefreshCameraOffset();
        EXPECT_EQ(follow->cameraOffset, c.offset);
    }
}

TEST_F(CameraOffsetTest, ClosingOnePanelKeepsTheOffsetWhileTheOtherStaysOpen) {
    Set(true, true);
    manager->RefreshCameraOffset();
    // The offset depends on the state of both panels at the refresh, not on which one changed
    // last.
    Set(false, true);
    manager->RefreshCameraOffset();
    EXPECT_EQ(follow->cameraOffset, Vector2(0, -8));
    Set(true, false);
    manager->RefreshCameraOffset();
    EXPECT_EQ(follow->cameraOffset, Vector2(0, -8));
    Set(false, false);
    manager->RefreshCameraOffset();
    EXPECT_EQ(follow->cameraOffset, Vector2(0, 0));
}

TEST_F(CameraOffsetTest, TheOffsetChangesOnlyWhenAskedAndAChatPanelUnderAHiddenParentIsClosed) {
    Set(true, false);
    // A frame passes with the bottom panel shown, yet the offset stays at zero until a refresh is
    // requested.
    world.Step();
    EXPECT_EQ(follow->cameraOffset, Vector2(0, 0));
    manager->RefreshCameraOffset();
    Set(false, false);
    world.Step();
    EXPECT_EQ(follow->cameraOffset, Vector2(0, -8));

    engine::GameObject* hidden = world.Create("hidden");
    hidden->SetActive(false);
    // The panel is active itself but its parent is not, so it is not visible and must not count.
    // The bottom panel is hidden too, which is why the refresh returns -8 to 0.
    chatPanel->transform()->SetParent(hidden->transform());
    chatPanel->SetActive(true);
    manager->RefreshCameraOffset();
    EXPECT_EQ(follow->cameraOffset, Vector2(0, 0));
}

TEST_F(CameraOffsetTest, WithoutAChatManagerOrACameraNothingBreaks) {
    // The chat panel is active below, but without the chat manager there is no way to it and it
    // counts as closed.
    UIChatting::instance() = nullptr;
    Set(false, true);
    manager->RefreshCameraOffset();
    EXPECT_EQ(follow->cameraOffset, Vector2(0, 0));
    engine::Object::Destroy(follow->gameObject());
    // Destroy takes effect with the frame, so the step is needed before the refresh can run
    // without a camera.
    world.Step();
    Set(true, false);
    manager->RefreshCameraOffset();
    EXPECT_EQ(CameraMMO2D::Instance(), nullptr);
}

}  // namespace
