#pragma once

#include <functional>

#include "engine/core/math.hpp"

namespace engine {
class AuthoredEvent;
}

namespace game {

class NavMeshAgent2D;

// Small operations many parts of the game share: a button's single click action, the point an agent can reach on
// the way to a destination, and stopping an agent at once.
class GameUtils {
public:
    // Removes every listener code added to the event, then adds the action.
    static void SetOnlyListener(engine::AuthoredEvent& event, std::function<void()> action);
    // The end of the agent's path to the destination; else of its path to the nearest mesh point within twice its
    // speed; else where the agent stands.
    static engine::Vector2 ReachableDestination(const NavMeshAgent2D& agent, engine::Vector2 destination);
    // Clears the path and the velocity, so the actor stops in this frame.
    static void StopAgent(NavMeshAgent2D& agent);
};

}  // namespace game
