#include "game/props/prop_components.hpp"

#include "engine/core/component_registry.hpp"
#include "engine/render/render_components.hpp"
#include "game/props/item_drop.hpp"
#include "game/props/prop_gate.hpp"
#include "game/props/prop_portal.hpp"
#include "game/stage/destroy_timer.hpp"
#include "game/ui/tween/property_tweens.hpp"

namespace game {

namespace {
template <typename T>
void RegisterOnce(const char* name) {
    if (!engine::ComponentRegistry::IsRegistered(name)) engine::ComponentRegistry::Register<T>(name);
}
}  // namespace

void RegisterPropComponents() {
    engine::RegisterRenderComponents();
    RegisterOnce<ItemDrop>("ItemDrop");
    RegisterOnce<PropGate>("PropGate");
    RegisterOnce<PropPortal>("PropPortal");
    RegisterOnce<DestroyTimer>("DestroyTimer");
    RegisterOnce<TweenPosition>("TweenPosition");
}

}  // namespace game
