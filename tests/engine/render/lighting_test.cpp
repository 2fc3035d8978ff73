#include "engine/render/lighting.hpp"

#include <gtest/gtest.h>

#include "engine/render/particle_emitter.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "tests/engine/render/render_fixture.hpp"

using namespace engine;
using render_test::HeadlessRenderWorld;

namespace {

std::vector<DrawCall::Kind> Kinds(const std::vector<DrawCall>& calls) {
    std::vector<DrawCall::Kind> out;
    for (const DrawCall& c : calls) out.push_back(c.kind);
    return out;
}

}  // namespace

TEST(LightingPass, DarknessMultipliesLitLayersAndLightsAddBack) {
    HeadlessRenderWorld w;
    w.AddCamera(5);
    w.system.lighting().bufferPresets.front().darknessColor = Color(0, 0, 0.5f, 0.5f);
    Texture2D texture("t", Image(8, 8, 0xFFFFFFFFu));
    Sprite sprite;
    sprite.name = "ground";
    sprite.texture = &texture;
    sprite.rect = Rect(0, 0, 8, 8);
    w.world.Create("ground")->AddComponent<SpriteRenderer>()->sprite = &sprite;
    GameObject* label = w.world.Create("label");
    auto* over = label->AddComponent<SpriteRenderer>();
    over->sprite = &sprite;
    over->sortingLayerName = "Overlay";  // unlit: drawn after the lighting
    GameObject* lamp = w.world.Create("lamp");
    lamp->transform()->SetPosition({1, 1, 0});
    Light2D* light = lamp->AddComponent<Light2D>();
    light->color = Color(1, 0.5f, 0, 0.5f);
    GameObject* far = w.world.Create("far lamp");
    far->transform()->SetPosition({100, 0, 0});
    far->AddComponent<Light2D>();

    w.system.DrawFrame();
    const auto& calls = w.backend.lastFrame();
    using K = DrawCall::Kind;
    EXPECT_EQ(Kinds(calls), (std::vector<K>{K::Fill, K::Quad, K::BeginLayer, K::Geometry, K::EndLayer, K::Quad}));
    // Half way from white to the darkness colour.
    EXPECT_EQ(calls[2].color, Color(0.5f, 0.5f, 0.75f, 1));
    EXPECT_EQ(calls[3].label, "lamp");
    EXPECT_EQ(calls[3].blend, BlendMode::Additive);
    EXPECT_EQ(calls[3].color, Color(0.5f, 0.25f, 0, 1));  // colour times its alpha
    EXPECT_EQ(calls[4].blend, BlendMode::Multiply);
    EXPECT_EQ(w.system.stats().lightsDrawn, 1);
    // 30 px per unit: a radius of 5 around (1, 1) seen from the centre (200, 150).
    EXPECT_NEAR(calls[3].dest.x, 200 + 30 - 150, 1e-3f);
    EXPECT_NEAR(calls[3].dest.width, 300, 1e-3f);
}

TEST(LightingPass, NoCameraSettingOrNoPresetMeansNoLighting) {
    for (int variant = 0; variant < 2; ++variant) {
        HeadlessRenderWorld w;
        w.AddCamera(5);
        w.world.Create("lamp")->AddComponent<Light2D>();
        if (variant == 0) w.system.lighting().cameraSettings.clear();
        if (variant == 1) w.system.lighting().bufferPresets.clear();
        w.system.DrawFrame();
        EXPECT_EQ(w.system.stats().lightsDrawn, 0);
        for (const DrawCall& c : w.backend.lastFrame()) EXPECT_NE(c.kind, DrawCall::Kind::BeginLayer);
        // Switching lighting back on gives back the same setting.
        w.system.lighting().cameraSettings = {LightingCameraSetting{}};
        if (variant == 1) w.system.lighting().bufferPresets = {LightBufferPreset{}};
        w.system.DrawFrame();
        EXPECT_EQ(w.system.stats().lightsDrawn, 1);
    }
}

TEST(LightingPass, ASpotLightFadesOutsideItsCone) {
    HeadlessRenderWorld w;
    w.AddCamera(5);
    GameObject* lamp = w.world.Create("spot");
    Light2D* light = lamp->AddComponent<Light2D>();
    light->spotAngle = 60;
    light->outerAngle = 0;
    light->size = 4;
    w.system.DrawFrame();
    const DrawCall* geometry = nullptr;
    for (const DrawCall& c : w.backend.lastFrame()) {
        if (c.kind == DrawCall::Kind::Geometry) geometry = &c;
    }
    ASSERT_NE(geometry, nullptr);
    // A 60 degree cone pointing up spans about 4 units sideways at most and never reaches below the light.
    EXPECT_LE(geometry->dest.width, 4 * 30 + 1);
    EXPECT_LE(geometry->dest.y + geometry->dest.height, 150 + 1);
}

TEST(WeatherParticles, EmissionIsSteadyBoundedAndRepeatable) {
    HeadlessRenderWorld w;
    auto run = [&](int32_t seed) {
        GameObject* go = w.world.Create("rain");
        ParticleEmitter* e = go->AddComponent<ParticleEmitter>();
        e->ConfigureRain(false);
        e->seed = seed;
        e->Play();
        std::vector<int> counts;
        for (int i = 0; i < 120; ++i) {
            e->Simulate(1.0f / 60.0f);
            counts.push_back(e->particleCount());
        }
        return std::make_pair(e, counts);
    };
    auto [first, counts] = run(7);
    EXPECT_NEAR(counts[29], 70, 1);  // half a second at 140 a second; none lives shorter than 0.8 s
    EXPECT_LE(counts.back(), first->maxParticles);
    EXPECT_GT(counts.back(), 100);
    EXPECT_EQ(run(7).second, counts);
    first->Stop();
    for (int i = 0; i < 120; ++i) first->Simulate(1.0f / 60.0f);
    EXPECT_EQ(first->particleCount(), 0);
    EXPECT_FALSE(first->isPlaying());
    first->Play();
    first->Simulate(0.1f);
    first->Stop(true);
    EXPECT_EQ(first->particleCount(), 0);
}

TEST(WeatherParticles, FlakesAreDrawnAroundTheEmitter) {
    HeadlessRenderWorld w;
    w.system.lighting().cameraSettings.clear();
    w.AddCamera(5, {50, 50, -10});
    GameObject* go = w.world.Create("snow");
    go->transform()->SetPosition({50, 50, 0});
    ParticleEmitter* e = go->AddComponent<ParticleEmitter>();
    e->ConfigureSnow(true);
    e->shapeSize = {10, 10};
    e->Play();
    for (int i = 0; i < 60; ++i) e->Simulate(1.0f / 60.0f);
    w.system.DrawFrame();
    int flakes = 0;
    for (const DrawCall& c : w.backend.lastFrame()) {
        if (c.label != "snow") continue;
        ++flakes;
        EXPECT_GE(c.dest.x, -40);
        EXPECT_LE(c.dest.x, 440);
    }
    EXPECT_GT(flakes, 50);
}
