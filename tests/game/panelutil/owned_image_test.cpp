/*
 * Checks the grey copy that covers an icon when its item is not owned. SetOwnedImage switches
 * between the icon and the copy and keeps the copy in a reference held by the caller, making it on
 * the first need and reusing it later. Each frame the copy takes over the sprite of the image it
 * covers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/log/log.hpp"
#include "engine/render/image.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/image.hpp"
#include "game/camera/ui/black_white_image.hpp"
#include "game/core/resource_cache.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace game;

namespace {

class OwnedImageTest : public ui_test::UiFixture {
protected:
    OwnedImageTest() {
        ResourceCache::ResetForTests();
        for (int i = 0; i < 2; ++i) {
            // One red and one blue texture, so the two sprites have distinct grey versions.
            textures[i] =
                std::make_unique<engine::Texture2D>("icon", engine::Image(4, 4, i ? 0x0000FFFFu : 0xFF0000FFu));
            sprites[i].name = i ? "blue" : "red";
            sprites[i].reference = i ? "test/blue" : "test/red";
            // The sprite only points to its texture, which the fixture owns, so the texture must
            // stay while the sprite is drawn.
            sprites[i].texture = textures[i].get();
            sprites[i].rect = engine::Rect(0, 0, 4, 4);
        }
        icon = engine::ui::Controls::CreateImage(root(), "icon", engine::Color::white(), &sprites[0]);
        // A child that is there beforehand, so the tests can see whether the copy goes beneath it.
        // It also makes the child count start at 1.
        engine::ui::Controls::CreateImage(icon->transform(), "badge", engine::Color::white());
    }
    ~OwnedImageTest() override { ResourceCache::ResetForTests(); }

    std::unique_ptr<engine::Texture2D> textures[2];
    engine::Sprite sprites[2];
    engine::ui::Image* icon = nullptr;
};

TEST_F(OwnedImageTest, TheGreyCopyIsMadeOnFirstNeedThenShownAndHidden) {
    // Capturing starts before the copy is made, or a message about a missing template would be
    // lost.
    engine::LogCapture log;
    engine::Ref<BlackWhiteImage> copy;
    UIUtility::SetOwnedImage(true, icon, copy);
    EXPECT_TRUE(icon->enabled());
    EXPECT_FALSE(copy);
    EXPECT_EQ(icon->transform()->childCount(), 1);

    UIUtility::SetOwnedImage(false, icon, copy);
    ASSERT_TRUE(copy);
    BlackWhiteImage* made = copy.get();
    // Only the image component is switched off. The object stays active, because the copy is its
    // child and would be hidden with it.
    EXPECT_FALSE(icon->enabled());
    EXPECT_TRUE(made->gameObject()->activeSelf());
    // Over the image, under its other children, stretched over it, showing its sprite in grey.
    EXPECT_EQ(made->transform()->parent(), icon->transform());
    EXPECT_EQ(made->transform()->GetSiblingIndex(), 0);
    auto* rect = made->GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // Anchors from (0, 0) to (1, 1) with zero offsets keep the copy as large as the icon, whatever
    // size the icon takes.
    EXPECT_EQ(rect->anchorMin(), engine::Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax(), engine::Vector2(1, 1));
    EXPECT_EQ(rect->offsetMin(), engine::Vector2(0, 0));
    EXPECT_EQ(rect->offsetMax(), engine::Vector2(0, 0));
    ASSERT_TRUE(made->img_image);
    EXPECT_EQ(made->img_image->sprite(), engine::ui::GraySpriteOf(&sprites[0]));
    // Made from the game's own template, not the stand-in for a missing one.
    EXPECT_FALSE(log.Contains("is missing"));

    UIUtility::SetOwnedImage(false, icon, copy);
    // A second call with the same reference must not stack another copy: the count stays 2, the
    // badge and the copy.
    EXPECT_EQ(copy.get(), made);
    EXPECT_EQ(icon->transform()->childCount(), 2);

    UIUtility::SetOwnedImage(true, icon, copy);
    EXPECT_TRUE(icon->enabled());
    // The copy is hidden rather than destroyed, ready for the next time.
    EXPECT_FALSE(made->gameObject()->activeSelf());
    EXPECT_EQ(icon->transform()->childCount(), 2);
}

TEST_F(OwnedImageTest, TheCopyFollowsTheImagesSpriteOnTheNextFrame) {
    BlackWhiteImage* copy = UIUtility::CreateBlackWhiteImage(icon);
    ASSERT_NE(copy, nullptr);
    icon->SetSprite(&sprites[1]);
    // Still the old sprite, since the change is picked up by the frame update and not by
    // SetSprite.
    EXPECT_EQ(copy->img_image->sprite(), engine::ui::GraySpriteOf(&sprites[0]));
    world.Step();
    EXPECT_EQ(copy->img_image->sprite(), engine::ui::GraySpriteOf(&sprites[1]));
    // A target without a sprite leaves the copy without one.
    icon->SetSprite(nullptr);
    world.Step();
    EXPECT_EQ(copy->img_image->sprite(), nullptr);
}

TEST_F(OwnedImageTest, AMissingImageIsLoggedAndGetsNoCopy) {
    engine::LogCapture log;
    engine::Ref<BlackWhiteImage> copy;
    // With no image the call logs and returns, and the caller's reference stays empty.
    UIUtility::SetOwnedImage(false, nullptr, copy);
    EXPECT_TRUE(log.Contains("img_parent == null"));
    EXPECT_FALSE(copy);
    EXPECT_EQ(UIUtility::CreateBlackWhiteImage(nullptr), nullptr);
}

TEST_F(OwnedImageTest, SetActiveWorksBeforeAnyOtherCall) {
    BlackWhiteImage* copy = BlackWhiteImage::CreateCover(icon->transform());
    ASSERT_NE(copy, nullptr);
    // No frame has run since the cover was created, so SetActive cannot count on an earlier
    // update.
    copy->SetActive(false);
    EXPECT_FALSE(copy->gameObject()->activeSelf());
    copy->SetActive(true);
    EXPECT_TRUE(copy->gameObject()->activeSelf());
}

}  // namespace
