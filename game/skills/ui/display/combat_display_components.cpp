/*
 * Makes the component types of the combat display known to the engine's registry under their type
 * names, after the render components they are used with.
 */
#include "game/skills/ui/display/combat_display_components.hpp"

#include "engine/core/component_registry.hpp"
#include "engine/render/render_components.hpp"
#include "game/core/entity/health_point_progress_bar.hpp"
#include "game/skills/ui/display/ui_damage_text.hpp"
#include "game/skills/ui/display/ui_damage_text_controller.hpp"
#include "game/ui/tween/property_tweens.hpp"

namespace game {

namespace {
// Checks the name first, so a type that is already registered keeps its entry and a repeated call
// leaves the registry as it was.
template <typename T>
void RegisterOnce(const char* name) {
    if (!engine::ComponentRegistry::IsRegistered(name)) engine::ComponentRegistry::Register<T>(name);
}
}  // namespace

void RegisterCombatDisplayComponents() {
    engine::RegisterRenderComponents();
    RegisterOnce<HealthPointProgressBar>("HealthPointProgressBar");
    RegisterOnce<UIDamageTextController>("UIDamageTextController");
    RegisterOnce<UIDamageText>("UIDamageText");
    RegisterOnce<TweenPosition>("TweenPosition");
    RegisterOnce<TweenScale>("TweenScale");
    RegisterOnce<TweenTextMeshAlpha>("TweenTextMeshAlpha");
}

}  // namespace game
