/*
 * Turns the engine's draw calls into SDL_Renderer calls, aimed at a window or a memory surface. A
 * frame starts in BeginFrame, which resets target and clip and clears to black, and ends in
 * EndFrame, which serves a requested capture and presents. Textured draws go through Upload, which
 * keeps an SDL copy per texture id and refreshes it when the texture's version changes; the frame
 * counter later ages idle copies out. The clip is remembered in clip_ because it has to be set
 * again whenever the render target switches between output and layer.
 */
#include "engine/render/sdl_render_backend.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/render/texture.hpp"

namespace engine {

namespace {

// GPU copies not drawn for this many frames are released.
constexpr uint64_t kTextureIdleFrames = 600;

// Clamping comes first, as a value outside 0..1 would wrap in the 8-bit cast: 1.2 would become 306
// and be stored as 50. Halves round up, so 0.5 gives 127.5 and then 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_BlendMode ToSdl(BlendMode blend) {
    switch (blend) {
        case BlendMode::Alpha:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MOD;
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
    }
    // Reached only by a value outside the enumerators; it is treated as alpha blending.
    return SDL_BLENDMODE_BLEND;
}

SDL_Color ToSdl(Color c) { return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

}  // namespace

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateWindowed(const WindowOptions& options, std::string* error) {
    // SDL counts subsystem starts, so a successful one must be matched by one quit: on the failure
    // paths below, or in the destructor once ownsVideo_ is set.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // With high DPI allowed the output can have more pixels than options.width by options.height,
    // so drawing code must size itself by outputWidth and outputHeight.
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (!window) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto backend = CreateForWindow(window, options.vsync, error);
    if (!backend) {
        // A backend that failed in CreateForWindow never had its ownership flags set, so its
        // destructor left the window and the video subsystem alone and both are released here.
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // From here the destructor releases the window and the subsystem. CreateForWindow leaves both
    // flags false, which is what keeps a caller's window alive.
    backend->ownsWindow_ = true;
    backend->ownsVideo_ = true;
    return backend;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateForWindow(SDL_Window* window, bool vsync,
                                                                    std::string* error) {
    std::unique_ptr<SdlRenderBackend> backend(new SdlRenderBackend());
    backend->window_ = window;
    // Target texture support is asked for because BeginLayer draws into a texture.
    Uint32 rendererFlags = SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    backend->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | rendererFlags);
    // Second try on the CPU when no accelerated renderer can be made, with the same target and
    // vsync flags.
    if (!backend->renderer_) backend->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | rendererFlags);
    if (!backend->renderer_) {
        if (error) *error = SDL_GetError();
        backend->window_ = nullptr;
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(backend->renderer_, &info);
    Log::Info("Drawing with SDL renderer {}", info.name ? info.name : "?");
    return backend;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateOffscreen(int width, int height, std::string* error) {
    std::unique_ptr<SdlRenderBackend> backend(new SdlRenderBackend());
    // A width or height below 1 is raised to 1, so 0 by 0 still gives a one-pixel surface.
    backend->surface_ =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!backend->surface_) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // The renderer draws into surface_ but does not own it. If this fails, the backend's
    // destructor frees the surface on return.
    backend->renderer_ = SDL_CreateSoftwareRenderer(backend->surface_);
    if (!backend->renderer_) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    return backend;
}

// The order matters: textures belong to the renderer and go first, the renderer goes before the
// window or surface it draws to, and the video subsystem stops last.
SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [id, cached] : textures_) SDL_DestroyTexture(cached.texture);
    if (layer_) SDL_DestroyTexture(layer_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_ && ownsWindow_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlRenderBackend::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderBackend::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

// Gives the SDL copy to draw with, or null for an empty texture or a failed creation. The result
// belongs to textures_, so callers must not destroy it or keep it across frames, as eviction or a
// size change can free it.
SDL_Texture* SdlRenderBackend::Upload(const Texture2D& texture) {
    if (texture.width() <= 0 || texture.height() <= 0) return nullptr;
    // Adds an empty entry on first use. The failure path below erases it again, so between calls
    // each entry holds a real SDL texture.
    CachedTexture& cached = textures_[texture.id()];
    // Stamped before the early return, otherwise an unchanged texture drawn in each frame would
    // still age and be evicted.
    cached.lastUsedFrame = frame_;
    if (cached.texture && cached.version == texture.version()) return cached.texture;
    // An SDL texture cannot change size: going from 64x64 to 128x64 needs a new one, while new
    // pixels at the same size reuse the old one.
    if (cached.texture && (cached.width != texture.width() || cached.height != texture.height())) {
        SDL_DestroyTexture(cached.texture);
        cached.texture = nullptr;
    }
    if (!cached.texture) {
        cached.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.width(),
                                           texture.height());
        if (!cached.texture) {
            Log::Error("Texture {} could not be created: {}", texture.name(), SDL_GetError());
            // This ends the life of the entry that cached refers to, so nothing may touch it
            // afterwards.
            textures_.erase(texture.id());
            return nullptr;
        }
        cached.width = texture.width();
        cached.height = texture.height();
    }
    SDL_SetTextureScaleMode(cached.texture,
                            texture.filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // The last argument is the length of a row in bytes, four per texel: a 32 texel row is 128
    // bytes, with no padding between rows.
    SDL_UpdateTexture(cached.texture, nullptr, texture.image().pixels.data(), texture.width() * 4);
    cached.version = texture.version();
    return cached.texture;
}

void SdlRenderBackend::EvictUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Both numbers come from the same rising counter, so the unsigned subtraction cannot wrap.
        // With a sweep each 120 frames, a copy last used in frame 120 has an age of exactly 600 at
        // frame 720 and stays; it goes at frame 840.
        if (frame_ - it->second.lastUsedFrame > kTextureIdleFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderBackend::BeginFrame() {
    ++frame_;
    if (frame_ % 120 == 0) EvictUnused();
    // The target is reset before the clear, which acts on whatever target is current.
    SDL_SetRenderTarget(renderer_, nullptr);
    inLayer_ = false;
    clip_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

// Sends clip_ to SDL. BeginLayer and EndLayer call it after switching target, since SDL's clip
// does not carry over from one target to another; a clip set inside a layer thus still holds after
// EndLayer.
void SdlRenderBackend::ApplyClip() {
    if (clip_) {
        SDL_Rect r{clip_->x, clip_->y, clip_->width, clip_->height};
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

void SdlRenderBackend::SetClip(std::optional<PixelRect> clip) {
    clip_ = clip;
    ApplyClip();
}

// Overwrites pixels, alpha included, instead of blending: a colour with alpha 0.5 stores 128 in
// the target. The current clip still applies.
void SdlRenderBackend::FillRect(const PixelRect& rect, Color color) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_Rect r{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRect(renderer_, &r);
}

void SdlRenderBackend::Draw(const DrawQuad& quad) {
    if (quad.dest.width <= 0 || quad.dest.height <= 0) return;
    SDL_FRect dst{quad.dest.x, quad.dest.y, quad.dest.width, quad.dest.height};
    if (!quad.texture) {
        // An unturned rectangle takes SDL's plain fill; other angles need geometry, as the fill
        // call cannot rotate.
        if (quad.angle == 0.0f) {
            SDL_SetRenderDrawBlendMode(renderer_, ToSdl(quad.blend));
            SDL_Color c = ToSdl(quad.color);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        // A turned plain rectangle: two triangles about the centre.
        Vector2 centre = quad.dest.center();
        float rad = quad.angle * Mathf::Deg2Rad;
        float cs = std::cos(rad), sn = std::sin(rad);
        float hw = quad.dest.width * 0.5f, hh = quad.dest.height * 0.5f;
        const Vector2 corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        Vertex verts[4];
        for (int i = 0; i < 4; ++i) {
            // Turns each corner about the centre, clockwise on screen because y grows downwards,
            // which matches SDL's angle in the textured path. For a 40x20 quad at 90 degrees, the
            // top right corner (20, -10) moves to (10, 20).
            verts[i].position = {centre.x + corners[i].x * cs - corners[i].y * sn,
                                 centre.y + corners[i].x * sn + corners[i].y * cs};
            verts[i].color = quad.color;
        }
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        DrawGeometry(nullptr, verts, indices, quad.blend, quad.label);
        return;
    }
    SDL_Texture* tex = Upload(*quad.texture);
    if (!tex) return;
    SDL_Color c = ToSdl(quad.color);
    // Tint and blend stay on the cached SDL texture, so they are set for each draw; otherwise a
    // quad would take those of the previous one sharing the texture.
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_SetTextureBlendMode(tex, ToSdl(quad.blend));
    // SDL takes the source in whole texels, so 10.6 becomes 11, while the destination keeps its
    // fractions.
    SDL_Rect src{static_cast<int>(std::lround(quad.source.x)), static_cast<int>(std::lround(quad.source.y)),
                 static_cast<int>(std::lround(quad.source.width)), static_cast<int>(std::lround(quad.source.height))};
    int flip = (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, quad.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderBackend::DrawGeometry(const Texture2D* texture, std::span<const Vertex> vertices,
                                    std::span<const int> indices, BlendMode blend, std::string_view) {
    if (vertices.empty()) return;
    SDL_Texture* tex = nullptr;
    if (texture) {
        tex = Upload(*texture);
        if (!tex) return;
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, ToSdl(blend));
    } else {
        // Without a texture SDL blends geometry by the renderer's draw mode; with one, by the
        // texture's own mode.
        SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
    }
    std::vector<SDL_Vertex> sdlVerts(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        sdlVerts[i].position = {vertices[i].position.x, vertices[i].position.y};
        sdlVerts[i].color = ToSdl(vertices[i].color);
        sdlVerts[i].tex_coord = {vertices[i].uv.x, vertices[i].uv.y};
    }
    // Null indices make SDL take the vertices in order, three to a triangle, so six vertices give
    // two triangles.
    SDL_RenderGeometry(renderer_, tex, sdlVerts.data(), static_cast<int>(sdlVerts.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

// Redirects drawing into a texture of the output's size, kept for later layers. Layers do not
// nest: there is one texture, and a second call clears it.
void SdlRenderBackend::BeginLayer(Color clearColor) {
    int w = outputWidth(), h = outputHeight();
    if (!layer_ || layerWidth_ != w || layerHeight_ != h) {
        if (layer_) SDL_DestroyTexture(layer_);
        layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        layerWidth_ = w;
        layerHeight_ = h;
        if (!layer_) {
            Log::Error("Offscreen layer could not be created: {}", SDL_GetError());
            // Returning before inLayer_ is set lets the following draws go on to the current
            // target.
            return;
        }
    }
    SDL_SetRenderTarget(renderer_, layer_);
    inLayer_ = true;
    ApplyClip();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_Color c = ToSdl(clearColor);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderBackend::EndLayer(const PixelRect& area, BlendMode blend) {
    if (!inLayer_ || !layer_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    inLayer_ = false;
    // Set before the copy, so the clip also cuts the layer as it is put on the output.
    ApplyClip();
    SDL_SetTextureBlendMode(layer_, ToSdl(blend));
    SDL_SetTextureColorMod(layer_, 255, 255, 255);
    SDL_SetTextureAlphaMod(layer_, 255);
    SDL_Rect r{area.x, area.y, area.width, area.height};
    // Source and destination are the same rectangle because the layer matches the output pixel for
    // pixel: what was drawn at (10, 20) lands at (10, 20).
    SDL_RenderCopy(renderer_, layer_, &r, &r);
}

void SdlRenderBackend::EndFrame() {
    // A layer still open here is dropped without being copied to the output.
    if (inLayer_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        inLayer_ = false;
    }
    // Read before presenting, since the back buffer's content is not defined afterwards. The
    // request is cleared first, so a failed read is logged once and not tried again in the next
    // frame.
    if (captureRequested_) {
        captureRequested_ = false;
        Image image(outputWidth(), outputHeight());
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), image.width * 4) ==
            0) {
            capture_ = std::move(image);
        } else {
            Log::Error("Reading the frame's pixels failed: {}", SDL_GetError());
        }
    }
    SDL_RenderPresent(renderer_);
}

std::optional<Image> SdlRenderBackend::TakeCapture() {
    std::optional<Image> out = std::move(capture_);
    // Moving from an optional leaves it engaged with an emptied image; the reset makes a second
    // call return nothing.
    capture_.reset();
    return out;
}

}  // namespace engine
