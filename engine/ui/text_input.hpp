#pragma once

#include "engine/core/math.hpp"

union SDL_Event;

namespace engine::ui {

class EventSystem;

// The platform's text entry: while it runs, typed characters and the IME's composition (Hangul syllables being
// assembled) arrive as text events for the selected input field.
class TextInputService {
public:
    virtual ~TextInputService() = default;
    // Starts text entry; the IME's candidate window goes near the rectangle (screen pixels, y up).
    virtual void Start(const Rect& screenRect) = 0;
    virtual void Stop() = 0;
    virtual bool isActive() const = 0;
};

// Text entry through SDL (SDL_StartTextInput with an input rectangle, so the system IME can compose Korean).
class SdlTextInput final : public TextInputService {
public:
    explicit SdlTextInput(float screenHeight = 720.0f) : screenHeight_(screenHeight) {}
    void SetScreenHeight(float h) { screenHeight_ = h; }
    void Start(const Rect& screenRect) override;
    void Stop() override;
    bool isActive() const override { return active_; }

private:
    float screenHeight_;
    bool active_ = false;
};

// Passes an SDL mouse, wheel, touch, key, text or composition event on to the event system; screen heights turn
// SDL's y-down positions into the event system's y-up ones. True when the event was one of those.
bool ForwardSdlEvent(const SDL_Event& event, EventSystem& events, Vector2 screenSize);

}  // namespace engine::ui
