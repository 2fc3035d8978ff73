/*
 * Supplies citizens with their settings and with random goals. SetCachedTransform, SetTotalProb
 * and SetParentSpawn prepare the home, the sum of the weights and the area; BuildCitizenInfo then
 * packs weights and places into a CitizenInfo, so the sum has to be current by that time.
 * GetRandomPoint serves the random goals later, from the area as it is at the moment of the call.
 */
#include "game/town/citizen_spawner.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"

namespace game {

void CitizenSpawner::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("randomMoveProb", randomMoveProb);
    v.Field("homeMoveProb", homeMoveProb);
    v.Field("squareMoveProb", squareMoveProb);
    v.Field("restMoveRange", restMoveRange);
    v.Field("homeRandomRange", homeRandomRange);
    v.Field("squareRandomRange", squareRandomRange);
    v.Field("maxCount", maxCount);
    v.Field("spawnHome", spawnHome);
    v.Field("cachedTransform", cachedTransform);
    v.Field("squarePoint", squarePoint);
    v.Field("totalProb", totalProb);
    v.Field("parentPos", parentPos);
    v.Field("isParentCircle", isParentCircle);
    v.Field("parentRadius", parentRadius);
    v.Field("parentWidth", parentWidth);
    v.Field("parentHeight", parentHeight);
}

engine::Vector2 CitizenSpawner::GetRandomPoint() const {
    const engine::Vector2 centre(parentPos);
    if (isParentCircle) {
        const engine::Vector2 u = engine::Random::insideUnitCircle();
        // The offset is shortened twice, by its own length and by r, so points gather toward the
        // centre and none lies beyond parentRadius. An offset of length 0.5 with r at 4 lands 2
        // units out.
        const float r = engine::Random::Range(0.0f, parentRadius);
        return centre + u * r;
    }
    // parentWidth and parentHeight are half sizes, and the coin toss picks the side: a half width
    // of 5 covers -5 to 5 around the centre.
    float x = engine::Random::Range(0.0f, parentWidth);
    if (engine::Random::Range(0, 2) == 0) x = -x;
    float y = engine::Random::Range(0.0f, parentHeight);
    if (engine::Random::Range(0, 2) == 0) y = -y;
    return centre + engine::Vector2(x, y);
}

engine::Vector2 CitizenSpawner::homePos() const {
    const engine::Transform* t = cachedTransform ? cachedTransform.get() : transform();
    return engine::Vector2(t->position());
}

engine::Vector2 CitizenSpawner::squarePos() const {
    // Without a square point the square goal falls back to the home, so its weight still leads
    // somewhere valid.
    return squarePoint ? engine::Vector2(squarePoint->position()) : homePos();
}

std::vector<CitizenMoveInfo> CitizenSpawner::GetMoveInfos() const {
    // The random entry carries no place or range, because its goal comes from GetRandomPoint when
    // it is chosen.
    return {{true, {}, 0, randomMoveProb},
            {false, homePos(), homeRandomRange, homeMoveProb},
            {false, squarePos(), squareRandomRange, squareMoveProb}};
}

CitizenInfo CitizenSpawner::BuildCitizenInfo(const CitizenSpawnInfo& kind, float moveSpeed) const {
    CitizenInfo info;
    info.spriteData = kind.spriteData;
    info.speechType = kind.speechType;
    info.moveSpeed = moveSpeed;
    info.flipX = true;
    info.idleTime = 1;
    info.moveTime = 0.5f;
    // Home and square are copied as positions: moving the spawner later doesn't change the infos
    // already built.
    info.moveInfos = GetMoveInfos();
    info.moveTotalProb = totalProb;
    info.changeMoveTypeMinDelay = 4;
    info.changeMoveTypeMaxDelay = 15;
    info.restMaxCount = 3;
    info.restTimeMax = 4;
    return info;
}

void CitizenSpawner::SetCachedTransform() { cachedTransform = transform(); }

// To be repeated after a change to any of the three weights, since citizens draw against this sum.
void CitizenSpawner::SetTotalProb() { totalProb = randomMoveProb + homeMoveProb + squareMoveProb; }

// Takes the area from a collider. A box 10 by 6 is kept as half sizes 5 and 3, a circle by its
// radius, and any other shape becomes a circle of radius 5. The offset is added as it is, without
// the transform's rotation or scale.
void CitizenSpawner::SetParentSpawn(const engine::Collider2D& collider) {
    parentPos = collider.transform()->position() + engine::Vector3(collider.offset());
    if (const auto* box = dynamic_cast<const engine::BoxCollider2D*>(&collider)) {
        isParentCircle = false;
        parentWidth = box->size().x * 0.5f;
        parentHeight = box->size().y * 0.5f;
        return;
    }
    isParentCircle = true;
    const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(&collider);
    parentRadius = circle ? circle->radius() : 5.0f;
}

}  // namespace game
