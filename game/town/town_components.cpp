#include "game/town/town_components.hpp"

#include "engine/core/component_registry.hpp"
#include "engine/physics/physics_world_2d.hpp"
#include "engine/render/render_components.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/stand_ins/nav_mesh_agent_2d.hpp"
#include "game/core/stand_ins/render_stand_ins.hpp"
#include "game/town/citizen.hpp"
#include "game/town/citizen_spawner.hpp"
#include "game/town/npc.hpp"
#include "game/town/pedlar.hpp"
#include "game/town/speech_bubble_controller.hpp"

namespace game {
namespace {

template <typename T>
void RegisterOnce(const char* typeName) {
    if (!engine::ComponentRegistry::IsRegistered(typeName)) engine::ComponentRegistry::Register<T>(typeName);
}

}  // namespace

void RegisterTownComponents() {
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    RegisterOnce<Npc>("Npc");
    RegisterOnce<Pedlar>("Pedlar");
    RegisterOnce<Citizen>("Citizen");
    RegisterOnce<CitizenSpawner>("CitizenSpawner");
    RegisterOnce<SpeechBubbleController>("SpeechBubbleController");
    RegisterOnce<NavMeshAgent2D>("NavMeshAgent2D");
    RegisterOnce<AnimationController>("AnimationController");
    RegisterOnce<SpriteRenderer>("GameSpriteRenderer");
    RegisterOnce<TextMesh>("TextMesh");
    RegisterOnce<StandInRenderMirror>("StandInRenderMirror");
}

}  // namespace game
