#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/resources.hpp"
#include "engine/log/log.hpp"
#include "engine/render/sprite.hpp"
#include "tests/engine/render/render_fixture.hpp"

using namespace engine;
using render_test::TempContent;

namespace {

const char* kGoodSheet = R"({
  "image": "hero.png", "pixelsPerUnit": 32,
  "frames": [
    {"name": "idle_0", "rect": [0, 0, 16, 16], "pivot": [0.5, 0.1]},
    {"name": "idle_1", "rect": [16, 0, 16, 16]},
    {"name": "panel", "rect": [0, 16, 32, 16], "border": [4, 4, 4, 4]}
  ],
  "animations": {"idle": ["idle_0", "idle_1"]}
})";

}  // namespace

TEST(SpriteSheetLoading, FramesPivotsBordersAndAnimationsAreRead) {
    TempContent content;
    content.WritePng("sprites/hero.png", 32, 32);
    content.Write("sprites/hero.json", kGoodSheet);
    RegisterRenderLoaders();
    SpriteSheet* sheet = Resources::Load<SpriteSheet>("sprites/hero");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->texture().width(), 32);
    ASSERT_EQ(sheet->sprites().size(), 3u);
    const Sprite* idle = sheet->GetSprite("idle_0");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->pivot, Vector2(0.5f, 0.1f));
    EXPECT_EQ(idle->size(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(idle->reference, "sprites/hero#idle_0");
    EXPECT_EQ(sheet->GetSprite("idle_1")->pivot, Vector2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(sheet->GetSprite("panel")->border.left, 4.0f);
    const auto* anim = sheet->GetAnimation("idle");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->size(), 2u);
    EXPECT_EQ((*anim)[1], sheet->GetSprite("idle_1"));
    EXPECT_EQ(sheet->GetAnimation("run"), nullptr);
    EXPECT_EQ(LoadSprite("sprites/hero#idle_1"), sheet->GetSprite("idle_1"));
}

TEST(SpriteSheetLoading, BadSheetsNameTheFileAndFrame) {
    struct Case {
        const char* name;
        std::string json;
        const char* expected;  // part of the error
    };
    const Case cases[] = {
        {"not json", "{ nope", "sprites/bad.json: not a JSON object"},
        {"no image", R"({"frames": []})", "\"image\" is missing"},
        {"missing image file", R"({"image": "nothere.png", "frames": [{"name": "a", "rect": [0,0,1,1]}]})",
         "could not be read"},
        {"image outside content", R"({"image": "../../etc/x.png", "frames": [{"name": "a", "rect": [0,0,1,1]}]})",
         "outside the content folder"},
        {"no frames", R"({"image": "img.png", "frames": []})", "\"frames\" must be a non-empty list"},
        {"rect outside image", R"({"image": "img.png", "frames": [{"name": "big", "rect": [4, 4, 8, 8]}]})",
         "frame \"big\": \"rect\" lies outside the 8x8 image"},
        {"duplicate name",
         R"({"image": "img.png", "frames": [{"name": "a", "rect": [0,0,2,2]}, {"name": "a", "rect": [2,2,2,2]}]})",
         "frame \"a\": name is used twice"},
        {"bad border", R"({"image": "img.png", "frames": [{"name": "a", "rect": [0,0,4,4], "border": [3,0,3,0]}]})",
         "frame \"a\": \"border\""},
        {"unknown animation frame",
         R"({"image": "img.png", "frames": [{"name": "a", "rect": [0,0,2,2]}], "animations": {"walk": ["a", "b"]}})",
         "animation \"walk\": names unknown frame \"b\""},
        {"bad ppu", R"({"image": "img.png", "pixelsPerUnit": 0, "frames": [{"name": "a", "rect": [0,0,2,2]}]})",
         "\"pixelsPerUnit\" must be a positive number"},
    };
    TempContent content;
    content.WritePng("sprites/img.png", 8, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors;
        auto sheet = SpriteSheet::FromJson(c.json, "sprites/bad.json", errors, true);
        EXPECT_EQ(sheet, nullptr);
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().find(c.expected), std::string::npos) << errors.front();
        EXPECT_EQ(errors.front().rfind("sprites/bad.json: ", 0), 0u) << errors.front();
    }
}

TEST(SpriteSheetLoading, LenientLoadSkipsBadFramesStrictLoadFails) {
    TempContent content;
    content.WritePng("sprites/img.png", 8, 8);
    const std::string json =
        R"({"image": "img.png", "frames": [{"name": "ok", "rect": [0,0,4,4]}, {"name": "bad", "rect": [6,6,4,4]}]})";
    std::vector<std::string> errors;
    auto lenient = SpriteSheet::FromJson(json, "sprites/s.json", errors, false);
    ASSERT_NE(lenient, nullptr);
    EXPECT_EQ(lenient->sprites().size(), 1u);
    EXPECT_EQ(errors.size(), 1u);
    errors.clear();
    EXPECT_EQ(SpriteSheet::FromJson(json, "sprites/s.json", errors, true), nullptr);
    EXPECT_EQ(errors.size(), 1u);
}

TEST(SpriteSheetLoading, AFailedLoadIsNotCached) {
    TempContent content;
    RegisterRenderLoaders();
    content.Write("sprites/later.json", R"({"image": "later.png", "frames": [{"name": "a", "rect": [0,0,4,4]}]})");
    {
        LogCapture capture;
        EXPECT_EQ(Resources::Load<SpriteSheet>("sprites/later"), nullptr);
        EXPECT_TRUE(capture.Contains("sprites/later.json"));
    }
    content.WritePng("sprites/later.png", 4, 4);
    SpriteSheet* sheet = Resources::Load<SpriteSheet>("sprites/later");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->sprites().size(), 1u);
    EXPECT_EQ(Resources::Load<SpriteSheet>("sprites/later"), sheet);
}

TEST(SpriteSheetLoading, AWholeImageLoadsAsOneSprite) {
    TempContent content;
    content.WritePng("sprites/icons/gold.png", 20, 10);
    RegisterRenderLoaders();
    const Sprite* gold = LoadSprite("sprites/icons/gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_FALSE(gold->isPlaceholder);
    EXPECT_EQ(gold->rect, Rect(0, 0, 20, 10));
    EXPECT_EQ(gold->name, "gold");
}
