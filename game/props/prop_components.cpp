/*
 * Enters the render components and the prop, drop, timer and tween types used with them in the
 * engine's component registry, each under a string equal to its class name; it has to run before a
 * template naming one of them is read.
 */
#include "game/props/prop_components.hpp"

#include "engine/core/component_registry.hpp"
#include "engine/render/render_components.hpp"
#include "game/core/objects/destroy_timer.hpp"
#include "game/core/tween/tween_position.hpp"
#include "game/props/item_drop.hpp"
#include "game/props/prop_gate.hpp"
#include "game/props/prop_portal.hpp"

namespace game {

void RegisterPropComponents() {
    engine::RegisterRenderComponents();
    engine::ComponentRegistry::RegisterOnce<ItemDrop>("ItemDrop");
    engine::ComponentRegistry::RegisterOnce<PropGate>("PropGate");
    engine::ComponentRegistry::RegisterOnce<PropPortal>("PropPortal");
    engine::ComponentRegistry::RegisterOnce<DestroyTimer>("DestroyTimer");
    engine::ComponentRegistry::RegisterOnce<TweenPosition>("TweenPosition");
}

}  // namespace game
