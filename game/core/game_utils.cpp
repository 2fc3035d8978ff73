/*
 * Stateless helpers that act on the event or agent handed in. The reachable point takes up to two
 * path plans, one to the destination itself and one to the mesh point nearest to it, and falls
 * back to the agent's own place.
 */
#include "game/core/game_utils.hpp"

#include "engine/core/events.hpp"
#include "engine/core/transform.hpp"
#include "engine/nav/nav_mesh_world.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"

namespace game {

void GameUtils::SetOnlyListener(engine::AuthoredEvent& event, std::function<void()> action) {
    event.RemoveAllListeners();
    event.AddListener(std::move(action));
}

engine::Vector2 GameUtils::ReachableDestination(const NavMeshAgent2D& agent, engine::Vector2 destination) {
    const engine::Vector3 here = agent.transform()->position();
    const engine::Vector2 stay(here.x, here.y);
    NavPath2D path;
    if (agent.CalculatePath(destination, path) && !path.corners.empty()) return path.corners.back();
    NavHit2D hit;
    // With a speed of 3.5 the search covers 7 units around the destination.
    if (!NavQuery2D::FindClosestPoint(destination, hit, agent.speed() * 2.0f, engine::NavMeshWorld::AllAreas))
        return stay;
    NavPath2D second;
    if (agent.CalculatePath(hit.position, second) && !second.corners.empty()) return second.corners.back();
    return stay;
}

void GameUtils::StopAgent(NavMeshAgent2D& agent) {
    agent.ResetPath();
    agent.SetVelocity({});
}

}  // namespace game
