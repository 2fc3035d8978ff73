/*
 * Checks that the resource cache keeps its first answer for a path, whether that was a template, a
 * sprite or nothing. Each test builds a small content tree in its own temporary folder, points the
 * engine's resources at it and asks through the untyped or the typed Load. The cache and the
 * resources are shared by the whole process, so both are reset when a test ends.
 */
#include "game/core/resource_cache.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/resources.hpp"
#include "engine/render/image.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_registry.hpp"

namespace fs = std::filesystem;

namespace {

class ResourceCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string and holds the real folder name only after the call.
        std::string pattern = (fs::temp_directory_path() / "tamer-cache-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base = pattern;
        fs::create_directories(base / "templates" / "UI");
        fs::create_directories(base / "sprites" / "Icons");
        engine::Resources::SetContentRoot(base);
        engine::ui::RegisterUiComponents();
        game::ResourceCache::ResetForTests();
    }
    void TearDown() override {
        game::ResourceCache::ResetForTests();
        engine::Resources::ResetForTests();
        fs::remove_all(base);
    }
    void Write(const fs::path& relative, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the next Load. A folder that SetUp did not create would make the write fail silently.
        std::ofstream(base / relative, std::ios::binary) << text;
    }
    void WritePixel(const fs::path& relative) { engine::Image(1, 1, 0xFFFFFFFFu).SavePng(base / relative); }
    static constexpr const char* kCover =
        R"({"name": "Cover", "components": [{"type": "RectTransform"}, {"type": "Image"}]})";

    fs::path base;
};

TEST_F(ResourceCacheTest, ATemplateIsLoadedOnceAndHandedOutAgain) {
    Write("templates/UI/Cover.json", kCover);
    auto& cache = game::ResourceCache::Instance();
    const game::CachedResource& first = cache.Load("UI/Cover");
    ASSERT_TRUE(first.tmpl);
    EXPECT_EQ(first.sprite, nullptr);
    // The file going away changes nothing: the cache answers from what it loaded.
    fs::remove(base / "templates/UI/Cover.json");
    // With the file gone and the resources unloaded, a fresh load could not give the same pointer.
    engine::Resources::UnloadAll();
    EXPECT_EQ(cache.Load<engine::GameObjectTemplate>("UI/Cover"), first.tmpl);
}

TEST_F(ResourceCacheTest, APathWithoutAnAssetKeepsAnsweringNothing) {
    auto& cache = game::ResourceCache::Instance();
    EXPECT_FALSE(cache.Load("UI/Later"));
    // An asset that appears afterwards is never tried: the miss is kept.
    Write("templates/UI/Later.json", kCover);
    EXPECT_FALSE(cache.Load("UI/Later"));
    EXPECT_EQ(cache.Load<engine::GameObjectTemplate>("UI/Later"), nullptr);
    EXPECT_EQ(cache.Load<engine::ui::Image>("UI/Later"), nullptr);
}

TEST_F(ResourceCacheTest, TypedForAComponentGivesThatComponentOfTheTemplateOrNothing) {
    Write("templates/UI/Cover.json", kCover);
    auto& cache = game::ResourceCache::Instance();
    const engine::GameObjectTemplate* tmpl = cache.Load<engine::GameObjectTemplate>("UI/Cover");
    ASSERT_TRUE(tmpl);
    engine::ui::Image* image = cache.Load<engine::ui::Image>("UI/Cover");
    ASSERT_NE(image, nullptr);
    // The component is the template's own and not a copy's, so changing it would change the
    // template.
    EXPECT_EQ(image->gameObject(), tmpl->root());
    EXPECT_EQ(cache.Load<engine::ui::Text>("UI/Cover"), nullptr);
}

TEST_F(ResourceCacheTest, AnImageIsNoTemplateAndHasNoComponents) {
    WritePixel("sprites/Icons/Star.png");
    auto& cache = game::ResourceCache::Instance();
    const game::CachedResource& found = cache.Load("Icons/Star");
    ASSERT_NE(found.sprite, nullptr);
    EXPECT_EQ(found.tmpl, nullptr);
    EXPECT_EQ(cache.Load<engine::GameObjectTemplate>("Icons/Star"), nullptr);
    EXPECT_EQ(cache.Load<engine::ui::Image>("Icons/Star"), nullptr);
}

}  // namespace
