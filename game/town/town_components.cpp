/*
 * Ties component type names to C++ classes, so an object described by strings can be given its
 * components. The engine's render and physics components go in first, then the town's own actors
 * and areas, then the speech bubble, path agent and animation components those actors share.
 */
#include "game/town/town_components.hpp"

#include "engine/core/component_registry.hpp"
#include "engine/physics/physics_world_2d.hpp"
#include "engine/render/render_components.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/entity/speech_bubble_controller.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/town/citizen.hpp"
#include "game/town/citizen_spawner.hpp"
#include "game/town/npc.hpp"
#include "game/town/pedlar.hpp"
#include "game/town/pedlar_citizen.hpp"

namespace game {
void RegisterTownComponents() {
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    // The string, not the class name, is the key that stored data has to match: renaming a class
    // is harmless to that data as long as its string here stays the same.
    engine::ComponentRegistry::RegisterOnce<Npc>("Npc");
    engine::ComponentRegistry::RegisterOnce<NpcTalkArea>("NpcTalkArea");
    engine::ComponentRegistry::RegisterOnce<Pedlar>("Pedlar");
    engine::ComponentRegistry::RegisterOnce<PedlarCitizen>("PedlarCitizen");
    engine::ComponentRegistry::RegisterOnce<Citizen>("Citizen");
    engine::ComponentRegistry::RegisterOnce<CitizenSpawner>("CitizenSpawner");
    engine::ComponentRegistry::RegisterOnce<SpeechBubbleController>("SpeechBubbleController");
    engine::ComponentRegistry::RegisterOnce<NavMeshAgent2D>("NavMeshAgent2D");
    engine::ComponentRegistry::RegisterOnce<AnimationController>("AnimationController");
}

}  // namespace game
