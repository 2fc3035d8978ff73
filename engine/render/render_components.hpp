#pragma once

namespace engine {

// Registers the drawing components by type name for templates (Camera, SpriteRenderer, TextRenderer, Light2D,
// ParticleEmitter) and the sprite loaders. Safe to call more than once.
void RegisterRenderComponents();

}  // namespace engine
