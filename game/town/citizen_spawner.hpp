#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/data/npc_info.hpp"

namespace engine {
class Collider2D;
class Transform;
}  // namespace engine

namespace game {

// One group of citizens in a town area: how many, where they appear and how often they walk to a random point of
// the area, back home (the spawner's own position) or to the square. The town's fixed spawner makes the citizens;
// they ask this spawner for random points of its area and for the scatter around route points.
class CitizenSpawner : public engine::Component {
public:
    int32_t randomMoveProb = 0;
    int32_t homeMoveProb = 0;
    int32_t squareMoveProb = 0;
    float restMoveRange = 0;
    float homeRandomRange = 0;
    float squareRandomRange = 0;
    int32_t maxCount = 0;
    bool spawnHome = false;
    engine::Ref<engine::Transform> cachedTransform;
    engine::Ref<engine::Transform> squarePoint;
    int32_t totalProb = 0;
    engine::Vector3 parentPos;
    bool isParentCircle = false;
    float parentRadius = 0;
    float parentWidth = 0;
    float parentHeight = 0;

    void VisitFields(engine::FieldVisitor& v) override;

    engine::Vector2 GetRandomPoint() const;
    engine::Vector2 homePos() const;
    engine::Vector2 squarePos() const;
    int32_t TotalProb() const { return totalProb; }
    // The three trip choices every citizen of this spawner gets: a random point of the area, home, the square.
    std::vector<CitizenMoveInfo> GetMoveInfos() const;
    // The record of one citizen of this spawner with the look and speech of a citizen kind, as the town's area
    // builds it.
    CitizenInfo BuildCitizenInfo(const CitizenSpawnInfo& kind, float moveSpeed) const;

    // The preparation a town's area runs before play, so the stored fields hold their values.
    void SetCachedTransform();
    void SetTotalProb();
    void SetParentSpawn(const engine::Collider2D& collider);
    void Prepare(const engine::Collider2D& parentArea) {
        SetCachedTransform();
        SetTotalProb();
        SetParentSpawn(parentArea);
    }
};

}  // namespace game
