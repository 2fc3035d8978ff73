#pragma once

union SDL_Event;

namespace engine {

// Hands an SDL event to Input as the game's own event: keys, mouse (in output pixels, origin bottom-left),
// fingers (ids from 1 up; the mouse is finger 0), typed text, the wheel. Losing focus releases everything.
// Mouse events that SDL makes up from touches are dropped, as the fingers already arrive.
void QueueSdlInputEvent(const SDL_Event& event);

}  // namespace engine
