/*
 * Checks how UISpritePivotSetter sizes and moves a UI image to suit its sprite's pixel size and
 * pivot. The fixture builds one image in a headless world, and the test gives it sprite after
 * sprite, calling ResetSpritePivot after each and comparing size and position with the layout the
 * image began with.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/startup/ui/ui_sprite_pivot_setter.hpp"
#include "tests/support/headless_world.hpp"

namespace {

using game::UISpritePivotSetter;

class SpritePivotSetterTest : public ::testing::Test {
protected:
    SpritePivotSetterTest() {
        engine::ui::Canvas* canvas = engine::ui::Controls::CreateCanvas(world.scene(), "Canvas", {720, 1280}, 1);
        image = engine::ui::Controls::CreateImage(canvas->transform(), "portrait", engine::Color::white());
        engine::ui::Controls::Place(image->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {192, 96}, {10, 20});
        rect = image->GetComponent<engine::ui::RectTransform>();
        // Added after Place, so the first layout the setter can meet is already the 192 by 96 one
        // that the expected sizes build on.
        setter = image->gameObject()->AddComponent<UISpritePivotSetter>();
    }
    static engine::Sprite SpriteOf(float w, float h, engine::Vector2 pivot) {
        engine::Sprite s;
        s.rect = {0, 0, w, h};
        s.pivot = pivot;
        return s;
    }
    tamer_test::HeadlessWorld world;
    engine::ui::Image* image = nullptr;
    engine::ui::RectTransform* rect = nullptr;
    UISpritePivotSetter* setter = nullptr;
};

TEST_F(SpritePivotSetterTest, SizesAndShiftsFromTheFirstLayoutWhateverCameBefore) {
    // Read once, before any reset: every expected shift counts from here, so shifts that piled up
    // from case to case would fail.
    const engine::Vector3 origin = image->transform()->localPosition();
    struct Case {
        const char* why;
        engine::Sprite sprite;
        float mirrorY;
        engine::Vector2 size;
        engine::Vector2 shift;
    };
    // Sizes scale from 96 pixels: 48 / 96 halves 192x96 to 96x48. Shifts use the resulting size:
    // pivot x 0.25 gives (0.5 - 0.25) * 192 = 48, negated when turned 180 degrees; pivot y 1 gives
    // -1 * 48.
    const Case cases[] = {
        {"the default size keeps the element, a centred foot sits half up",
         SpriteOf(96, 96, {0.5f, 0}),
         0,
         {192, 96},
         {0, 0}},
        {"half the pixels, half the size; a pivot at the top lowers it",
         SpriteOf(48, 48, {0.5f, 1}),
         0,
         {96, 48},
         {0, -48}},
        {"a pivot to the left moves it right", SpriteOf(96, 96, {0.25f, 0}), 0, {192, 96}, {48, 0}},
        {"mirrored, to the left", SpriteOf(96, 96, {0.25f, 0}), 180, {192, 96}, {-48, 0}},
    };
    for (const Case& c : cases) {
        image->transform()->SetLocalEulerAngles({0, c.mirrorY, 0});
        image->SetSprite(&c.sprite);
        setter->ResetSpritePivot();
        EXPECT_FLOAT_EQ(rect->sizeDelta().x, c.size.x) << c.why;
        EXPECT_FLOAT_EQ(rect->sizeDelta().y, c.size.y) << c.why;
        EXPECT_FLOAT_EQ(image->transform()->localPosition().x, origin.x + c.shift.x) << c.why;
        EXPECT_FLOAT_EQ(image->transform()->localPosition().y, origin.y + c.shift.y) << c.why;
    }
    // The same sprite again touches nothing.
    image->transform()->SetLocalPosition({1, 2, 3});
    // The image still holds the last case's sprite, so a repeated layout would show by overwriting
    // the position just set.
    setter->ResetSpritePivot();
    EXPECT_EQ(image->transform()->localPosition(), engine::Vector3(1, 2, 3));
}

}  // namespace
