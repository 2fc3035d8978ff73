/*
 * Enters the drawing components in the shared component registry under fixed names, then has the
 * render loaders register themselves.
 */
#include "engine/render/render_components.hpp"

#include "engine/core/component_registry.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/lighting.hpp"
#include "engine/render/particle_emitter.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"

namespace engine {

namespace {
template <typename T>
void RegisterOnce(const char* name) {
    // A name that is already taken is skipped, so the first registration under it stays in force.
    if (!ComponentRegistry::IsRegistered(name)) ComponentRegistry::Register<T>(name);
}
}  // namespace

void RegisterRenderComponents() {
    RegisterOnce<Camera>("Camera");
    RegisterOnce<SpriteRenderer>("SpriteRenderer");
    RegisterOnce<TextRenderer>("TextRenderer");
    RegisterOnce<Light2D>("Light2D");
    RegisterOnce<ParticleEmitter>("ParticleEmitter");
    RegisterRenderLoaders();
}

}  // namespace engine
