/*
 * Declares the SDL_Renderer backend, whose factories differ in what is drawn to and who owns it.
 * Callers put their draws and layers between BeginFrame and EndFrame. The private state holds the
 * SDL handles with their ownership flags, the texture copies, and the clip, layer and capture
 * state that the calls share.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/render_backend.hpp"

// Declared here so that users of this header do not need SDL's own.
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

// Draws with SDL_Renderer, either into a window or, with CreateOffscreen, into a memory surface through SDL's
// software renderer (no display needed: tests and headless screenshots use it).
class SdlRenderBackend final : public RenderBackend {
public:
    struct WindowOptions {
        std::string title = "Tamer";
        int width = 720;
        int height = 1280;
        bool resizable = true;
        bool vsync = false;
    };
    static std::unique_ptr<SdlRenderBackend> CreateWindowed(const WindowOptions& options, std::string* error = nullptr);
    static std::unique_ptr<SdlRenderBackend> CreateOffscreen(int width, int height, std::string* error = nullptr);
    // Draws into a window made elsewhere (not owned; it must outlive the backend).
    static std::unique_ptr<SdlRenderBackend> CreateForWindow(SDL_Window* window, bool vsync,
                                                             std::string* error = nullptr);
    ~SdlRenderBackend() override;

    // window_ is null only for an offscreen backend, so it tells the two apart.
    std::string_view name() const override { return window_ ? "sdl" : "sdl-offscreen"; }
    bool isHeadless() const override { return false; }
    int outputWidth() const override;
    int outputHeight() const override;
    SDL_Window* window() const { return window_; }

    void BeginFrame() override;
    void SetClip(std::optional<PixelRect> clip) override;
    void FillRect(const PixelRect& rect, Color color) override;
    void Draw(const DrawQuad& quad) override;
    void DrawGeometry(const Texture2D* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                      BlendMode blend, std::string_view label) override;
    void BeginLayer(Color clearColor) override;
    void EndLayer(const PixelRect& area, BlendMode blend) override;
    void EndFrame() override;
    // Only sets a flag: the next EndFrame reads the pixels, and TakeCapture hands them over after
    // that.
    void RequestCapture() override { captureRequested_ = true; }
    std::optional<Image> TakeCapture() override;

    // GPU copies currently held (tests check that unused ones are let go).
    size_t cachedTextureCount() const { return textures_.size(); }

private:
    SdlRenderBackend() = default;
    SDL_Texture* Upload(const Texture2D& texture);
    void EvictUnused();
    void ApplyClip();

    // An SDL texture with the version and size it was uploaded from, which Upload compares to
    // choose between reuse, refresh and rebuild.
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0;
        int height = 0;
        uint64_t lastUsedFrame = 0;
    };

    SDL_Window* window_ = nullptr;
    bool ownsWindow_ = false;
    SDL_Renderer* renderer_ = nullptr;
    // Set only by CreateOffscreen; the renderer draws into it, so it must outlive renderer_.
    SDL_Surface* surface_ = nullptr;
    bool ownsVideo_ = false;
    // Made by the first BeginLayer and rebuilt when the output size changes.
    SDL_Texture* layer_ = nullptr;
    int layerWidth_ = 0;
    int layerHeight_ = 0;
    bool inLayer_ = false;
    // Empty means no clipping.
    std::optional<PixelRect> clip_;
    // Keyed by Texture2D::id().
    std::unordered_map<uint64_t, CachedTexture> textures_;
    // Counts BeginFrame calls; the age of a cached copy is measured against it.
    uint64_t frame_ = 0;
    bool captureRequested_ = false;
    std::optional<Image> capture_;
};

}  // namespace engine
