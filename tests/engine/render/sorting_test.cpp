#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "tests/engine/render/render_fixture.hpp"

using namespace engine;
using render_test::HeadlessRenderWorld;

namespace {

struct SortFixture : HeadlessRenderWorld {
    SortFixture() : texture("sheet", Image(64, 64, 0xFFFFFFFFu)) {
        system.lighting().cameraSettings.clear();  // no lighting pass in these frames
    }

    SpriteRenderer* Add(const std::string& name, Vector3 position, std::string layer = "Default", int order = 0) {
        auto sprite = std::make_unique<Sprite>();
        sprite->name = name;
        sprite->texture = &texture;
        sprite->rect = Rect(0, 0, 32, 32);
        sprite->pixelsPerUnit = 32;
        GameObject* go = world.Create(name.c_str());
        go->transform()->SetPosition(position);
        SpriteRenderer* r = go->AddComponent<SpriteRenderer>();
        r->sprite = sprite.get();
        r->sortingLayerName = std::move(layer);
        r->sortingOrder = order;
        sprites.push_back(std::move(sprite));
        return r;
    }

    std::vector<std::string> Drawn() {
        system.DrawFrame();
        return backend.LastFrameLabels();
    }

    Texture2D texture;
    std::vector<std::unique_ptr<Sprite>> sprites;
};

}  // namespace

TEST(SpriteSorting, LowerObjectsDrawInFrontWithinALayer) {
    SortFixture f;
    f.AddCamera(5);
    f.Add("front", {0, -2, 0});
    f.Add("back", {0, 2, 0});
    f.Add("middle", {1, 0, 0});
    EXPECT_EQ(f.Drawn(), (std::vector<std::string>{"back", "middle", "front"}));
}

TEST(SpriteSorting, LayerThenOrderThenHeight) {
    SortFixture f;
    f.AddCamera(5);
    f.Add("effect", {0, 3, 0}, "Effect");
    f.Add("ground", {0, -3, 0}, "Background");
    f.Add("high order", {0, 3, 0}, "Default", 5);
    f.Add("low order", {0, -3, 0}, "Default", -1);
    f.Add("unknown layer sorts as default", {0, 0, 0}, "NoSuchLayer");
    EXPECT_EQ(f.Drawn(), (std::vector<std::string>{"ground", "low order", "unknown layer sorts as default",
                                                   "high order", "effect"}));
}

TEST(SpriteSorting, EqualKeysKeepCreationOrderAndCameraCanTurnHeightOff) {
    SortFixture f;
    Camera* camera = f.AddCamera(5);
    f.Add("first", {0, 0, 0});
    f.Add("second", {0, 0, 0});
    f.Add("low", {0, -1, 0});
    EXPECT_EQ(f.Drawn(), (std::vector<std::string>{"first", "second", "low"}));
    camera->ySort = false;
    f.Add("high", {0, 2, 0});
    EXPECT_EQ(f.Drawn(), (std::vector<std::string>{"first", "second", "low", "high"}));
}

TEST(SpriteSorting, SortingFollowsMovementEveryFrame) {
    SortFixture f;
    f.AddCamera(5);
    SpriteRenderer* a = f.Add("a", {0, 1, 0});
    f.Add("b", {0, 0, 0});
    EXPECT_EQ(f.Drawn(), (std::vector<std::string>{"a", "b"}));
    a->transform()->SetPosition({0, -1, 0});
    EXPECT_EQ(f.Drawn(), (std::vector<std::string>{"b", "a"}));
}

TEST(SpriteCulling, OnlyWhatMeetsTheViewIsDrawn) {
    SortFixture f;  // 400x300 output, size 5: the view is about 13.3 x 10 units
    f.AddCamera(5);
    f.Add("inside", {0, 0, 0});
    f.Add("far right", {20, 0, 0});
    f.Add("touching the top", {0, 5.5f, 0});  // half a unit tall below its centre
    f.Add("far below", {0, -30, 0});
    SpriteRenderer* hidden = f.Add("disabled", {0, 0, 0});
    hidden->SetEnabled(false);
    GameObject* inactive = f.Add("inactive", {0, 0, 0})->gameObject();
    inactive->SetActive(false);
    EXPECT_EQ(f.Drawn(), (std::vector<std::string>{"touching the top", "inside"}));
    EXPECT_EQ(f.system.stats().renderersDrawn, 2);
}

TEST(SpriteCulling, CameraCullingMaskSkipsLayers) {
    SortFixture f;
    Camera* camera = f.AddCamera(5);
    f.Add("default layer", {0, 0, 0});
    SpriteRenderer* ui = f.Add("layer five", {0, 1, 0});
    ui->gameObject()->layer = 5;
    camera->cullingMask = ~(1u << 5);
    EXPECT_EQ(f.Drawn(), (std::vector<std::string>{"default layer"}));
}

TEST(SpriteCulling, RenderersCreatedBeforeTheSystemArePickedUp) {
    tamer_test::HeadlessWorld world;
    GameObject* cam = world.Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    Texture2D texture("t", Image(8, 8, 0xFFFFFFFFu));
    Sprite sprite;
    sprite.name = "early";
    sprite.texture = &texture;
    sprite.rect = Rect(0, 0, 8, 8);
    world.Create("early")->AddComponent<SpriteRenderer>()->sprite = &sprite;
    HeadlessRenderBackend backend(200, 200);
    RenderSystem system(backend);
    system.AttachScene(world.scene());
    world.Step();
    EXPECT_EQ(backend.LastFrameLabels(), (std::vector<std::string>{"early"}));
    system.DetachScene(world.scene());
    world.Step();
    EXPECT_EQ(backend.framesDrawn(), 1);
}

TEST(SpriteDrawing, FlipColourAndPivotReachTheBackend) {
    SortFixture f;
    f.AddCamera(5);  // 30 px per unit, centre (200, 150)
    SpriteRenderer* r = f.Add("hero", {1, 0, 0});
    r->flipX = true;
    r->color = Color(1, 0.5f, 0.25f, 0.5f);
    f.sprites.back()->pivot = {0.5f, 0.0f};  // feet at the position
    f.Drawn();
    const DrawCall& call = f.backend.lastFrame().back();
    EXPECT_TRUE(call.flipX);
    EXPECT_FALSE(call.flipY);
    EXPECT_EQ(call.color, Color(1, 0.5f, 0.25f, 0.5f));
    // One unit square standing on (1, 0): x 0.5..1.5, y 0..1 -> pixels x 215..245, y 120..150.
    EXPECT_FLOAT_EQ(call.dest.x, 215.0f);
    EXPECT_FLOAT_EQ(call.dest.y, 120.0f);
    EXPECT_FLOAT_EQ(call.dest.width, 30.0f);
    EXPECT_FLOAT_EQ(call.dest.height, 30.0f);
}

TEST(SpriteDrawing, NoSpriteOrClearColourDrawsNothing) {
    SortFixture f;
    f.AddCamera(5);
    f.Add("empty", {0, 0, 0})->sprite = nullptr;
    f.Add("clear", {0, 0, 0})->color = Color(1, 1, 1, 0);
    EXPECT_TRUE(f.Drawn().empty());
}

TEST(SpriteDrawing, SlicedSpriteKeepsItsBordersAndStretchesTheMiddle) {
    SortFixture f;
    f.AddCamera(5);
    SpriteRenderer* r = f.Add("bubble", {0, 0, 0});
    f.sprites.back()->border = SpriteBorder{8, 8, 8, 8};
    r->drawMode = SpriteDrawMode::Sliced;
    r->size = {4, 2};
    f.Drawn();
    const auto& calls = f.backend.lastFrame();
    ASSERT_EQ(calls.size(), 10u);  // background fill + nine pieces
    float width = 0, height = 0;
    for (size_t i = 1; i <= 3; ++i) width += calls[i].dest.width;
    for (size_t i = 1; i <= 9; i += 3) height += calls[i].dest.height;
    EXPECT_NEAR(width, 4 * 30.0f, 1e-3f);
    EXPECT_NEAR(height, 2 * 30.0f, 1e-3f);
    EXPECT_NEAR(calls[1].dest.width, 8 * 30.0f / 32.0f, 1e-3f);  // corner keeps 8 texels
}

TEST(SpriteSorting, AHiddenRendererIsLeftOutUntilShownAgainAndKeepsItsPlace) {
    SortFixture f;
    f.AddCamera(5);
    SpriteRenderer* label = f.Add("label", {0, 1, 0});
    f.Add("ground", {0, 0, 0}, "Background");
    label->hidden = true;
    EXPECT_EQ(f.Drawn(), (std::vector<std::string>{"ground"}));
    label->hidden = false;
    EXPECT_EQ(f.Drawn(), (std::vector<std::string>{"ground", "label"}));
}
