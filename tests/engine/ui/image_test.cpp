/*
 * Draws UI images into a headless backend and checks the draw calls it records. The fixture builds
 * a small two-coloured texture and a bordered sprite on it, places images by their lower-left
 * corner and filters the calls of a frame by label, which is the object's name. UI positions count
 * y upwards while the recorded rectangles count it downwards from the top of a 720 pixel output,
 * so expected values are flipped. Two tests work without drawing: the gray sprite copy and the
 * native size.
 */
#include "engine/ui/image.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/headless_render_backend.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;

class UiDrawTest : public ui_test::UiFixture {
protected:
    UiDrawTest() : backend(1280, 720) {
        ui->SetRenderBackend(&backend);
        // A 40x20 texture: left half red, right half blue, alpha 200.
        engine::Image pixels(40, 20);
        // Colours are packed as RGBA with alpha in the lowest byte: 0xC8 is 200.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) pixels.SetPixel(x, y, x < 20 ? 0xFF0000C8u : 0x0000FFC8u);
        texture = std::make_unique<Texture2D>("test", std::move(pixels));
        sprite.name = "box";
        sprite.reference = "test/box";
        // The sprite only points at the texture, which the fixture owns.
        sprite.texture = texture.get();
        sprite.rect = Rect(0, 0, 40, 20);
        // Five texels at the sides and four at top and bottom, which leaves a middle of 30x12.
        sprite.border = SpriteBorder{5, 4, 5, 4};
    }

    // Draws one frame and answers its calls.
    std::vector<DrawCall> Frame() {
        // Layout comes before drawing, so changes made to an image since the last call show up in
        // this frame.
        ui->ForceUpdateCanvases();
        backend.BeginFrame();
        ui->DrawCanvases();
        backend.EndFrame();
        return backend.lastFrame();
    }
    // Draws a whole new frame on each call, so a test can change an image and simply ask again.
    std::vector<DrawCall> CallsOf(const std::string& label) {
        std::vector<DrawCall> out;
        for (const DrawCall& c : Frame())
            if (c.label == label) out.push_back(c);
        return out;
    }
    Image* Box(const char* name, Vector2 pos, Vector2 size) {
        Image* img = Controls::CreateImage(root(), name, Color::white(), &sprite);
        img->type = Image::Type::Simple;
        // With anchors and pivot all at zero, pos is the lower-left corner of the image measured
        // from that of the root.
        Controls::Place(img->gameObject(), {0, 0}, {0, 0}, {0, 0}, size, pos);
        return img;
    }
    static void ExpectRect(const Rect& r, Rect want) {
        EXPECT_NEAR(r.x, want.x, 1e-2f);
        EXPECT_NEAR(r.y, want.y, 1e-2f);
        EXPECT_NEAR(r.width, want.width, 1e-2f);
        EXPECT_NEAR(r.height, want.height, 1e-2f);
    }

    HeadlessRenderBackend backend;
    std::unique_ptr<Texture2D> texture;
    Sprite sprite;
};

TEST_F(UiDrawTest, SimpleImageDrawsOneQuadInOutputPixels) {
    Box("Simple", {100, 50}, {200, 80});
    auto calls = CallsOf("Simple");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, DrawCall::Kind::Quad);
    // y down: the top edge at 720 - 130.
    ExpectRect(calls[0].dest, {100, 590, 200, 80});
    ExpectRect(calls[0].source, {0, 0, 40, 20});
    EXPECT_EQ(calls[0].texture, "test");
}

TEST_F(UiDrawTest, SlicedImageKeepsItsBorders) {
    Image* img = Box("Sliced", {0, 0}, {100, 60});
    img->type = Image::Type::Sliced;
    auto calls = CallsOf("Sliced");
    // Three columns by three rows of cells.
    ASSERT_EQ(calls.size(), 9u);
    // The lower-left corner cell: 5 wide and 4 high, from the bottom-left texels.
    bool foundCorner = false;
    for (const DrawCall& c : calls) {
        // The corner cell is 4 high and sits at the bottom of the output: 720 - 4 = 716. In the
        // texture it starts at 20 - 4 = 16 for the same reason.
        if (std::fabs(c.dest.x) < 1e-3f && std::fabs(c.dest.y - 716) < 1e-3f) {
            ExpectRect(c.source, {0, 16, 5, 4});
            foundCorner = true;
        }
    }
    EXPECT_TRUE(foundCorner);
    // Leaves out the middle cell and keeps the eight around it.
    img->fillCenter = false;
    EXPECT_EQ(CallsOf("Sliced").size(), 8u);
}

TEST_F(UiDrawTest, FilledImagesShowTheirPart) {
    Image* img = Box("Fill", {0, 0}, {200, 100});
    img->type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        bool clockwise;
        Rect dest;  // output pixels
    };
    // The whole box covers x 0 to 200 and y 620 to 720 in the output. Horizontal fill of 0.25 is
    // 50 wide and starts at 0 from the left or at 200 - 50 = 150 from the right. Vertical origin 0
    // grows from the bottom, so half of it starts at 670.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, true, {0, 620, 50, 100}},
        {Image::FillMethod::Horizontal, 1, 0.25f, true, {150, 620, 50, 100}},
        {Image::FillMethod::Vertical, 0, 0.5f, true, {0, 670, 200, 50}},
        {Image::FillMethod::Vertical, 1, 0.5f, true, {0, 620, 200, 50}},
        // A quarter turn clockwise from the top covers the upper-right quarter.
        {Image::FillMethod::Radial360, 2, 0.25f, true, {100, 620, 100, 50}},
        // Half a turn anticlockwise from the bottom covers the right half.
        {Image::FillMethod::Radial360, 0, 0.5f, false, {100, 620, 100, 100}},
    };
    for (const Case& c : cases) {
        // Method and origin together name the failing case in a single number.
        SCOPED_TRACE(static_cast<int>(c.method) * 100 + c.origin);
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        img->fillClockwise = c.clockwise;
        auto calls = CallsOf("Fill");
        // The radial amounts stop at quarter turns, where the filled part is a plain rectangle, so
        // one quad is enough.
        ASSERT_EQ(calls.size(), 1u);
        ExpectRect(calls[0].dest, c.dest);
    }
    img->fillAmount = 0.0f;
    EXPECT_TRUE(CallsOf("Fill").empty());
}

TEST_F(UiDrawTest, CanvasGroupAlphaFadesAndHidesItsSubtree) {
    Image* img = Box("Faded", {0, 0}, {10, 10});
    // The group sits on the root, above the image, so its alpha has to come down through the
    // hierarchy.
    auto* group = root()->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    img->color = Color(1, 1, 1, 0.8f);
    auto calls = CallsOf("Faded");
    ASSERT_EQ(calls.size(), 1u);
    // Group and image alpha multiply: 0.5 * 0.8 = 0.4.
    EXPECT_NEAR(calls[0].color.a, 0.4f, 1e-4f);
    group->alpha = 0.0f;
    // At zero the image is left out altogether rather than drawn invisibly.
    EXPECT_TRUE(CallsOf("Faded").empty());
}

TEST_F(UiDrawTest, MaskSkipsWhatLiesOutsideTheViewport) {
    ScrollRect* scroll = Controls::CreateScrollView(root(), "Scroll");
    Controls::Place(scroll->gameObject(), {0, 0}, {0, 0}, {0, 0}, {200, 100}, {0, 0});
    scroll->content->SetSizeDelta({0, 1000});
    for (int i = 0; i < 10; ++i) {
        Image* row = Controls::CreateImage(scroll->content->transform(), "Row" + std::to_string(i), Color::white());
        // Rows hang from the top of the content, each 100 high and directly below the one before,
        // in a viewport that is also 100 high.
        Controls::Place(row->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 100}, {0, -100.0f * i});
    }
    std::vector<std::string> drawn;
    for (const DrawCall& c : Frame())
        if (c.label.rfind("Row", 0) == 0) drawn.push_back(c.label);
    // Row1 only touches the lower edge of the viewport, and touching without overlap is not enough
    // to be drawn.
    EXPECT_EQ(drawn, (std::vector<std::string>{"Row0"}));
    // The viewport now shows 150 to 250 from the top of the content: the lower half of Row1 (100
    // to 200) and the upper half of Row2 (200 to 300).
    scroll->ScrollBy({0, 150});
    drawn.clear();
    for (const DrawCall& c : Frame())
        if (c.label.rfind("Row", 0) == 0) drawn.push_back(c.label);
    EXPECT_EQ(drawn, (std::vector<std::string>{"Row1", "Row2"}));
}

TEST_F(UiDrawTest, RowsThatClipToThemselvesAreDrawnOnlyInView) {
    ScrollRect* scroll = Controls::CreateScrollView(root(), "Scroll");
    Controls::Place(scroll->gameObject(), {0, 0}, {0, 0}, {0, 0}, {200, 100}, {0, 0});
    scroll->content->SetSizeDelta({0, 1000});
    for (int i = 0; i < 10; ++i) {
        const std::string name = "Row" + std::to_string(i);
        Image* row = Controls::CreateImage(scroll->content->transform(), name, Color::white());
        Controls::Place(row->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 100}, {0, -100.0f * i});
        // Each row clips its own children. That clip has to be narrowed by the viewport's, or the
        // inner images of rows far out of view would still be drawn.
        row->gameObject()->AddComponent<RectMask2D>();
        Image* inner = Controls::CreateImage(row->transform(), name + "Inner", Color::white());
        // Stretched over the row and 10 smaller each way, so it lies 5 inside every edge.
        Controls::Place(inner->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10});
    }
    auto drawn = [this] {
        std::vector<std::string> out;
        for (const DrawCall& c : Frame())
            if (c.label.rfind("Row", 0) == 0) out.push_back(c.label);
        return out;
    };
    EXPECT_EQ(drawn(), (std::vector<std::string>{"Row0", "Row0Inner"}));
    scroll->ScrollBy({0, 150});
    // A row comes before its inner image, as parents are drawn below their children.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"Row1", "Row1Inner", "Row2", "Row2Inner"}));
}

TEST_F(UiDrawTest, BlackAndWhiteCopyIsMadeOnceAndKeepsAlpha) {
    const Sprite* gray = GraySpriteOf(&sprite);
    ASSERT_NE(gray, nullptr);
    // The same sprite yields the same copy, so asking each frame does not build a new texture.
    EXPECT_EQ(GraySpriteOf(&sprite), gray);
    ASSERT_NE(gray->texture, nullptr);
    // One pixel from each half: x 0 is red, x 30 blue.
    uint32_t redPixel = gray->texture->image().GetPixel(0, 0);
    uint32_t bluePixel = gray->texture->image().GetPixel(30, 0);
    // Luminance of pure red (0.299) and pure blue (0.114), alpha kept at 200.
    EXPECT_EQ(redPixel, 0x4C4C4CC8u);
    // 0.299 * 255 is about 76, or 0x4C, and 0.114 * 255 about 29, or 0x1D, written alike to red,
    // green and blue.
    EXPECT_EQ(bluePixel, 0x1D1D1DC8u);
    // The copy can be found again through its own reference, like any other sprite.
    EXPECT_EQ(ResolveUiSprite(gray->reference), gray);
    EXPECT_EQ(GraySpriteOf(nullptr), nullptr);
}

TEST_F(UiDrawTest, NativeSizeFollowsTheSpritesPixelsPerUnit) {
    Image* img = Box("Native", {0, 0}, {10, 10});
    img->SetNativeSize();
    EXPECT_NEAR(img->rectTransform()->rect().width, 40.0f, 1e-4f);
    EXPECT_NEAR(img->rectTransform()->rect().height, 20.0f, 1e-4f);
    // The image points at this sprite, so it sees the change, but its size follows only when
    // SetNativeSize is called again. The width drops from 40 to 20.
    sprite.pixelsPerUnit = 200.0f;
    img->SetNativeSize();
    EXPECT_NEAR(img->rectTransform()->rect().width, 20.0f, 1e-4f);
}

}  // namespace
