/*
 * Walks a citizen from goal to goal. ChooseMovePoint picks a goal, WalkingStep heads for it in
 * legs over route points, and the final leg ends in a rest before the next choice. isWalking tells
 * a leg under way from a pause, and isFinalLeg tells whether the current or last leg aims at the
 * goal itself. WalkingStep runs from UpdatePlayerInside on check frames, while the test for a
 * broken path runs in every LateStep.
 */
#include "game/town/citizen.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/map/stage_link.hpp"
#include "game/data/game_util.hpp"
#include "game/town/citizen_spawner.hpp"
#include "game/town/scriptable_npc.hpp"

namespace game {

constexpr float kRadToDeg = 57.29578f;
// An agent stops within a float's reach of its destination, never exactly on it; a stopping distance of 0 would
// otherwise never be met and the citizen would stand on its goal for good.
constexpr float kArrivalTolerance = 0.01f;

void Citizen::InitCitizenInfo(const CitizenInfo& info, float x, float y, CitizenSpawner* from) {
    isPlayerInside = true;
    citizenInfo = info;
    spawnPosition = {x, y};
    spawner = from;
    if (animationController) animationController->SetSpriteData(citizenInfo);
    // Needs citizenInfo and spawner set above, as it reads the move list and may ask the spawner
    // for a point. It also clears isFinalLeg, so the first walking step sets off without a rest.
    ChooseMovePoint();
    _state = EntityState::IDLE;
    isWalking = false;
    speechKeys = ScriptableNpc::GetSpeechKeys(info.speechType);
    // The first delay can be as short as 0, which spreads out the first lines of citizens made
    // together.
    speechBubbleDelay = engine::Random::Range(0.0f, 35.0f);
}

void Citizen::UpdatePlayerInside() {
    BaseCitizen::UpdatePlayerInside();
    WalkingStep();
}

void Citizen::LateStep() {
    BaseCitizen::LateStep();
    WarpIfPathBroken();
}

void Citizen::WalkingStep() {
    const double now = GameUtil::GetElapsedSeconds();
    // A leg ends when the agent stands still and is near its destination; standing still elsewhere
    // leaves it open. The next leg starts no earlier than the following step, and a rest is set
    // just after the final one.
    if (isWalking) {
        if (!IsMoving() && agent &&
            engine::Vector2::Distance(engine::Vector2(transform()->position()), agent->destination()) <=
                agent->stoppingDistance() + kArrivalTolerance) {
            if (isFinalLeg)
                nextMoveTime =
                    now + engine::Random::Range(citizenInfo.changeMoveTypeMinDelay, citizenInfo.changeMoveTypeMaxDelay);
            StopAgent();
            isWalking = false;
        }
        return;
    }
    if (isFinalLeg) {
        if (nextMoveTime > now) return;
        ChooseMovePoint();
    }
    isWalking = true;
    const engine::Vector2 here(transform()->position());
    // A goal more than 20 units off is approached by a route point; if none qualifies, or the goal
    // is nearer, the final leg starts at once.
    if (engine::Vector2::Distance(engine::Vector2(movePoint), here) > RouteSearchDistance && WalkToRoutePoint()) return;
    MoveToMovePoint();
}

bool Citizen::WalkToRoutePoint() {
    const engine::Vector2 here(transform()->position());
    const std::vector<engine::Vector3> routes = StageLink::Current().GetRouteInfos(here);
    if (routes.empty()) return false;
    const engine::Vector2 velocity = agent ? agent->velocity() : engine::Vector2{};
    // Brings the angle into 0 to 360: a velocity of (0, -1) gives -90, then 270. A zero velocity
    // gives 0.
    const float heading = std::fmod(std::atan2(velocity.y, velocity.x) * kRadToDeg + 360.0f, 360.0f);
    float best = FLT_MAX;
    const engine::Vector3* chosen = nullptr;
    for (const engine::Vector3& p : routes) {
        const float d = engine::Vector2::Distance(engine::Vector2(p), here);
        if (d > RouteSearchDistance || d > best) continue;
        if (std::find(visitedRoutePoints.begin(), visitedRoutePoints.end(), p) != visitedRoutePoints.end()) continue;
        const float bearing = std::atan2(p.y - here.y, p.x - here.x) * kRadToDeg;
        if (!GameUtil::IsWithinQuarterTurn(heading, bearing, 0)) continue;
        best = d;
        chosen = &p;
    }
    if (!chosen) return false;
    // The route point itself is stored, not the scattered destination, because the search above
    // compares for equality with the points of the stage link.
    visitedRoutePoints.push_back(*chosen);
    if (agent) agent->SetDestination(RandomPointAround(engine::Vector2(*chosen), spawner ? spawner->restMoveRange : 0));
    return true;
}

void Citizen::MoveToMovePoint() {
    isFinalLeg = true;
    if (agent) agent->SetDestination(RandomPointAround(engine::Vector2(movePoint), movePointRange));
}

engine::Vector2 Citizen::RandomPointAround(engine::Vector2 point, float range) {
    return point + engine::Random::insideUnitCircle() * range;
}

void Citizen::ChooseMovePoint() {
    int32_t r = engine::Random::Range(0, citizenInfo.moveTotalProb);
    const CitizenMoveInfo* chosen = nullptr;
    for (const CitizenMoveInfo& move : citizenInfo.moveInfos) {
        r -= move.prob;
        if (r <= 0) {
            chosen = &move;
            break;
        }
    }
    // With no entry chosen the former goal and range stay, but the plan below still restarts.
    if (chosen) {
        if (agent) agent->SetStoppingDistance(0);
        movePointRange = chosen->posRange;
        const engine::Vector2 goal = chosen->isRandomMove && spawner ? spawner->GetRandomPoint() : chosen->position;
        movePoint = {goal.x, goal.y, 0};
    }
    isFinalLeg = false;
    visitedRoutePoints.clear();
}

void Citizen::WarpIfPathBroken() {
    if (!agent || !agent->hasPath() || agent->pathStatus() == NavMeshPathStatus::PathComplete) return;
    // The warp goes to the goal even when the broken path led to a route point.
    WarpTo(engine::Vector2(movePoint));
    // WarpTo stops the agent before its warp; this stops it again afterwards.
    StopAgent();
}

}  // namespace game
