/*
 * Places the world markers of move missions and reports when the local player touches one.
 * MapCustomColliderController compares the missions in progress with the markers in
 * moveMissionPoints, spawns what is missing and despawns what is no longer wanted. The markers are
 * pooled copies of one hidden original, so a spawned one must go through Initialize before use. A
 * touch sets progress bits through the player's move items, and those bits decide which markers
 * the next refresh keeps.
 */
#include "game/missions/model/move_mission_point.hpp"

#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/core/objects/game_object_pool.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/data/mission_item_kinds.hpp"
#include "game/missions/tables/scriptable_mission_item.hpp"
#include "game/stage/map_custom_collider_controller.hpp"

namespace game {

// A marker from the pool may still hold the values of its last use, so indices, place, radius and
// delegate are set anew. If cachedTransform is empty the component's own transform is used;
// without a cached collider the radius stays as it was.
void MoveMissionPoint::Initialize(int32_t positionIndex_, const MovePositionMissionPointItem& item) {
    positionIndex = positionIndex_;
    childIndex = item.childIndex;
    engine::Transform* t = cachedTransform ? cachedTransform.get() : transform();
    t->SetPosition({item.position.x, item.position.y, 0});
    if (cachedCollider) cachedCollider->SetRadius(item.radius);
    // A marker that last served the guide would otherwise run the old callback instead of
    // counting.
    collisionDelegate = nullptr;
}

void MoveMissionPoint::GuideInitialize(const MovePositionMissionPointItem& item, std::function<void()> onReached) {
    // Must come before the delegate is stored, because Initialize clears it.
    Initialize(-1, item);
    collisionDelegate = std::move(onReached);
}

void MoveMissionPoint::OnTriggerEnter2D(engine::Collider2D& other) {
    Player* player = Player::localPlayer.get();
    // Other colliders can enter the trigger too; only the local player's own collider gets past
    // this.
    if (!player || !player->collider || player->collider.get() != &other) return;
    if (collisionDelegate) {
        // Runs from a copy, because the callback may lead to a new Initialize of this marker,
        // which would destroy the function while it is running.
        auto call = collisionDelegate;
        call();
        return;
    }
    // Counting may refresh the markers and the list; both are read again at every step.
    const int32_t group = positionIndex, child = childIndex;
    for (size_t i = 0; i < player->progressMissions.size(); ++i) {
        const auto* move =
            dynamic_cast<const MovePositionMissionItemInfo*>(player->progressMissions[i].MissionItemInfo());
        // Items of another group return at once, so no check of the group is needed here.
        if (move) move->OnMovePointReached(*player, group, child);
    }
}

void MoveMissionPoint::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("positionIndex", positionIndex);
    v.Field("childIndex", childIndex);
    v.Field("cachedTransform", cachedTransform);
    v.Field("cachedCollider", cachedCollider);
}

MoveMissionPoint* MoveMissionPoint::Create(engine::Transform* parent) {
    engine::Scene* scene = parent ? parent->gameObject()->scene() : &engine::SceneManager::GetActiveScene();
    // The name must equal PoolName, since the despawn calls look the pool up by it.
    engine::GameObject* go = scene->CreateGameObject("MoveMissionPoint", parent);
    auto* look = go->AddComponent<engine::SpriteRenderer>();
    look->SetSprite("sprites/mission_marks#move_point");
    look->sortingLayerName = "Character";
    auto* circle = go->AddComponent<engine::CircleCollider2D>();
    // As a trigger the circle reports the touch without blocking the player.
    circle->SetTrigger(true);
    auto* point = go->AddComponent<MoveMissionPoint>();
    point->cachedTransform = go->transform();
    point->cachedCollider = circle;
    return point;
}

// Brings the markers in line with the missions in progress. An empty list removes them, a first
// fill spawns the unreached points, and a later call compares, so that markers still wanted stay
// where they are.
void MapCustomColliderController::RefreshMoveMissionPoints(const std::vector<MoveMissionProgress>& list) {
    if (list.empty()) {
        ClearMoveMissionPoints();
        return;
    }
    const ScriptableMissionItem& table = ScriptableMissionItem::Instance();
    if (moveMissionPoints.empty()) {
        for (const MoveMissionProgress& entry : list) {
            const int32_t p = entry.item->missionPositionIndex;
            const MovePositionMissionPointInfo* group = table.GetMovePositionPointInfo(p);
            if (!group) continue;
            // The position in the group serves as the progress bit and as the child index to
            // spawn. With three points and progress 5, bits 0 and 2 are set and only point 1 is
            // spawned.
            for (size_t a = 0; a < group->items.size(); ++a)
                if (!GameUtil::HasBit(entry.progress, static_cast<int32_t>(a)))
                    SpawnMoveMissionPoints(p, static_cast<int32_t>(a));
        }
        return;
    }
    // Only the markers there before this refresh are judged; those it spawns stay.
    const size_t judged = moveMissionPoints.size();
    std::vector<bool> wanted(judged, false);
    for (const MoveMissionProgress& entry : list) {
        const int32_t p = entry.item->missionPositionIndex;
        const MovePositionMissionPointInfo* group = table.GetMovePositionPointInfo(p);
        if (!group) continue;
        for (size_t a = 0; a < group->items.size(); ++a) {
            if (GameUtil::HasBit(entry.progress, static_cast<int32_t>(a))) continue;
            bool matched = false;
            // Stops at judged because new markers are appended to the same vector and have no flag
            // in wanted.
            for (size_t i = 0; i < judged; ++i) {
                const MoveMissionPoint* m = moveMissionPoints[i].get();
                // An entry whose marker is gone matches nothing, so its flag stays false and the
                // last loop erases it.
                if (m && m->positionIndex == group->positionIndex && m->childIndex == group->items[a].childIndex) {
                    wanted[i] = true;
                    matched = true;
                }
            }
            if (!matched) SpawnMoveMissionPoints(p, static_cast<int32_t>(a));
        }
    }
    // Runs backwards because each despawn erases its entry and moves the later ones down; the
    // indices still to come stay valid.
    for (size_t i = judged; i-- > 0;)
        if (!wanted[i]) DespawnMoveMissionPoints(static_cast<int32_t>(i));
}

engine::GameObject* MapCustomColliderController::MoveMissionPointOriginal() {
    // The original is built once and kept inactive, so it is neither seen nor touched and serves
    // as the source for the pool.
    if (!moveMissionPointOriginal) {
        MoveMissionPoint* original = MoveMissionPoint::Create(transform());
        original->gameObject()->SetActive(false);
        moveMissionPointOriginal = original->gameObject();
    }
    return moveMissionPointOriginal.get();
}

void MapCustomColliderController::SpawnMoveMissionPoints(int32_t groupIndex, int32_t childIndex) {
    const MovePositionMissionPointInfo* group = ScriptableMissionItem::Instance().GetMovePositionPointInfo(groupIndex);
    if (!group) return;
    engine::Transform* parent = trans_moveMissionPointParent ? trans_moveMissionPointParent.get() : transform();
    for (const MovePositionMissionPointItem& p : group->items) {
        if (p.childIndex != childIndex) continue;
        engine::GameObject* go = GameObjectPool::Instance()->Spawn(MoveMissionPointOriginal(), parent);
        auto* marker = go ? go->GetComponent<MoveMissionPoint>() : nullptr;
        // Without a usable marker nothing is stored, so the point still counts as missing at the
        // next refresh.
        if (!marker) continue;
        // A first copy of the hidden original comes out hidden too.
        go->SetActive(true);
        marker->Initialize(groupIndex, p);
        moveMissionPoints.emplace_back(marker);
    }
}

void MapCustomColliderController::DespawnMoveMissionPoints(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= moveMissionPoints.size()) return;
    if (MoveMissionPoint* marker = moveMissionPoints[static_cast<size_t>(index)].get())
        GameObjectPool::Instance()->Despawn(MoveMissionPoint::PoolName, marker->gameObject());
    // The entry goes even when its marker no longer exists, which also clears dead references out
    // of the list.
    moveMissionPoints.erase(moveMissionPoints.begin() + index);
}

void MapCustomColliderController::DespawnMoveMissionPoints(int32_t groupIndex, int32_t childIndex) {
    // Backwards again, for the erase inside the call.
    for (size_t i = moveMissionPoints.size(); i-- > 0;) {
        const MoveMissionPoint* m = moveMissionPoints[i].get();
        if (m && m->positionIndex == groupIndex && m->childIndex == childIndex)
            DespawnMoveMissionPoints(static_cast<int32_t>(i));
    }
}

void MapCustomColliderController::ClearMoveMissionPoints() {
    // Despawns directly instead of through the index form, which would erase entries under this
    // loop.
    for (const auto& marker : moveMissionPoints)
        if (marker) GameObjectPool::Instance()->Despawn(MoveMissionPoint::PoolName, marker->gameObject());
    moveMissionPoints.clear();
}

}  // namespace game
