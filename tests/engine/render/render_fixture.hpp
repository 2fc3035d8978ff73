#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/headless_render_backend.hpp"
#include "engine/render/render_system.hpp"
#include "tests/support/headless_world.hpp"

namespace render_test {

// A headless world with a headless backend of the given size and a render system attached to its scene.
struct HeadlessRenderWorld {
    explicit HeadlessRenderWorld(int width = 400, int height = 300) : backend(width, height), system(backend) {
        system.AttachScene(world.scene());
    }

    engine::Camera* AddCamera(float size, engine::Vector3 position = {0, 0, -10}) {
        engine::GameObject* go = world.Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition(position);
        engine::Camera* camera = go->AddComponent<engine::Camera>();
        camera->orthographicSize = size;
        return camera;
    }

    tamer_test::HeadlessWorld world;
    engine::HeadlessRenderBackend backend;
    engine::RenderSystem system;
};

// A scratch content folder, made the content root while it lives.
struct TempContent {
    TempContent();
    ~TempContent();
    void Write(const std::string& relative, const std::string& text) const;
    void WritePng(const std::string& relative, int width, int height, uint32_t rgba = 0xFFFFFFFFu) const;
    std::filesystem::path root;
};

}  // namespace render_test
