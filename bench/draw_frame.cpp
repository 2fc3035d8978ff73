// One frame of the play screen (the meadow with monsters near, the HUD, the panel shut) drawn by the game's
// renderer with SDL's software renderer, beside the same sprites, tiles and texts drawn by a bare SDL loop that
// does only that: the calls the game made for that frame, replayed straight onto an SDL renderer of the same size
// with the same textures. Figures are this thread's CPU time per frame; the world stands still while both draw.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/played_game.hpp"
#include "bench/samples.hpp"
#include "engine/app/application.hpp"
#include "engine/render/frame_recorder.hpp"
#include "engine/render/media_registry.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sdl_render_backend.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

constexpr int kWidth = 540;  // the game's upright window
constexpr int kHeight = 960;
// Frames drawn by each side per iteration, giving 200 samples to each median.
constexpr int kFrames = 200;

// The game's drawing as apps/tamer sets it up for a window, drawing into memory instead.
struct GameDrawing {
    // Points into the object that backend owns, and is kept because the recorded frame is reached
    // through this type.
    engine::ChangedFramesBackend* changed = nullptr;
    std::unique_ptr<engine::RenderBackend> backend;
    // Built on a reference to the backend, so it is declared after it and destroyed before it. It
    // stays null when the offscreen renderer could not be made, which is how the benchmark detects
    // the failure.
    std::unique_ptr<engine::RenderSystem> render;
    std::string error;

    GameDrawing() {
        engine::RegisterMediaComponents();
        auto sdl = engine::SdlRenderBackend::CreateOffscreen(kWidth, kHeight, &error);
        if (!sdl) return;
        // Every frame is drawn: the benchmark draws one still world again and again.
        auto wrapped = std::make_unique<engine::ChangedFramesBackend>(std::move(sdl), 0);
        // Taken before the move, which hands the object over as a plain RenderBackend and empties
        // wrapped.
        changed = wrapped.get();
        backend = std::move(wrapped);
        render = std::make_unique<engine::RenderSystem>(*backend);
        engine::Screen::SetSize(kWidth, kHeight);
        // The listener keeps this pointer, so the object must not move or go away while scenes can
        // still load. The scene that is already active was loaded before the listener existed and
        // is attached by hand.
        engine::SceneManager::AddSceneLoadedListener([this](engine::Scene& scene) { render->AttachScene(scene); });
        render->AttachScene(engine::SceneManager::GetActiveScene());
    }
    void OnSceneBuilt(engine::Scene& scene) {
        if (auto* ui = engine::ui::UISystem::Of(&scene)) ui->AttachRenderSystem(*render);
    }
};

// The bare side: an SDL software renderer of the same size and copies of the frame's textures.
class BareReplay {
public:
    // If either step fails, renderer_ stays null and ready() returns false.
    BareReplay() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    // Textures belong to the renderer and must go before it, and the surface goes last because the
    // renderer draws into it. The layer is null if Upload was never called.
    ~BareReplay() {
        for (auto& [texture, sdl] : textures_) SDL_DestroyTexture(sdl);
        if (layer_) SDL_DestroyTexture(layer_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool ready() const { return renderer_ != nullptr; }

    // Makes one SDL copy of each distinct texture the frame uses, and the layer target. Call it
    // once, with the frame that is going to be drawn, before the first Draw: Draw looks textures
    // up without checking that they are there.
    void Upload(const engine::RecordedFrame& frame) {
        for (const auto& c : frame.commands()) {
            if (!c.texture || textures_.count(c.texture)) continue;
            const engine::Image& image = c.texture->image();
            SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width,
                                               image.height);
            // The last argument is the length of a row in bytes, four per RGBA pixel, so an image
            // 256 wide has rows of 1024.
            SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.width * 4);
            // Nearest and linear sampling differ in cost, so the copy filters the way the game's
            // texture does.
            SDL_SetTextureScaleMode(
                t, c.texture->filterMode == engine::FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
            textures_[c.texture] = t;
        }
        layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    }

    // Replays the commands in their recorded order, which matters because clips and layers act on
    // what follows them. Upload must have seen the same frame.
    void Draw(const engine::RecordedFrame& frame) {
        using Kind = engine::RecordedFrame::Command::Kind;
        // The target and the clip outlast a frame, so whatever the previous replay left set is
        // undone before clearing.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        std::vector<SDL_Vertex> verts;
        for (const auto& c : frame.commands()) {
            SDL_Color col = Sdl(c.color);
            switch (c.kind) {
                case Kind::Clip: {
                    SDL_Rect r{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
                    // A null rectangle turns clipping off; a command without a clip ends the one
                    // before it.
                    SDL_RenderSetClipRect(renderer_, c.hasClip ? &r : nullptr);
                    break;
                }
                case Kind::Fill: {
                    // A fill replaces the pixels, alpha included, where a quad blends with what is
                    // beneath it.
                    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
                    SDL_Rect r{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
                    SDL_RenderFillRect(renderer_, &r);
                    break;
                }
                case Kind::Quad: {
                    SDL_FRect dst{c.dest.x, c.dest.y, c.dest.width, c.dest.height};
                    // Without a texture the quad is a plain rectangle in the command's colour,
                    // still blended as asked.
                    if (!c.texture) {
                        SDL_SetRenderDrawBlendMode(renderer_, Sdl(c.blend));
                        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
                        SDL_RenderFillRectF(renderer_, &dst);
                        break;
                    }
                    SDL_Texture* t = textures_[c.texture];
                    // SDL keeps colour, alpha and blend mode on the texture, so they are set for
                    // every quad; sprites sharing a texture would otherwise inherit the previous
                    // one's tint.
                    SDL_SetTextureColorMod(t, col.r, col.g, col.b);
                    SDL_SetTextureAlphaMod(t, col.a);
                    SDL_SetTextureBlendMode(t, Sdl(c.blend));
                    // SDL takes a source rectangle in whole pixels. Rounding keeps 15.999 at 16,
                    // where a bare cast would give 15 and lose a pixel.
                    SDL_Rect src{static_cast<int>(std::lround(c.source.x)), static_cast<int>(std::lround(c.source.y)),
                                 static_cast<int>(std::lround(c.source.width)),
                                 static_cast<int>(std::lround(c.source.height))};
                    int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
                    // The null centre makes the quad turn about the middle of its destination.
                    SDL_RenderCopyExF(renderer_, t, &src, &dst, c.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
                    break;
                }
                case Kind::Geometry: {
                    SDL_Texture* t = c.texture ? textures_[c.texture] : nullptr;
                    if (t) {
                        // The colours come from the vertices here, so a tint left on the texture
                        // by an earlier quad is put back to white and opaque.
                        SDL_SetTextureColorMod(t, 255, 255, 255);
                        SDL_SetTextureAlphaMod(t, 255);
                        SDL_SetTextureBlendMode(t, Sdl(c.blend));
                    } else {
                        SDL_SetRenderDrawBlendMode(renderer_, Sdl(c.blend));
                    }
                    verts.resize(c.vertexCount);
                    for (uint32_t i = 0; i < c.vertexCount; ++i) {
                        // first is where this command's vertices begin in the array shared by the
                        // whole frame. They are copied to the front of verts, so the indices count
                        // from the command's own start: with first at 40, index 2 means frame
                        // vertex 42.
                        const engine::Vertex& v = frame.vertices()[c.first + i];
                        verts[i] = {{v.position.x, v.position.y}, Sdl(v.color), {v.uv.x, v.uv.y}};
                    }
                    // With no indices the pointer is null and SDL takes the vertices in threes,
                    // one triangle after another.
                    SDL_RenderGeometry(renderer_, t, verts.data(), static_cast<int>(verts.size()),
                                       c.indexCount ? frame.indices().data() + c.firstIndex : nullptr,
                                       static_cast<int>(c.indexCount));
                    break;
                }
                case Kind::BeginLayer:
                    // From here to EndLayer drawing goes into the layer, which is as large as the
                    // window, so positions need no shifting. It is cleared first because it still
                    // holds the last layer drawn.
                    SDL_SetRenderTarget(renderer_, layer_);
                    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
                    SDL_RenderClear(renderer_);
                    break;
                case Kind::EndLayer: {
                    SDL_SetRenderTarget(renderer_, nullptr);
                    SDL_SetTextureBlendMode(layer_, Sdl(c.blend));
                    SDL_Rect r{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
                    // The same rectangle serves as source and destination, so the layer lands
                    // exactly where it was drawn.
                    SDL_RenderCopy(renderer_, layer_, &r, &r);
                    break;
                }
            }
        }
        SDL_RenderPresent(renderer_);
    }

private:
    static SDL_Color Sdl(engine::Color c) {
        // Values outside 0 to 1 are clamped before scaling, as they would wrap in a byte: 1.2
        // becomes 255, and 0.5 gives 127.5, rounded to 128.
        auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    }
    static SDL_BlendMode Sdl(engine::BlendMode b) {
        switch (b) {
            case engine::BlendMode::Additive:
                return SDL_BLENDMODE_ADD;
            case engine::BlendMode::Multiply:
                return SDL_BLENDMODE_MOD;
            case engine::BlendMode::Opaque:
                return SDL_BLENDMODE_NONE;
            // Every mode not named above is drawn with ordinary alpha blending.
            default:
                return SDL_BLENDMODE_BLEND;
        }
    }
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* layer_ = nullptr;
    // The keys are the game's textures, which are not owned here; the SDL textures are, and the
    // destructor frees them.
    std::unordered_map<const engine::Texture2D*, SDL_Texture*> textures_;
};

void BM_DrawPlayFrameOverBareSdl(benchmark::State& state) {
    // The drawing, the game and the fight flag are static, so they are set up once even if the
    // function is entered again. The drawing comes first because building the game's scenes calls
    // into it, and it is destroyed after the game for the same reason.
    static GameDrawing drawing;
    if (!drawing.render) {
        state.SkipWithError(("the software renderer did not start: " + drawing.error).c_str());
        return;
    }
    static bench::PlayedGame game([](engine::Scene& scene) { drawing.OnSceneBuilt(scene); });
    static bool inFight = false;
    if (!game.error().empty()) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    if (!inFight) {
        inFight = game.IntoTheFight();
        // The condition is never true, so only the limit ends this wait.
        game.Until([] { return false; }, 3);
    }
    if (!inFight) {
        state.SkipWithError("no fight was reached");
        return;
    }
    drawing.render->DrawFrame();  // textures uploaded, the frame recorded
    BareReplay bare;
    if (!bare.ready()) {
        state.SkipWithError("the bare software renderer did not start");
        return;
    }
    // Held by value, so the DrawFrame calls below cannot change what the bare side replays. The
    // commands still point at the game's textures.
    const engine::RecordedFrame frame = drawing.changed->shownFrame();
    bare.Upload(frame);
    // One untimed replay, so the bare side has drawn the frame once before timing, as the game
    // side has.
    bare.Draw(frame);
    std::vector<double> gameSeconds, bareSeconds;
    for (auto _ : state) {
        gameSeconds.clear();
        bareSeconds.clear();
        for (int i = 0; i < kFrames; ++i) {
            // Taking turns, so that a change in the machine's load falls on both sides alike.
            double start = bench::ThreadSeconds();
            drawing.render->DrawFrame();
            gameSeconds.push_back(bench::ThreadSeconds() - start);
            start = bench::ThreadSeconds();
            bare.Draw(frame);
            bareSeconds.push_back(bench::ThreadSeconds() - start);
        }
    }
    // Medians keep a few slow frames from moving the result. The benchmark's own time column
    // covers both sides together, so the comparison is in the counters.
    const double g = bench::Median(gameSeconds), b = bench::Median(bareSeconds);
    state.counters["game_ms"] = g * 1000.0;
    state.counters["bare_ms"] = b * 1000.0;
    // Above 1 the game's renderer costs more than the bare loop: 6 ms against 4 ms gives 1.5. A
    // zero bare time reports 0 instead of dividing by it.
    state.counters["ratio"] = b > 0 ? g / b : 0;
    state.counters["calls"] = static_cast<double>(frame.commands().size());
    state.counters["monsters"] = static_cast<double>(bench::MonstersOut());
}
BENCHMARK(BM_DrawPlayFrameOverBareSdl)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
