/*
 * Shows a start-up failure to the player. TellStartProblem loads the texts, prints the message on
 * standard error and, unless headless, passes it to ShowWindow, which starts SDL and SDL_ttf, lays
 * out and draws a small dialog, waits for it to be closed and shuts both libraries down again.
 * When ShowWindow returns false, SDL's own message box takes its place.
 */
#include "apps/tamer/start_problem.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>

#include "engine/app/player_prefs.hpp"
#include "engine/log/log.hpp"
#include "engine/render/font.hpp"
#include "engine/text/format.hpp"
#include "engine/text/localization.hpp"

namespace tamer_app {

namespace {

constexpr int kWidth = 480;
constexpr int kMargin = 24;
constexpr int kButtonWidth = 160;
constexpr int kButtonHeight = 48;
constexpr SDL_Color kTextColour{235, 235, 235, 255};

// Owns its SDL texture. SDL_DestroyRenderer also frees the renderer's textures, so each Texture
// must go out of scope before the renderer is destroyed; a copy would free the same handle twice.
struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    ~Texture() {
        if (texture) SDL_DestroyTexture(texture);
    }
};

// Leaves `out` as it was when the text cannot be rendered: for a fresh Texture, a null handle of
// size 0, which takes no room in the layout.
void Render(SDL_Renderer* renderer, TTF_Font* font, const std::string& text, int wrap, Texture& out) {
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), kTextColour, static_cast<Uint32>(wrap));
    if (!surface) return;
    out.texture = SDL_CreateTextureFromSurface(renderer, surface);
    out.width = surface->w;
    out.height = surface->h;
    SDL_FreeSurface(surface);
}

// The message in a window drawn with the game's font, which holds Hangul (the system's own message box may not);
// false when no such window can be shown.
bool ShowWindow(const std::string& title, const std::string& text, const std::string& button) {
    const auto fontFile = engine::FindFontFile(engine::kDefaultFontFamily);
    // The font is looked for first, so that without one SDL is never started and nothing has to be
    // undone.
    if (fontFile.empty() || SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        SDL_Quit();
        return false;
    }
    TTF_Font* titleFont = TTF_OpenFont(fontFile.c_str(), 22);
    TTF_Font* textFont = TTF_OpenFont(fontFile.c_str(), 18);
    bool shown = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (titleFont && textFont) {
        TTF_SetFontStyle(titleFont, TTF_STYLE_BOLD);
        // Created hidden and with a provisional height: the texts need a renderer, and so a
        // window, before their wrapped heights are known.
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, 240,
                                  SDL_WINDOW_HIDDEN);
    }
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer) {
        Texture heading, body, label;
        Render(renderer, titleFont, title, kWidth - 2 * kMargin, heading);
        Render(renderer, textFont, text, kWidth - 2 * kMargin, body);
        Render(renderer, textFont, button, kButtonWidth, label);
        // Stacked from the top down: a heading 30 high and a body 50 high put the body at 70, the
        // button at 144 and the window's height at 216.
        const int bodyTop = kMargin + heading.height + 16;
        const int buttonTop = bodyTop + body.height + 24;
        const SDL_Rect buttonRect{(kWidth - kButtonWidth) / 2, buttonTop, kButtonWidth, kButtonHeight};
        SDL_SetWindowSize(window, kWidth, buttonTop + kButtonHeight + kMargin);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        SDL_ShowWindow(window);
        // From here the result is true even if waiting for events fails, so no message box follows
        // a window already shown.
        shown = true;
        for (bool open = true; open;) {
            SDL_SetRenderDrawColor(renderer, 36, 26, 26, 255);
            SDL_RenderClear(renderer);
            const SDL_Rect headingRect{kMargin, kMargin, heading.width, heading.height};
            const SDL_Rect bodyRect{kMargin, bodyTop, body.width, body.height};
            SDL_RenderCopy(renderer, heading.texture, nullptr, &headingRect);
            SDL_RenderCopy(renderer, body.texture, nullptr, &bodyRect);
            SDL_SetRenderDrawColor(renderer, 90, 70, 60, 255);
            SDL_RenderFillRect(renderer, &buttonRect);
            const SDL_Rect labelRect{buttonRect.x + (kButtonWidth - label.width) / 2,
                                     buttonRect.y + (kButtonHeight - label.height) / 2, label.width, label.height};
            SDL_RenderCopy(renderer, label.texture, nullptr, &labelRect);
            SDL_RenderPresent(renderer);
            SDL_Event event;
            // Blocks until an event comes, so the dialog is redrawn once per event and idles in
            // between.
            if (!SDL_WaitEvent(&event)) break;
            if (event.type == SDL_QUIT ||
                (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
                open = false;
            if (event.type == SDL_KEYDOWN &&
                (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_ESCAPE ||
                 event.key.keysym.sym == SDLK_KP_ENTER))
                open = false;
            if (event.type == SDL_MOUSEBUTTONUP) {
                const SDL_Point at{event.button.x, event.button.y};
                if (SDL_PointInRect(&at, &buttonRect)) open = false;
            }
        }
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (titleFont) TTF_CloseFont(titleFont);
    if (textFont) TTF_CloseFont(textFont);
    TTF_Quit();
    SDL_Quit();
    return shown;
}

}  // namespace

void TellStartProblem(bool headless, std::string_view titleTerm, std::string_view textTerm, const std::string& folder,
                      const std::string& file) {
    // The stored choice and the system's languages are in place before Load, and Load comes before
    // the first GetText.
    engine::PlayerPrefs::LoadWithoutWriting();
    engine::Localization::SetSystemLanguages(
        engine::Localization::LanguagesOfEnvironment([](const char* name) { return std::getenv(name); }));
    engine::Localization::Load(engine::Localization::DefaultFolder());
    const std::string title = engine::Localization::GetText(titleTerm);
    const std::string text = engine::Format(engine::Localization::GetText(textTerm), folder, file);
    std::fprintf(stderr, "tamer: %s\n", text.c_str());
    if (headless) return;
    // SDL's simple message box works without SDL being initialised, which it needs to here: a
    // ShowWindow that returned false has not started SDL or has shut it down again.
    if (!ShowWindow(title, text, engine::Localization::GetText("UIConst_Button_Confirm")))
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

}  // namespace tamer_app
