#include <gtest/gtest.h>

#include "engine/log/log.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "tests/engine/render/render_fixture.hpp"

using namespace engine;
using render_test::HeadlessRenderWorld;
using render_test::TempContent;

TEST(SpritePlaceholder, AMissingSpriteIsALabelledBoxLoggedOnce) {
    HeadlessRenderWorld w;
    TempContent content;
    ResetSpritePlaceholdersForTests();
    w.AddCamera(5);
    LogCapture capture;
    GameObject* a = w.world.Create("a");
    a->AddComponent<SpriteRenderer>()->SetSprite("sprites/monsters#slime_idle");
    GameObject* b = w.world.Create("b");
    b->transform()->SetPosition({2, 0, 0});
    b->AddComponent<SpriteRenderer>()->SetSprite("sprites/monsters#slime_idle");
    const Sprite* sprite = a->GetComponent<SpriteRenderer>()->sprite;
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isPlaceholder);
    EXPECT_EQ(b->GetComponent<SpriteRenderer>()->sprite, sprite);
    w.world.Step(3);
    EXPECT_EQ(capture.Count("sprites/monsters#slime_idle is missing"), 1);

    // The box, then its label glyph by glyph.
    std::vector<std::string> labels = w.backend.LastFrameLabels();
    std::string text;
    for (const std::string& l : labels) {
        if (l != "sprites/monsters#slime_idle") text += l;
    }
    EXPECT_NE(text.find("monsters#slime_idle"), std::string::npos) << text;
}

TEST(SpritePlaceholder, AnEmptyReferenceMeansNoSprite) {
    TempContent content;
    LogCapture capture;
    EXPECT_EQ(LoadSprite(""), nullptr);
    EXPECT_FALSE(capture.Contains("missing"));
}
