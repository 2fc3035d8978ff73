/*
 * Drives the level-up effect with hand-fed frame times and reads back its scale, flash and colour.
 * Attach puts the effect on a plain button in a headless world, and the test covers a start, a
 * restart halfway and the end.
 */
#include "game/missions/ui/level_up_icon_event.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/image.hpp"
#include "tests/support/headless_world.hpp"

namespace {

using game::LevelUpIconEvent;

class LevelUpIconEventTest : public ::testing::Test {
protected:
    LevelUpIconEventTest() {
        engine::GameObject* button = world.Create("button");
        effect = LevelUpIconEvent::Attach(button);
    }
    float Scale() const { return effect->transform()->localScale().x; }
    bool Flashing() const { return effect->targetImage->gameObject()->activeSelf(); }

    tamer_test::HeadlessWorld world;
    LevelUpIconEvent* effect = nullptr;
};

TEST_F(LevelUpIconEventTest, TheIconShrinksBackFromALargerSizeAndTheFlashHides) {
    effect->StartLevelUpIconEvent();
    EXPECT_TRUE(Flashing());
    EXPECT_FLOAT_EQ(effect->targetImage->color.a, 0.5f);
    EXPECT_FLOAT_EQ(Scale(), 1.2f);
    effect->Step(0.15f);
    // After 0.15 s the scale is halfway from 1.2 to 1.0, so an even shrink takes 0.3 s; without a
    // fresh time, the 0.2 s step below would already end it.
    EXPECT_NEAR(Scale(), 1.1f, 1e-5);
    // A second start restarts from the full size and a fresh time.
    effect->StartLevelUpIconEvent();
    EXPECT_FLOAT_EQ(Scale(), 1.2f);
    effect->Step(0.2f);
    EXPECT_TRUE(effect->isPlaying);
    // A frame past the end ends it in that frame.
    effect->Step(1.0f);
    EXPECT_FALSE(effect->isPlaying);
    EXPECT_FALSE(Flashing());
    EXPECT_FLOAT_EQ(effect->targetImage->color.a, 1.0f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

}  // namespace
