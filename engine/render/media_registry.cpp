/*
 * Calls the registration functions of rendering, audio, maps, physics, navigation, tweens and UI
 * one after another; it keeps no state of its own, so a repeated call simply runs them all again.
 */
#include "engine/render/media_registry.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/map/map_world.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/physics/physics_world_2d.hpp"
#include "engine/render/render_components.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/render_tweens.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/ui_registry.hpp"
#include "engine/ui/ui_tweens.hpp"

namespace engine {

void RegisterMediaComponents() {
    RegisterRenderComponents();
    RegisterRenderLoaders();
    RegisterAudioComponents();
    RegisterAudioLoaders();
    RegisterMapLoader();
    RegisterPhysicsComponents();
    RegisterNavComponents();
    RegisterTweenComponents();
    AddRenderTweenBindings();
    ui::RegisterUiComponents();
    ui::RegisterUiTweenBindings();
}

}  // namespace engine
