#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/render/font.hpp"
#include "engine/render/lighting.hpp"
#include "engine/render/sdl_render_backend.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "engine/render/texture.hpp"
#include "tests/engine/render/render_fixture.hpp"

using namespace engine;

namespace {

struct Rgba {
    int r, g, b, a;
};

Rgba At(const Image& image, int x, int y) {
    uint32_t p = image.GetPixel(x, y);
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
}

std::unique_ptr<SdlRenderBackend> Offscreen(int w, int h) {
    std::string error;
    auto backend = SdlRenderBackend::CreateOffscreen(w, h, &error);
    EXPECT_NE(backend, nullptr) << error;
    return backend;
}

}  // namespace

TEST(SdlOffscreenDrawing, FillsQuadsTintsAndFlips) {
    auto backend = Offscreen(64, 32);
    ASSERT_NE(backend, nullptr);
    Image pixels(2, 1);
    pixels.SetPixel(0, 0, 0xFF0000FFu);
    pixels.SetPixel(1, 0, 0x0000FFFFu);
    Texture2D texture("two", pixels);
    backend->BeginFrame();
    backend->FillRect(PixelRect{0, 0, 64, 32}, Color(0, 1, 0, 1));
    DrawQuad quad;
    quad.texture = &texture;
    quad.source = Rect(0, 0, 2, 1);
    quad.dest = Rect(0, 0, 32, 16);
    backend->Draw(quad);
    quad.dest = Rect(32, 0, 32, 16);
    quad.flipX = true;
    quad.color = Color(1, 1, 1, 0.5f);
    backend->Draw(quad);
    backend->RequestCapture();
    backend->EndFrame();
    std::optional<Image> frame = backend->TakeCapture();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 64);
    EXPECT_EQ(frame->height, 32);
    Rgba left = At(*frame, 4, 4);
    EXPECT_EQ(left.r, 255);
    EXPECT_EQ(left.b, 0);
    Rgba flippedLeft = At(*frame, 36, 4);  // blue half drawn first, at half alpha over green
    EXPECT_GT(flippedLeft.b, 100);
    EXPECT_GT(flippedLeft.g, 100);
    EXPECT_EQ(flippedLeft.r, 0);
    Rgba below = At(*frame, 4, 24);
    EXPECT_EQ(below.g, 255);
    EXPECT_FALSE(backend->TakeCapture());  // taken once
}

TEST(SdlOffscreenDrawing, LightingLayerDarkensAndLightsBrighten) {
    auto backend = Offscreen(100, 100);
    ASSERT_NE(backend, nullptr);
    backend->BeginFrame();
    backend->FillRect(PixelRect{0, 0, 100, 100}, Color(1, 1, 1, 1));
    backend->BeginLayer(Color(0.25f, 0.25f, 0.25f, 1));
    Vertex tri[3] = {
        {{50, 0}, Color(1, 1, 1, 1), {}}, {{100, 100}, Color(1, 1, 1, 1), {}}, {{0, 100}, Color(1, 1, 1, 1), {}}};
    const int indices[3] = {0, 1, 2};
    backend->DrawGeometry(nullptr, tri, indices, BlendMode::Additive, "light");
    backend->EndLayer(PixelRect{0, 0, 100, 100}, BlendMode::Multiply);
    backend->RequestCapture();
    backend->EndFrame();
    std::optional<Image> frame = backend->TakeCapture();
    ASSERT_TRUE(frame);
    EXPECT_NEAR(At(*frame, 2, 2).r, 64, 2);  // outside the light: darkened to a quarter
    EXPECT_EQ(At(*frame, 50, 90).r, 255);    // inside: lit back to full
}

TEST(SdlOffscreenDrawing, UnusedTexturesAreLetGo) {
    auto backend = Offscreen(8, 8);
    ASSERT_NE(backend, nullptr);
    {
        Texture2D once("once", Image(4, 4, 0xFFFFFFFFu));
        backend->BeginFrame();
        DrawQuad quad;
        quad.texture = &once;
        quad.source = Rect(0, 0, 4, 4);
        quad.dest = Rect(0, 0, 8, 8);
        backend->Draw(quad);
        backend->EndFrame();
    }
    EXPECT_EQ(backend->cachedTextureCount(), 1u);
    for (int i = 0; i < 800; ++i) {
        backend->BeginFrame();
        backend->EndFrame();
    }
    EXPECT_EQ(backend->cachedTextureCount(), 0u);
}

// On a Korean system fontconfig names the family in Korean first; the font is still found by the name asked for.
TEST(DefaultFont, IsFoundUnderTheSystemsLanguageAsUnderAnyOther) {
    const std::filesystem::path plain = FindFontFile(kDefaultFontFamily);
    if (plain.empty()) GTEST_SKIP() << "NanumGothic is not installed";
    const char* before = std::getenv("LC_ALL");
    const std::string kept = before ? before : "";
    setenv("LC_ALL", "ko_KR.UTF-8", 1);
    const std::filesystem::path korean = FindFontFile(kDefaultFontFamily);
    if (before)
        setenv("LC_ALL", kept.c_str(), 1);
    else
        unsetenv("LC_ALL");
    EXPECT_EQ(korean, plain);
}

// The whole path a screenshot takes: a scene with ground, a sprite, a light and Korean text, drawn by the software
// renderer, written as PNG and read back.
TEST(Screenshot, SceneDrawsToANonBlankPngOfTheOutputSize) {
    if (FindFontFile(kDefaultFontFamily).empty()) GTEST_SKIP() << "NanumGothic is not installed";
    tamer_test::HeadlessWorld world;
    auto backend = Offscreen(320, 240);
    ASSERT_NE(backend, nullptr);
    RenderSystem system(*backend);
    ASSERT_FALSE(system.defaultFont().isFixedAdvance());
    system.AttachScene(world.scene());
    system.lighting().bufferPresets.front().darknessColor = Color(0, 0, 0.1f, 0.7f);

    GameObject* cam = world.Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    Camera* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 3;

    Texture2D grass("grass", Image(16, 16, 0x3C8C3CFFu));
    Sprite ground;
    ground.name = "grass";
    ground.texture = &grass;
    ground.rect = Rect(0, 0, 16, 16);
    ground.pixelsPerUnit = 16;
    for (int y = -3; y <= 3; ++y) {
        for (int x = -5; x <= 5; ++x) {
            GameObject* tile = world.Create("tile");
            tile->transform()->SetPosition({static_cast<float>(x), static_cast<float>(y), 0});
            auto* r = tile->AddComponent<SpriteRenderer>();
            r->sprite = &ground;
            r->sortingLayerName = "Background";
        }
    }
    Texture2D heroTexture("hero", Image(16, 16, 0xD03030FFu));
    Sprite hero;
    hero.name = "hero";
    hero.texture = &heroTexture;
    hero.rect = Rect(0, 0, 16, 16);
    hero.pixelsPerUnit = 16;
    GameObject* player = world.Create("player");
    player->transform()->SetPosition({-2, 0, 0});
    player->AddComponent<SpriteRenderer>()->sprite = &hero;

    GameObject* lamp = world.Create("lamp");
    lamp->transform()->SetPosition({-2, 0, 0});
    Light2D* light = lamp->AddComponent<Light2D>();
    light->color = Color(1, 0.9f, 0.6f, 1);
    light->size = 2.5f;
    light->coreSize = 0.8f;

    GameObject* label = world.Create("label");
    label->transform()->SetPosition({1.5f, 0, 0});
    TextRenderer* text = label->AddComponent<TextRenderer>();
    text->text = "테이머";
    text->fontSize = 40;
    text->sortingLayerName = "Overlay";

    world.Step(2);
    system.RequestCapture();
    world.Step();
    std::optional<Image> frame = backend->TakeCapture();
    ASSERT_TRUE(frame);

    render_test::TempContent scratch;
    std::filesystem::path file = scratch.root / "shot.png";
    std::string error;
    ASSERT_TRUE(frame->SavePng(file, &error)) << error;
    std::optional<Image> png = Image::Load(file, &error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->width, 320);
    EXPECT_EQ(png->height, 240);

    std::set<uint32_t> colours;
    for (int y = 0; y < png->height; y += 2) {
        for (int x = 0; x < png->width; x += 2) colours.insert(png->GetPixel(x, y));
    }
    EXPECT_GT(colours.size(), 20u);  // gradients of the light, anti-aliased text

    // 40 px per unit, centre (160, 120). The lit hero is bright red; the far ground stays dark.
    Rgba lit = At(*png, 160 - 80, 120);
    Rgba dark = At(*png, 300, 220);
    EXPECT_GT(lit.r, 150);
    EXPECT_LT(dark.g, 60);
    // The text is drawn after the lighting: near-white strokes right of the centre.
    int bright = 0;
    for (int y = 100; y < 140; ++y) {
        for (int x = 180; x < 300; ++x) {
            Rgba p = At(*png, x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++bright;
        }
    }
    EXPECT_GT(bright, 50);
}
