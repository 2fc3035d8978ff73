/*
 * Enters the play screen through the fixture's own flow, then checks the layout in two ways. First
 * it collects boxes for the chat strip, the left window's buttons and the remaining controls, and
 * expects no overlap between those three groups. Then it taps the party tab and the strip and
 * looks for the panel each one opens, since a free box alone does not prove that a tap arrives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/chat/ui/ui_chatting_simple.hpp"
#include "game/chat/ui/ui_detail_chatting.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/party/ui_party_popup.hpp"
#include "game/startup/ui/play_screen.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/play_hud.hpp"
#include "game/ui/ui_left_window.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/startup/play_screen_fixture.hpp"
#include "tests/game/startup/screen_box.hpp"

namespace {

using namespace game;

using startup_test::Box;
using startup_test::BoxOf;
using startup_test::Overlap;

// The game's own play screen, entered as a new player enters it.
class PlayScreenLayout : public startup_test::PlayScreenFlowTest {};

TEST_F(PlayScreenLayout, TheChatStripAndTheLeftWindowLieClearOfTheControlsAndTakeTheirOwnTaps) {
    StartService();
    ASSERT_TRUE(EnterPlay("Layout1"));
    ASSERT_TRUE(StepUntil([] { return GameUIManager::Instance() && UIChatting::instance(); }));
    world->Step(2);
    UIChatting* chat = UIChatting::instance().get();
    UIChatting_Simple* strip = chat->simpleChatting.get();
    ASSERT_TRUE(strip);
    GameUIManager* ui = GameUIManager::Instance();
    engine::Transform* uiRoot = ui->UIRootTransform()->transform();
    ASSERT_TRUE(HudScreens::Of(*ui).leftWindow);
    engine::Transform* left = HudScreens::Of(*ui).leftWindow->transform();
    ASSERT_TRUE(HudScreens::Of(*ui).leftWindow->btn_tabs[3]);
    engine::Transform* party = HudScreens::Of(*ui).leftWindow->btn_tabs[3]->transform();

    // The strip with its health bar and system-message area above it.
    Box stripBox = BoxOf(strip->gameObject());
    // Only the upper edge is taken from the message area, so the box grows upwards while its sides
    // and lower edge stay those of the strip.
    stripBox.y1 = std::max(stripBox.y1, BoxOf(strip->obj_systemMessage.get()).y1);
    // The left window's tab buttons and the tracker's rows.
    std::vector<Box> leftBoxes;
    for (auto* b : left->gameObject()->GetComponentsInChildren<engine::ui::Button>(false))
        leftBoxes.push_back(BoxOf(b->gameObject()));
    // Without a minimum count the overlap loops below would pass on an empty list and prove
    // nothing.
    ASSERT_GE(leftBoxes.size(), 2u) << "the mission and party tabs";

    // Every other shown button, and the joystick's pad.
    std::vector<Box> controls;
    for (auto* b : uiRoot->gameObject()->GetComponentsInChildren<engine::ui::Button>(false)) {
        engine::Transform* t = b->transform();
        // Buttons inside the strip or the left window belong to the other two groups; kept here,
        // they would be reported as overlapping themselves.
        if (t->IsChildOf(strip->transform()) || t->IsChildOf(left)) continue;
        controls.push_back(BoxOf(b->gameObject()));
    }
    // The pad is no button, so it is found by its object name; renaming that object would silently
    // drop it from the check, because the count below does not single it out.
    for (auto* image : uiRoot->gameObject()->GetComponentsInChildren<engine::ui::Image>(false))
        if (image->gameObject()->name == "bgImg") controls.push_back(BoxOf(image->gameObject()));
    ASSERT_GT(controls.size(), 10u) << "the play screen's skill buttons, controls and tabs";
    for (const Box& l : leftBoxes) EXPECT_FALSE(Overlap(stripBox, l)) << l.name << " lies over the chat strip";
    for (const Box& c : controls) {
        EXPECT_FALSE(Overlap(stripBox, c)) << c.name << " lies over the chat strip";
        for (const Box& l : leftBoxes) EXPECT_FALSE(Overlap(l, c)) << c.name << " lies over " << l.name;
    }

    ASSERT_TRUE(Tap(party->gameObject()));
    ASSERT_TRUE(PanelScreens::Of(*ui).partyPopup);
    EXPECT_TRUE(PanelScreens::Of(*ui).partyPopup->isShow) << "the tap reached the party tab";
    // The popup is closed and a frame is run first, so the second tap is not made with the party
    // popup still open.
    PanelScreens::Of(*ui).partyPopup->Close();
    world->Step(1);
    ASSERT_TRUE(Tap(strip->gameObject()));
    ASSERT_TRUE(chat->detailChatting);
    EXPECT_TRUE(Shown(chat->detailChatting->panel)) << "the tap reached the strip";
}

}  // namespace
