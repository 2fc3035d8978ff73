/*
 * Checks how tab records switch their objects when SetSelected is called. Selecting turns the "on"
 * object active and the "off" object inactive, and deselecting reverses that; a panel follows the
 * selection, whereas an alarm badge is only ever cleared by it. The records share the same on and
 * off objects here, so each call overwrites the state left by the one before.
 */
#include "game/ui/tab_info.hpp"

#include <gtest/gtest.h>

#include "tests/support/headless_world.hpp"

namespace {

TEST(TabRecords, SelectionShowsAndHidesTheirObjects) {
    tamer_test::HeadlessWorld world;
    auto make = [&](const char* name, engine::Transform* parent = nullptr) { return world.Create(name, parent); };
    engine::GameObject* on = make("on");
    engine::GameObject* off = make("off");
    engine::GameObject* panel = make("panel");
    game::TabInfo_panel tab{engine::Ref<engine::GameObject>(on), engine::Ref<engine::GameObject>(off),
                            engine::Ref<engine::GameObject>(panel)};
    tab.SetSelected(true);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    tab.SetSelected(false);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    EXPECT_FALSE(panel->activeSelf());

    engine::GameObject* badge = make("badge");
    game::TabInfo_newAlarm alarm{engine::Ref<engine::GameObject>(on), engine::Ref<engine::GameObject>(off),
                                 engine::Ref<engine::GameObject>(badge)};
    alarm.SetSelected(true);
    EXPECT_FALSE(badge->activeSelf()) << "selecting clears the badge";
    alarm.SetSelected(false);
    EXPECT_FALSE(badge->activeSelf()) << "deselecting does not show it again";

    engine::GameObject* hiddenParent = make("hidden");
    engine::GameObject* innerBadge = make("innerBadge", hiddenParent->transform());
    // The badge's own flag stays true under an inactive parent. activeSelf reads that flag alone,
    // so the check below can tell whether selecting touched it.
    hiddenParent->SetActive(false);
    game::TabInfo_newAlarm hidden{engine::Ref<engine::GameObject>(on), engine::Ref<engine::GameObject>(off),
                                  engine::Ref<engine::GameObject>(innerBadge)};
    hidden.SetSelected(true);
    EXPECT_TRUE(innerBadge->activeSelf()) << "a badge under a hidden parent is left as it is";

    game::TabInfo bare;
    // A record with no objects assigned must accept selection without failing; finishing the call
    // is the whole check.
    bare.SetSelected(true);
}

}  // namespace
