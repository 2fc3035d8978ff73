#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/render/frame_recorder.hpp"
#include "engine/render/headless_render_backend.hpp"
#include "engine/render/sdl_render_backend.hpp"
#include "engine/render/texture.hpp"

using namespace engine;

namespace {

// A window's drawing that counts the frames it was really given.
struct Window {
    HeadlessRenderBackend* inner = nullptr;
    std::unique_ptr<ChangedFramesBackend> backend;
    Window(int maxSkipped = 30) {
        auto headless = std::make_unique<HeadlessRenderBackend>(64, 32);
        inner = headless.get();
        backend = std::make_unique<ChangedFramesBackend>(std::move(headless), maxSkipped);
    }
    void Frame(const std::function<void(RenderBackend&)>& draw) {
        backend->BeginFrame();
        draw(*backend);
        backend->EndFrame();
    }
};

void Scene(RenderBackend& b, const Texture2D& texture, float x) {
    b.FillRect({0, 0, 64, 32}, Color(0.2f, 0.3f, 0.4f, 1));
    DrawQuad quad;
    quad.texture = &texture;
    quad.source = {0, 0, 4, 4};
    quad.dest = {x, 2, 8, 8};
    b.Draw(quad);
    const Vertex tri[3] = {
        {{0, 0}, Color::white(), {0, 0}}, {{4, 0}, Color::white(), {1, 0}}, {{0, 4}, Color::white(), {0, 1}}};
    b.DrawGeometry(nullptr, tri, {}, BlendMode::Alpha, "tri");
}

}  // namespace

TEST(ChangedFrames, AFrameLikeTheOneShownIsNotDrawnAgainButEveryChangeIs) {
    Texture2D texture("t", Image(4, 4));
    struct Step {
        const char* why;
        std::function<void(Window&)> before;
        float x;
        bool drawn;
    };
    const Step steps[] = {
        {"the first frame is always drawn", nullptr, 1, true},
        {"the same calls again draw nothing", nullptr, 1, false},
        {"a quad that moved", nullptr, 2, true},
        {"and stands still", nullptr, 2, false},
        {"a texture whose pixels changed", [&](Window&) { texture.MarkChanged(); }, 2, true},
        {"a capture asked for", [](Window& w) { w.backend->RequestCapture(); }, 2, true},
        {"the window uncovered", [](Window& w) { w.backend->ForceRedraw(); }, 2, true},
        {"still again", nullptr, 2, false},
    };
    Window w;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        if (s.before) s.before(w);
        const int before = w.inner->framesDrawn();
        w.Frame([&](RenderBackend& b) { Scene(b, texture, s.x); });
        EXPECT_EQ(w.inner->framesDrawn() - before, s.drawn ? 1 : 0);
    }
    ASSERT_EQ(w.inner->lastFrame().size(), 3u);
    EXPECT_EQ(w.inner->lastFrame()[1].dest.x, 2.0f);
}

TEST(ChangedFrames, AStillPictureIsDrawnAgainAfterTheMostFramesSkippedInARow) {
    Texture2D texture("t", Image(4, 4));
    Window w(3);
    for (int i = 0; i < 9; ++i) w.Frame([&](RenderBackend& b) { Scene(b, texture, 1); });
    // Drawn, skipped three times, drawn, skipped three times, drawn.
    EXPECT_EQ(w.inner->framesDrawn(), 3);
    EXPECT_EQ(w.backend->framesSkipped(), 6);
}

TEST(ChangedFrames, TheReplayedFrameHasThePixelsOfTheFrameDrawnStraight) {
    Image pixels(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) pixels.SetPixel(x, y, 0xFF0000FFu);
    Texture2D texture("red", pixels);
    std::string error;
    auto straight = SdlRenderBackend::CreateOffscreen(64, 32, &error);
    auto offscreen = SdlRenderBackend::CreateOffscreen(64, 32, &error);
    ASSERT_TRUE(straight && offscreen) << error;
    ChangedFramesBackend replayed(std::move(offscreen));
    for (RenderBackend* b : {static_cast<RenderBackend*>(straight.get()), static_cast<RenderBackend*>(&replayed)}) {
        b->RequestCapture();
        b->BeginFrame();
        b->SetClip(PixelRect{0, 0, 40, 32});
        Scene(*b, texture, 30);
        b->SetClip(std::nullopt);
        b->EndFrame();
    }
    std::optional<Image> a = straight->TakeCapture(), b = replayed.TakeCapture();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->pixels, b->pixels);
    EXPECT_EQ(a->GetPixel(33, 5), 0xFF0000FFu);         // the quad, inside the clip
    EXPECT_NE(a->GetPixel(39, 5), a->GetPixel(41, 5));  // the clip's edge
}
