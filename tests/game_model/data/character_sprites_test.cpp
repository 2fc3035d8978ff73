/*
 * Checks how a sprite set picks the frame for an animation type and a time from 0 to 1. The type
 * selects a row of frames, the time is scaled by the row's length, and an empty row falls back to
 * the idle row. Reading from text refuses a set without idle frames, because nothing would be left
 * to fall back on.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/data/content_problems.hpp"
#include "game/data/scriptable_character_sprites.hpp"

namespace {
using game::AnimationType;
using game::ScriptableCharacterSprites;

// Rows are indexed by the value of the animation type: 0 is idle, 1 is move and 5 is hit. The rows
// left empty here are the ones that fall back to idle.
ScriptableCharacterSprites Set() {
    ScriptableCharacterSprites s;
    s.spriteInfos[0].sprites = {{"idle_0"}, {"idle_1"}};
    s.spriteInfos[1].sprites = {{"move_0"}, {"move_1"}, {"move_2"}, {"move_3"}};
    s.spriteInfos[5].sprites = {{"hit_0"}};
    return s;
}

TEST(CharacterSprites, FrameChoiceByType) {
    const ScriptableCharacterSprites set = Set();
    // Converting NaN or infinity to an integer is undefined in C++, so both have to be settled
    // before an index is computed.
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInf = std::numeric_limits<float>::infinity();
    // The index is the time multiplied by the frame count, rounded down and held inside the row:
    // 0.999 * 4 = 3.996 gives 3, and 1.0 * 4 = 4 is held at 3. The fallback counts idle's own
    // frames: 0.6 * 2 = 1.2 gives idle_1.
    const struct {
        const char* what;
        AnimationType type;
        float time;
        const char* frame;
    } cases[] = {
        {"four frames at 0.5 give the third", AnimationType::move, 0.5f, "move_2"},
        {"start", AnimationType::move, 0.0f, "move_0"},
        {"just below the end", AnimationType::move, 0.999f, "move_3"},
        {"time 1 gives the last frame", AnimationType::move, 1.0f, "move_3"},
        {"past the end gives the last frame", AnimationType::move, 7.5f, "move_3"},
        {"infinite time gives the last frame", AnimationType::move, kInf, "move_3"},
        {"negative time gives the first frame", AnimationType::move, -0.25f, "move_0"},
        {"NaN gives the first frame", AnimationType::move, kNaN, "move_0"},
        {"one frame at any time", AnimationType::hit, 0.9f, "hit_0"},
        {"one frame past the end", AnimationType::hit, 3.0f, "hit_0"},
        {"an empty row plays idle", AnimationType::attack3, 0.6f, "idle_1"},
        {"an empty death row plays idle", AnimationType::death, 0.0f, "idle_0"},
        {"idle itself", AnimationType::idle, 0.5f, "idle_1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const game::SpriteRef* frame = set.GetSprite(c.type, c.time);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->reference, c.frame);
    }
}

TEST(CharacterSprites, NoFrameForMaxOrOutOfRangeTypes) {
    const ScriptableCharacterSprites set = Set();
    EXPECT_EQ(set.GetSprite(AnimationType::max, 0.0f), nullptr);
    EXPECT_EQ(set.GetSprite(static_cast<AnimationType>(-1), 0.0f), nullptr);
    EXPECT_EQ(set.GetSprite(static_cast<AnimationType>(42), 0.0f), nullptr);
    ScriptableCharacterSprites empty;
    // The idle row is empty too, so the fallback finds nothing and the caller gets null.
    EXPECT_EQ(empty.GetSprite(AnimationType::move, 0.3f), nullptr);
}

TEST(CharacterSprites, ReadsASpriteSetAndRefusesOneWithoutIdleFrames) {
    game::ContentProblems problems;
    auto set = ScriptableCharacterSprites::FromText(
        R"({"spriteInfos": [{"sprites": ["a#idle_0"]}, {"sprites": ["a#move_0", "a#move_1"]}]})", "tables/x.json",
        problems);
    ASSERT_NE(set, nullptr) << problems.ToString();
    EXPECT_EQ(set->GetSprite(AnimationType::move, 0.5f)->reference, "a#move_1");
    // The text stops after the move row; a row that is not given behaves like an empty one.
    EXPECT_EQ(set->GetSprite(AnimationType::death, 0.5f)->reference, "a#idle_0");

    game::ContentProblems bad;
    EXPECT_EQ(ScriptableCharacterSprites::FromText(R"({"spriteInfos": [{"sprites": []}, {"sprites": ["m"]}]})",
                                                   "tables/CharacterSprites/Bad.json", bad),
              nullptr);
    EXPECT_TRUE(bad.Contains("tables/CharacterSprites/Bad.json", "spriteInfos[0] (idle)", "sprites")) << bad.ToString();
}

}  // namespace
