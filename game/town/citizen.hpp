#pragma once

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/data/npc_info.hpp"
#include "game/town/base_citizen.hpp"

namespace game {

class CitizenSpawner;

// A townsperson with a walking plan: a weighted choice of goal, legs through the town's route points toward it, a
// rest on arrival and a warp to the goal when the way there is broken. The plan steps once a second; in between
// the agent carries the citizen along.
class Citizen : public BaseCitizen {
public:
    static constexpr float RouteSearchDistance = 20.0f;

    CitizenInfo citizenInfo;
    engine::Vector2 spawnPosition;
    double nextMoveTime = 0;
    engine::Vector3 movePoint;
    float movePointRange = 0;
    engine::Ref<CitizenSpawner> spawner;
    std::vector<engine::Vector3> visitedRoutePoints;
    bool isFinalLeg = false;
    bool isWalking = false;

    // The town spawner's set-up, made once right after the citizen's object is made.
    void InitCitizenInfo(const CitizenInfo& info, float x, float y, CitizenSpawner* from);

    void UpdatePlayerInside() override;
    float GetMoveSpeed() const override { return citizenInfo.moveSpeed; }
    void LateStep() override;

    void ChooseMovePoint();
    void MoveToMovePoint();
    static engine::Vector2 RandomPointAround(engine::Vector2 point, float range);
    void WarpIfPathBroken();

private:
    void WalkingStep();
    // Starts a leg toward a route point near the heading; false when none qualifies.
    bool WalkToRoutePoint();
};

}  // namespace game
